// Full-grid queries on the terrain's height field: the ground normal that
// tilts props and characters, and the segment and ray that pick the ground
// under the cursor and let hills block a line of sight. Every cell is split
// along its diagonal from (x + 1, y) to (x, y + 1); z grows downward, so an
// upward normal has a negative z. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include "Engine/Gr/GrTypes.h"

#include <cstdint>
#include <vector>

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

// Altitude under a disc: the highest point (smallest z) of the surface
// inside the circle, and on request the normalised sum of the unit normals
// of the triangles meeting it. A radius below 1 counts as 1. Returns 1 when
// the surface meets the circle; otherwise 0 with altitude 0. With the
// terrain's zero-floor flag, ground below z = 0 answers 0 and (0, 0, -1).
// A circle that is not finite is a miss.
uint32_t TrnQueryAltitude(const TrnTerrain* terrain, const MathCircle& circle, float* altitude, MathVec3* normal);
// The same on the triangles the chunks draw (chunks without a record answer
// from the samples); a box wholly inside the circle answers from its peak.
// Completes a chunk's first triangulation when a query needs it.
uint32_t TrnQueryMeshAltitude(TrnTerrain* terrain, const MathCircle& circle, float* altitude);

// Cells and chunks under a circle's bounding square clipped to the map
// rectangle ({x0, y0, x1, y1}, half-open, from the top-left); false when it
// misses the map.
struct TrnCellRect {
    uint32_t x0, y0, x1, y1;
};
bool TrnQueryCircleRects(const TrnTerrain* terrain, const MathCircle& circle, TrnCellRect* cells,
                         TrnCellRect* chunks);
// One triangle, points relative to the circle's centre, against the circle:
// flags bit 0 lowers *altitude to the triangle's highest point inside the
// circle, bit 1 adds its unit normal to *normalSum. Returns 1 when they meet.
uint32_t TrnAltitudeTriangle(const MathVec3& p0, const MathVec3& p1, const MathVec3& p2, float radius,
                             uint32_t flags, float* altitude, MathVec3* normalSum);

// Ground overlays: the drawn triangles under a circle or a quadrilateral
// (corners clockwise seen from above) as one geoset of positions, three
// vertices a triangle in world space. *key identifies the last result:
// an equal one keeps *geoset and gives *changed false; a new one replaces
// the geoset; nothing found closes it and zeroes the key. Only chunks of
// the updater's rectangle count. At most TRN_OVERLAY_MAX_TRIANGLES are
// collected (16-bit indices); a larger footprint is cut with a log line.
constexpr uint32_t TRN_OVERLAY_MAX_TRIANGLES = 5461;
// lift moves every vertex along z (the overlays lie half a unit above the
// ground: -0.5).
void TrnQueryGeoCircle(TrnTerrain* terrain, const MathCircle& circle, HGrGeoset* geoset, uint32_t* key,
                       bool* changed, float lift = 0);
void TrnQueryGeoQuad(TrnTerrain* terrain, const MathVec2 corners[4], HGrGeoset* geoset, uint32_t* key,
                     bool* changed, float lift = 0);
// The chunks under a world rectangle, clipped to the updater's rectangle.
void TrnQueryChunkRect(const TrnTerrain* terrain, const MathRect& rect, TrnCellRect* chunks);
// Frees the overlay scratch array (the terrain's destruction).
void TrnQueryGeoFree();

// Drapes the ground line p0 -> p1 over the drawn triangles: a vertex where
// the line enters the map, at every triangle edge it crosses and at its
// end, with neighbours closer than 0.1 in x, y and z thinned. Returns true
// when the walk produced a polyline; the output holds at least the two flat
// points (p0, 0) and (p1, 0) either way. Lines that are not finite miss.
bool TrnQueryLine(TrnTerrain* terrain, const MathVec2& p0, const MathVec2& p1, std::vector<MathVec3>* lineVertices);
void TrnDrapeFree();
