// Point location against hand-worked cases and against a linear scan of
// the trapezoids on random mazes; the circular obstacles.
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathInt.h"
#include "Engine/Map/Path/PathTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// Tests point location and the circular obstacles by comparing results with values worked out by
// hand, and the two graph walks also with a brute-force scan. Fixtures describe rooms, mazes and
// circles, and PathFixtureLoad turns them into a PathState that each test destroys at its end. The
// limits matter most here: points on an edge, on a circle, and just within or beyond the 50 unit
// buffer.
constexpr float INF = std::numeric_limits<float>::infinity();

// Two rooms stacked one on the other, sharing the edge y = 100, and a
// bridge layer on plane 1.
PathFixture Stack() {
    // The bridge lies well away from both rooms, so a point located on the wrong plane would not
    // be found.
    PathFixture f;
    f.maps.resize(2);
    f.maps[0].rects = {{0, 0, 100, 100}, {0, 100, 100, 200}};
    f.maps[1].rects = {{400, 100, 600, 300}};
    f.maps[1].prop = 4;
    return f;
}

TEST(PathLocate, HandWorkedCases) {
    PathState* path = PathFixtureLoad(Stack());
    struct Case {
        const char* name;
        float x, y;
        uint32_t plane;
        bool found;
        float lx, ly;
    };
    // The expected points follow from the rooms spanning x 0 to 100 and y 0 to 200. At (149, 50)
    // the side wins over the corners, and its ends were moved in to 99.99. At (120, -30) the
    // squared distance is 400 + 900 = 1300, under 2500, and x is clamped to 100. At (-20, 199.999)
    // the corner (0, 200) is 20 away but the shortened side starts at (0.01, 199.99), about 20.01
    // away, so the edge wins.
    const Case cases[] = {
        {"inside", 50, 50, 0, true, 50, 50},
        {"on a side counts as inside", 0, 50, 0, true, 0, 50},
        {"49 outside a side", 149, 50, 0, true, 99.99f, 50},
        {"51 outside a side", 151, 50, 0, false, 151, 50},
        {"49 above the top edge keeps x", 30, 249, 0, true, 30, 200},
        {"below the low edge, clamped to its end", 120, -30, 0, true, 100, 0},
        {"left side, its ends 0.01 inside the corners", -20, 150, 0, true, 0.01f, 150},
        {"near a corner the edge is nearer", -20, 199.999f, 0, true, 0, 200},
        {"the plane is kept", 500, 320, 1, true, 500, 300},
        {"plane past the maps", 50, 50, 2, false, 50, 50},
    };
    for (const Case& c : cases) {
        AgentPoint located;
        const PathTrapezoid* t = PathLocate(path, AgentPointMake(c.x, c.y, c.plane), &located);
        EXPECT_EQ(t != nullptr, c.found) << c.name;
        EXPECT_FLOAT_EQ(located.x, c.lx) << c.name;
        EXPECT_FLOAT_EQ(located.y, c.ly) << c.name;
        EXPECT_EQ(located.plane, c.plane) << c.name;
        // Also covers the misses, where both must be null.
        EXPECT_EQ(located.surface, t) << c.name;
    }
    PathDestroy(path);
}

TEST(PathLocate, PointOnASharedEdge) {
    PathState* path = PathFixtureLoad(Stack());
    const PathMap& m = path->staticData->map[0];
    for (uint32_t i = 0; i < m.trapezoidCount; ++i)
        EXPECT_FALSE(PathTrapezoidContains(m.trapezoids[i], 50, 100));
    const PathTrapezoid* exact = FindTrapezoid(path, 50, 100, 0);
    ASSERT_TRUE(exact);
    // Either neighbour is a valid answer, so the test only asks that the trapezoid touches y =
    // 100.
    EXPECT_TRUE(exact->yLow == 100 || exact->yHigh == 100);
    const PathTrapezoid* buffered = FindBufferTrapezoid(path, 50, 100, 0);
    ASSERT_TRUE(buffered);
    EXPECT_EQ(PathTrapezoidDistSq(*buffered, 50, 100), 0);
    // The walk must leave the cache empty, since its next call asserts that.
    EXPECT_EQ(path->nodeCache.count, 0u);
    PathDestroy(path);
}

