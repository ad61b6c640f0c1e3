// The walkable-area flood and the tracing of its boundary. Single precision
// and the fast approximations where the servers' flood uses them: the loops
// must come out as theirs do.
#include "Engine/Map/Path/PathBuild/PathFlood.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Services/GridWalk.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

constexpr float PI_2 = 1.5707964f;
constexpr float CHORD_LIMIT_SQ = 18496.0f;  // 136 units
constexpr float CHORD_SUM_LIMIT = 300.0f;
constexpr unsigned CHORD_FAILURES = 7;
// The cap also keeps the traced grid coordinates, at most 4097, within the 16 bits EdgeKey gives
// each.
constexpr uint32_t MAX_SAMPLES = 4096;  // a side

bool Fail(const char what[]) {
    LogWrite(2, "Path flood: %s", what);
    return false;
}

float FastRsqrt(float v) {
    if (!(v > 0))
        return 0;
    MathFastRsqrt(&v);
    return v;
}
float FastRecip(float v) {
    if (v == 0)
        return 0;
    const bool negative = v < 0;
    float r = negative ? -v : v;
    MathFastRecip(&r);
    return negative ? -r : r;
}

// The slope of the plane through three corners (x, y, height).
float SlopeAngle(const float a[3], const float b[3], const float c[3]) {
    if (a[2] == b[2] && a[2] == c[2])
        return 0;
    const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    const float lengthSq = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    // The cosine between the plane's normal and the vertical; the absolute value makes the
    // corners' winding irrelevant.
    float z = std::fabs(n[2]) * FastRsqrt(lengthSq);
    // The approximate root can push the cosine just above 1, where acos would give NaN.
    if (z > 1)
        z = 1;
    return std::acos(z);
}

// Flags the 5 by 5 block around the cell as near, cut off at the grid's edge, then overwrites the
// cell's own flags. The overwrite drops blocked and steep, so a marked cell can be flooded
// whatever its slope.
void MarkCell(PathFloodGrid* g, int c, int r) {
    for (int rr = std::max(r - 2, 0); rr <= std::min(r + 2, int(g->rows) - 1); ++rr)
        for (int cc = std::max(c - 2, 0); cc <= std::min(c + 2, int(g->columns) - 1); ++cc)
            for (uint32_t t = 0; t < 2; ++t)
                g->triangles[g->Index(cc, rr, t)].flags |= PATH_TRI_NEAR;
    for (uint32_t t = 0; t < 2; ++t)
        g->triangles[g->Index(c, r, t)].flags = PATH_TRI_MARKED | PATH_TRI_NEAR;
}

MathRect GridRect(const PathFloodGrid& g) {
    return MathRect{g.origin.x, g.origin.y - PATH_TILE_SIZE * float(g.rows),
                    g.origin.x + PATH_TILE_SIZE * float(g.columns), g.origin.y};
}

// Points beyond the grid go to the nearest edge cell, and NaN goes to 0. The range is tested in
// float because converting an out-of-range float to int is undefined.
void CellOf(const PathFloodGrid& g, MathVec2 p, int* c, int* r) {
    const float fc = std::floor((p.x - g.origin.x) / PATH_TILE_SIZE);
    const float fr = std::floor((g.origin.y - p.y) / PATH_TILE_SIZE);
    *c = fc >= 0 ? (fc < float(g.columns) ? int(fc) : int(g.columns) - 1) : 0;
    *r = fr >= 0 ? (fr < float(g.rows) ? int(fr) : int(g.rows) - 1) : 0;
}

}  // namespace

