// Skill progress maximum and layout.
#include "Game/Ui/Game/Controls/GmCtlSkProgressLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns an activation time into a bar maximum in thousandths of a second, and a control's size
// into icon and bar rectangles; both functions work from their arguments alone and keep no state.
constexpr float WIDE_RATIO = 1.2f;

}  // namespace

uint32_t GmCtlSkProgressMaxForSeconds(float seconds) {
    // Written as a negation so that NaN, which fails every comparison, returns 0 as well.
    if (!(seconds > 0))
        return 0;
    seconds = std::min(seconds, GM_CTL_SK_PROGRESS_MAX_SECONDS);
    // In double the product is exact, so the ceiling rounds up only a real fraction.
    return uint32_t(std::ceil(double(seconds) * 1000.0));
}

GmCtlSkProgressRects GmCtlSkProgressLayout(float w, float h, float barHeight, bool withIcon, bool upperHalf) {
    GmCtlSkProgressRects r{};
    const float s = withIcon ? std::min(w, h) : 0.0f;
    // The icon's square sits at the bottom-left corner.
    r.icon = {0, h - s, s, h};
    const float ratio = h > 0 ? w / h : 0;
    if (ratio >= WIDE_RATIO) {
        const float b = std::min(barHeight, h);
        const float y = h * 0.5f - b * 0.5f;
        r.bar = {s, y, w, y + b};
    } else if (upperHalf) {
        r.bar = {0, h, s, h + barHeight};
    } else {
        r.bar = {0, h - s - barHeight, s, h - s};
    }
    return r;
}
