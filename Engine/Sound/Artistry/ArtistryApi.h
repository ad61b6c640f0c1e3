// The interface a music plug-in library exports: C functions looked up by
// name. The plug-in makes music from the game's music block and hands it out
// as PCM in the format it names.
#pragma once

#include <cstdint>

#include "Engine/Sound/SndFormat.h"

extern "C" {
using ArtistryInitializeFunc = int (*)();
using ArtistryDestroyFunc = void (*)();
using ArtistrySetLoggingFunc = void (*)(int on);
// musicBlock: six i32 (1, music state, music context, and the three values of
// the last script music start), read by the plug-in while it plays.
using ArtistryStartFunc = int (*)(const int32_t* musicBlock);
using ArtistryStopFunc = void (*)();
using ArtistryGetFormatFunc = int (*)(WAVEFORMATEX* format);
// Fills up to `bytes` at `buffer`; returns the bytes filled, 0 at the end.
using ArtistryGetDataFunc = uint32_t (*)(void* buffer, uint32_t bytes);
using ArtistryGetVolumeFunc = int32_t (*)();
}