// The order of the steps matters: slopes, copies into the last column and row, marks for outlines
// and starts, then the border. Marks erase blocked and steep, so they must follow the slopes.
bool PathFloodMakeGrid(uint8_t mapClass, uint32_t w, uint32_t h, const float heights[], MathVec2 origin,
                       bool ignoreSlope, unsigned startCount, const MathVec2 starts[], unsigned outlineCount,
                       const MathVec2 outline[], PathFloodGrid* g) {
    if (w < 2 || h < 2 || w > MAX_SAMPLES || h > MAX_SAMPLES)
        return Fail("terrain samples out of range");
    if (outlineCount % 2)
        return Fail("pointCount % 2 == 0");
    // w samples span w - 1 squares, in columns 1 to w - 1; column w repeats the last of them, and
    // columns 0 and w + 1 are the border. Rows work the same way.
    g->columns = w + 2;
    g->rows = h + 2;
    g->origin = origin;
    // In radians: 30, 35 and 15 degrees here, 40, 45 and 10 degrees for the other classes.
    if (mapClass < 2) {
        g->steep = 0.5235988f;
        g->blocked = 0.6108653f;
        g->step = 0.2617994f;
    } else {
        g->steep = 0.69813174f;
        g->blocked = 0.7853982f;
        g->step = 0.17453294f;
    }
    g->triangles.assign(size_t(g->columns) * g->rows * 2, PathFloodTriangle{0, 0});

    auto height = [&](uint32_t c, uint32_t r) { return heights[size_t(r) * w + c]; };
    for (uint32_t r = 1; r <= h - 1; ++r) {
        for (uint32_t c = 1; c <= w - 1; ++c) {
            const float x = origin.x + PATH_TILE_SIZE * float(c);
            const float y = origin.y - PATH_TILE_SIZE * float(r);
            const float tl[3] = {x, y, height(c - 1, r - 1)};
            const float tr[3] = {x + PATH_TILE_SIZE, y, height(c, r - 1)};
            const float bl[3] = {x, y - PATH_TILE_SIZE, height(c - 1, r)};
            const float br[3] = {x + PATH_TILE_SIZE, y - PATH_TILE_SIZE, height(c, r)};
            const float* corners[2][3] = {{tl, tr, bl}, {tr, br, bl}};
            for (uint32_t t = 0; t < 2; ++t) {
                PathFloodTriangle& tri = g->triangles[g->Index(c, r, t)];
                const float* const* k = corners[t];
                tri.angle = SlopeAngle(k[0], k[1], k[2]);
                // Looks at the triangle's first corner alone; when that is below 0, the height and
                // slope tests apply even with ignoreSlope set.
                if (ignoreSlope && k[0][2] >= 0)
                    tri.flags = 0;
                else if ((k[0][2] > 40 && k[1][2] > 40 && k[2][2] > 40) || tri.angle > g->blocked)
                    tri.flags = PATH_TRI_BLOCKED;
                else if (tri.angle > g->steep)
                    tri.flags = PATH_TRI_STEEP;
                else
                    tri.flags = 0;
            }
        }
        for (uint32_t t = 0; t < 2; ++t)
            g->triangles[g->Index(w, r, t)] = g->triangles[g->Index(w - 1, r, t)];
    }
    // Includes column w, so the column copies above must be made first to fill the corner cell.
    for (uint32_t c = 1; c <= w; ++c)
        for (uint32_t t = 0; t < 2; ++t)
            g->triangles[g->Index(c, h, t)] = g->triangles[g->Index(c, h - 1, t)];

    GridWalk walk;
    GridWalkInit(&walk, GridRect(*g), g->columns, g->rows);
    for (unsigned i = 0; i + 1 < outlineCount; i += 2) {
        if (!std::isfinite(outline[i].x) || !std::isfinite(outline[i].y) || !std::isfinite(outline[i + 1].x) ||
            !std::isfinite(outline[i + 1].y))
            continue;
        if (!GridWalkStart(&walk, outline[i], outline[i + 1]))
            continue;
        uint32_t steps = 0;
        do
            MarkCell(g, int(walk.cell[0]), int(walk.cell[1]));
        while (GridWalkStep(&walk) && ++steps < 4 * (g->columns + g->rows));
    }
    // Marking clears blocked, so a flood can begin on steep ground. A start outside the grid is
    // clamped into a border cell, which is blocked below, and its flood ends at once.
    for (unsigned i = 0; i < startCount; ++i) {
        int c, r;
        CellOf(*g, starts[i], &c, &r);
        MarkCell(g, c, r);
    }
    // Overwrites any mark on the outermost cells. The flood and the trace step to neighbours
    // without bounds checks and depend on this ring.
    for (uint32_t r = 0; r < g->rows; ++r) {
        for (uint32_t c = 0; c < g->columns; ++c) {
            if (r != 0 && c != 0 && r != g->rows - 1 && c != g->columns - 1)
                continue;
            for (uint32_t t = 0; t < 2; ++t)
                g->triangles[g->Index(c, r, t)] = PathFloodTriangle{PI_2, PATH_TRI_BLOCKED};
        }
    }
    return true;
}

