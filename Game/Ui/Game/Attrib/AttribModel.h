// What an attribute row shows, decided without frames: the lower and raise
// buttons (shown, enabled, the points on the label) and the level (the value
// and its colour). Game thread only.
#pragma once

#include "Game/Char/CharAttr.h"

#include <cstdint>

// The map flag under which raising is refused outside outposts.
constexpr uint32_t ATTRIB_MAP_FLAG_NO_RAISE = 0x40000;

struct AttribButtonState {
    bool shown = false;
    bool enabled = false;
    int32_t points = 0;  // the label's number
    bool operator==(const AttribButtonState&) const = default;
};

// Lowering: hidden with nothing raised; shown with the points it returns,
// usable in an outpost and elsewhere only while the server's game flag is
// set.
AttribButtonState AttribLowerState(const CharAttribEntry& entry, bool inOutpost, bool gameFlag);
// Raising: hidden at the maximum (a negative cost; the server's -1); shown
// with its cost, usable unless the unspent points fall short of it or the
// map refuses raising outside an outpost.
AttribButtonState AttribRaiseState(const CharAttribEntry& entry, int32_t pointsAvail, bool inOutpost, uint32_t mapFlags);

constexpr uint32_t ATTRIB_LEVEL_COLOR_PENALTY = 0xFFE65046;
constexpr uint32_t ATTRIB_LEVEL_COLOR_BONUS = 0xFF4BB3F6;
constexpr uint32_t ATTRIB_LEVEL_COLOR_PLAIN = 0xFFF0F0F0;

struct AttribLevelState {
    int32_t shown = 0;  // the current level, a negative one shown as 0
    uint32_t color = ATTRIB_LEVEL_COLOR_PLAIN;
    bool operator==(const AttribLevelState&) const = default;
};
// Red below the raised level (a penalty), blue above (a bonus).
AttribLevelState AttribLevelOf(const CharAttribEntry& entry);
