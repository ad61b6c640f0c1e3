// Segments and rays against the terrain surface: the chunks under the
// segment are walked in order, each rejected by its height range before its
// cells are walked and their two triangles tested, top-left first.
#include "Engine/Map/Terrain/TrnQuery.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrBound.h"
#include "Engine/Services/GridWalk.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include <algorithm>
#include <cmath>

namespace {

// A hit of the segment on the plane's front face at or after tMin.
bool SegmentHitsPlane(const GrPlane& plane, const MathVec3& p0, const MathVec3& p1, const MathVec3& dir, float tMin,
                      float* t) {
    const MathVec3& n = plane.normal;
    // Only the side the normal faces can be hit, so a segment coming up from under the ground
    // passes through it.
    if (dir.x * n.x + dir.y * n.y + dir.z * n.z > 0)
        return false;
    const float e0 = n.x * p0.x + n.y * p0.y + n.z * p0.z + plane.d;
    const float e1 = n.x * p1.x + n.y * p1.y + n.z * p1.z + plane.d;
    // An end lying exactly on the plane has distance 0 and still counts as a crossing.
    if ((e0 > 0 && e1 > 0) || (e0 < 0 && e1 < 0))
        return false;
    // Equal distances can only both be 0 here: the segment lies in the plane and hits at its
    // start. Otherwise, for ground at -50 and z running from -1000 to 1000, the distances 950 and
    // -1050 give 950 / 2000 = 0.475.
    const float hit = e0 == e1 ? 0.0f : e0 / (e0 - e1);
    if (hit < tMin)
        return false;
    *t = hit;
    return true;
}

// The ends may come in either order and touching counts, so a flat chunk, whose height range is a
// single value, can still be hit.
bool Overlaps(float a, float b, float lo, float hi) {
    return std::max(std::min(a, b), lo) <= std::min(std::max(a, b), hi);
}

// Whether the part of the segment p0 + t d (0 <= t <= 1) over the cell's
// rectangle stays wholly above or wholly below the cell's corners, so that
// neither triangle can be met; most cells a ray crosses are passed over. A
// small margin leaves grazing passes to the triangle tests.
bool PassesOverOrUnder(const MathRect& r, const MathVec3& p0, const MathVec3& d, float invX, float invY, float zLo,
                       float zHi) {
    // Clips the segment's parameter range to the cell, one axis at a time. An axis the segment
    // does not move along is skipped, as its inverse is only a placeholder 0.
    float lo = 0, hi = 1;
    if (d.x != 0) {
        float t0 = (r.x0 - p0.x) * invX, t1 = (r.x1 - p0.x) * invX;
        if (t0 > t1)
            std::swap(t0, t1);
        lo = std::max(lo, t0), hi = std::min(hi, t1);
    }
    if (d.y != 0) {
        float t0 = (r.y0 - p0.y) * invY, t1 = (r.y1 - p0.y) * invY;
        if (t0 > t1)
            std::swap(t0, t1);
        lo = std::max(lo, t0), hi = std::min(hi, t1);
    }
    // Rounding can leave nothing of the range at a cell's corner; the triangle tests then decide.
    if (!(lo <= hi))
        return false;
    // Height is linear along the segment, so its extremes over the cell are at the two clipped
    // ends.
    const float za = p0.z + lo * d.z, zb = p0.z + hi * d.z;
    const float margin = 0.01f + 1e-5f * (std::fabs(za) + std::fabs(zb) + std::fabs(d.z));
    return std::max(za, zb) + margin < zLo || std::min(za, zb) - margin > zHi;
}

float H(const TrnTerrain* t, uint32_t x, uint32_t y) {
    return *t->mapMgr.heights.At(x, y);
}

// Finds the first hit in one chunk. The whole segment is passed in rather than a clipped piece, so
// t is a fraction of its full length and compares directly with the floor's. On a miss t is left
// alone.
bool ChunkHit(const TrnTerrain* terrain, uint32_t cx, uint32_t cy, const MathVec3& p0, const MathVec3& p1,
              const MathVec3& dir, float tMin, float* t) {
    TrnChunkBox3 box;
    TrnChunkBounds(terrain, {cx, cy}, &box);
    if (!Overlaps(p0.x, p1.x, box.x0, box.x1) || !Overlaps(p0.y, p1.y, box.y0, box.y1) ||
        !Overlaps(p0.z, p1.z, box.zMin, box.zMax))
        return false;
    GridWalk walk;
    GridWalkInit(&walk, {box.x0, box.y0, box.x1, box.y1}, CHUNK_SIZE, CHUNK_SIZE);
    if (!GridWalkStart(&walk, {p0.x, p0.y}, {p1.x, p1.y}))
        return false;
    const MathVec3 d = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    const float invX = d.x != 0 ? 1 / d.x : 0, invY = d.y != 0 ? 1 / d.y : 0;
    do {
        const MathRect r = GridWalkGetCellRect(walk);
        // Sample indices run across the whole map, so the + 1 in a chunk's last cell reads the
        // first column or row of the next chunk.
        const uint32_t sx = cx * CHUNK_SIZE + walk.cell[0], sy = cy * CHUNK_SIZE + walk.cell[1];
        const MathVec3 a = {r.x0, r.y1, H(terrain, sx, sy)}, b = {r.x1, r.y1, H(terrain, sx + 1, sy)};
        const MathVec3 c = {r.x0, r.y0, H(terrain, sx, sy + 1)}, e = {r.x1, r.y0, H(terrain, sx + 1, sy + 1)};
        // The continue jumps to the loop condition, so the walk still steps to the next cell.
        if (PassesOverOrUnder(r, p0, d, invX, invY, std::min({a.z, b.z, c.z, e.z}), std::max({a.z, b.z, c.z, e.z})))
            continue;
        GrPlane plane;
        float hit;
        // This triangle and the next list their corners in the same turning direction, so both
        // normals face the same side, as the facing test in SegmentHitsPlane needs.
        GrPlaneFromPoints(&plane, a, b, c);
        if (SegmentHitsPlane(plane, p0, p1, dir, tMin, &hit)) {
            const float hx = p0.x + hit * d.x, hy = p0.y + hit * d.y;
            // Two outer edges and the diagonal bound the triangle; the diagonal test relies on
            // square cells. In a cell from 0 to 96, the point (20, 60) gives -76 <= -36 and is
            // inside. Both triangles include the diagonal, so a hit on it is not lost.
            if (r.x0 <= hx && hy <= r.y1 && hx - r.x1 <= hy - r.y1) {
                *t = hit;
                return true;
            }
        }
        GrPlaneFromPoints(&plane, b, e, c);
        if (SegmentHitsPlane(plane, p0, p1, dir, tMin, &hit)) {
            const float hx = p0.x + hit * d.x, hy = p0.y + hit * d.y;
            if (hx <= r.x1 && r.y0 <= hy && hy - r.y0 <= hx - r.x0) {
                *t = hit;
                return true;
            }
        }
    } while (GridWalkStep(&walk));
    return false;
}

bool Finite(const MathVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The zero floor: z = 0 with its normal up.
const GrPlane& ZeroFloor() {
    static const GrPlane s_floor = {{0.0f, 0.0f, -1.0f}, 0.0f};
    return s_floor;
}

bool SegmentHit(const TrnTerrain* terrain, const MathVec3& p0, const MathVec3& p1, float tMin, float* t) {
    const MathVec3 d = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    float len2 = d.x * d.x + d.y * d.y + d.z * d.z;
    // Written as a negation so that zero length and NaN both fail; the last test catches finite
    // ends whose squared distance overflows.
    if (!Finite(p0) || !Finite(p1) || !(len2 > 0) || !std::isfinite(len2))
        return false;
    GridWalk walk;
    const MathRect& m = terrain->mapRect;
    GridWalkInit(&walk, m, uint32_t(terrain->gridDims[0]), uint32_t(terrain->gridDims[1]));
    if (!GridWalkStart(&walk, {p0.x, p0.y}, {p1.x, p1.y}))
        return false;
    // The fast root is approximate, which is enough because dir serves only for the sign of the
    // facing test; t is computed from the end points.
    MathFastRsqrt(&len2);
    const MathVec3 dir = {d.x * len2, d.y * len2, d.z * len2};
    float floorT = 0;
    bool floorHit = false;
    if ((terrain->flags & TERRAIN_FLAG_ZERO_FLOOR) && SegmentHitsPlane(ZeroFloor(), p0, p1, dir, tMin, &floorT)) {
        const float hx = p0.x + floorT * d.x, hy = p0.y + floorT * d.y;
        // The floor covers the map without its x1 and y1 edges.
        floorHit = m.x0 <= hx && hx < m.x1 && m.y0 <= hy && hy < m.y1;
    }
    do {
        float hit;
        if (ChunkHit(terrain, walk.cell[0], walk.cell[1], p0, p1, dir, tMin, &hit)) {
            *t = floorHit ? std::min(hit, floorT) : hit;
            return true;
        }
    } while (GridWalkStep(&walk));
    *t = floorHit ? floorT : 0.0f;
    return floorHit;
}

}  // namespace

bool TrnQuerySegment(const TrnTerrain* terrain, const MathVec3& p0, const MathVec3& p1, float* t) {
    ASSERTMSG(terrain, "terrain");
    return SegmentHit(terrain, p0, p1, 0.0f, t);
}

// distance holds the reach on entry and the hit on return, and is unchanged on a miss. It counts
// in lengths of direction, which is not normalized here.
bool TrnQueryRay(const TrnTerrain* terrain, const MathVec3& origin, const MathVec3& direction, float* distance) {
    ASSERTMSG(terrain, "terrain");
    const float length = std::min(*distance, TRN_RAY_MAX);
    // Also turns away a NaN distance, which std::min passes through as its first argument.
    if (!(length > 0))
        return false;
    const MathVec3 end = {origin.x + direction.x * length, origin.y + direction.y * length,
                          origin.z + direction.z * length};
    float t;
    if (!SegmentHit(terrain, origin, end, 0.0f, &t))
        return false;
    *distance = t * length;
    return true;
}