uint32_t PathFloodStartTriangle(const PathFloodGrid& g, MathVec2 p) {
    int c, r;
    CellOf(g, p, &c, &r);
    // The fractions place the point inside its cell, fy growing downward, and their sum tells the
    // side of the diagonal: (0.25, 0.5) gives 0.75, triangle 0, and (0.75, 0.5) gives 1.25,
    // triangle 1. A point on the diagonal counts as triangle 0.
    const float fx = (p.x - g.origin.x) / PATH_TILE_SIZE - float(c);
    const float fy = (g.origin.y - p.y) / PATH_TILE_SIZE - float(r);
    return g.Index(uint32_t(c), uint32_t(r), fx + fy > 1 ? 1 : 0);
}

// Spreads breadth-first over the triangles' three edges. Reached flags are not cleared, so
// successive calls on one grid add up, and a start on reached ground adds nothing.
void PathFloodFill(PathFloodGrid* g, uint32_t start) {
    std::vector<PathFloodTriangle>& tri = g->triangles;
    if (start >= tri.size() || (tri[start].flags & PATH_TRI_BLOCKED))
        return;
    // Leads from triangle 0 to triangle 1 of the cell above, or from 1 to 0 of the cell below.
    // With 10 columns it is 19: index 46, in cell (3, 2), leads to 27, in cell (3, 1).
    const uint32_t across = 2 * g->columns - 1;
    std::vector<uint32_t> fifo{start};
    for (size_t head = 0; head < fifo.size(); ++head) {
        const uint32_t i = fifo[head];
        if (tri[i].flags & PATH_TRI_REACHED)
            continue;
        tri[i].flags |= PATH_TRI_REACHED;
        // The blocked border keeps every neighbour inside the grid.
        const uint32_t next[3] = {i - 1, i + 1, (i & 1) ? i + across : i - across};
        for (uint32_t n : next) {
            const PathFloodTriangle& t = tri[n];
            if (t.flags & (PATH_TRI_BLOCKED | PATH_TRI_REACHED))
                continue;
            // A steep triangle is entered from one of similar angle. With a step of 15 degrees,
            // one of 32 is reached from 20 but not from flat ground. A refusal is not recorded, so
            // another neighbour may still let it in.
            if ((t.flags & PATH_TRI_STEEP) && !(std::fabs(t.angle - tri[i].angle) < g->step))
                continue;
            fifo.push_back(n);
        }
    }
}

