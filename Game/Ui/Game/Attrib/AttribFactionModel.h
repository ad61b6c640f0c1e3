// What the character window's faction page decides without frames: the four
// faction standings' statistics and art, which rows show in what order, and
// the position flags that tell a row whether it is the first or last shown.
// Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr unsigned ATTRIB_FACTIONS = 4;
// The faction always shown, first.
constexpr unsigned ATTRIB_FACTION_ALWAYS = 2;

struct AttribFactionDef {
    uint32_t pointsStat;  // current points, a character statistic
    uint32_t maxIndex;    // the maximum, a value of the character sheet
    uint32_t earnedStat;  // total earned (the tooltip's)
    uint32_t tipText;
    uint32_t emblem;  // art file id
};
// Faction 0 to 3; a faction of 4 or more is a programming error.
const AttribFactionDef& AttribFactionGet(unsigned faction);

// The factions shown, in order: faction 2 first, then 0, 1 and 3 when the
// map's record says factions count there or any of their totals earned is
// not 0.
std::vector<unsigned> AttribFactionsShown(bool mapCountsFactions, const uint32_t earned[ATTRIB_FACTIONS]);

// A row's position flags among n shown rows.
enum : uint32_t {
    ATTRIB_POSITION_FIRST = 0x1,  // no top margin
    ATTRIB_POSITION_LAST = 0x2,   // no separator
};
uint32_t AttribPositionFlags(size_t index, size_t shown);
