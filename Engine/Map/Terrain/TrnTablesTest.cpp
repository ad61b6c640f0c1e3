// The chunk subdivision tables against their defining properties.
#include "Engine/Map/Terrain/TrnTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// Checks the shared tables mostly by geometry: triangles by winding, right angles and neighbour
// symmetry, boxes against their neighbours and triangles, and curves by walking them until they
// close. Fixed numbers pin the numbering itself, which the geometric checks could accept in
// another order. A final digest covers the whole object.
const TrnTables& T = TrnTab();

TrnCoord Vert(uint32_t tri, uint32_t k) {
    return T.s_vertCoord[T.s_triVerts[tri][k]];
}

TEST(TrnTables, VertexNumberingFollowsFirstApexes) {
    for (uint32_t v = 0; v < CHUNK_VERTS; ++v) {
        const TrnCoord c = T.s_vertCoord[v];
        ASSERT_EQ(T.s_vertIndex[c.y * 33 + c.x], v);
    }
    struct Case {
        uint32_t x, y, index;
    };
    // The corners come first, then the centre from root 0, the edge midpoints from triangles 2 to
    // 5, and the quarter centres from triangle 6 on.
    const Case kCases[] = {{0, 32, 0}, {0, 0, 1},  {32, 0, 2},  {32, 32, 3},  {16, 16, 4},  {0, 16, 5}, {16, 0, 6},
                           {32, 16, 7}, {16, 32, 8}, {8, 24, 9}, {8, 8, 10}, {24, 8, 11}, {24, 24, 12}};
    for (const Case& c : kCases)
        EXPECT_EQ(T.s_vertIndex[c.y * 33 + c.x], c.index) << c.x << "," << c.y;
}

TEST(TrnTables, TrianglesWindUpAndNeighboursPair) {
    for (uint32_t t = 0; t < TRN_TRIANGLES; ++t) {
        // World placement: x grows with the column, y falls with the row.
        const TrnCoord a = Vert(t, 0), l = Vert(t, 1), r = Vert(t, 2);
        const double p0x = a.x, p0y = -double(a.y), p1x = l.x, p1y = -double(l.y), p2x = r.x, p2y = -double(r.y);
        // The cross product of end0-end1 and end0-apex with y pointing up; negative means apex,
        // end0, end1 run clockwise. Root 0 gives -32 * 0 - (-32) * (-32) = -1024.
        const double z = (p2x - p1x) * (p0y - p1y) - (p2y - p1y) * (p0x - p1x);
        ASSERT_LT(z, 0) << t;
        ASSERT_EQ(T.s_triNeighbor[T.s_triNeighbor[t]], t) << t;
        ASSERT_NE(T.s_triNeighbor[t], t);
        ASSERT_EQ(TrnTriLevel(T.s_triNeighbor[t]), TrnTriLevel(t));
        // The apex is the right angle: both legs equally long and at right angles.
        const int ux = int(l.x) - int(a.x), uy = int(l.y) - int(a.y), vx = int(r.x) - int(a.x), vy = int(r.y) - int(a.y);
        ASSERT_EQ(ux * vx + uy * vy, 0) << t;
        ASSERT_EQ(ux * ux + uy * uy, vx * vx + vy * vy) << t;
        // Every vertex lies in the triangle's square, and the shape code agrees.
        const TrnCoord o = T.s_triBoxOrigin[t];
        const float m = float(T.s_triSize[t]);
        for (uint32_t k = 0; k < 3; ++k) {
            const TrnCoord c = Vert(t, k);
            // Vertices lie on the edges, so this relies on edges counting as inside.
            ASSERT_TRUE(TrnTriContains(T.s_triOrient[t], float(c.x) - o.x, float(c.y) - o.y, m)) << t;
        }
    }
    EXPECT_EQ(T.s_triNeighbor[0], 1u);
    EXPECT_EQ(T.s_triNeighbor[2], 4u);
    EXPECT_EQ(T.s_triNeighbor[3], 5u);
    // The vertex check alone would also accept code 0 for triangle 2, a quarter lying within that
    // half, so the exact codes are fixed here.
    for (uint32_t t = 2; t <= 5; ++t) {
        EXPECT_EQ(T.s_triSize[t], 32u);
        EXPECT_EQ(T.s_triOrient[t], t + 2);
    }
    EXPECT_EQ(T.s_triSize[2046], 1u);
    EXPECT_EQ(T.s_triBorder[0], 1);
    EXPECT_EQ(T.s_triBorder[5], 1);
}

// The hypotenuse of the level-10 triangles on a cell.
std::set<std::pair<uint32_t, uint32_t>> CellDiagonal(uint32_t x, uint32_t y) {
    // Both directions are stored so that callers may name the ends in either order. Two triangles
    // on one diagonal add the same two pairs, hence a size of 2; differing diagonals would give 4.
    std::set<std::pair<uint32_t, uint32_t>> out;
    for (uint32_t t = 2046; t < TRN_TRIANGLES; ++t)
        if (T.s_triBoxOrigin[t].x == x && T.s_triBoxOrigin[t].y == y) {
            const TrnCoord l = Vert(t, 1), r = Vert(t, 2);
            out.insert({l.y * 33 + l.x, r.y * 33 + r.x});
            out.insert({r.y * 33 + r.x, l.y * 33 + l.x});
        }
    return out;
}

