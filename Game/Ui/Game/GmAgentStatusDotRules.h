// The agent status dots' decisions, apart from their frames: which of the
// five icons (the combo icon, then four state dots) a character shows, the
// combo image of a state, and the right-to-left row they stand in.
#pragma once

#include <cstdint>

constexpr uint32_t GM_STATUS_DOT_CHILDREN = 5;  // 0 combo icon, 1..4 state dots
constexpr uint32_t GM_STATUS_DOT_COMBO = 0;
// State flag of each dot child 1..4.
constexpr uint32_t GM_STATUS_DOT_FLAGS[4] = {0x80, 0x2, 0x800, 0x8000};
// A flags broadcast matters only when its changed mask touches these.
constexpr uint32_t GM_STATUS_DOT_WATCHED = 0x8882;
constexpr uint32_t GM_STATUS_DOT_COMBO_STATES = 4;
constexpr float GM_STATUS_DOT_SIZE = 16;

// Bit i set when child i shows.
uint32_t GmStatusDotShownDots(uint32_t stateFlags);
// The combo image (0..2) of a state, or -1 when the icon hides: state 0,
// and any state the client does not know, which comes from the server.
int32_t GmStatusDotComboImage(uint32_t comboState);

struct GmStatusDotPlace {
    float x, y, size;
};
// Places the shown children of a row of the given size: each shown child,
// in child order, to the left of the previous one from the right edge,
// centred vertically. Returns the count placed; width of the row in
// *measured (size x count).
uint32_t GmStatusDotLayout(uint32_t shownMask, float width, float height, GmStatusDotPlace places[GM_STATUS_DOT_CHILDREN],
                           float* measured);
