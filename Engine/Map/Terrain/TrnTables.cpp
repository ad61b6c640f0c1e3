// Builds the chunk subdivision tables from their defining rules: the triangle
// tree from its two roots, the vertex numbering in the order apexes first
// appear, the boxes from the child numbering and each box size's closed
// curve by refining the curve of the size above.
#include "Engine/Map/Terrain/TrnTables.h"

#include "Base/Rtl/Assert.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// The first use fills one shared object in two passes: the triangles, then the boxes, which read
// the triangles' squares and shape codes. Parents are derived before their children, so a sweep in
// index order suffices, and neighbours are found by looking up geometry, not by walking the tree.
// The curves then grow size by size from a ring of four boxes. The level and containment functions
// work from the numbering rule and the shape codes alone, without the tables.
constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr uint32_t kSide = CHUNK_SIZE + 1;

// Interleaves the bits, x on even places and y on odd ones, so the cells of an aligned square box
// get consecutive numbers. Morton(16, 0) is 256 and Morton(31, 31) is 1023.
uint32_t Morton(uint32_t x, uint32_t y) {
    uint32_t m = 0;
    for (uint32_t bit = 0; bit < CHUNK_SIZE_LOG2; ++bit)
        m |= ((x >> bit) & 1) << (2 * bit) | ((y >> bit) & 1) << (2 * bit + 1);
    return m;
}

uint32_t SizeLog2(uint32_t size) {
    uint32_t log = 0;
    while ((1u << log) < size)
        ++log;
    return log;
}

