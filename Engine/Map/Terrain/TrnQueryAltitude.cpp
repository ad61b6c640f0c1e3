// Altitude queries under a disc: on the full sample grid and on the drawn
// meshes.
#include "Engine/Map/Terrain/TrnQuery.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Map/Terrain/TrnAltitude.h"
#include "Engine/Map/Terrain/TrnGeo.h"
#include "Engine/Map/Terrain/TrnLodTri.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kWantAltitude = 1;
constexpr uint32_t kWantNormal = 2;

bool Inside(const MathVec3& p, float r2) {
    return p.x * p.x + p.y * p.y < r2;
}

// The edge from p to e against the circle of radius r round the origin.
bool EdgeMeets(const MathVec3& p, const MathVec3& e, float r, float* edgeMin) {
    const float r2 = r * r;
    if (Inside(p, r2) && Inside(e, r2)) {
        *edgeMin = std::min({*edgeMin, p.z, e.z});
        return true;
    }
    const float dx = e.x - p.x, dy = e.y - p.y, dz = e.z - p.z;
    const float a = dx * dx + dy * dy, b = 2 * (p.x * dx + p.y * dy), c = p.x * p.x + p.y * p.y - r2;
    const float disc = b * b - 4 * a * c;
    if (!(disc >= 0))
        return false;
    float s = std::sqrt(disc);
    float t[2];
    if (a == 0) {
        if (b > 0)
            s = -s;
        t[0] = 2 * c / (s - b);
        t[1] = -1;
    } else {
        t[0] = (s - b) / (2 * a);
        t[1] = (-b - s) / (2 * a);
    }
    bool met = false;
    for (float u : t)
        if (u >= 0 && u <= 1) {
            *edgeMin = std::min(*edgeMin, p.z + u * dz);
            met = true;
        }
    return met;
}

// All three cross products (pj - pi) x (q - pi) at most 0: q inside (edges
// included) of a triangle wound as the terrain's are.
bool ContainsPoint(const MathVec3* p, float qx, float qy) {
    for (int i = 0; i < 3; ++i) {
        const MathVec3& a = p[i];
        const MathVec3& b = p[(i + 1) % 3];
        if ((b.x - a.x) * (qy - a.y) - (b.y - a.y) * (qx - a.x) > 0)
            return false;
    }
    return true;
}

MathVec3 Corner(const TrnTerrain* t, int32_t sx, int32_t sy, const MathCircle& c) {
    return {t->mapRect.x0 + XY_DIST * float(sx) - c.x, t->mapRect.y1 - XY_DIST * float(sy) - c.y,
            TrnSampleHeight(t, sx, sy)};
}

// The cells of the cell rectangle inside chunk (cx, cy), each as its two
// triangles split from top-right to bottom-left.
bool CellWalk(const TrnTerrain* t, const MathCircle& c, const TrnCellRect& cells, uint32_t cx, uint32_t cy,
              uint32_t flags, float* altitude, MathVec3* normalSum) {
    const uint32_t x0 = std::max(cells.x0, cx * CHUNK_SIZE), x1 = std::min(cells.x1, cx * CHUNK_SIZE + CHUNK_SIZE);
    const uint32_t y0 = std::max(cells.y0, cy * CHUNK_SIZE), y1 = std::min(cells.y1, cy * CHUNK_SIZE + CHUNK_SIZE);
    bool hit = false;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x) {
            const int32_t sx = int32_t(x), sy = int32_t(y);
            const MathVec3 c00 = Corner(t, sx, sy, c), c10 = Corner(t, sx + 1, sy, c);
            const MathVec3 c01 = Corner(t, sx, sy + 1, c), c11 = Corner(t, sx + 1, sy + 1, c);
            hit |= TrnAltitudeTriangle(c00, c10, c01, c.r, flags, altitude, normalSum) != 0;
            hit |= TrnAltitudeTriangle(c10, c11, c01, c.r, flags, altitude, normalSum) != 0;
        }
    return hit;
}

bool Finite(const MathCircle& c) {
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.r);
}

struct MeshWalk {
    const TrnTerrain* t;
    const TrnChunk* chunk;
    MathCircle c;
    float* altitude;
    bool hit;
};

}  // namespace

