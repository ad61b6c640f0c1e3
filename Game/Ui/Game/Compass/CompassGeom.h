// The compass's disc geometry: the frame's 1 : 1.1 shape, the disc
// rectangle within it, and the mapping between world points (map plane, in
// world units) and points on the disc. 4500 world units from the centre
// always reach the circle at 0.40625 of the disc size, whatever the frame's
// size: the compass has no zoom. Pure functions, any thread.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

constexpr float COMPASS_RANGE = 4500.0f;          // world units to the range circle
constexpr float COMPASS_RIM = 0.40625f;           // the range circle, in disc sizes
constexpr float COMPASS_PING_RIM = 0.375f;        // ping icons stop here
constexpr float COMPASS_HIT_RADIUS_SQ = 0.1650390625f;  // COMPASS_RIM squared

// The size a compass frame asks for within {w, h}: the largest of aspect
// 1 : 1.1 (width : height).
MathVec2 CompassMeasure(MathVec2 available);
// The disc rectangle of a frame of client size {w, h} (origin lower left, y
// up): a square of min(h / 1.1, w) at the top, the rim buttons below.
MathRect CompassDiscRect(float width, float height);
float CompassDiscSize(const MathRect& disc);

// Whether a point of the frame lies within the range circle.
bool CompassHitTest(const MathRect& disc, MathVec2 point);

// A world point on the disc, for the view centred at centre and turned so
// that rot (the unit viewing direction) points up. The result is relative
// to (x0, y0 excluded): callers add y0. *inside tells whether the point is
// within radius (in disc sizes).
MathVec2 CompassWorldToDisc(const MathRect& disc, MathVec2 p, MathVec2 centre, MathVec2 rot, float radius,
                            bool* inside);
// A disc point (as CompassWorldToDisc gives it) moved onto the circle of
// radius (in disc sizes) in its direction from the centre.
MathVec2 CompassDiscClamp(const MathRect& disc, MathVec2 q, float radius);
// The world point under a frame point (y0 included).
MathVec2 CompassDiscToWorld(const MathRect& disc, MathVec2 q, MathVec2 centre, MathVec2 rot);