void BuildTriangles(TrnTables* t) {
    uint32_t next = 4;
    auto& index = t->s_vertIndex;
    for (uint32_t& v : index)
        v = kNone;
    const TrnCoord corners[4] = {{0, 32}, {0, 0}, {32, 0}, {32, 32}};
    for (uint32_t v = 0; v < 4; ++v) {
        t->s_vertCoord[v] = corners[v];
        index[corners[v].y * kSide + corners[v].x] = v;
    }
    const uint32_t roots[2][3] = {{1, 2, 0}, {3, 0, 2}};
    for (uint32_t r = 0; r < 2; ++r) {
        for (uint32_t k = 0; k < 3; ++k)
            t->s_triVerts[r][k] = roots[r][k];
        t->s_triOrient[r] = uint8_t(r);
    }
    // The row is the parent's shape code, the column its child. The entries match the vertex
    // orders written in the loop below, so both must change together: root 0, the top-left half,
    // yields 4 (left quarter) and 5 (top quarter).
    static const uint8_t kChildOrient[8][2] = {{4, 5}, {6, 7}, {7, 4}, {5, 6}, {0, 2}, {3, 0}, {1, 3}, {2, 1}};
    // Triangles with children are those below level 10; their children are
    // made in increasing index order, which is the order of first apexes.
    for (uint32_t tri = 0; 2 * tri + 3 < TRN_TRIANGLES; ++tri) {
        const uint32_t a = t->s_triVerts[tri][0], l = t->s_triVerts[tri][1], r = t->s_triVerts[tri][2];
        const TrnCoord lc = t->s_vertCoord[l], rc = t->s_vertCoord[r];
        // The halving is exact: even at level 9, the last one split, the ends differ by 2 on one
        // axis and 0 on the other.
        const TrnCoord mc = {(lc.x + rc.x) / 2, (lc.y + rc.y) / 2};
        // A reference into the index, so the assignment below also records the new vertex. Two
        // triangles on one hypotenuse share its midpoint, and the one with the lower index numbers
        // it.
        uint32_t& m = index[mc.y * kSide + mc.x];
        if (m == kNone) {
            m = next++;
            t->s_vertCoord[m] = mc;
        }
        const uint32_t c0 = 2 * tri + 2, c1 = 2 * tri + 3;
        // Both branches make the same two halves with the same winding; they differ only in which
        // half gets the lower index. Each child's hypotenuse is a leg of its parent.
        if (TrnTriLevel(tri) % 2 == 0) {
            t->s_triVerts[c0][0] = m, t->s_triVerts[c0][1] = r, t->s_triVerts[c0][2] = a;
            t->s_triVerts[c1][0] = m, t->s_triVerts[c1][1] = a, t->s_triVerts[c1][2] = l;
        } else {
            t->s_triVerts[c0][0] = m, t->s_triVerts[c0][1] = a, t->s_triVerts[c0][2] = l;
            t->s_triVerts[c1][0] = m, t->s_triVerts[c1][1] = r, t->s_triVerts[c1][2] = a;
        }
        t->s_triOrient[c0] = kChildOrient[t->s_triOrient[tri]][0];
        t->s_triOrient[c1] = kChildOrient[t->s_triOrient[tri]][1];
    }
    ASSERT(next == CHUNK_VERTS);

    for (uint32_t tri = 0; tri < TRN_TRIANGLES; ++tri) {
        const uint32_t level = TrnTriLevel(tri);
        t->s_triSize[tri] = CHUNK_SIZE >> (level / 2);
        if (level % 2 == 0) {
            // An even-level triangle is half of its square, so the minimum over its vertices is
            // the square's top-left corner.
            TrnCoord o = {CHUNK_SIZE, CHUNK_SIZE};
            for (uint32_t k = 0; k < 3; ++k) {
                const TrnCoord c = t->s_vertCoord[t->s_triVerts[tri][k]];
                o.x = c.x < o.x ? c.x : o.x;
                o.y = c.y < o.y ? c.y : o.y;
            }
            t->s_triBoxOrigin[tri] = o;
        } else {
            // An odd-level triangle does not span its square (triangle 4 starts at x = 16), so it
            // copies the origin of its parent, filled earlier in this loop: 4 / 2 - 1 = 1.
            t->s_triBoxOrigin[tri] = t->s_triBoxOrigin[tri / 2 - 1];
        }
        uint8_t border = 0;
        for (uint32_t k = 0; k < 3; ++k) {
            const TrnCoord p = t->s_vertCoord[t->s_triVerts[tri][k]];
            const TrnCoord q = t->s_vertCoord[t->s_triVerts[tri][(k + 1) % 3]];
            if ((p.x == q.x && (p.x == 0 || p.x == CHUNK_SIZE)) || (p.y == q.y && (p.y == 0 || p.y == CHUNK_SIZE)))
                border = 1;
        }
        t->s_triBorder[tri] = border;
    }

    // Neighbours: the triangle of the same level with the same hypotenuse,
    // or with the hypotenuse shifted across the chunk when it is on the border.
    auto key = [](uint32_t level, TrnCoord p, TrnCoord q) {
        // The ends are sorted because the two triangles of a pair list their hypotenuse in
        // opposite directions. Both indices are below CHUNK_VERTS, so different hypotenuses or
        // levels cannot share a key.
        uint32_t a = p.y * kSide + p.x, b = q.y * kSide + q.x;
        if (a > b)
            std::swap(a, b);
        return (level * CHUNK_VERTS + a) * CHUNK_VERTS + b;
    };
    std::unordered_map<uint32_t, std::vector<uint32_t>> byHypotenuse;
    for (uint32_t tri = 0; tri < TRN_TRIANGLES; ++tri) {
        const TrnCoord p = t->s_vertCoord[t->s_triVerts[tri][1]], q = t->s_vertCoord[t->s_triVerts[tri][2]];
        byHypotenuse[key(TrnTriLevel(tri), p, q)].push_back(tri);
    }
    for (uint32_t tri = 0; tri < TRN_TRIANGLES; ++tri) {
        const uint32_t level = TrnTriLevel(tri);
        TrnCoord p = t->s_vertCoord[t->s_triVerts[tri][1]], q = t->s_vertCoord[t->s_triVerts[tri][2]];
        const std::vector<uint32_t>& same = byHypotenuse[key(level, p, q)];
        uint32_t found = kNone;
        for (uint32_t other : same)
            if (other != tri)
                found = other;
        // A triangle alone on its hypotenuse has it on the chunk border. Triangle 2 has it on x =
        // 0; moved to x = 32 it is that of triangle 4. The tests are chained so that one move is
        // not undone by the next.
        if (found == kNone) {
            if (p.x == q.x && p.x == 0)
                p.x = q.x = CHUNK_SIZE;
            else if (p.x == q.x && p.x == CHUNK_SIZE)
                p.x = q.x = 0;
            else if (p.y == q.y && p.y == 0)
                p.y = q.y = CHUNK_SIZE;
            else if (p.y == q.y && p.y == CHUNK_SIZE)
                p.y = q.y = 0;
            const std::vector<uint32_t>& across = byHypotenuse[key(level, p, q)];
            ASSERT(across.size() == 1);
            found = across[0];
        }
        t->s_triNeighbor[tri] = found;
    }
}

