// Ground overlay geometry: the drawn triangles under a circle or a
// quadrilateral (see TrnQuery.h).
#include "Engine/Map/Terrain/TrnQuery.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Hash.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Map/Terrain/TrnGeo.h"
#include "Engine/Map/Terrain/TrnLodTri.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Game thread only: the last query's vertices.
std::vector<MathVec3> s_geoVerts;

// The sign gives the side: with world y pointing up, a negative result means b points clockwise of
// a. The containment tests here read that as lying to the right of an edge, the inside of a
// clockwise outline.
float Cross(float ax, float ay, float bx, float by) {
    return ax * by - ay * bx;
}

// A shape the walks test boxes and triangles against; coordinates are
// world units.
struct Shape {
    bool circle = false;
    MathCircle c = {};
    MathVec2 q[4] = {};

    // A point is inside when it lies strictly to the right of all four edges, so the corners must
    // run clockwise. For the edge (0, 0) to (0, 1) and the point (1, 0), Cross(0, 1, 1, 0) is -1,
    // which is inside. A point on an edge is outside, and the negated comparison turns NaN away as
    // well.
    bool QuadContains(float x, float y) const {
        for (int i = 0; i < 4; ++i) {
            const MathVec2 a = q[i], b = q[(i + 1) % 4];
            if (!(Cross(b.x - a.x, b.y - a.y, x - a.x, y - a.y) < 0))
                return false;
        }
        return true;
    }
    // A rectangle [x0, x1] x [y0, y1] (y1 the top).
    bool MeetsBox(float x0, float y0, float x1, float y1) const {
        if (circle) {
            // The circle is tested by its bounding square, so a box near a corner of that square
            // passes without touching the circle. Mere contact does not count, as both comparisons
            // are strict.
            const float r = c.r;
            return std::max(x0 - c.x, -r) < std::min(x1 - c.x, r) && std::max(y0 - c.y, -r) < std::min(y1 - c.y, r);
        }
        for (int i = 0; i < 4; ++i)
            if (SegmentMeetsRect(q[i], q[(i + 1) % 4], x0, y0, x1, y1))
                return true;
        // With no edge touching the box, the box lies wholly inside or wholly outside the
        // quadrilateral, so one of its corners decides for all.
        return QuadContains(x1, y1);
    }
    // Narrows the segment's parameter range [t0, t1] by each axis in turn and fails once it is
    // empty. From (0, 0) to (10, 0) against x in [4, 6], the range shrinks to [0.4, 0.6]. Touching
    // the border counts as meeting.
    static bool SegmentMeetsRect(MathVec2 a, MathVec2 b, float x0, float y0, float x1, float y1) {
        float t0 = 0, t1 = 1;
        const float d[2] = {b.x - a.x, b.y - a.y}, lo[2] = {x0 - a.x, y0 - a.y}, hi[2] = {x1 - a.x, y1 - a.y};
        for (int k = 0; k < 2; ++k) {
            // A segment parallel to this axis' sides cannot be divided by d; it either lies
            // between them for its whole length or misses.
            if (d[k] == 0) {
                if (lo[k] > 0 || hi[k] < 0)
                    return false;
                continue;
            }
            float u0 = lo[k] / d[k], u1 = hi[k] / d[k];
            if (u0 > u1)
                std::swap(u0, u1);
            t0 = std::max(t0, u0);
            t1 = std::min(t1, u1);
            if (t0 > t1)
                return false;
        }
        return true;
    }
    // Solves a + t r = p + u s; the segments cross when both t and u are within [0, 1]. Parallel
    // segments report no crossing, even when they overlap.
    static bool SegmentsCross(MathVec2 a, MathVec2 b, MathVec2 p, MathVec2 q) {
        const float rx = b.x - a.x, ry = b.y - a.y, sx = q.x - p.x, sy = q.y - p.y;
        const float den = Cross(rx, ry, sx, sy);
        if (den == 0)
            return false;
        const float t = Cross(p.x - a.x, p.y - a.y, sx, sy) / den, u = Cross(p.x - a.x, p.y - a.y, rx, ry) / den;
        return t >= 0 && t <= 1 && u >= 0 && u <= 1;
    }
    // Three tests settle each shape: a vertex inside, the shape around the centre or a corner, and
    // crossing edges. The triangle's vertices must run clockwise seen from above, or the centre
    // and corner tests fail.
    bool MeetsTriangle(const MathVec3 v[3]) const {
        if (circle) {
            const float r2 = c.r * c.r;
            MathVec2 p[3];
            for (int i = 0; i < 3; ++i) {
                // Moving the centre to the origin reduces the distance tests below to squared
                // lengths.
                p[i] = {v[i].x - c.x, v[i].y - c.y};
                if (p[i].x * p[i].x + p[i].y * p[i].y < r2)
                    return true;
            }
            bool centreInside = true;
            for (int i = 0; i < 3; ++i) {
                const MathVec2 a = p[i], b = p[(i + 1) % 3];
                if (Cross(b.x - a.x, b.y - a.y, -a.x, -a.y) > 0)
                    centreInside = false;
            }
            if (centreInside)
                return true;
            // An edge can cut the circle with both ends outside, so solve |a + t d|^2 = r^2 for t.
            // With a = (-5, 3), b = (5, 3) and r = 5, qa is 100, qb -100 and qc 9, which gives t =
            // 0.9 and 0.1, both on the edge.
            for (int i = 0; i < 3; ++i) {
                const MathVec2 a = p[i], b = p[(i + 1) % 3];
                const float dx = b.x - a.x, dy = b.y - a.y;
                const float qa = dx * dx + dy * dy, qb = 2 * (a.x * dx + a.y * dy), qc = a.x * a.x + a.y * a.y - r2;
                const float disc = qb * qb - 4 * qa * qc;
                // A zero-length edge would divide by zero, and a negative discriminant means the
                // edge's line misses the circle.
                if (qa == 0 || disc < 0)
                    continue;
                const float s = std::sqrt(disc);
                for (float t : {(s - qb) / (2 * qa), (-qb - s) / (2 * qa)})
                    if (t >= 0 && t <= 1)
                        return true;
            }
            return false;
        }
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 3; ++k)
                if (SegmentsCross(q[i], q[(i + 1) % 4], {v[k].x, v[k].y}, {v[(k + 1) % 3].x, v[(k + 1) % 3].y}))
                    return true;
        // Without crossing edges one outline may still hold the other entirely, so testing one
        // corner of each is enough.
        bool cornerInside = true;
        for (int k = 0; k < 3; ++k) {
            const MathVec3& a = v[k];
            const MathVec3& b = v[(k + 1) % 3];
            if (!(Cross(b.x - a.x, b.y - a.y, q[0].x - a.x, q[0].y - a.y) < 0))
                cornerInside = false;
        }
        return cornerInside || QuadContains(v[0].x, v[0].y);
    }
};

