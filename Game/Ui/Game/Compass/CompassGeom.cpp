// The compass's disc geometry (see CompassGeom.h).
#include "Game/Ui/Game/Compass/CompassGeom.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kAspect = 1.1f;
// Turns world units into disc sizes: 4500 units from the centre become 0.40625.
constexpr float kScale = COMPASS_RIM / COMPASS_RANGE;

}  // namespace

// Whichever side is too long for the shape is cut back. {300, 100} is too wide, since 100 < 330,
// and gives {90.9, 100}; {100, 200} is too tall and gives {100, 110}.
MathVec2 CompassMeasure(MathVec2 available) {
    const float w = available.x, h = available.y;
    if (h < kAspect * w)
        return {h / kAspect, h};
    if (w < h / kAspect)
        return {w, kAspect * w};
    return {w, h};
}

MathRect CompassDiscRect(float width, float height) {
    // For a 200 x 220 frame s is 200, so the disc runs from y 20 to 220 and the 20 units below
    // stay free for the buttons.
    const float s = std::min(height / kAspect, width);
    const float w = width * kAspect == height ? width : height / kAspect;
    return {0, height - s, w, height};
}

float CompassDiscSize(const MathRect& disc) {
    return std::min(disc.x1 - disc.x0, disc.y1 - disc.y0);
}

bool CompassHitTest(const MathRect& disc, MathVec2 point) {
    const float w = disc.x1 - disc.x0, h = disc.y1 - disc.y0;
    // Written as negated comparisons so that NaN sides are refused along with zero and negative
    // ones, before the divisions.
    if (!(w > 0) || !(h > 0))
        return false;
    const float u = (point.x - disc.x0) / w - 0.5f, v = (point.y - disc.y0) / h - 0.5f;
    // Compares squares, which saves the root. A point exactly on the circle is outside here, while
    // CompassWorldToDisc counts it as inside.
    return u * u + v * v < COMPASS_HIT_RADIUS_SQ;
}

MathVec2 CompassWorldToDisc(const MathRect& disc, MathVec2 p, MathVec2 centre, MathVec2 rot, float radius,
                            bool* inside) {
    const float e = (p.x - centre.x) * kScale, f = (p.y - centre.y) * kScale;
    if (inside)
        *inside = e * e + f * f <= radius * radius;
    // Rotates the offset so that rot points up. With rot {1, 0}, a point 4500 units east has e =
    // 0.40625 and f = 0, and lands at 0.5 of the width and 0.90625 of the height.
    return {(e * rot.y - f * rot.x + 0.5f) * (disc.x1 - disc.x0), (f * rot.y + e * rot.x + 0.5f) * (disc.y1 - disc.y0)};
}

MathVec2 CompassDiscClamp(const MathRect& disc, MathVec2 q, float radius) {
    const float w = disc.x1 - disc.x0, h = disc.y1 - disc.y0;
    if (!(w > 0) || !(h > 0))
        return q;
    const float u = q.x / w - 0.5f, v = q.y / h - 0.5f;
    const float len = std::sqrt(u * u + v * v);
    // The centre itself has no direction: it stays.
    if (!(len > 0))
        return q;
    // Scales the direction to exactly radius, so a point already within the circle is pushed out
    // to it too. A caller that only wants a limit has to test first.
    return {(u / len * radius + 0.5f) * w, (v / len * radius + 0.5f) * h};
}

MathVec2 CompassDiscToWorld(const MathRect& disc, MathVec2 q, MathVec2 centre, MathVec2 rot) {
    const float d = q.x / (disc.x1 - disc.x0) - 0.5f, e = (q.y - disc.y0) / (disc.y1 - disc.y0) - 0.5f;
    const float k = COMPASS_RANGE / COMPASS_RIM;
    // The transposed rotation undoes CompassWorldToDisc only while rot has unit length.
    return {(rot.y * d + rot.x * e) * k + centre.x, (rot.y * e - rot.x * d) * k + centre.y};
}
