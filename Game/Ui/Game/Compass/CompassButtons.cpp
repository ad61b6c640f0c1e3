// The compass's hero-flag buttons (see CompassButtons.h).
#include "Game/Ui/Game/Compass/CompassButtons.h"

#include <cmath>

namespace {

// The band of the rim, as squared radii in disc sizes.
constexpr float kBandInnerSq = 0.129150390625f;  // 0.359375 squared
constexpr float kBandOuterSq = 0.234619140625f;  // 0.484375 squared
// The cuts between the buttons, as dx / r: party flag, heroes 1 to 3, clear.
constexpr float kCuts[COMPASS_FLAG_BUTTONS + 2] = {-0.520667f, -0.251113f, 0.0528229f, 0.337979f, 0.619561f, 0.887481f};

// Measures from the disc's middle in disc sizes; dx and r2 are set only once the input has passed
// the first check. Writing !(s > 0) turns NaN away too, which s <= 0 would let through. For s =
// 200 and the point (100, 16), dx is 0, dy is -0.42 and r2 is 0.1764, inside the band.
bool Band(float s, MathVec2 point, float* dx, float* r2) {
    if (!(s > 0) || !std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    *dx = point.x / s - 0.5f;
    const float dy = point.y / s - 0.5f;
    *r2 = *dx * *dx + dy * dy;
    return *r2 > kBandInnerSq && *r2 < kBandOuterSq && dy < 0;
}

}  // namespace

bool CompassButtonBand(float s, MathVec2 point) {
    float dx, r2;
    return Band(s, point, &dx, &r2);
}

uint32_t CompassButtonAt(float s, MathVec2 point) {
    float dx, r2;
    if (!Band(s, point, &dx, &r2))
        return COMPASS_FLAGS;
    // Band has put r2 above kBandInnerSq, so the root is not zero.
    const float c = dx / std::sqrt(r2);
    // Both comparisons are strict, so a direction exactly on a cut hits no button.
    for (uint32_t b = 0; b <= COMPASS_BUTTON_CLEAR; ++b)
        if (c > kCuts[b] && c < kCuts[b + 1])
            return b;
    return COMPASS_FLAGS;
}

uint32_t CompassButtonImage(uint32_t button, const CompassButtonLook& look) {
    if (look.unusable)
        return button + 20;
    // Tested before placing, so button 2 under the pointer while being placed shows 14, not 18.
    if (look.hover)
        return button + (look.placed || look.placing ? 12 : 4);
    if (look.placing)
        return button + 16;
    return look.placed ? button + 8 : button;
}

uint32_t CompassClearImage(bool anyButtonFlagPlaced, bool overClear) {
    if (!anyButtonFlagPlaced)
        return 26;
    return overClear ? 25 : 24;
}

MathRect CompassButtonRect(float s, uint32_t button) {
    const float k = s / 256, cell = 64 * k;
    const float x0 = button == COMPASS_BUTTON_CLEAR ? 165 * k : 32 * k * float(button) + 53 * k;
    const float y0 = button == COMPASS_BUTTON_CLEAR ? 14 * k : -k;
    return {x0, y0, x0 + cell, y0 + cell};
}
