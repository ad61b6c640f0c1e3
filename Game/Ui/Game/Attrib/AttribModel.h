// What an attribute row shows, decided without frames: the lower and raise
// buttons (shown, enabled, the points on the label) and the level (the value
// and its colour). Game thread only.
#pragma once

#include "Game/Char/CharAttr.h"

#include <cstdint>
#include <string>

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

// The rank line of an attribute's tooltip: text 707 with the raised level,
// or 708 when the current level differs, with the raised level (1), the
// current level (2) and the attribute's name (10). A negative level reads
// as 0; an attribute the client does not know is logged and has no name.
constexpr uint32_t ATTRIB_TEXT_RANK = 707, ATTRIB_TEXT_RANK_CHANGED = 708;
std::u16string AttribRankLine(const CharAttribEntry& entry);

// The experience bar of the character window's header for an experience
// and its step's {start, next} (next UINT64_MAX: no next step): the way
// into the step, or a full bar of 1 without a next step. False when the
// experience lies outside the step: the bar keeps what it shows.
struct AttribExperienceFill {
    uint32_t max = 1, value = 1;
    bool operator==(const AttribExperienceFill&) const = default;
};
bool AttribExperienceFillOf(uint32_t experience, uint64_t start, uint64_t next, AttribExperienceFill* out);
