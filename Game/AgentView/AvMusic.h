// Battle music: once a second the views weigh the foes near the camera
// against the strength of the player's party; with the views' alert and the
// time since the last blow between the party and outsiders this switches a
// battle flag, which becomes the sound system's music state (2 in battle, 0
// out of it) and its global values for the music scripts. The game server
// can also pick one of 23 fixed music settings. The module keeps the last
// music events of nearby characters for the scripts' time.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

constexpr uint32_t AV_MUSIC_CALLBACK_KEY = 0x4F262824;
constexpr uint32_t AV_MUSIC_KEY_BATTLE = 0x8F249BB0;
constexpr uint32_t AV_MUSIC_KEY_BOSS = 0xCCBDD8BD;     // a boss was near when the battle ended
constexpr uint32_t AV_MUSIC_KEY_INTENSE = 0x44F40CE5;  // the battle ended at an intensity of 1.5 or more
constexpr uint32_t AV_MUSIC_STATE_PEACE = 0;
constexpr uint32_t AV_MUSIC_STATE_BATTLE = 2;
constexpr uint32_t AV_MUSIC_EVENT_RECORDS = 28;
constexpr uint32_t AV_MUSIC_EVENT_CATEGORIES = 7;

void AvMusicInit();
void AvMusicShutdown();
// Once a frame, before the triggers.
void AvMusicUpdate(float dt);
// A blow passed between a party member and an outsider.
void AvMusicResetCombatTime();
// A setting the game server picks; 23 or more is logged and ignored.
void AvMusicSetSetting(uint32_t index);
// A character's music event (while the music state is 1 or 3, within 1800
// of the camera); other keys are ignored.
void AvMusicRecordEvent(uint32_t agent, uint32_t eventKey, const MathVec3& pos);
void AvMusicForgetAgent(uint32_t agent);

// What tests read.
float AvMusicGetIntensity();
bool AvMusicInBattle();
uint32_t AvMusicEventCount(uint32_t category);
bool AvMusicHasEvent(uint32_t agent);
