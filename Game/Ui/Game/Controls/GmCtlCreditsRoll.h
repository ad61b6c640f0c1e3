// The rolling credits list's motion: the list starts just below the visible
// area and rises at 16 units a second; once it has risen past its own height
// and the frame's, the list is done and its frame goes away. Times are the
// millisecond tick, which wraps.
#pragma once

#include <cstdint>

constexpr float GM_CREDITS_ROLL_SPEED = 16.0f;  // units per second

struct GmCreditsRoll {
    uint32_t lastMs = 0;
    float position = 0;  // how far the list has risen
    float end = 0;       // the list's height + the frame's
};
void GmCreditsRollStart(GmCreditsRoll* roll, uint32_t nowMs);
void GmCreditsRollLayout(GmCreditsRoll* roll, float listHeight, float frameHeight);
// Moves the list on to nowMs; true once it has risen past its end.
bool GmCreditsRollTick(GmCreditsRoll* roll, uint32_t nowMs);
