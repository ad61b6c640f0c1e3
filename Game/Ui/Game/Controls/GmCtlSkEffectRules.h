// The skill image overlays' rules apart from their frames: the adrenaline
// fill's animation and blinking timer with the two quads it draws, the
// duration bar's value and rate, the recharge clock's run, and the
// requirement marks' record and image choices. The overlay procedures
// (GmCtlSkImageEffect) and their tests share them.
#pragma once

#include "Game/Ui/Game/GmClockSweep.h"

#include <cstdint>
#include <limits>

// Adrenaline fill.
struct GmCtlSkFill {
    float fraction = 1.0f;
    uint32_t image = 0;       // animation image 0..15
    float animClock = 0;      // seconds into the current image
    float timer = std::numeric_limits<float>::infinity();  // seconds left to blink; none
    float threshold = 0;
    bool blank = false;
};
// True when the fill must be drawn again.
bool GmCtlSkFillTick(GmCtlSkFill* fill, float dt);
bool GmCtlSkFillSetFraction(GmCtlSkFill* fill, float fraction);
void GmCtlSkFillSetTimer(GmCtlSkFill* fill, float seconds);
// The two quads of the fill in a client rect (y grows upwards): the first
// texel row stretched over (x0, e)-(x1, y1) and the image's lower part over
// (x0, y0)-(x1, e); sourceHeight is the second quad's share of the image.
struct GmCtlSkFillQuads {
    float e;
    float sourceHeight;  // of the image's height, 0..1
};
GmCtlSkFillQuads GmCtlSkFillLayout(const GmCtlSkFill& fill, float y0, float y1);

// Duration bar over a maximum of 10000.
constexpr uint32_t GM_CTL_SK_DURATION_MAX = 10000;
struct GmCtlSkDurationBar {
    uint32_t value;
    float rate;  // per second
    bool flash;  // the new value is above the old one
};
GmCtlSkDurationBar GmCtlSkDurationSet(float remaining, float total, uint32_t oldValue);

// Recharge clock: elapsed and total of the sweep.
struct GmCtlSkRecharge {
    float elapsed = 0;
    float total = 0;
    bool running = false;
    float drawn = -1;  // elapsed when last drawn; -1 not drawn
};
// Whether the sweep's hand has moved half a pixel or more at the corners of
// an image of that half-diagonal (in pixels) since it was last drawn.
bool GmCtlSkRechargeMoved(const GmCtlSkRecharge& clock, float radiusPixels);
// A NaN or non-positive total is ready at once; an infinite one (a skill
// that never recharges) holds the sweep full without end.
void GmCtlSkRechargeStart(GmCtlSkRecharge* clock, float remaining, float total);
// Advances; true once the time has run out (then it stops running).
bool GmCtlSkRechargeAdvance(GmCtlSkRecharge* clock, float dt);

// Requirement marks.
struct GmCtlSkMarkRecord {
    uint32_t provided, required, weapon;
    uint32_t failed;
};
// True when the record changed (and was stored).
bool GmCtlSkMarksSet(GmCtlSkMarkRecord* stored, const GmCtlSkMarkRecord& next);
uint32_t GmCtlSkMarksProvidedImage(uint32_t provided);
uint32_t GmCtlSkMarksRequiredImage(uint32_t required);
uint32_t GmCtlSkMarksWeaponImage(uint32_t weapon);
