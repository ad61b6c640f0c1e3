// The skill progress control's rules apart from its frames: the bar's
// maximum for an activation time the server gave, and where the icon, the
// bar and the glows go in the control (the bar beside a wide control's icon,
// or above or below a narrow one's, on the side that faces the middle of
// the screen). The casting bar of the heads-up display uses them.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

constexpr uint32_t GM_CTL_SK_PROGRESS_STYLE_NO_ICON = 0x1000;
constexpr float GM_CTL_SK_PROGRESS_MAX_SECONDS = 86400.0f;

// ceil(seconds x 1000) with seconds held to 0..86,400 (NaN counts as 0), so
// the product always fits the bar's 32-bit maximum.
uint32_t GmCtlSkProgressMaxForSeconds(float seconds);

struct GmCtlSkProgressRects {
    MathRect icon;  // empty without an icon; the glows cover it too
    MathRect bar;
};
// Client size w x h (y grows downwards from the top edge), the bar's
// measured height, whether there is an icon and whether the control sits in
// the upper half of the screen.
GmCtlSkProgressRects GmCtlSkProgressLayout(float w, float h, float barHeight, bool withIcon, bool upperHalf);
