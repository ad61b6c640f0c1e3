// The interface's sounds: clicks, chimes and the other short sounds that
// windows play on the sound system's interface category, by name or by the
// file id of a sound file. Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Sound/Snd.h"

// Interface category, no handle kept, and important (it is not the voice
// dropped first when voices run short); unique adds that the same sound
// does not start again while it plays.
constexpr uint32_t UI_SOUND_FLAGS = SND_FLAG_IMPORTANT | SND_FLAG_NO_HANDLE | SND_TYPE_INTERFACE;
constexpr uint32_t UI_SOUND_FLAGS_UNIQUE = UI_SOUND_FLAGS | SND_FLAG_UNIQUE;
static_assert(UI_SOUND_FLAGS == 0x2042 && UI_SOUND_FLAGS_UNIQUE == 0x2062);

// Plays a sound by name or file-id path. The sound keeps no handle, so the
// result is null; nothing plays while sound is off.
HSound UiPlaySound(const char16_t name[], bool unique = false);
// The same by the sound file's id.
HSound UiPlaySoundFile(uint32_t fileId, bool unique = false);
