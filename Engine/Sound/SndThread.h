// The sound decode thread ("DsDecodeThread"): decodes whole MPEG sounds into
// device sounds, keeps stream buffers filled and fades voices out, so the
// game thread never waits for a decoder or a buffer. The game thread adds
// tasks, takes their results and reaps finished tasks once a frame.
#pragma once

#include <cstdint>

#include "Base/Rtl/Handle.h"
#include "Engine/Sound/SndDevice.h"
#include "Engine/Sound/SndFilter.h"
#include "Engine/Sound/SndFormat.h"

HANDLE_DECLARE(HDecodeTask);

// Task intervals: how soon a task wants its next step.
constexpr uint32_t SND_DECODE_INTERVAL_MS = 1;
constexpr uint32_t SND_STREAM_INTERVAL_MS = 166;
constexpr uint32_t SND_FADE_INTERVAL_MS = 50;
constexpr uint32_t SND_REAP_INTERVAL_MS = 166;
// A stream buffer holds this many frames of PCM.
constexpr uint32_t SND_STREAM_BUFFER_FRAMES = 152;

// Starts the MPEG decoder, loads the music plug-in and starts the thread over
// `device`; decodes take up to
// `framesPerStep` frames a step. A second start is a programming error.
bool SndDecodeThreadStart(SndDevice* device, uint32_t framesPerStep);
// Stops the thread, deletes every task, run or not, and unloads the plug-in.
void SndDecodeThreadStop();
bool SndDecodeThreadRunning();

// A task over sound file data (which must stay valid until the task is
// deleted): with SND_FLAG_STREAMING a stream, otherwise a whole decode. A
// level filter (optional; the task takes a reference) sees the PCM made.
HDecodeTask SndDecodeStart(const void* data, uint32_t bytes, uint32_t flags, SndFilter* filter = nullptr);
// A stream of the music plug-in's stream `streamId` (non-zero).
HDecodeTask SndDecodeStartPlugin(uint32_t streamId);
// False while the task works. Then true: *sound is a new reference to its
// device sound (null when it has none) and the handle is closed and nulled,
// unless it streams into a device sound (the stream must stay owned).
bool SndDecodeTakeResult(HDecodeTask* task, SndDevSound** sound, uint32_t* bytes, WAVEFORMATEX* format);
// Closing the last handle tells the task that its owner is gone: a stream
// ends at its next step and a finished decode's result is dropped.
void SndDecodeClose(HDecodeTask task);

using SndDecodeEndCallback = void (*)(uintptr_t arg);
// Called when the task is deleted; at once when it is already gone. A null
// callback clears the one set.
void SndDecodeSetEndCallback(HDecodeTask task, SndDecodeEndCallback callback, uintptr_t arg);

// Fades a voice out over ms from baseVolume (millibels) and releases it; the
// task holds a reference of its own.
void SndFadeOut(SndDevSound* sound, uint32_t ms, int32_t baseVolume);

// Deletes finished tasks whose owner is gone or that have an end callback;
// at most once every SND_REAP_INTERVAL_MS. Game thread.
void SndDecodeReap();
// Tasks queued or stepping, and finished ones not yet deleted.
unsigned SndDecodeTaskCount();
unsigned SndDecodeDoneCount();
