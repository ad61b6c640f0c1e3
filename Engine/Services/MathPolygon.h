// Small 2-D helpers of the map's services: a point-in-polygon test by
// winding number, and the centre and squared radius of a point set.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

// Whether the polygon (count >= 1 points, closed by repeating the first)
// winds around the point. Each edge's side test is truncated to an integer,
// so a point closer to an edge's line than that (|cross product| < 1)
// does not count the edge: points on or next to the boundary may fall
// either way.
bool MathPolygonContainsPoint(const MathVec2& point, uint32_t count, const MathVec2 polygon[]);
// Centre = the mean of the points (float sums); radiusSq = the largest
// squared distance from it. No points give centre (0, 0) and radius 0.
void MathPointsBoundCircle(uint32_t count, const MathVec2 points[], MathVec2* centre, float* radiusSq);