bool TrnQueryCircleRects(const TrnTerrain* t, const MathCircle& c, TrnCellRect* cells, TrnCellRect* chunks) {
    ASSERTMSG(c.r != 0, "circle.radius");
    const MathRect& m = t->mapRect;
    const float left = std::max(c.x - c.r, m.x0), right = std::min(c.x + c.r, m.x1);
    const float bottom = std::max(c.y - c.r, m.y0), top = std::min(c.y + c.r, m.y1);
    if (!(left < right) || !(bottom < top))
        return false;
    cells->x0 = MathFloorToUnsigned((left - m.x0) / XY_DIST);
    cells->y0 = MathFloorToUnsigned((m.y1 - top) / XY_DIST);
    cells->x1 = std::min(MathCeilToUnsigned((right - m.x0) / XY_DIST), t->dims[0]);
    cells->y1 = std::min(MathCeilToUnsigned((m.y1 - bottom) / XY_DIST), t->dims[1]);
    *chunks = {cells->x0 >> 5, cells->y0 >> 5, (cells->x1 + 31) >> 5, (cells->y1 + 31) >> 5};
    return cells->x0 < cells->x1 && cells->y0 < cells->y1;
}

uint32_t TrnAltitudeTriangle(const MathVec3& p0, const MathVec3& p1, const MathVec3& p2, float r, uint32_t flags,
                             float* altitude, MathVec3* normalSum) {
    const MathVec3 p[3] = {p0, p1, p2};
    float edgeMin = INFINITY;
    bool met = false;
    for (int i = 0; i < 3; ++i)
        met |= EdgeMeets(p[i], p[(i + 1) % 3], r, &edgeMin);
    bool planeStep = true;
    if (!met) {
        const float r2 = r * r;
        if (Inside(p0, r2) || Inside(p1, r2) || Inside(p2, r2)) {
            if (flags & kWantAltitude)
                *altitude = std::min({*altitude, p0.z, p1.z, p2.z});
            planeStep = false;
        } else if (!ContainsPoint(p, 0, 0)) {
            return 0;
        }
    }
    if ((flags & kWantAltitude) && planeStep) {
        *altitude = std::min(*altitude, edgeMin);
        const MathVec3 u = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z}, v = {p0.x - p1.x, p0.y - p1.y, p0.z - p1.z};
        MathVec3 n = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (len > 0) {
            n = {n.x / len, n.y / len, n.z / len};
            const float d = -(n.x * p0.x + n.y * p0.y + n.z * p0.z);
            if (n.x == 0 && n.y == 0) {
                *altitude = std::min(*altitude, p0.z);
            } else if (n.z != 0) {
                // The rim point where the plane is highest.
                const float ab = n.x * n.x + n.y * n.y;
                const float z = -d / n.z - r * std::sqrt(ab) / std::fabs(n.z);
                const float x = -(n.z * z + d) * n.x / ab, y = -(n.z * z + d) * n.y / ab;
                if (!met || ContainsPoint(p, x, y))
                    *altitude = std::min(*altitude, z);
            }
        }
    }
    if (flags & kWantNormal) {
        MathVec3 n;
        TrnTriangleNormal(&n, p0, p1, p2);
        normalSum->x += n.x;
        normalSum->y += n.y;
        normalSum->z += n.z;
    }
    return 1;
}

uint32_t TrnQueryAltitude(const TrnTerrain* t, const MathCircle& circle, float* altitude, MathVec3* normal) {
    ASSERTMSG(t, "terrain");
    MathCircle c = circle;
    c.r = std::max(c.r, 1.0f);
    TrnCellRect cells, chunks;
    if (!Finite(c) || !TrnQueryCircleRects(t, c, &cells, &chunks)) {
        if (altitude)
            *altitude = 0;
        if (normal)
            *normal = {0, 0, 0};
        return 0;
    }
    const uint32_t flags = (altitude ? kWantAltitude : 0) | (normal ? kWantNormal : 0);
    float z = INFINITY;
    MathVec3 sum = {0, 0, 0};
    bool hit = false;
    for (uint32_t cy = chunks.y0; cy < chunks.y1; ++cy)
        for (uint32_t cx = chunks.x0; cx < chunks.x1; ++cx)
            hit |= CellWalk(t, c, cells, cx, cy, flags | kWantAltitude, &z, &sum);
    if (normal) {
        float k = sum.x * sum.x + sum.y * sum.y + sum.z * sum.z;
        if (hit && k > 0) {
            MathFastRsqrt(&k);
            *normal = {sum.x * k, sum.y * k, sum.z * k};
        } else {
            *normal = {0, 0, 0};
        }
    }
    if (altitude && z > 0 && (t->flags & TERRAIN_FLAG_ZERO_FLOOR)) {
        *altitude = 0;
        if (normal)
            *normal = {0, 0, -1};
        return 1;
    }
    if (!hit) {
        if (altitude)
            *altitude = 0;
        return 0;
    }
    if (altitude)
        *altitude = z;
    return 1;
}

