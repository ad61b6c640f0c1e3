// The music plug-in bridge: an optional, separately installed library that
// makes music from the game's music state. Its folder comes from the
// registry value "MusicPath" of the key "MusicPlugin"; the library in it is
// loaded at run time. Without it everything works from the music files.
#pragma once

#include <cstdint>

#include "Engine/Sound/SndFormat.h"

enum SndPluginState : uint32_t {
    SND_PLUGIN_ABSENT = 0,
    SND_PLUGIN_UNUSABLE = 1,  // installed, but it failed to load or initialise
    SND_PLUGIN_READY = 2,
    SND_PLUGIN_STREAMING = 3,
};

// The plug-in's file in the folder the registry names.
constexpr char16_t SND_PLUGIN_FILE[] = u"ds_Hollowmere.so";

// Game thread, with the decode thread stopped.
void SndPluginLoad();
void SndPluginUnload();
uint32_t SndPluginGetState();

// Starts a stream over the music block (six i32); its id, or 0.
uint32_t SndPluginStart(const int32_t* musicBlock);
// Calls with an id other than the current stream's do nothing (or give 0).
bool SndPluginGetFormat(uint32_t streamId, WAVEFORMATEX* format);
// Fills `bytes` at `buffer` as far as the plug-in gives data; the bytes filled.
uint32_t SndPluginGetData(uint32_t streamId, void* buffer, uint32_t bytes);
int32_t SndPluginGetVolume(uint32_t streamId);
void SndPluginStop(uint32_t streamId);
