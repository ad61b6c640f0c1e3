// Ground normals at a point and over a disc, from the full-grid heights.
#include "Engine/Map/Terrain/TrnQuery.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include <algorithm>
#include <cmath>

namespace {

// Computes ground normals from the height grid, pointing toward -z, either for the triangle under
// a point or averaged over a disc. The disc query falls back to the point normal when the radius
// is under one cell, the disc's box misses the map, or no inner sample is in range. World y grows
// upward while sample rows count down from the map's top edge y1, hence the reversed y arithmetic.
// The terrain is only read.
void CheckTerrain(const TrnTerrain* terrain) {
    ASSERTMSG(terrain, "terrainPtr");
    ASSERTMSG(terrain->type == TERRAIN_TYPE_CLIENT, "terrainPtr->type == TERRAIN_TYPE_CLIENT");
}

float H(const TrnTerrain* t, uint32_t x, uint32_t y) {
    return *t->mapMgr.heights.At(x, y);
}

void PointNormal(const TrnTerrain* t, MathVec2 p, MathVec3* normal) {
    const MathRect& r = t->mapRect;
    // A point off the map answers for the nearest point of the rectangle: on a 6144 square, (-500,
    // 9000) becomes (0, 6144).
    p.x = std::clamp(p.x, r.x0, r.x1);
    p.y = std::clamp(p.y, r.y0, r.y1);
    // The chunk, then the cell inside it; a point on the right or bottom
    // edge of the map belongs to the last chunk and cell.
    const int32_t cx = std::clamp(int32_t(std::floor((p.x - r.x0) / CHUNK_WORLD_SIZE)), 0, t->gridDims[0] - 1);
    const int32_t cy = std::clamp(int32_t(std::floor((r.y1 - p.y) / CHUNK_WORLD_SIZE)), 0, t->gridDims[1] - 1);
    // The min and max stop rounding from placing the chunk's corner beyond the point, which would
    // make the offsets below negative.
    const float ox = std::min(r.x0 + CHUNK_WORLD_SIZE * float(cx), p.x);
    const float oy = std::max(r.y1 - CHUNK_WORLD_SIZE * float(cy), p.y);
    const int32_t last = int32_t(CHUNK_SIZE) - 1;
    const int32_t col = std::clamp(int32_t(std::floor((p.x - ox) / XY_DIST)), 0, last);
    const int32_t row = std::clamp(int32_t(std::floor((oy - p.y) / XY_DIST)), 0, last);
    const float fx = std::clamp(p.x - (ox + XY_DIST * float(col)), 0.0f, XY_DIST);
    const float fy = std::clamp((oy - XY_DIST * float(row)) - p.y, 0.0f, XY_DIST);
    const uint32_t sx = uint32_t(cx) * CHUNK_SIZE + uint32_t(col), sy = uint32_t(cy) * CHUNK_SIZE + uint32_t(row);
    const float h00 = H(t, sx, sy), h10 = H(t, sx + 1, sy), h01 = H(t, sx, sy + 1), h11 = H(t, sx + 1, sy + 1);
    MathVec3 n;
    // The cell is split from top-right to bottom-left. With only h00 raised to -96, fx 80 and fy 8
    // give 88 <= 96, the top-left triangle and (9216, -9216, -9216); fy 40 gives 120, the other
    // triangle, which is flat.
    if (fx + fy <= XY_DIST)
        n = {XY_DIST * (h10 - h00), XY_DIST * (h00 - h01), -XY_DIST * XY_DIST};
    else
        n = {XY_DIST * (h11 - h01), XY_DIST * (h10 - h11), -XY_DIST * XY_DIST};
    MathNormalize3(&n);
    *normal = n;
}

}  // namespace

void TrnQueryNormalAtPoint(const TrnTerrain* terrain, const MathVec2& point, MathVec3* normal) {
    CheckTerrain(terrain);
    PointNormal(terrain, point, normal);
}

void TrnQueryNormal(const TrnTerrain* terrain, const MathCircle& circle, MathVec3* normal) {
    CheckTerrain(terrain);
    ASSERTMSG(circle.r >= 0, "circle.radius >= 0");
    if (circle.r < XY_DIST) {
        PointNormal(terrain, {circle.x, circle.y}, normal);
        return;
    }
    const MathRect& m = terrain->mapRect;
    const MathRect b = {std::max(circle.x - circle.r, m.x0), std::max(circle.y - circle.r, m.y0),
                        std::min(circle.x + circle.r, m.x1), std::min(circle.y + circle.r, m.y1)};
    if (MathRectIsEmpty(b)) {
        PointNormal(terrain, {circle.x, circle.y}, normal);
        return;
    }
    const int64_t dx = terrain->dims[0], dy = terrain->dims[1];
    // Starting at 1 keeps the unsigned x - 1 and y - 1 below from wrapping.
    const int64_t x0 = std::max<int64_t>(1, int64_t(std::floor((b.x0 - m.x0) / XY_DIST)));
    int64_t x1 = int64_t(std::ceil((b.x1 - m.x0) / XY_DIST));
    const int64_t y0 = std::max<int64_t>(1, int64_t(std::floor((m.y1 - b.y1) / XY_DIST)));
    int64_t y1 = int64_t(std::ceil((m.y1 - b.y0) / XY_DIST));
    // Border samples lack a neighbour on one side and are left out.
    x1 = std::min(x1, dx - 1);
    y1 = std::min(y1, dy - 1);
    if (x0 >= x1 || y0 >= y1) {
        PointNormal(terrain, {circle.x, circle.y}, normal);
        return;
    }
    const float r2 = circle.r * circle.r;
    const float kZ = -4 * XY_DIST * XY_DIST;  // -36864
    MathVec3 sum = {0, 0, 0};
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x) {
            const float wx = m.x0 + XY_DIST * float(x) - circle.x, wy = m.y1 - XY_DIST * float(y) - circle.y;
            // The weight falls from 1 at the centre to 0 on the rim. For radius 96, a sample 24
            // off in both x and y gets 1 - 1152 / 9216 = 0.875.
            const float w = 1 - (wx * wx + wy * wy) / r2;
            if (w < 0)
                continue;
            const uint32_t ux = uint32_t(x), uy = uint32_t(y);
            // Slopes come from the neighbours on both sides, two cells apart, so z carries the
            // matching factor of 4.
            MathVec3 n = {2 * XY_DIST * (H(terrain, ux + 1, uy) - H(terrain, ux - 1, uy)),
                          2 * XY_DIST * (H(terrain, ux, uy - 1) - H(terrain, ux, uy + 1)), kZ};
            float k = n.x * n.x + n.y * n.y + kZ * kZ;
            MathFastRsqrt(&k);
            sum = {sum.x + w * n.x * k, sum.y + w * n.y * k, sum.z + w * n.z * k};
        }
    float len2 = sum.x * sum.x + sum.y * sum.y + sum.z * sum.z;
    // A zero sum has no direction and is written out unchanged.
    if (len2 > 0) {
        MathFastRsqrt(&len2);
        sum = {sum.x * len2, sum.y * len2, sum.z * len2};
    }
    *normal = sum;
}
