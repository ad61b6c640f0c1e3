// The heads-up elements of this library on the game view: each registers
// on its row of the view's table (or its hook) once, before the first view.
#pragma once

#include <cstdint>

// The view's child codes of the elements registered here.
enum : uint32_t {
    GM_HUD_CODE_PERF = 7,  // with the command-line flag "perf" only
    GM_HUD_CODE_BUNDLE = 11,
    GM_HUD_CODE_SWIPE_ZONE = 12,  // touch layout only
    GM_HUD_CODE_DAMAGE_MONITOR = 15,
    GM_HUD_CODE_EFFECTS = 77,
    GM_HUD_CODE_INPUT_GUIDE = 82,
    GM_HUD_CODE_LEVEL_PROGRESS = 85,
    GM_HUD_CODE_MISSION_STATUS = 91,
    GM_HUD_CODE_MOBILE_CLUSTER = 93,  // touch layout only
    GM_HUD_CODE_PROXIMITY = 102,
    GM_HUD_CODE_SKILL_MONITOR = 113,
    GM_HUD_CODE_SKILL_WARMUP = 115,
    GM_HUD_CODE_UPKEEP = 114,
    GM_HUD_CODE_STAT_ENERGY = 119,
    GM_HUD_CODE_STAT_HEALTH = 120,
    GM_HUD_CODE_TARGET = 122,
};

void GmHudInstall();