uint32_t TrnQueryMeshAltitude(TrnTerrain* t, const MathCircle& circle, float* altitude) {
    ASSERTMSG(t, "terrainPtr");
    ASSERTMSG(t->type == TERRAIN_TYPE_CLIENT, "terrainPtr->type == TERRAIN_TYPE_CLIENT");
    MathCircle c = circle;
    c.r = std::max(c.r, 1.0f);
    TrnCellRect cells, chunks;
    if (!Finite(c) || !TrnQueryCircleRects(t, c, &cells, &chunks)) {
        if (altitude)
            *altitude = 0;
        return 0;
    }
    float z = INFINITY;
    bool hit = false;
    for (uint32_t cy = chunks.y0; cy < chunks.y1; ++cy)
        for (uint32_t cx = chunks.x0; cx < chunks.x1; ++cx) {
            TrnChunk* chunk = TrnChunkGet(&t->chunkMgr, {cx, cy});
            if (chunk && chunk->FlagTest(CHUNK_FLAG_BUILT))
                TrnWaitForChunk(t, chunk, 3);
            if (!chunk || !chunk->FlagTest(CHUNK_FLAG_BUILT) || chunk->FlagTest(CHUNK_FLAG_FIRST_TRIANGULATION)) {
                MathVec3 unused = {};
                hit |= CellWalk(t, c, cells, cx, cy, kWantAltitude, &z, &unused);
                continue;
            }
            MeshWalk walk = {t, chunk, c, &z, false};
            TrnLeafVisitor v;
            v.user = &walk;
            v.wantBox = [](void* user, uint32_t b) {
                MeshWalk& w = *static_cast<MeshWalk*>(user);
                const TrnTables& tb = TrnTab();
                const float s = XY_DIST * float(tb.s_boxSize[b]);
                const float left = w.chunk->origin.x + XY_DIST * float(tb.s_boxOrigin[b].x) - w.c.x;
                const float top = w.chunk->origin.y - XY_DIST * float(tb.s_boxOrigin[b].y) - w.c.y;
                const float right = left + s, bottom = top - s, r2 = w.c.r * w.c.r;
                const int inside = (left * left + top * top < r2) + (right * right + top * top < r2) +
                                   (left * left + bottom * bottom < r2) + (right * right + bottom * bottom < r2);
                if (inside == 4) {
                    // Wholly inside: the box's highest sample answers.
                    const int32_t sx = int32_t(w.chunk->coord.x * CHUNK_SIZE), sy = int32_t(w.chunk->coord.y * CHUNK_SIZE);
                    const TrnCoord o = tb.s_boxOrigin[b];
                    if (tb.s_boxSize[b] > 1 && b < TRN_SPLIT_BOXES) {
                        const TrnCoord p = tb.s_vertCoord[w.chunk->m_peakField[b]];
                        *w.altitude = std::min(*w.altitude, TrnSampleHeight(w.t, sx + int32_t(p.x), sy + int32_t(p.y)));
                    } else {
                        for (uint32_t k = 0; k < 4; ++k)
                            *w.altitude = std::min(*w.altitude, TrnSampleHeight(w.t, sx + int32_t(o.x + (k & 1)),
                                                                                sy + int32_t(o.y + (k >> 1))));
                    }
                    w.hit = true;
                    return false;
                }
                if (inside)
                    return true;
                const float r = w.c.r;
                return std::max(-r, left) < std::min(right, r) && std::max(-r, bottom) < std::min(top, r);
            };
            v.visit = [](void* user, uint32_t, TrnCoord a, TrnCoord b, TrnCoord cc) {
                MeshWalk& w = *static_cast<MeshWalk*>(user);
                const int32_t sx = int32_t(w.chunk->coord.x * CHUNK_SIZE), sy = int32_t(w.chunk->coord.y * CHUNK_SIZE);
                auto at = [&](TrnCoord q) {
                    return Corner(w.t, sx + int32_t(q.x), sy + int32_t(q.y), w.c);
                };
                MathVec3 unused = {};
                if (TrnAltitudeTriangle(at(a), at(b), at(cc), w.c.r, kWantAltitude, w.altitude, &unused))
                    w.hit = true;
            };
            TrnChunkVisitTriangles(*chunk, v);
            hit |= walk.hit;
        }
    if (altitude && z > 0 && (t->flags & TERRAIN_FLAG_ZERO_FLOOR)) {
        *altitude = 0;
        return 1;
    }
    if (!hit) {
        if (altitude)
            *altitude = 0;
        return 0;
    }
    if (altitude)
        *altitude = z;
    return 1;
}
