/*
 * Runs the flood's stages on small synthetic maps whose results can be worked out by hand. Several
 * tests drive the chain one call at a time: the grid is made from heights, filled from a start
 * triangle, traced into loops and turned into segments, each call reading what the one before left
 * in the grid or loop list. Others run PathFlood whole, or hand a single stage a grid, loop or
 * segment list built in place.
 */
#include "Engine/Map/Path/PathBuild/PathFlood.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float T = PATH_TILE_SIZE;

// The top-left corner of cell (0, 0), one tile outside the samples. For h = 12 it is (-96, 1248),
// so the 14 rows run down to y = -96 and the interior covers 0 to 1152.
MathVec2 Origin(uint32_t h) {
    return MathVec2{-T, T * float(h) + T};
}
// The centre of interior cell (c, r) (1-based, as the grid counts).
MathVec2 CellCentre(uint32_t h, uint32_t c, uint32_t r) {
    // Rows count downward, so y falls as r grows: with h = 12, cell (6, 6) has its centre at (528,
    // 624).
    return MathVec2{Origin(h).x + T * (float(c) + 0.5f), Origin(h).y - T * (float(r) + 0.5f)};
}

// A marker entry closes each loop, so counting markers counts loops whatever their lengths.
size_t LoopCount(const std::vector<PathLoopPoint>& loops) {
    return size_t(std::count_if(loops.begin(), loops.end(),
                                [](const PathLoopPoint& p) { return p.flags & PATH_LOOP_END; }));
}

TEST(PathFlood, FlatMapFloodsItsInteriorAndNeverTheBorder) {
    const uint32_t w = 12, h = 12;
    std::vector<float> heights(w * h, 0.0f);
    const MathVec2 start = CellCentre(h, 6, 6);
    PathFloodGrid g;
    ASSERT_TRUE(PathFloodMakeGrid(0, w, h, heights.data(), Origin(h), false, 1, &start, 0, nullptr, &g));
    PathFloodFill(&g, PathFloodStartTriangle(g, start));
    for (uint32_t r = 0; r < g.rows; ++r) {
        for (uint32_t c = 0; c < g.columns; ++c) {
            const bool border = r == 0 || c == 0 || r == g.rows - 1 || c == g.columns - 1;
            for (uint32_t t = 0; t < 2; ++t)
                EXPECT_EQ(bool(g.triangles[g.Index(c, r, t)].flags & PATH_TRI_REACHED), !border) << c << "," << r;
        }
    }
    std::vector<PathLoopPoint> loops;
    ASSERT_TRUE(PathFloodTrace(g, &loops));
    EXPECT_EQ(LoopCount(loops), 1u);
    // 48 boundary edges collapse to a handful of segments.
    std::vector<PathSegment> segments;
    ASSERT_TRUE(PathFloodLoopsToSegments(loops, &segments));
    // A rectangle cannot be closed with fewer than four sides; the upper bound shows that the long
    // straight runs were merged.
    EXPECT_GE(segments.size(), 4u);
    EXPECT_LE(segments.size(), 8u);
    for (const PathSegment& s : segments) {
        // Both comparisons are strict, so a segment of no length fails here too.
        EXPECT_TRUE(s.y0 > s.y1 || (s.y0 == s.y1 && s.x0 > s.x1));
        for (double x : {s.x0, s.x1})
            EXPECT_TRUE(x >= 0 && x <= T * w) << x;
    }
}

// A flat strip, then a ramp climbing along +x at the given angle.
std::vector<float> Ramp(uint32_t w, uint32_t h, uint32_t flatColumns, float degrees) {
    // Samples up to and including flatColumns stay level and each later one moves by tan(angle) *
    // 96, about 34.9 units at 20 degrees.
    std::vector<float> heights(w * h);
    const float rise = std::tan(degrees * float(M_PI) / 180) * T;
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c)
            heights[r * w + c] = c <= flatColumns ? 0 : -rise * float(c - flatColumns);
    return heights;
}

TEST(PathFlood, SlopeLimitsFollowTheMapClass) {
    struct Case {
        uint8_t mapClass;
        float degrees;
        bool climbed;
    };
    const Case cases[] = {
        {2, 32, true},   // below the 40-degree steep limit
        {0, 32, false},  // steep, and 32 degrees from level ground is past the 15-degree step
        {0, 20, true},
        {0, 40, false},  // blocked
        {2, 44, false},  // steep, past the 10-degree step
    };
    const uint32_t w = 16, h = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const std::vector<float> heights = Ramp(w, h, 5, c.degrees);
        const MathVec2 start = CellCentre(h, 2, 4);
        PathFloodGrid g;
        ASSERT_TRUE(PathFloodMakeGrid(c.mapClass, w, h, heights.data(), Origin(h), false, 1, &start, 0, nullptr, &g));
        PathFloodFill(&g, PathFloodStartTriangle(g, start));
        EXPECT_EQ(bool(g.triangles[g.Index(10, 4, 0)].flags & PATH_TRI_REACHED), c.climbed);
        // Column 3 is level ground near the start. Without this check a flood that reached nothing
        // would pass all the cases that expect false.
        EXPECT_TRUE(g.triangles[g.Index(3, 4, 0)].flags & PATH_TRI_REACHED);
    }
}

