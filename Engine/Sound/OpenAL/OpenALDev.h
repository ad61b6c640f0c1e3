// The OpenAL device: every sound plays through an OpenAL source of the
// system's OpenAL library; whole sounds from one buffer each, streamed
// sounds from a ring that the decode thread fills and that the device hands
// to OpenAL as queued buffers. One lock inside the device serialises the
// game and decode threads' calls; an OpenAL error is logged and fails the
// operation that met it.
#pragma once

#include "Engine/Sound/SndDevice.h"

SndDevice* SndOpenALDevice();

// Tests and benchmarks: with a rate set, Init opens OpenAL-soft's loopback
// device (stereo float at that rate, no HRTF) instead of the default output,
// and SndOpenALRender mixes the next frames into interleaved left/right.
void SndOpenALUseLoopback(unsigned rate);
bool SndOpenALRender(float* out, unsigned frames);
// Counters for tests: OpenAL buffers of the stream pool and those in use.
unsigned SndOpenALPoolBuffers();
unsigned SndOpenALPoolInUse();
// The OpenAL source of a device sound (0 before it has one).
unsigned SndOpenALSourceOf(SndDevSound* sound);