// State of one query, handed to the visitor callbacks through their user pointer. Once full is
// set, the walks stop adding triangles.
struct Collect {
    const TrnTerrain* t;
    const TrnChunk* chunk;
    const Shape* shape;
    bool full;
};

// Sample rows count downwards from the map's top edge, so a larger sy gives a smaller world y.
MathVec3 World(const TrnTerrain* t, int32_t sx, int32_t sy) {
    return {t->mapRect.x0 + XY_DIST * float(sx), t->mapRect.y1 - XY_DIST * float(sy), TrnSampleHeight(t, sx, sy)};
}

// The limit is checked before any vertex goes in, so the list holds whole triangles and its size
// stays a multiple of three.
bool Emit(Collect* c, const MathVec3& a, const MathVec3& b, const MathVec3& d) {
    if (s_geoVerts.size() >= 3 * TRN_OVERLAY_MAX_TRIANGLES) {
        c->full = true;
        return false;
    }
    s_geoVerts.push_back(a);
    s_geoVerts.push_back(b);
    s_geoVerts.push_back(d);
    return true;
}

// Stands in for a chunk without a mesh to walk: each cell that meets the shape adds both its
// triangles, split along the diagonal from c10 to c01. The shape is tested per cell, not per
// triangle.
void CellWalk(Collect* c, uint32_t cx, uint32_t cy) {
    for (uint32_t y = cy * CHUNK_SIZE; y < cy * CHUNK_SIZE + CHUNK_SIZE && !c->full; ++y)
        for (uint32_t x = cx * CHUNK_SIZE; x < cx * CHUNK_SIZE + CHUNK_SIZE && !c->full; ++x) {
            const int32_t sx = int32_t(x), sy = int32_t(y);
            const MathVec3 c00 = World(c->t, sx, sy), c11 = World(c->t, sx + 1, sy + 1);
            // c00 is the cell's top left and c11 its bottom right, hence the mixed corners to get
            // the lower y first.
            if (!c->shape->MeetsBox(c00.x, c11.y, c11.x, c00.y))
                continue;
            const MathVec3 c10 = World(c->t, sx + 1, sy), c01 = World(c->t, sx, sy + 1);
            if (Emit(c, c00, c10, c01))
                Emit(c, c11, c10, c01);
        }
}

