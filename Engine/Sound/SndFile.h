// The two kinds of sound file: a script (a chunked container of type 8) or
// MPEG audio, optionally behind an "AMP" trim header that names how many
// sample values to drop at the start and at the end of the decoded sound.
#pragma once

#include <cstdint>

#include "Engine/Sound/SndFormat.h"

constexpr uint32_t SND_STREAM_THRESHOLD = 0x40000;  // larger audio is streamed
constexpr uint32_t SND_TRIM_HEADER_BYTES = 11;

bool SndIsScript(const void* data, uint32_t bytes);

struct SndTrims {
    uint32_t start;  // sample values dropped at the start
    uint32_t end;  // and at the end
    const uint8_t* audio;  // the MPEG data after the header
    uint32_t audioBytes;
};
SndTrims SndReadTrims(const void* data, uint32_t bytes);

// Whether audio is streamed rather than decoded whole: above 256 KiB, unless
// it has trims and loops or is timed (trims then apply to every pass).
bool SndIsStreamable(const void* data, uint32_t bytes, uint32_t playFlags);

// Drops the trims (in sample values of the format's size) from decoded PCM
// of *bytes bytes: returns the offset of the first byte kept and sets *bytes
// to the count kept. Trims that exceed the PCM leave nothing. A trim that
// is not a whole number of frames (an odd count on stereo) is taken down to
// one: the rest would swap the channels and leave a part frame that no
// device takes.
uint32_t SndApplyTrims(uint32_t* bytes, uint32_t startTrim, uint32_t endTrim, const WAVEFORMATEX& format);