TEST(PathFlood, SteepGroundIsEnteredFromASimilarSlope) {
    // Level, then 20 degrees, then 33: steep on a class-0 map, but within
    // the step of the 20-degree ground before it.
    const uint32_t w = 16, h = 8;
    // The two slopes join without a jump: at c = 8 the second slope's formula would also give -r20
    // * 4. The change of slope is 33 - 20 = 13 degrees, under the 15-degree step.
    std::vector<float> heights(w * h);
    const float r20 = std::tan(20 * float(M_PI) / 180) * T, r33 = std::tan(33 * float(M_PI) / 180) * T;
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c)
            heights[r * w + c] = c <= 4 ? 0 : c <= 8 ? -r20 * float(c - 4) : -r20 * 4 - r33 * float(c - 8);
    const MathVec2 start = CellCentre(h, 2, 4);
    PathFloodGrid g;
    ASSERT_TRUE(PathFloodMakeGrid(0, w, h, heights.data(), Origin(h), false, 1, &start, 0, nullptr, &g));
    // Checked before the fill, so the reached flag below really proves entry into steep ground.
    EXPECT_TRUE(g.triangles[g.Index(12, 4, 0)].flags & PATH_TRI_STEEP);
    PathFloodFill(&g, PathFloodStartTriangle(g, start));
    EXPECT_TRUE(g.triangles[g.Index(12, 4, 0)].flags & PATH_TRI_REACHED);
}

TEST(PathFlood, BlockedStartReEmitsTheEarlierLoops) {
    const uint32_t w = 10, h = 10;
    std::vector<float> heights(w * h, 0.0f);
    const MathVec2 inside = CellCentre(h, 5, 5);
    const MathVec2 starts[] = {inside, MathVec2{-5000, -5000}};  // the second lands on the blocked border
    std::vector<PathSegment> one, two;
    ASSERT_TRUE(PathFlood(0, w, h, heights.data(), Origin(h), false, 1, starts, 0, nullptr, &one));
    ASSERT_TRUE(PathFlood(0, w, h, heights.data(), Origin(h), false, 2, starts, 0, nullptr, &two));
    // Two empty results would also satisfy the doubling check, so the single run must yield
    // something first.
    ASSERT_FALSE(one.empty());
    // The second start adds no triangle, but the reached flags of the first flood remain and are
    // traced again. Only the sizes are compared because the shuffle mixes the lists.
    EXPECT_EQ(two.size(), 2 * one.size());
}

// The blocks cover cells 1 to 3 and 4 to 6 each way, so they share just the vertex between (3, 3)
// and (4, 4). Tracing must turn there so that each block closes on itself, instead of joining both
// into one figure of eight.
TEST(PathFlood, AreasTouchingAtOneVertexGiveTwoLoops) {
    PathFloodGrid g;
    g.columns = g.rows = 10;
    g.origin = MathVec2{0, 960};
    g.triangles.assign(size_t(g.columns) * g.rows * 2, PathFloodTriangle{0, 0});
    for (uint32_t r = 1; r <= 3; ++r)
        for (uint32_t c = 1; c <= 3; ++c)
            for (uint32_t t = 0; t < 2; ++t) {
                g.triangles[g.Index(c, r, t)].flags = PATH_TRI_REACHED;
                g.triangles[g.Index(c + 3, r + 3, t)].flags = PATH_TRI_REACHED;
            }
    std::vector<PathLoopPoint> loops;
    ASSERT_TRUE(PathFloodTrace(g, &loops));
    EXPECT_EQ(LoopCount(loops), 2u);
}

TEST(PathFlood, ChordPassesWithin136Units) {
    for (float d : {130.0f, 140.0f}) {
        // The chord from (0, 0) to (200, 0) passes the middle point at distance d, so 130 is
        // dropped and 140 kept. The far point at y = -1000 keeps the loop from collapsing, and the
        // first point is repeated to close it.
        std::vector<PathLoopPoint> loop = {{0, 0, 0}, {100, d, 0}, {200, 0, 0}, {100, -1000, 0}, {0, 0, 0}};
        ASSERT_TRUE(PathFloodSimplify(nullptr, &loop));
        const bool kept = std::any_of(loop.begin(), loop.end(), [](const PathLoopPoint& p) { return p.x == 100 && p.y > 0; });
        EXPECT_EQ(kept, d > 136) << d;
    }
}

TEST(PathFlood, ShuffleIsFixed) {
    // Each segment has its own x0, which serves as its identity after the shuffle.
    const std::vector<PathSegment> in = {PathSegmentMake(0, 1, 0, 0, 0, -1), PathSegmentMake(1, 1, 1, 0, 0, -1),
                                         PathSegmentMake(2, 1, 2, 0, 0, -1)};
    std::vector<PathSegment> a = in, b = in;
    PathFloodShuffle(&a);
    PathFloodShuffle(&b);
    std::vector<double> xs;
    for (size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(a[i].x0, b[i].x0);
        xs.push_back(a[i].x0);
    }
    std::sort(xs.begin(), xs.end());
    // Sorting the values back to 0, 1, 2 shows that the shuffle neither loses nor duplicates a
    // segment.
    EXPECT_EQ(xs, (std::vector<double>{0, 1, 2}));
}

TEST(PathFlood, OddOutlinePointCountFails) {
    std::vector<float> heights(16, 0.0f);
    // Outline points are taken in pairs. The 4 x 4 heights are otherwise valid, so the third point
    // is what makes the call fail.
    const MathVec2 points[3] = {{10, 10}, {20, 20}, {30, 30}};
    std::vector<PathSegment> out;
    EXPECT_FALSE(PathFlood(0, 4, 4, heights.data(), Origin(4), false, 1, points, 3, points, &out));
}

}  // namespace