void BuildBoxes(TrnTables* t) {
    t->s_boxOrigin[0] = {0, 0};
    t->s_boxSize[0] = CHUNK_SIZE;
    for (uint32_t b = 0; b < TRN_SPLIT_BOXES; ++b) {
        const uint32_t half = t->s_boxSize[b] / 2;
        for (uint32_t k = 0; k < 4; ++k) {
            const uint32_t c = 4 * b + 1 + k;
            t->s_boxSize[c] = half;
            t->s_boxOrigin[c] = {t->s_boxOrigin[b].x + ((k & 1) ? half : 0), t->s_boxOrigin[b].y + ((k & 2) ? half : 0)};
        }
    }
    // Finds a box from its size and origin. The size is part of the slot because boxes of several
    // sizes share an origin, as boxes 0 and 1 do.
    std::vector<uint32_t> bySizeAndOrigin((CHUNK_SIZE_LOG2 + 1) * CHUNK_VERTS, kNone);
    auto slot = [](uint32_t size, uint32_t x, uint32_t y) { return SizeLog2(size) * CHUNK_VERTS + y * kSide + x; };
    for (uint32_t b = 0; b < TRN_BOXES; ++b)
        bySizeAndOrigin[slot(t->s_boxSize[b], t->s_boxOrigin[b].x, t->s_boxOrigin[b].y)] = b;

    for (uint32_t b = 0; b < TRN_BOXES; ++b) {
        const uint32_t s = t->s_boxSize[b], x = t->s_boxOrigin[b].x, y = t->s_boxOrigin[b].y;
        const uint32_t m = CHUNK_SIZE - 1;
        // The entries must follow the numeric order of the DIR_ constants. Unsigned wrap and the
        // mask carry a step over the edge to the far side: x = 0 with s = 16 gives 16. Box 0
        // becomes its own neighbour.
        const TrnCoord moved[DIRECTIONS] = {{(x - s) & m, y}, {(x + s) & m, y}, {x, (y - s) & m}, {x, (y + s) & m}};
        const uint32_t mask = (x == 0 ? 1u << DIR_LEFT : 0) | (x + s == CHUNK_SIZE ? 1u << DIR_RIGHT : 0) |
                              (y == 0 ? 1u << DIR_UP : 0) | (y + s == CHUNK_SIZE ? 1u << DIR_DOWN : 0);
        for (uint32_t d = 0; d < DIRECTIONS; ++d) {
            t->s_boxNeighbor[d][b] = bySizeAndOrigin[slot(s, moved[d].x, moved[d].y)];
            t->s_boxBorder[d][b] = (mask >> d) & 1;
        }
        t->s_boxBorderMask[b] = mask;
        // A box of side s covers the 4 * s * s numbers from here on: box 2 at (16, 0) runs from 4
        // * 256 = 1024 to 2047.
        t->s_boxTriBit[b] = 4 * Morton(x, y);
        t->s_boxTris[b][0] = t->s_boxTris[b][1] = kNone;
    }
    // A box of depth k is the two triangles of level 2k on its square; the
    // one with a leg on the box's left side (shape 0 or 2) comes first.
    for (uint32_t tri = 0; tri < TRN_TRIANGLES; ++tri) {
        if (TrnTriLevel(tri) % 2)
            continue;
        const TrnCoord o = t->s_triBoxOrigin[tri];
        const uint32_t b = bySizeAndOrigin[slot(t->s_triSize[tri], o.x, o.y)];
        const uint32_t orient = t->s_triOrient[tri];
        t->s_boxTris[b][(orient == 0 || orient == 2) ? 0 : 1] = tri;
    }

    // The curves: size 16 goes round the chunk from the top-left box; each
    // box of a curve is refined into its children, entered from the side of
    // the previous box and left toward the next.
    std::vector<uint32_t> cycle = {1, 2, 4, 3};
    t->s_boxCurveEntry[0] = 0;
    for (;;) {
        const size_t n = cycle.size();
        for (size_t i = 0; i < n; ++i)
            t->s_boxCurveNext[cycle[i]] = cycle[(i + 1) % n];
        // Checked after linking, because cells need a successor but have no children to refine
        // into.
        if (t->s_boxSize[cycle[0]] == 1)
            break;
        std::vector<uint32_t> refined;
        refined.reserve(4 * n);
        for (size_t i = 0; i < n; ++i) {
            const uint32_t p = cycle[i], prev = cycle[(i + n - 1) % n], nxt = cycle[(i + 1) % n];
            const TrnCoord po = t->s_boxOrigin[p], pr = t->s_boxOrigin[prev], ne = t->s_boxOrigin[nxt];
            const uint32_t tl = 4 * p + 1, tr = 4 * p + 2, bl = 4 * p + 3, br = 4 * p + 4;
            // Bottom-left touches the left and lower sides, top-right the other two, so every
            // entry side has a fitting child. The exit is likewise top-left or bottom-right, which
            // puts the last child of a box beside the first child of the next. Box 1 is entered
            // from box 3 below and left toward box 2 on the right: 7, 5, 6, 8, then 11.
            const bool enterBottomLeft = pr.x < po.x || pr.y > po.y;
            const bool nextLeftOrUp = ne.x < po.x || ne.y < po.y;
            uint32_t order[4];
            if (enterBottomLeft) {
                t->s_boxCurveEntry[p] = 2;
                if (nextLeftOrUp)
                    order[0] = bl, order[1] = br, order[2] = tr, order[3] = tl;
                else
                    order[0] = bl, order[1] = tl, order[2] = tr, order[3] = br;
            } else {
                t->s_boxCurveEntry[p] = 1;
                if (!nextLeftOrUp)
                    order[0] = tr, order[1] = tl, order[2] = bl, order[3] = br;
                else
                    order[0] = tr, order[1] = br, order[2] = bl, order[3] = tl;
            }
            refined.insert(refined.end(), order, order + 4);
        }
        cycle.swap(refined);
    }
}

}  // namespace

