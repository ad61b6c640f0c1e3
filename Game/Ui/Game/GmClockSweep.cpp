// The sweep table walk of the recharge clock.
#include "Game/Ui/Game/GmClockSweep.h"

#include <cmath>

namespace {

constexpr float PI = 3.1415927f;

struct SweepRow {
    float angleLimit;
    float edgeValue;
    unsigned side;  // 0 left, 1 bottom, 2 right, 3 top
};
const SweepRow s_sweep[] = {
    {PI / 4, 1, 3}, {3 * PI / 4, -1, 2}, {5 * PI / 4, 1, 1}, {7 * PI / 4, -1, 0}, {2 * PI, 0, 3},
};

MathVec2 EdgePoint(const GmClockRect& r, unsigned side, float g) {
    const float cx = (r.x0 + r.x1) * 0.5f;
    const float cy = (r.y0 + r.y1) * 0.5f;
    const float e = (r.x1 - r.x0) * 0.5f;
    const float f = (r.y1 - r.y0) * 0.5f;
    switch (side) {
    case 0:
        return {r.x0, cy - e / g};
    case 1:
        return {cx - f * g, r.y0};
    case 2:
        return {r.x1, cy + e / g};
    default:
        return {cx + f * g, r.y1};
    }
}

}  // namespace

float GmClockElapsedFromRemaining(float remaining, float total) {
    if (!(total > 0) || std::isinf(total))
        return 0;
    if (!(remaining > 0))
        return total;  // run out (or a NaN remaining): nothing left to show
    const float elapsed = total - remaining;
    return elapsed < 0 ? 0 : elapsed;
}

unsigned GmClockSweep(float elapsed, float total, const GmClockRect& rect, GmClockTriangle out[GM_CLOCK_MAX_TRIANGLES]) {
    if (!(total > 0) || std::isinf(total))
        return 0;
    if (!(elapsed > 0))
        elapsed = 0;
    if (elapsed > total)
        elapsed = total;
    const float theta = elapsed / total * 2 * PI;
    unsigned row = 0;
    while (row < 5 && !(s_sweep[row].angleLimit > theta))
        ++row;
    if (row == 5)
        return 0;
    const MathVec2 centre = {(rect.x0 + rect.x1) * 0.5f, (rect.y0 + rect.y1) * 0.5f};
    MathVec2 previous = EdgePoint(rect, s_sweep[row].side, std::tan(theta));
    unsigned count = 0;
    for (; row < 5; ++row) {
        const MathVec2 next = EdgePoint(rect, s_sweep[row].side, s_sweep[row].edgeValue);
        out[count++] = {{centre, previous, next}};
        previous = next;
    }
    return count;
}
