// The OpenAL device: every sound plays through an OpenAL source of the
// system's OpenAL library; whole sounds from one buffer each, streamed
// sounds from a ring that the decode thread fills and that the device hands
// to OpenAL as queued buffers.
#pragma once

#include "Engine/Sound/SndDevice.h"

SndDevice* SndOpenALDevice();
