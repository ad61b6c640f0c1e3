// The recharge clock's sweep: the part of a rectangle whose time has not
// yet run out, as triangles around its centre, clockwise from the hand at
// elapsed / total of a turn back to the top centre (a turn starts straight
// up). The skill controls draw it darkened over their icons.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

constexpr unsigned GM_CLOCK_MAX_TRIANGLES = 5;

struct GmClockRect {
    float x0, y0, x1, y1;  // y grows upwards
};
struct GmClockTriangle {
    MathVec2 p[3];  // centre, then the two edge points
};

// Fills up to five triangles and returns their count: 5 at elapsed 0, 0
// once elapsed reaches total. Times from the server may be anything:
// elapsed is held to [0, total], and a total that is not a positive number
// draws nothing (the skill is ready).
unsigned GmClockSweep(float elapsed, float total, const GmClockRect& rect,
                      GmClockTriangle out[GM_CLOCK_MAX_TRIANGLES]);

// elapsed = total - remaining, held to [0, total]; 0 for a total that is not
// a positive number.
float GmClockElapsedFromRemaining(float remaining, float total);

// The triangles as rows of axis-aligned rectangles rowHeight high (the last
// row may be lower), from the rectangle's bottom edge up: each row holds
// the part of the triangles its middle line crosses, at most two spans.
// The frames draw it so, with quads. Writes at most capacity rectangles
// and returns how many it wrote.
unsigned GmClockSweepSpans(const GmClockTriangle* triangles, unsigned count, const GmClockRect& rect,
                           float rowHeight, MathRect* out, unsigned capacity);