void MeshWalk(Collect* c) {
    TrnLeafVisitor v;
    v.user = c;
    v.wantBox = [](void* user, uint32_t b) {
        Collect& k = *static_cast<Collect*>(user);
        const TrnTables& tb = TrnTab();
        // The box origin is its top left corner, measured in cells from the chunk's own top left,
        // so the box extends right and down by s.
        const float s = XY_DIST * float(tb.s_boxSize[b]);
        const float x0 = k.chunk->origin.x + XY_DIST * float(tb.s_boxOrigin[b].x);
        const float y1 = k.chunk->origin.y - XY_DIST * float(tb.s_boxOrigin[b].y);
        return !k.full && k.shape->MeetsBox(x0, y1 - s, x0 + s, y1);
    };
    v.visit = [](void* user, uint32_t, TrnCoord a, TrnCoord b, TrnCoord d) {
        Collect& k = *static_cast<Collect*>(user);
        if (k.full)
            return;
        // The visitor's coordinates are local to the chunk, while heights are sampled in
        // terrain-wide coordinates.
        const int32_t sx = int32_t(k.chunk->coord.x * CHUNK_SIZE), sy = int32_t(k.chunk->coord.y * CHUNK_SIZE);
        const MathVec3 tri[3] = {World(k.t, sx + int32_t(a.x), sy + int32_t(a.y)),
                                 World(k.t, sx + int32_t(b.x), sy + int32_t(b.y)),
                                 World(k.t, sx + int32_t(d.x), sy + int32_t(d.y))};
        if (k.shape->MeetsTriangle(tri))
            Emit(&k, tri[0], tri[1], tri[2]);
    };
    TrnChunkVisitTriangles(*c->chunk, v);
}

