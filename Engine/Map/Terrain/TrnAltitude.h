// Terrain altitude helpers shared by the lighting and the queries.
#pragma once

#include "Base/Rtl/Math.h"

// The unit normal (p2 - p1) x (p0 - p1) of a triangle, scaled by the fast
// reciprocal square root.
void TrnTriangleNormal(MathVec3* out, const MathVec3& p0, const MathVec3& p1, const MathVec3& p2);
