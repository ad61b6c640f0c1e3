// Line draping over the drawn triangles (see TrnQuery.h): the segment is
// clipped to the map and cut by chunk; in each chunk that draws a mesh the
// points where it crosses a triangle edge, ordered along the line, become
// the polyline's vertices, with their heights taken along the edge.
#include "Engine/Map/Terrain/TrnQuery.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Map/Terrain/TrnGeo.h"
#include "Engine/Map/Terrain/TrnLodTri.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include <algorithm>
#include <cmath>

namespace {

// Neighbouring polyline points that differ by no more than this on all three axes are merged.
constexpr float kThin = 0.1f;
// The greatest distance in world units between an edge's start and the line for a parallel edge to
// count as lying on it.
constexpr float kCollinear = 0.0001f;

// A point where the line meets a triangle edge. u runs over the whole segment from p0 to p1, not
// over the part in one chunk, so it serves as the sort key.
struct Crossing {
    float u;
    MathVec3 p;
};

// Game thread only: the raw polyline of the last query.
std::vector<MathVec3> s_drapeVerts;

float Cross(float ax, float ay, float bx, float by) {
    return ax * by - ay * bx;
}

// The part [*u0, *u1] of a + u d (u in [0, 1]) inside the rectangle; false
// when none is.
bool Clip(MathVec2 a, MathVec2 d, float x0, float y0, float x1, float y1, float* u0, float* u1) {
    float t0 = 0, t1 = 1;
    const float dd[2] = {d.x, d.y}, lo[2] = {x0 - a.x, y0 - a.y}, hi[2] = {x1 - a.x, y1 - a.y};
    for (int k = 0; k < 2; ++k) {
        if (dd[k] == 0) {
            if (lo[k] > 0 || hi[k] < 0)
                return false;
            continue;
        }
        float v0 = lo[k] / dd[k], v1 = hi[k] / dd[k];
        // A line running towards smaller coordinates meets the high side first. From x = 10 with d
        // = -10 and sides 4 and 6, v0 is 0.6 and v1 is 0.4 until swapped.
        if (v0 > v1)
            std::swap(v0, v1);
        t0 = std::max(t0, v0);
        t1 = std::min(t1, v1);
        if (t0 > t1)
            return false;
    }
    *u0 = t0;
    *u1 = t1;
    return true;
}

// State for one chunk, passed to the visitor callbacks through their user pointer.
struct Walk {
    const TrnTerrain* t;
    const TrnChunk* chunk;
    MathVec2 a, d;  // the line: a + u d
    float u0, u1;   // its part in this chunk
    // Bounds of the line's part in this chunk, used to pass over boxes it cannot touch.
    float bx0, by0, bx1, by1;
    std::vector<Crossing>* crossings;
    // Set once a triangle holding the line's end has given its height in endZ.
    bool endFound;
    float endZ;
};

MathVec3 World(const Walk& w, TrnCoord q) {
    const int32_t sx = int32_t(w.chunk->coord.x * CHUNK_SIZE + q.x), sy = int32_t(w.chunk->coord.y * CHUNK_SIZE + q.y);
    return {w.t->mapRect.x0 + XY_DIST * float(sx), w.t->mapRect.y1 - XY_DIST * float(sy), TrnSampleHeight(w.t, sx, sy)};
}

// Solves a + u d = v + s e, with e the edge's direction. s places the point on the edge and so
// gives its height; u places it along the line.
void AddEdge(Walk* w, const MathVec3& v, const MathVec3& e) {
    const float ex = e.x - v.x, ey = e.y - v.y, ez = e.z - v.z;
    const float den = Cross(w->d.x, w->d.y, ex, ey);
    const float px = v.x - w->a.x, py = v.y - w->a.y;
    auto add = [&](float u, float s) {
        // Both limits are inclusive, so a crossing on a chunk border can come from both chunks.
        // The thinning at the end merges such repeats.
        if (u >= w->u0 && u <= w->u1)
            w->crossings->push_back({u, {v.x + s * ex, v.y + s * ey, v.z + s * ez}});
    };
    if (den == 0) {
        // Parallel: on the same line when the edge's start lies on it.
        const float len2 = w->d.x * w->d.x + w->d.y * w->d.y;
        // The cross product divided by the line's length is the distance of v from the line. A
        // zero-length line has no direction, and every edge looks parallel to it, so it adds
        // nothing.
        if (len2 == 0 || std::fabs(Cross(w->d.x, w->d.y, px, py)) / std::sqrt(len2) > kCollinear)
            return;
        // Projects both edge ends on the line and keeps the overlap with this chunk's part. An
        // edge from 0.2 to 0.6 and a part from 0.3 to 1 leave 0.3 to 0.6, which is s = 0.25 and s
        // = 1 on the edge.
        const float uv = (px * w->d.x + py * w->d.y) / len2, ue = ((e.x - w->a.x) * w->d.x + (e.y - w->a.y) * w->d.y) / len2;
        const float lo = std::max(std::min(uv, ue), w->u0), hi = std::min(std::max(uv, ue), w->u1);
        if (lo > hi || uv == ue)
            return;
        for (float u : {lo, hi})
            add(u, std::clamp((u - uv) / (ue - uv), 0.0f, 1.0f));
        return;
    }
    const float u = Cross(px, py, ex, ey) / den, s = Cross(px, py, w->d.x, w->d.y) / den;
    if (s >= 0 && s <= 1)
        add(u, s);
}

void VisitChunk(Walk* w) {
    TrnLeafVisitor v;
    v.user = w;
    v.wantBox = [](void* user, uint32_t b) {
        const Walk& k = *static_cast<Walk*>(user);
        const TrnTables& tb = TrnTab();
        const float s = XY_DIST * float(tb.s_boxSize[b]);
        const float x0 = k.chunk->origin.x + XY_DIST * float(tb.s_boxOrigin[b].x);
        const float y1 = k.chunk->origin.y - XY_DIST * float(tb.s_boxOrigin[b].y);
        // Contact is enough here, or a line running exactly along a box border would lose its
        // crossings.
        return x0 <= k.bx1 && x0 + s >= k.bx0 && y1 - s <= k.by1 && y1 >= k.by0;
    };
    v.visit = [](void* user, uint32_t, TrnCoord a, TrnCoord b, TrnCoord c) {
        Walk& k = *static_cast<Walk*>(user);
        const MathVec3 p[3] = {World(k, a), World(k, b), World(k, c)};
        // Neighbouring triangles share edges, so the same crossing is usually found twice.
        for (int i = 0; i < 3; ++i)
            AddEdge(&k, p[i], p[(i + 1) % 3]);
        // u1 reaches 1 only when the segment's own end lies in this chunk and was not cut off by
        // the map's border.
        if (k.u1 >= 1 && !k.endFound) {
            // The line ends in this chunk: its end takes the plane of the
            // triangle holding it.
            const float qx = k.a.x + k.d.x, qy = k.a.y + k.d.y;
            // Triangles run clockwise seen from above; a point on an edge counts as inside.
            bool inside = true;
            for (int i = 0; i < 3; ++i)
                if (Cross(p[(i + 1) % 3].x - p[i].x, p[(i + 1) % 3].y - p[i].y, qx - p[i].x, qy - p[i].y) > 0)
                    inside = false;
            if (inside) {
                const MathVec3 e0 = {p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
                const MathVec3 e1 = {p[2].x - p[1].x, p[2].y - p[1].y, p[2].z - p[1].z};
                const MathVec3 n = {e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x};
                // A triangle without area seen from above has no height to give, so the search
                // goes on with the next one.
                if (n.z != 0) {
                    // Solves the plane equation for z. For (0, 0, 10), (0, 96, 10) and (96, 0,
                    // 20), n is (960, 0, -9216), and the point (48, 0) gets 10 + 5 = 15.
                    k.endZ = p[0].z - (n.x * (qx - p[0].x) + n.y * (qy - p[0].y)) / n.z;
                    k.endFound = true;
                }
            }
        }
    };
    TrnChunkVisitTriangles(*w->chunk, v);
}

}  // namespace

// Returns whether the segment is finite and touches the map. That does not promise that a mesh was
// crossed, as chunks without one are passed over.
bool TrnQueryLine(TrnTerrain* t, const MathVec2& p0, const MathVec2& p1, std::vector<MathVec3>* out) {
    ASSERTMSG(t, "terrainPtr");
    ASSERTMSG(t->type == TERRAIN_TYPE_CLIENT, "terrainPtr->type == TERRAIN_TYPE_CLIENT");
    ASSERTMSG(out, "lineVertices");
    bool walked = false;
    s_drapeVerts.clear();
    const MathVec2 d = {p1.x - p0.x, p1.y - p0.y};
    const MathRect& m = t->mapRect;
    float ua = 0, ub = 0;
    if (std::isfinite(p0.x) && std::isfinite(p0.y) && std::isfinite(p1.x) && std::isfinite(p1.y) &&
        Clip(p0, d, m.x0, m.y0, m.x1, m.y1, &ua, &ub)) {
        walked = true;
        // ua is above 0 when the segment begins off the map, so the polyline starts where it
        // enters.
        const MathVec2 start = {p0.x + ua * d.x, p0.y + ua * d.y};
        float z = 0;
        TrnQueryMeshAltitude(t, {start.x, start.y, 0}, &z);
        s_drapeVerts.push_back({start.x, start.y, z});

        // The chunks the clipped line passes, in order along it.
        const MathVec2 end = {p0.x + ub * d.x, p0.y + ub * d.y};
        const float gx = float(t->gridDims[0]), gy = float(t->gridDims[1]);
        // A point on the map's far edge divides to one past the last chunk: 6144 / 3072 is 2 on a
        // map two chunks wide. The clamp brings it back to 1.
        const uint32_t cx0 = uint32_t(std::clamp(std::floor((std::min(start.x, end.x) - m.x0) / CHUNK_WORLD_SIZE), 0.0f, gx - 1));
        const uint32_t cx1 = uint32_t(std::clamp(std::floor((std::max(start.x, end.x) - m.x0) / CHUNK_WORLD_SIZE), 0.0f, gx - 1));
        // Rows count down from the top, so the larger world y gives the first row.
        const uint32_t cy0 = uint32_t(std::clamp(std::floor((m.y1 - std::max(start.y, end.y)) / CHUNK_WORLD_SIZE), 0.0f, gy - 1));
        const uint32_t cy1 = uint32_t(std::clamp(std::floor((m.y1 - std::min(start.y, end.y)) / CHUNK_WORLD_SIZE), 0.0f, gy - 1));
        struct Part {
            float u0, u1;
            TrnCoord chunk;
        };
        std::vector<Part> parts;
        // The loops cover the line's bounding range of chunks, and Clip keeps those it really
        // touches. A line along a shared border keeps the chunks on both sides.
        for (uint32_t cy = cy0; cy <= cy1; ++cy)
            for (uint32_t cx = cx0; cx <= cx1; ++cx) {
                const float x0 = m.x0 + CHUNK_WORLD_SIZE * float(cx), yTop = m.y1 - CHUNK_WORLD_SIZE * float(cy);
                float u0, u1;
                if (Clip(p0, d, x0, yTop - CHUNK_WORLD_SIZE, x0 + CHUNK_WORLD_SIZE, yTop, &u0, &u1) && u1 >= ua &&
                    u0 <= ub)
                    parts.push_back({std::max(u0, ua), std::min(u1, ub), {cx, cy}});
            }
        // Chunks are collected row by row, which need not follow the line, so they are put in
        // order of entry.
        std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.u0 < b.u0; });
        std::vector<Crossing> crossings;
        bool endDone = false;
        for (const Part& part : parts) {
            TrnChunk* chunk = TrnChunkGet(&t->chunkMgr, part.chunk);
            // A chunk without a drawn mesh adds no points, and the polyline runs straight across
            // it.
            if (!chunk || !chunk->FlagTest(CHUNK_FLAG_BUILT))
                continue;
            TrnWaitForChunk(t, chunk, 3);
            if (chunk->FlagTest(CHUNK_FLAG_FIRST_TRIANGULATION))
                continue;
            crossings.clear();
            const MathVec2 a = {p0.x + part.u0 * d.x, p0.y + part.u0 * d.y}, b = {p0.x + part.u1 * d.x, p0.y + part.u1 * d.y};
            Walk w = {t,
                      chunk,
                      p0,
                      d,
                      part.u0,
                      part.u1,
                      std::min(a.x, b.x),
                      std::min(a.y, b.y),
                      std::max(a.x, b.x),
                      std::max(a.y, b.y),
                      &crossings,
                      false,
                      0};
            VisitChunk(&w);
            // The visitor returns triangles in its own order, so the points are sorted along the
            // line; those with equal u keep the order they were found in.
            std::stable_sort(crossings.begin(), crossings.end(),
                             [](const Crossing& x, const Crossing& y) { return x.u < y.u; });
            for (const Crossing& c : crossings)
                s_drapeVerts.push_back(c.p);
            // The end point is added only if the segment ends on the map, and once, even if it
            // lies on the border of several chunks.
            if (part.u1 >= ub && ub >= 1 && w.endFound && !endDone) {
                s_drapeVerts.push_back({p1.x, p1.y, w.endZ});
                endDone = true;
            }
        }
    }
    if (s_drapeVerts.size() <= 2) {
        out->insert(out->end(), s_drapeVerts.begin(), s_drapeVerts.end());
    } else {
        // Of two close neighbours the later one stays: x values of 0, 0.05 and 5 at the same y and
        // z become 0.05 and 5. The last point is kept in any case.
        for (size_t i = 0; i + 1 < s_drapeVerts.size(); ++i) {
            const MathVec3& v = s_drapeVerts[i];
            const MathVec3& n = s_drapeVerts[i + 1];
            if (std::fabs(v.x - n.x) > kThin || std::fabs(v.y - n.y) > kThin || std::fabs(v.z - n.z) > kThin)
                out->push_back(v);
        }
        out->push_back(s_drapeVerts.back());
    }
    // Fewer than two points make no line, so the given end points at height 0 take their place.
    if (out->size() < 2) {
        out->clear();
        out->push_back({p0.x, p0.y, 0});
        out->push_back({p1.x, p1.y, 0});
    }
    return walked;
}

void TrnDrapeFree() {
    // clear() leaves the capacity in place, so the memory is returned by swapping with an empty
    // vector.
    std::vector<MathVec3>().swap(s_drapeVerts);
}
