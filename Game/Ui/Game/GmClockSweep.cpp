// The sweep table walk of the recharge clock.
#include "Game/Ui/Game/GmClockSweep.h"

#include <cmath>
#include <utility>

namespace {

// Turns recharge times into shapes, keeping no state between calls. A remaining time first becomes
// an elapsed one; GmClockSweep then walks a table of the rectangle's sides from the hand's angle
// onwards, making a fan of triangles, and GmClockSweepSpans cuts that fan into rows of rectangles.
constexpr float PI = 3.1415927f;

// One stretch of the turn, up to angleLimit, clockwise from straight up. edgeValue is the tangent
// at that limit, such as -1 at 3 * PI / 4. The top side has two rows because the turn starts and
// ends at its middle.
struct SweepRow {
    float angleLimit;
    float edgeValue;
    unsigned side;  // 0 left, 1 bottom, 2 right, 3 top
};
const SweepRow s_sweep[] = {
    {PI / 4, 1, 3}, {3 * PI / 4, -1, 2}, {5 * PI / 4, 1, 1}, {7 * PI / 4, -1, 0}, {2 * PI, 0, 3},
};

// g is the tangent of the angle. The left and right sides divide by it, which works because their
// rows cover only angles where it is at least about 1 in size. On a 64 by 64 square, side 2 with g
// = -1 gives the corner (64, 0).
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
    // Written as a negation so that a NaN total is turned away too.
    if (!(total > 0) || std::isinf(total))
        return 0;
    if (!(elapsed > 0))
        elapsed = 0;
    if (elapsed > total)
        elapsed = total;
    const float theta = elapsed / total * 2 * PI;
    unsigned row = 0;
    // A limit equal to theta counts as passed. At elapsed == total all five rows are passed and
    // nothing is drawn; at a quarter turn one is passed and four triangles remain.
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

namespace {

// The x interval where the triangle crosses the line at y; false when it
// does not.
bool CrossAt(const GmClockTriangle& t, float y, float* x0, float* x1) {
    float lo = INFINITY, hi = -INFINITY;
    for (unsigned i = 0; i < 3; ++i) {
        const MathVec2 a = t.p[i], b = t.p[(i + 1) % 3];
        if ((a.y <= y && b.y >= y) || (b.y <= y && a.y >= y)) {
            // A level edge would divide by zero below, so both its ends are taken.
            if (a.y == b.y) {
                lo = std::fmin(lo, std::fmin(a.x, b.x));
                hi = std::fmax(hi, std::fmax(a.x, b.x));
            } else {
                const float x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
                lo = std::fmin(lo, x);
                hi = std::fmax(hi, x);
            }
        }
    }
    // Also rejects a line that touches only a corner, where lo equals hi.
    if (!(hi > lo))
        return false;
    *x0 = lo;
    *x1 = hi;
    return true;
}

}  // namespace

unsigned GmClockSweepSpans(const GmClockTriangle* triangles, unsigned count, const GmClockRect& rect,
                           float rowHeight, MathRect* out, unsigned capacity) {
    if (!count || !(rowHeight > 0) || !(rect.y1 > rect.y0) || !std::isfinite(rect.y1 - rect.y0))
        return 0;
    unsigned written = 0;
    for (float y = rect.y0; y < rect.y1 && written < capacity; y += rowHeight) {
        const float top = std::fmin(y + rowHeight, rect.y1);
        // The middle line decides for the whole row: with height 10 and rowHeight 4, the last row
        // runs from 8 to 10 and is sampled at 9.
        const float mid = (y + top) * 0.5f;
        // The triangles' intervals on this line, merged where they touch (the
        // triangles share their edges from the centre).
        float spans[GM_CLOCK_MAX_TRIANGLES][2];
        unsigned n = 0;
        // Each triangle can fill one entry of spans, so count must not exceed
        // GM_CLOCK_MAX_TRIANGLES.
        for (unsigned t = 0; t < count; ++t) {
            float a, b;
            if (CrossAt(triangles[t], mid, &a, &b)) {
                spans[n][0] = a;
                spans[n][1] = b;
                ++n;
            }
        }
        // Sorted by left end, so that the merge below need only look forward.
        for (unsigned i = 1; i < n; ++i)
            for (unsigned j = i; j > 0 && spans[j][0] < spans[j - 1][0]; --j)
                std::swap(spans[j], spans[j - 1]);
        for (unsigned i = 0; i < n && written < capacity;) {
            float x0 = spans[i][0], x1 = spans[i][1];
            // The small tolerance closes rounding gaps between neighbours: 0 to 32 and 32.0005 to
            // 64 become one span.
            for (++i; i < n && spans[i][0] <= x1 + 1e-3f; ++i)
                x1 = std::fmax(x1, spans[i][1]);
            out[written++] = {x0, y, x1, top};
        }
    }
    return written;
}
