// The compass's hero-flag buttons along the lower rim: the party flag's,
// heroes 1 to 3's and the button that clears every flag. Where each lies
// (a band of the rim, cut by the direction from the middle), which picture
// each shows, and where its picture goes. The band and the cuts are
// fractions of the disc size, so they hold at any compass size; the
// pictures of the button art are drawn to match them. Pure functions, any
// thread.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

constexpr uint32_t COMPASS_FLAGS = 8;         // command flags: the party's and seven heroes'; also "none"
constexpr uint32_t COMPASS_FLAG_BUTTONS = 4;  // flags 0 to 3 have a button
constexpr uint32_t COMPASS_BUTTON_CLEAR = 4;  // CompassButtonAt: the clear button
constexpr uint32_t COMPASS_BUTTON_IMAGES = 27;

// The button under a point of the compass frame (its client coordinates,
// origin lower left) for a disc of size s: 0 to 3, COMPASS_BUTTON_CLEAR, or
// COMPASS_FLAGS for none. The buttons fill the band 0.359375 < r < 0.484375
// (in disc sizes) around (s / 2, s / 2), lower half only.
uint32_t CompassButtonAt(float s, MathVec2 point);
// Whether the point lies in that band at all (between two buttons too).
bool CompassButtonBand(float s, MathVec2 point);

// A flag button's picture (index into the 27 of the button art).
struct CompassButtonLook {
    bool unusable;  // the player has no such hero (or no flag at all)
    bool hover;     // the pointer is on it
    bool placing;   // its flag is being placed
    bool placed;    // its flag stands
};
uint32_t CompassButtonImage(uint32_t button, const CompassButtonLook& look);
// The clear button's: unusable while none of flags 0 to 3 stands.
uint32_t CompassClearImage(bool anyButtonFlagPlaced, bool overClear);

// Where a button's picture goes for a disc of size s (button 0 to 3, or
// COMPASS_BUTTON_CLEAR).
MathRect CompassButtonRect(float s, uint32_t button);