TEST(TrnTables, CellDiagonalsAlternateByParity) {
    auto v = [](uint32_t x, uint32_t y) { return y * 33 + x; };
    EXPECT_TRUE(CellDiagonal(0, 0).count({v(0, 0), v(1, 1)}));
    EXPECT_TRUE(CellDiagonal(1, 0).count({v(1, 1), v(2, 0)}));
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x) {
            const auto d = CellDiagonal(x, y);
            ASSERT_EQ(d.size(), 2u);
            if ((x + y) % 2 == 0)
                ASSERT_TRUE(d.count({v(x, y), v(x + 1, y + 1)}));
            else
                ASSERT_TRUE(d.count({v(x, y + 1), v(x + 1, y)}));
        }
    // The roots scaled into a single cell split it from (x + 1, y) to (x, y + 1).
    const TrnCoord l = Vert(0, 1), r = Vert(0, 2);
    EXPECT_EQ(l.x >> 5, 1u);
    EXPECT_EQ(l.y >> 5, 0u);
    EXPECT_EQ(r.x >> 5, 0u);
    EXPECT_EQ(r.y >> 5, 1u);
}

TEST(TrnTables, BoxesAndTheirTables) {
    // Box 2 starts at (16, 0), so 4 * 256; the last cell, at (31, 31), has 4 * 1023.
    EXPECT_EQ(T.s_boxTriBit[2], 1024u);
    EXPECT_EQ(T.s_boxTriBit[3], 2048u);
    EXPECT_EQ(T.s_boxTriBit[1364], 4092u);
    EXPECT_EQ(T.s_boxBorderMask[0], 15u);
    EXPECT_EQ(T.s_boxTris[0][0], 0u);
    EXPECT_EQ(T.s_boxTris[0][1], 1u);
    for (uint32_t b = 0; b < TRN_BOXES; ++b) {
        for (uint32_t d = 0; d < DIRECTIONS; ++d) {
            const uint32_t n = T.s_boxNeighbor[d][b];
            ASSERT_LT(n, TRN_BOXES);
            ASSERT_EQ(T.s_boxSize[n], T.s_boxSize[b]);
            // Flipping the lowest bit of a direction must give its opposite, so opposites have to
            // be numbered in pairs. Wrapping makes the round trip hold on the border too.
            ASSERT_EQ(T.s_boxNeighbor[d ^ 1][n], b);
        }
        for (uint32_t k = 0; k < 2; ++k) {
            const uint32_t tri = T.s_boxTris[b][k];
            ASSERT_LT(tri, TRN_TRIANGLES);
            ASSERT_EQ(T.s_triSize[tri], T.s_boxSize[b]);
            ASSERT_EQ(T.s_triBoxOrigin[tri].x, T.s_boxOrigin[b].x);
            ASSERT_EQ(T.s_triBoxOrigin[tri].y, T.s_boxOrigin[b].y);
        }
    }
}

// Expects boxes of equal size, since only the side of a is read. Nothing wraps here, so a step
// over the chunk edge does not count. The larger coordinate comes first in each difference because
// they are unsigned.
bool ShareSide(uint32_t a, uint32_t b) {
    const TrnCoord p = T.s_boxOrigin[a], q = T.s_boxOrigin[b];
    const uint32_t s = T.s_boxSize[a];
    const uint32_t dx = p.x > q.x ? p.x - q.x : q.x - p.x, dy = p.y > q.y ? p.y - q.y : q.y - p.y;
    return (dx == s && dy == 0) || (dx == 0 && dy == s);
}

TEST(TrnTables, CurvesAreClosedCyclesOfAdjacentBoxes) {
    // The first box of each size; each number is 4 times the previous one plus 1.
    const uint32_t firsts[] = {1, 5, 21, 85, 341};
    for (uint32_t level = 0; level < 5; ++level) {
        const uint32_t first = firsts[level], count = 4u << (2 * level);
        std::set<uint32_t> seen;
        uint32_t b = first;
        do {
            // A box met twice before the return to the start fails here, so a curve caught in a
            // smaller loop cannot run on.
            ASSERT_TRUE(seen.insert(b).second);
            ASSERT_EQ(T.s_boxSize[b], 16u >> level);
            ASSERT_TRUE(ShareSide(b, T.s_boxCurveNext[b])) << b;
            b = T.s_boxCurveNext[b];
        } while (b != first && seen.size() <= count);
        EXPECT_EQ(seen.size(), count);
    }
    EXPECT_EQ(T.s_boxCurveNext[1], 2u);
    EXPECT_EQ(T.s_boxCurveNext[2], 4u);
    EXPECT_EQ(T.s_boxCurveNext[4], 3u);
    EXPECT_EQ(T.s_boxCurveNext[3], 1u);
    // The four children of a box follow each other from its entry child.
    for (uint32_t p = 0; p < TRN_SPLIT_BOXES; ++p) {
        // For box 1 the entry code 2 gives child 7, and the walk is 7, 5, 6, 8.
        uint32_t c = 4 * p + 1 + T.s_boxCurveEntry[p];
        std::set<uint32_t> kids;
        for (uint32_t k = 0; k < 4; ++k, c = T.s_boxCurveNext[c])
            kids.insert(c);
        ASSERT_EQ(kids, (std::set<uint32_t>{4 * p + 1, 4 * p + 2, 4 * p + 3, 4 * p + 4})) << p;
    }
}

TEST(TrnTables, ContentIsTheSameInEveryRun) {
    // A digest of every table, taken once and kept: any change of content shows.
    uint64_t h = 1469598103934665603ull;
    // The bytes are hashed in memory order, so the digest depends on field order, padding and byte
    // order as well as on the values.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&T);
    for (size_t i = 0; i < sizeof(TrnTables); ++i)
        h = (h ^ bytes[i]) * 1099511628211ull;
    EXPECT_EQ(h, 0x53a6a65632e18f46ull) << std::hex << h;
    EXPECT_EQ(T.s_triVerts[0][0], 1u);
    EXPECT_EQ(T.s_triVerts[1][0], 3u);
}

}  // namespace
