// A table of sounds held as PCM in memory, by name: what sounds play from
// until the sound cache serves files, and what tests and benchmarks hand to
// the devices. Each entry makes one device sound from its data on first use
// and duplicates it for every further voice.
#pragma once

#include "Engine/Sound/SndFormat.h"

#include <cstdint>

class CSoundHandle;
struct SndPlayInfo;

// Copies the data; a second registration of a name replaces the first.
void SndPcmRegister(const char16_t name[], const WAVEFORMATEX& format, const void* data, uint32_t bytes);
void SndPcmClear();
// The loader over the table: an unknown name starts nothing (logged).
bool SndPcmHas(const char16_t name[]);
void SndPcmLoad(const char16_t name[], CSoundHandle* handle, const SndPlayInfo& info);
// Releases the device sounds (before the device shuts down).
void SndPcmDropVoices();
