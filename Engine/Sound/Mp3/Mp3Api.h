// The MP3 decoder: MPEG-1, 2 and 2.5 Layer III data lying whole in memory to
// 16-bit interleaved PCM, one frame per call. The sound decode thread uses it
// to decode whole sounds and to stream long ones.
#pragma once

#include <cstdint>

#include "Engine/Sound/Mp3/Mp3Stream.h"
#include "Engine/Sound/SndFormat.h"

// Builds the module tables once; later calls do nothing.
void Mp3Startup();
// Frees the module tables; returns 1.
int Mp3Shutdown();

// Sets the stream up on `bytes` bytes at `src` (kept, not copied) and reads
// the first frame's header; fills `format` (16-bit PCM) when given. Returns
// 1, or 0 when no acceptable frame starts within the first 4096 bytes.
// Opening again starts the stream over.
int Mp3Open(Mp3Stream* mp, const void* src, uint32_t bytes, WAVEFORMATEX* format);

// Decodes one frame into *dstPtr: 1 when samples were written (*dstPtr
// advances and *dstBytes falls by their count), 0 at the end of the data,
// -2 when the frame's samples do not fit (they are lost).
int Mp3Decode(Mp3Stream* mp, uint8_t** dstPtr, uint32_t* dstBytes);

// Bytes of PCM in one frame.
uint32_t Mp3GetFrameBytes(uint32_t samplesPerSec, uint32_t channels, uint32_t bytesPerSample);
