// The sound system's place in the program: started at game start from the
// preferences and the command line, stepped each tick, quiet without the
// focus unless the player lets it play on, told of every sound preference
// the options change, and given its category file from the archive (fetched
// from the file servers when the archive lacks it).
#pragma once

#include <cstdint>

struct MainGameHooks;

constexpr uint32_t MAIN_SOUND_CATEGORY_FILE_ID = 175192;
constexpr uint32_t MAIN_SOUND_ENVIRONMENT_FILE_ID = 175191;

void MainSoundInstall(MainGameHooks* hooks);
// A preference changed (the preferences' broadcast: message, id, value).
void MainSoundOnPrefChanged(uint32_t msg, uint32_t pref, uintptr_t value);
// The device kind the command line asks for, else `current`.
uint32_t MainSoundDeviceKind(uint32_t current);