namespace {

struct Vertex {
    int32_t c, r;
    bool operator==(const Vertex&) const = default;
};

// A directed boundary edge with its reached triangle on the right. inTable tells whether the trace
// has yet to use the edge.
struct TraceEdge {
    Vertex from, to;
    uint32_t triangle;
    bool inTable;
};

uint64_t EdgeKey(Vertex a, Vertex b) {
    return (uint64_t(uint32_t(a.c)) << 48) ^ (uint64_t(uint32_t(a.r)) << 32) ^ (uint64_t(uint32_t(b.c)) << 16) ^
           uint64_t(uint32_t(b.r));
}

bool Reached(const PathFloodGrid& g, uint32_t i) {
    return g.triangles[i].flags & PATH_TRI_REACHED;
}

// The six triangles around grid vertex v, counter-clockwise from the one
// right of the edge that leaves v toward +x, each with the edge that leaves
// v on its counter-clockwise side.
struct Around {
    uint32_t triangle[6];
    Vertex edgeEnd[6];
};
Around TrianglesAround(const PathFloodGrid& g, Vertex v) {
    const uint32_t c = uint32_t(v.c), r = uint32_t(v.r);
    return Around{{g.Index(c, r - 1, 1), g.Index(c, r - 1, 0), g.Index(c - 1, r - 1, 1), g.Index(c - 1, r, 0),
                   g.Index(c - 1, r, 1), g.Index(c, r, 0)},
                  {{v.c + 1, v.r - 1}, {v.c, v.r - 1}, {v.c - 1, v.r}, {v.c - 1, v.r + 1}, {v.c, v.r + 1},
                   {v.c + 1, v.r}}};
}

bool PointsEqual(const PathLoopPoint& a, const PathLoopPoint& b) {
    return a.x == b.x && a.y == b.y;
}

// No cell along the chord holds an outline or start point.
bool ChordClear(const PathFloodGrid& g, const PathLoopPoint& a, const PathLoopPoint& c) {
    GridWalk walk;
    GridWalkInit(&walk, GridRect(g), g.columns, g.rows);
    if (!GridWalkStart(&walk, MathVec2{a.x, a.y}, MathVec2{c.x, c.y}))
        return true;
    uint32_t steps = 0;
    do {
        if (walk.cell[0] >= g.columns || walk.cell[1] >= g.rows)
            break;
        for (uint32_t t = 0; t < 2; ++t)
            if (g.triangles[g.Index(walk.cell[0], walk.cell[1], t)].flags & PATH_TRI_MARKED)
                return false;
    } while (GridWalkStep(&walk) && ++steps < 4 * (g.columns + g.rows));
    return true;
}

// Decides whether the points between a and c can give way to a straight line. They must lie on it
// or to its left; reached ground is on the loop's right, so a chord gives up reached ground rather
// than taking in unreached.
bool ChordPasses(const PathFloodGrid* g, const std::vector<PathLoopPoint>& p, size_t a, size_t c) {
    const float cx = p[c].x - p[a].x, cy = p[c].y - p[a].y;
    // A chord of no length gets 0 here, so t is 0 and distances are measured to point a.
    const float inv = FastRecip(cx * cx + cy * cy);
    float sum = 0;
    int clear = -1;  // the grid walk, asked once
    for (size_t k = a + 1; k < c; ++k) {
        const float px = p[k].x - p[a].x, py = p[k].y - p[a].y;
        if (cx * py - cy * px < 0)
            return false;
        float t = (px * cx + py * cy) * inv;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        const float dx = px - t * cx, dy = py - t * cy;
        const float dSq = dx * dx + dy * dy;
        if (dSq > CHORD_LIMIT_SQ)
            return false;
        sum += std::sqrt(dSq);
        // Limits the total deviation as well: offsets of 120, 100 and 90 units each pass the 136
        // limit, but their sum of 310 refuses the chord.
        if (sum > CHORD_SUM_LIMIT)
            return false;
        if (p[k].flags & PATH_TRI_NEAR) {
            if (clear < 0)
                clear = !g || ChordClear(*g, p[a], p[c]) ? 1 : 0;
            if (!clear)
                return false;
        }
    }
    return true;
}

}  // namespace

// Thins the loop in two passes: the first replaces runs of points by the longest chords found, the
// second squares off sharp corners. The first and last points, equal in a traced loop, are not
// moved by the second pass.
bool PathFloodSimplify(const PathFloodGrid* g, std::vector<PathLoopPoint>* loop) {
    const std::vector<PathLoopPoint> p = *loop;
    const size_t n = p.size();
    loop->clear();
    if (n < 3)
        return true;
    std::vector<PathLoopPoint>& out = *loop;
    out.push_back(p[0]);
    size_t a = 0;
    while (a != n - 1) {
        size_t b = a + 1;
        unsigned failures = 0;
        // Goes on past failures, since a longer chord may pass where a shorter one did not: if
        // points 2 and 8 pass and 3 to 7 fail, b ends at 8. Seven failures in a row end the
        // search.
        for (size_t c = a + 2; c < n; ++c) {
            if (ChordPasses(g, p, a, c)) {
                b = c;
                failures = 0;
            } else if (++failures == CHORD_FAILURES) {
                break;
            }
        }
        const PathLoopPoint& q = p[b];
        if (!PointsEqual(q, out.back())) {
            const size_t m = out.size();
            if (m >= 2) {
                const PathLoopPoint& s = out[m - 2];
                const PathLoopPoint& l = out[m - 1];
                const float ux = s.x - l.x, uy = s.y - l.y, vx = l.x - q.x, vy = l.y - q.y;
                // Zero means the last two kept points and q lie on one line, so q takes the place
                // of the middle one.
                if (ux * vy - uy * vx == 0)
                    out.back() = q;
                else
                    out.push_back(q);
            } else {
                out.push_back(q);
            }
            if (out.size() >= 2 && PointsEqual(out[out.size() - 1], out[out.size() - 2]))
                return Fail("(dest == vertices + 1) || (dest[-1].pos != dest[-2].pos)");
        }
        a = b;
    }
    if (out.size() < 4)
        return true;

    const size_t h = out.size();
    for (size_t i = 1; i + 1 < h; ++i) {
        const PathLoopPoint prev = out[i - 1];
        const PathLoopPoint next = i == h - 2 ? out[0] : out[i + 1];
        PathLoopPoint& corner = out[i];
        const float ax = prev.x - corner.x, ay = prev.y - corner.y;
        const float bx = next.x - corner.x, by = next.y - corner.y;
        const float d = ax * bx + ay * by;
        // Corners of 90 degrees or more stay. A positive product also means that neither arm has
        // zero length, so the divisions below are defined.
        if (!(d > 0))
            continue;
        const float aSq = ax * ax + ay * ay, bSq = bx * bx + by * by;
        const float c2 = d * d / (aSq * bSq);
        // Compares squared cosines: above 0.75 the angle is under 30 degrees and the corner moves;
        // from there down to about 0.5, or 45 degrees, it moves if an arm is at most 136 units
        // long.
        if (!(c2 > 0.75f || (c2 > 0.4999999701976776f && (aSq <= CHORD_LIMIT_SQ || bSq <= CHORD_LIMIT_SQ))))
            continue;
        float x, y;
        // The corner slides along the longer arm until the shorter arm's end stands at a right
        // angle to it. With the corner at (0, 0) and arms to (100, 0) and (50, 20), d / aSq is 0.5
        // and the corner goes to (50, 0).
        if (bSq < aSq) {
            x = corner.x + ax * (d / aSq);
            y = corner.y + ay * (d / aSq);
        } else {
            x = corner.x + bx * (d / bSq);
            y = corner.y + by * (d / bSq);
        }
        corner.x = float(MathRoundToInt(x));
        corner.y = float(MathRoundToInt(y));
    }
    // Rounding to whole units can bring neighbours together, so repeats are removed again. With
    // under 4 points not even a closed triangle remains, and the loop is emptied.
    std::vector<PathLoopPoint> kept{out[0]};
    for (size_t i = 1; i < out.size(); ++i)
        if (!PointsEqual(out[i], kept.back()))
            kept.push_back(out[i]);
    out = kept.size() >= 4 ? kept : std::vector<PathLoopPoint>{};
    return true;
}

