// Full-grid queries on the terrain's height field: the ground normal that
// tilts props and characters, and the segment and ray that pick the ground
// under the cursor and let hills block a line of sight. Every cell is split
// along its diagonal from (x + 1, y) to (x, y + 1); z grows downward, so an
// upward normal has a negative z. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

struct TrnTerrain;

// The unit normal of the surface at a point; a point off the map rectangle
// is moved onto its nearest edge first.
void TrnQueryNormalAtPoint(const TrnTerrain* terrain, const MathVec2& point, MathVec3* normal);
// The normal averaged over a disc (radius >= 0); below 96 the point normal
// of the centre. A disc off the map rectangle gives the normal at the
// nearest point of the rectangle.
void TrnQueryNormal(const TrnTerrain* terrain, const MathCircle& circle, MathVec3* normal);

// The first front-facing hit of the segment p0 -> p1 (and of the plane z = 0
// over the map rectangle when the terrain's zero-floor flag is set): true
// with *t in [0, 1] along the segment. Non-finite points and zero-length
// segments miss.
bool TrnQuerySegment(const TrnTerrain* terrain, const MathVec3& p0, const MathVec3& p1, float* t);
// A ray from origin along the unit direction over *distance (at most 40000):
// on a hit *distance becomes the distance to it, else it is left unchanged.
bool TrnQueryRay(const TrnTerrain* terrain, const MathVec3& origin, const MathVec3& direction, float* distance);

constexpr float TRN_RAY_MAX = 40000.0f;
