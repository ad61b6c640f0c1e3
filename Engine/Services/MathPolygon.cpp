// Point-in-polygon and bounding circle (see MathPolygon.h).
#include "Engine/Services/MathPolygon.h"

#include "Base/Rtl/Assert.h"

#include <cmath>

namespace {

// The side of p against the edge a -> b, truncated toward zero; values
// beyond the int range saturate (only the sign matters).
int64_t Side(const MathVec2& a, const MathVec2& b, const MathVec2& p) {
    // Positive when p lies left of a -> b: for (10, 0) -> (10, 10) and p = (5, 5) it is 0 * 5 -
    // (-5) * 10 = 50.
    const float c = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    // Converting a non-finite float to an integer is undefined, so infinities keep just their sign
    // and NaN gives 0.
    if (!std::isfinite(c))
        return c > 0 ? 1 : c < 0 ? -1 : 0;
    if (c >= 9.2e18f)
        return INT64_MAX;
    if (c <= -9.2e18f)
        return INT64_MIN;
    return int64_t(c);
}

}  // namespace

bool MathPolygonContainsPoint(const MathVec2& point, uint32_t count, const MathVec2 polygon[]) {
    ASSERT(count >= 1);
    ASSERT(polygon);
    int winding = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const MathVec2& a = polygon[i];
        const MathVec2& b = polygon[i + 1 < count ? i + 1 : 0];
        // Half-open height ranges: a vertex level with the point belongs to one of two successive
        // rising edges, not both, and horizontal edges never count.
        if (a.y <= point.y) {
            if (point.y < b.y && Side(a, b, point) > 0)
                ++winding;
        } else if (b.y <= point.y && Side(a, b, point) < 0) {
            --winding;
        }
    }
    return winding != 0;
}

void MathPointsBoundCircle(uint32_t count, const MathVec2 points[], MathVec2* centre, float* radiusSq) {
    *centre = {0, 0};
    *radiusSq = 0;
    // Returns before the division by count; points may be null here.
    if (!count)
        return;
    float sx = 0, sy = 0;
    for (uint32_t i = 0; i < count; ++i) {
        sx += points[i].x;
        sy += points[i].y;
    }
    *centre = {sx / float(count), sy / float(count)};
    // Needs the finished mean, hence a second pass.
    for (uint32_t i = 0; i < count; ++i) {
        const float dx = points[i].x - centre->x, dy = points[i].y - centre->y;
        const float d = dx * dx + dy * dy;
        if (d > *radiusSq)
            *radiusSq = d;
    }
}