// Collects the edges between reached and unreached triangles, then follows them into closed loops.
// Edges of triangles 0 are listed before those of triangles 1; that order picks where a loop
// starts, and with it what the simplification keeps.
bool PathFloodTrace(const PathFloodGrid& g, std::vector<PathLoopPoint>* loops) {
    std::vector<TraceEdge> edges;
    std::unordered_map<uint64_t, uint32_t> table;
    const uint32_t cols = g.columns;
    auto add = [&](Vertex a, Vertex b, uint32_t triangle) {
        table.emplace(EdgeKey(a, b), uint32_t(edges.size()));
        edges.push_back(TraceEdge{a, b, triangle, true});
    };
    const int32_t w = int32_t(g.columns) - 2, h = int32_t(g.rows) - 2;
    for (int32_t r = 1; r <= h; ++r) {
        for (int32_t c = 1; c <= w; ++c) {
            const uint32_t i = g.Index(c, r, 0);
            if (!Reached(g, i))
                continue;
            if (!Reached(g, i + 1))
                add({c + 1, r}, {c, r + 1}, i);
            if (!Reached(g, i - 1))
                add({c, r + 1}, {c, r}, i);
            if (!Reached(g, i - (2 * cols - 1)))
                add({c, r}, {c + 1, r}, i);
        }
    }
    for (int32_t r = 1; r <= h; ++r) {
        for (int32_t c = 1; c <= w; ++c) {
            const uint32_t i = g.Index(c, r, 1);
            if (!Reached(g, i))
                continue;
            if (!Reached(g, i + 1))
                add({c + 1, r}, {c + 1, r + 1}, i);
            if (!Reached(g, i - 1))
                add({c, r + 1}, {c + 1, r}, i);
            if (!Reached(g, i + (2 * cols - 1)))
                add({c + 1, r + 1}, {c, r + 1}, i);
        }
    }

    std::vector<PathLoopPoint> loop;
    auto point = [&](Vertex v, uint32_t triangle) {
        return PathLoopPoint{g.origin.x + PATH_TILE_SIZE * float(v.c), g.origin.y - PATH_TILE_SIZE * float(v.r),
                             g.triangles[triangle].flags};
    };
    size_t first = 0;
    for (;;) {
        while (first < edges.size() && !edges[first].inTable)
            ++first;
        if (first == edges.size())
            break;
        TraceEdge& e0 = edges[first];
        // The first edge leaves the table at once, so the loop's end is recognised by its two
        // vertices, before any lookup.
        e0.inTable = false;
        table.erase(EdgeKey(e0.from, e0.to));
        loop.clear();
        loop.push_back(point(e0.from, e0.triangle));
        loop.push_back(point(e0.to, e0.triangle));
        Vertex v = e0.to;
        uint32_t triangle = e0.triangle;
        for (size_t steps = 0;; ++steps) {
            if (steps > edges.size())
                return Fail("loop does not close");
            const Around around = TrianglesAround(g, v);
            int k0 = -1;
            for (int k = 0; k < 6; ++k)
                if (around.triangle[k] == triangle)
                    k0 = k;
            int found = -1;
            for (int j = 1; k0 >= 0 && j < 6; ++j) {
                // Turns counter-clockwise from the current triangle to the first unreached one;
                // the triangle before it holds the next boundary edge. If k0 is 1 and triangle 4
                // is the first unreached, found is 3. Where reached areas touch at v alone, this
                // stays on the one it came by.
                const int k = (k0 + j) % 6;
                if (!Reached(g, around.triangle[k])) {
                    found = (k + 5) % 6;
                    break;
                }
            }
            if (found < 0)
                return Fail("No adjacent edge");
            const Vertex to = around.edgeEnd[found];
            triangle = around.triangle[found];
            if (v == e0.from && to == e0.to)
                break;
            const auto it = table.find(EdgeKey(v, to));
            if (it == table.end())
                return Fail("tableEdge");
            edges[it->second].inTable = false;
            table.erase(it);
            loop.push_back(point(to, triangle));
            v = to;
        }
        if (!PathFloodSimplify(&g, &loop))
            return false;
        if (loop.size() >= 4) {
            loops->insert(loops->end(), loop.begin(), loop.end());
            loops->push_back(PathLoopPoint{0, 0, PATH_LOOP_END});
        }
    }
    if (!table.empty())
        return Fail("!m_edgeTable.Head()");
    return true;
}