// Level k starts at index 2^(k + 1) - 2, so the whole part of log2(tri + 2) is k + 1. Triangle 5
// gives 7, log 2, level 1; triangle 6 gives 8, log 3, level 2.
uint32_t TrnTriLevel(uint32_t tri) {
    uint32_t v = tri + 2, log = 0;
    while (v >>= 1)
        ++log;
    return log - 1;
}

// Once the point is known to be in the square, one or two diagonal comparisons settle each shape.
// A point on a shared edge is in both triangles.
bool TrnTriContains(uint32_t orient, float h, float l, float m) {
    if (h < 0 || l < 0 || h > m || l > m)
        return false;
    switch (orient) {
    case 0: return h + l <= m;
    case 1: return h + l >= m;
    case 2: return h <= l;
    case 3: return h >= l;
    case 4: return h + l <= m && h <= l;
    case 5: return h + l <= m && h >= l;
    case 6: return h + l >= m && h >= l;
    case 7: return h + l >= m && h <= l;
    default: FATAL("orient < 8"); return false;
    }
}

const TrnTables& TrnTab() {
    static const std::unique_ptr<TrnTables> s_tables = [] {
        // make_unique zeroes the object, so entries that neither pass writes, such as the curve
        // entry of a single cell, read 0.
        auto t = std::make_unique<TrnTables>();
        BuildTriangles(t.get());
        BuildBoxes(t.get());
        return t;
    }();
    return *s_tables;
}

namespace {
// Built at start-up, before any terrain exists.
[[maybe_unused]] const TrnTables& s_built = TrnTab();
}  // namespace
