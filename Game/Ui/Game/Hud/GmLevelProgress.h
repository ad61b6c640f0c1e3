// The experience bar: a thin bar of how far the controlled character's
// experience has come within its level, with the level as its text, and a
// help button beside it that shows while preference flag 49 is set (each
// level-up sets it, dismissing the button clears it). A click on the bar
// targets the controlled character, and calls it out with the callout key
// held. The game view makes it as "LevelProgress" (code 85). Experience and
// level are server values: experience outside its level's range shows a
// full bar. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    GM_LEVEL_CODE_HELP = 0,
    GM_LEVEL_CODE_BAR = 1,
};
constexpr uint32_t GM_LEVEL_PREF_HELP = 49;
constexpr uint32_t GM_LEVEL_TEXT_LEVEL = 821, GM_LEVEL_TEXT_HELP = 822;
constexpr uint32_t GM_LEVEL_STAT_EXPERIENCE = 0, GM_LEVEL_STAT_LEVEL = 9;
// The parent hears this when the help button is pressed.
constexpr uint32_t GM_LEVEL_NOTIFY_HELP = 7;
constexpr uint32_t GM_LEVEL_BAR_SKIN = 4;

int32_t GmLevelProgressProc(const FrameMsgHdr& hdr, void* data, void* out);

// The bar's range and value for an experience and its level's {start,
// next}: the way into the level, or a full bar of 1 when the experience
// lies outside it.
struct GmLevelFill {
    uint32_t range, value;
};
GmLevelFill GmLevelProgressFill(uint32_t experience, uint64_t start, uint64_t next);
// The bar's thickness for a rectangle: 8 % of its length, at least 4.
void GmLevelProgressMeasure(float w, float h, float out[2]);