TEST(PathLocate, PointOnMapAndClear) {
    PathFixture f = Stack();
    f.obstacles = {{50, 50, 10}};
    PathState* path = PathFixtureLoad(f);
    // 20 units outside the room still counts as on the map, because the buffer applies. Being
    // clear is stricter and fails as soon as the point would have to be moved.
    EXPECT_TRUE(PathIsPointOnMap(path, AgentPointMake(120, 50)));
    EXPECT_FALSE(PathIsPointClear(path, f.rect, AgentPointMake(100.5f, 50)));  // moved, if only a little
    EXPECT_TRUE(PathIsPointClear(path, f.rect, AgentPointMake(100, 50)));
    // Squared distance 25 + 25 = 50 is under the squared radius 100; the next point is exactly 10
    // away, and the circle itself is free.
    EXPECT_FALSE(PathIsPointClear(path, f.rect, AgentPointMake(55, 55)));  // inside the obstacle
    EXPECT_TRUE(PathIsPointClear(path, f.rect, AgentPointMake(60, 50)));   // on its circle
    PathDestroy(path);
}

// Oracles on random mazes: the exact walk equals a linear scan of the
// trapezoid test (points off every edge); the tolerant walk finds a nearest
// trapezoid whenever one lies within 49.5 units.
TEST(PathLocate, AgreesWithALinearScanOnRandomMazes) {
    // The fixed seed makes each run test the same points, so a failure can be repeated from the
    // printed values.
    std::mt19937 rng(86);
    for (uint32_t seed = 0; seed < 200; ++seed) {
        // Both sizes run from 2 to 7, and 36 consecutive seeds cover each combination once.
        const unsigned cols = 2 + seed % 6, rows = 2 + (seed / 6) % 6;
        const PathFixture f = PathFixtureMaze(seed, cols, rows, 200, 20, 20);
        PathState* path = PathFixtureLoad(f);
        const PathMap& m = path->staticData->map[0];
        ASSERT_LE(path->staticData->map[0].xNodeCount, 1000u);
        // Reaching 80 units beyond the maze gives points outside it both within the buffer and
        // past it.
        std::uniform_real_distribution<float> x(-80, 200 * float(cols) + 80), y(-80, 200 * float(rows) + 80);
        for (int i = 0; i < 100; ++i) {
            // Coordinates ending in .5 keep the points off edges at whole numbers, where the walk
            // may pick a trapezoid that the containment test rejects.
            const float px = std::floor(x(rng)) + 0.5f, py = std::floor(y(rng)) + 0.5f;
            const PathTrapezoid* scan = nullptr;
            float nearest = INF;
            for (uint32_t k = 0; k < m.sinkNodeCount; ++k) {
                const PathTrapezoid& t = *m.sinkNodes[k].trapezoid;
                if (PathTrapezoidContains(t, px, py))
                    scan = &t;
                nearest = std::min(nearest, PathTrapezoidDistSq(t, px, py));
            }
            // Compares pointers, so a point outside the maze must give null on both sides.
            ASSERT_EQ(FindTrapezoid(path, px, py, 0), scan) << seed << " " << px << "," << py;
            const PathTrapezoid* buffered = FindBufferTrapezoid(path, px, py, 0);
            // Between 49.5 and 50 units nothing is asserted, as the rounding of the fast root can
            // tip the decision there.
            if (nearest < 49.5f * 49.5f) {
                ASSERT_TRUE(buffered) << seed << " " << px << "," << py;
                // Distances are compared instead of pointers because two trapezoids can be equally
                // near.
                EXPECT_EQ(PathTrapezoidDistSq(*buffered, px, py), nearest);
            } else if (nearest >= 2500) {
                EXPECT_FALSE(buffered);
            }
        }
        PathDestroy(path);
    }
}