void Finish(HGrGeoset* geoset, uint32_t* key, bool* changed, float lift) {
    // The lift goes in before hashing, so a change of lift alone also gives a new key and a
    // rebuilt geoset.
    for (MathVec3& v : s_geoVerts)
        v.z += lift;
    // No triangles: the old geoset is closed and the key reset. This reports a change even when
    // geoset was already null.
    if (s_geoVerts.empty()) {
        if (*geoset)
            HandleClose(HandleRecOf(*geoset));
        *geoset = nullptr;
        *key = 0;
        *changed = true;
        return;
    }
    HashState hash;
    HashBytes(&hash, s_geoVerts.data(), s_geoVerts.size() * sizeof(MathVec3));
    // The key stands for the vertex contents; a match keeps the caller's geoset and skips creating
    // a new one.
    const uint32_t newKey = hash.value ^ uint32_t(s_geoVerts.size());
    if (newKey == *key) {
        *changed = false;
        return;
    }
    // Triangles share no vertices, so the indices simply count up. They are 16 bits wide, which
    // holds only while 3 * TRN_OVERLAY_MAX_TRIANGLES is at most 65536, that is 21845 triangles.
    std::vector<uint16_t> indices(s_geoVerts.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint16_t(i);
    // The old handle is closed before it is overwritten, or it would leak. When creation fails the
    // key becomes 0, so that the failed result is not taken for current next time.
    if (*geoset)
        HandleClose(HandleRecOf(*geoset));
    *geoset = GrGeosetCreate(uint32_t(s_geoVerts.size()), GR_FVF_POSITION, s_geoVerts.data(), uint32_t(indices.size()),
                             indices.data(), 0);
    *key = *geoset ? newKey : 0;
    *changed = true;
}

void Query(TrnTerrain* t, const Shape& shape, const MathRect& footprint, HGrGeoset* geoset, uint32_t* key,
           bool* changed, float lift) {
    ASSERTMSG(t, "terrainPtr");
    ASSERTMSG(t->type == TERRAIN_TYPE_CLIENT, "terrainPtr->type == TERRAIN_TYPE_CLIENT");
    s_geoVerts.clear();
    const MathRect& m = t->mapRect;
    const MathRect clipped = {std::max(footprint.x0, m.x0), std::max(footprint.y0, m.y0),
                              std::min(footprint.x1, m.x1), std::min(footprint.y1, m.y1)};
    // An empty chunk range skips the loops but still reaches Finish, which then drops the old
    // overlay.
    TrnCellRect chunks = {};
    if (clipped.x0 < clipped.x1 && clipped.y0 < clipped.y1)
        TrnQueryChunkRect(t, clipped, &chunks);
    Collect c = {t, nullptr, &shape, false};
    for (uint32_t cy = chunks.y0; cy < chunks.y1 && !c.full; ++cy)
        for (uint32_t cx = chunks.x0; cx < chunks.x1 && !c.full; ++cx) {
            TrnChunk* chunk = TrnChunkGet(&t->chunkMgr, {cx, cy});
            if (chunk && chunk->FlagTest(CHUNK_FLAG_BUILT))
                TrnWaitForChunk(t, chunk, 3);
            // The flags are read again after the wait, not remembered from before it. Chunks that
            // are absent, not built or still marked for their first triangulation fall back to
            // whole cells.
            if (chunk && chunk->FlagTest(CHUNK_FLAG_BUILT) && !chunk->FlagTest(CHUNK_FLAG_FIRST_TRIANGULATION)) {
                c.chunk = chunk;
                MeshWalk(&c);
            } else {
                CellWalk(&c, cx, cy);
            }
        }
    if (c.full)
        LogWrite(LOG_ERROR, "Terrain: an overlay covers more than %u triangles; the rest is left out",
                 TRN_OVERLAY_MAX_TRIANGLES);
    Finish(geoset, key, changed, lift);
}

bool FiniteRect(const MathRect& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

}  // namespace

// Low edges round down and high edges up, giving a half-open chunk range. A span from 3000 to 3100
// units right of the map's left edge, with chunks of 3072, gives 0 to 2, so chunks 0 and 1. The
// range is then limited to the visible chunks and comes out empty beyond them.
void TrnQueryChunkRect(const TrnTerrain* t, const MathRect& r, TrnCellRect* chunks) {
    const TrnRect& vis = t->updater.visible;
    const float x0 = std::floor((r.x0 - t->mapRect.x0) / CHUNK_WORLD_SIZE);
    const float y0 = std::floor((t->mapRect.y1 - r.y1) / CHUNK_WORLD_SIZE);
    const float x1 = std::ceil((r.x1 - t->mapRect.x0) / CHUNK_WORLD_SIZE);
    const float y1 = std::ceil((t->mapRect.y1 - r.y0) / CHUNK_WORLD_SIZE);
    // Clamping happens in float because converting a negative float to unsigned is undefined.
    auto clampTo = [](float v, uint32_t lo, uint32_t hi) {
        return uint32_t(std::clamp(v, float(lo), float(hi)));
    };
    *chunks = {clampTo(x0, vis.x0, vis.x1), clampTo(y0, vis.y0, vis.y1), clampTo(x1, vis.x0, vis.x1),
               clampTo(y1, vis.y0, vis.y1)};
}

void TrnQueryGeoCircle(TrnTerrain* t, const MathCircle& circle, HGrGeoset* geoset, uint32_t* key, bool* changed,
                       float lift) {
    Shape shape;
    shape.circle = true;
    shape.c = circle;
    MathRect footprint = {circle.x - circle.r, circle.y - circle.r, circle.x + circle.r, circle.y + circle.r};
    // A zero radius, a negative one or a circle that is not finite finds
    // nothing.
    if (!(circle.r > 0) || !FiniteRect(footprint))
        footprint = {0, 0, 0, 0};
    // A rejected circle still runs the query, so that the geoset from an earlier call is released.
    Query(t, shape, footprint, geoset, key, changed, lift);
}

void TrnQueryGeoQuad(TrnTerrain* t, const MathVec2 corners[4], HGrGeoset* geoset, uint32_t* key, bool* changed,
                     float lift) {
    Shape shape;
    // Starts inside out, so the first corner sets all four sides.
    MathRect footprint = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int i = 0; i < 4; ++i) {
        shape.q[i] = corners[i];
        footprint = {std::min(footprint.x0, corners[i].x), std::min(footprint.y0, corners[i].y),
                     std::max(footprint.x1, corners[i].x), std::max(footprint.y1, corners[i].y)};
    }
    if (!FiniteRect(footprint))
        footprint = {0, 0, 0, 0};
    Query(t, shape, footprint, geoset, key, changed, lift);
}

void TrnQueryGeoFree() {
    // Swapping with an empty vector gives the memory back; clear() in Query keeps the capacity for
    // the next call.
    std::vector<MathVec3>().swap(s_geoVerts);
}