bool PathFloodLoopsToSegments(const std::vector<PathLoopPoint>& loops, std::vector<PathSegment>* out) {
    size_t begin = 0;
    for (size_t i = 0; i < loops.size(); ++i) {
        if (!(loops[i].flags & PATH_LOOP_END))
            continue;
        // A traced loop repeats its first point at the end, so the closing segment comes from the
        // last pair without wrapping round.
        for (size_t k = begin; k + 1 < i; ++k) {
            const PathLoopPoint& a = loops[k];
            const PathLoopPoint& b = loops[k + 1];
            if (a.x == b.x && a.y == b.y)
                return Fail("segment->vector.x || segment->vector.y");
            out->push_back(PathSegmentMake(a.x, a.y, b.x, b.y, 0, -1));
        }
        begin = i + 1;
    }
    return true;
}

// The seed is fixed, so equal input gives equal order. Each swap draws from the whole range;
// drawing from a shrinking one would change that order. An empty list never reaches the remainder
// by n.
void PathFloodShuffle(std::vector<PathSegment>* segments) {
    RandPm rand;
    RandPmSeed(&rand, 0);
    const size_t n = segments->size();
    for (size_t i = n; i-- > 0;)
        std::swap((*segments)[i], (*segments)[RandPmNext(&rand) % n]);
}

bool PathFlood(uint8_t mapClass, uint32_t w, uint32_t h, const float heights[], MathVec2 origin, bool ignoreSlope,
               unsigned startCount, const MathVec2 starts[], unsigned outlineCount, const MathVec2 outline[],
               std::vector<PathSegment>* out) {
    PathFloodGrid grid;
    if (!PathFloodMakeGrid(mapClass, w, h, heights, origin, ignoreSlope, startCount, starts, outlineCount, outline,
                           &grid))
        return false;
    std::vector<PathLoopPoint> loops;
    for (unsigned i = 0; i < startCount; ++i) {
        PathFloodFill(&grid, PathFloodStartTriangle(grid, starts[i]));
        loops.clear();
        if (!PathFloodTrace(grid, &loops) || !PathFloodLoopsToSegments(loops, out))
            return false;
    }
    // Runs once, after the last start, over the whole of out, including segments that were there
    // before the call.
    PathFloodShuffle(out);
    return true;
}