TEST(PathObstacles, CellsAndPointTest) {
    PathFixture f;
    f.rect = MathRect{0, 0, 4096, 4096};
    f.obstacles = {{1024, 3072, 10}, {3000, 500, 0}, {200, 200, 30}};
    const PathRecData rec = PathFixtureBuild(f);
    const PathObstacleSet& set = rec.obstacles;
    ASSERT_EQ(set.columns, 4u);
    // Cells are 4096 / 4 = 1024 wide and numbered row by row from the top, so a circle centred at
    // (1024, 3072) touches columns 0 and 1 and rows 0 and 1.
    ASSERT_EQ(set.rows, 4u);
    // The corner of four cells: columns 0 and 1, rows 0 and 1.
    for (unsigned cell : {0u, 1u, 4u, 5u}) {
        ASSERT_EQ(set.cells[cell].count, 1u) << cell;
        EXPECT_EQ(set.cells[cell].first->x, 1024);
    }
    EXPECT_EQ(set.cells[12].count, 1u);  // (200, 200): bottom-left cell
    // An obstacle is stored once per cell it touches: four entries for the first, one for the
    // third.
    EXPECT_EQ(set.obstacles.size(), 5u);  // radius 0 adds nothing
    PathState* path = PathFixtureLoad(f);
    // Squared distance 36 + 4 = 40 is under 100, so the point is inside.
    EXPECT_TRUE(PathObstacleContains(path, f.rect, MathVec2{1030, 3070}));
    EXPECT_FALSE(PathObstacleContains(path, f.rect, MathVec2{1034, 3072}));  // on the circle
    EXPECT_FALSE(PathObstacleContains(path, f.rect, MathVec2{3000, 500}));
    EXPECT_FALSE(PathObstacleContains(path, f.rect, MathVec2{-5, 200}));
    PathDestroy(path);
}

TEST(PathObstacles, MovingCircle) {
    PathFixture f;
    f.rect = MathRect{0, 0, 4096, 4096};
    f.obstacles = {{1000, 1000, 50}, {2000, 1000, 50}};
    PathState* path = PathFixtureLoad(f);
    const MathRect all = f.rect;
    struct Case {
        const char* name;
        MathVec2 start, v;
        float radius;
        float t;
        float cx;
    };
    // The time is a fraction of the move v, and contact happens at the sum of the two radii. Head
    // on: (500 - 10 - 50) / 1000 = 0.44. A start inside a circle hits at 0 only when moving
    // further in; when leaving, that circle is ignored and the next one counts: (970 - 60) / 100 =
    // 9.1, so times above 1 are returned too. Passing by stays 200 away, more than 60.
    const Case cases[] = {
        {"head on", {500, 1000}, {1000, 0}, 10, 0.44f, 1000},
        {"the nearer of two", {1500, 1000}, {-1000, 0}, 0, 0.45f, 1000},
        {"start inside", {1030, 1000}, {-100, 0}, 10, 0, 1000},
        {"inside but leaving: the next one ahead", {1030, 1000}, {100, 0}, 10, 9.1f, 2000},
        {"moving away never hits", {1200, 1000}, {1000, 0}, 10, 0.74f, 2000},
        {"away from both", {500, 1000}, {-400, 0}, 10, INF, INF},
        {"a zero move", {500, 1000}, {0, 0}, 10, INF, INF},
        {"passing by", {500, 1200}, {3000, 0}, 10, INF, INF},
    };
    for (const Case& c : cases) {
        MathVec2 centre;
        // Starts at -1 so that the 0 expected on a miss proves it was written.
        float r = -1;
        const float t = PathRaycastObstacles(path, all, c.start, c.v, c.radius, all, &centre, &r);
        if (c.t == INF) {
            EXPECT_EQ(t, INF) << c.name;
            EXPECT_EQ(r, 0) << c.name;
        } else {
            EXPECT_NEAR(t, c.t, 1e-5) << c.name;
            EXPECT_EQ(centre.x, c.cx) << c.name;
            // The radius returned is the obstacle's own, without the moving circle's added.
            EXPECT_EQ(r, 50) << c.name;
        }
    }
    PathDestroy(path);
}

}  // namespace
