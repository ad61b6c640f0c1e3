#include "Engine/Map/Path/PathBuild/PathBuildTestUtil.h"
#include "Engine/Map/Path/PathBuild/PathBuilder.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathOracleTestUtil.h"
#include "Engine/Map/Services/MsChunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace {

using Trapezoid = PathBuilder::Trapezoid;

struct Pt {
    double x, y;
};

// A closed loop of walls through the points.
void AddLoop(std::vector<PathSegment>* out, const std::vector<Pt>& loop) {
    for (size_t i = 0; i < loop.size(); ++i) {
        const Pt a = loop[i], b = loop[(i + 1) % loop.size()];
        out->push_back(PathSegmentMake(a.x, a.y, b.x, b.y, 0, -1));
    }
}

PathState* BuildAndLoad(const std::vector<PathSegment>& walls, const std::vector<PathPointRecord>& seeds) {
    TArray<uint8_t> map;
    if (!PathBuildMap(0, unsigned(walls.size()), walls.data(), unsigned(seeds.size()), seeds.data(), &map))
        return nullptr;
    const std::vector<uint8_t> bytes = PathBuildTestChunk(map, 1);
    const uint32_t guid[4] = {8, 7, 1, 2};
    return PathLoad(guid, bytes.size(), bytes.data(), nullptr);
}

using LogLines = PathBuildTestLog;

double Area(const PathMap& m) {
    double a = 0;
    for (uint32_t i = 0; i < m.trapezoidCount; ++i) {
        const PathTrapezoid& t = m.trapezoids[i];
        a += 0.5 * ((t.xHighRight - t.xHighLeft) + (t.xLowRight - t.xLowLeft)) * (t.yHigh - t.yLow);
    }
    return a;
}

const std::vector<Pt> kEll = {{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}};

TEST(PathBuildMap, BuiltRoomLoadsAndIsSearchable) {
    std::vector<PathSegment> walls;
    AddLoop(&walls, kEll);
    PathState* path = BuildAndLoad(walls, {{150, 50, 0}});
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(PathGetMapCount(path), 1u);
    const PathMap& m = path->staticData->map[0];
    EXPECT_NEAR(Area(m), 30000, 1e-3);  // the loop's shoelace area
    // Each trapezoid's neighbours answer it.
    for (uint32_t i = 0; i < m.trapezoidCount; ++i) {
        const PathTrapezoid& t = m.trapezoids[i];
        for (const PathTrapezoid* n : {t.highLeft, t.highRight}) {
            EXPECT_TRUE(!n || n->lowLeft == &t || n->lowRight == &t);
        }
        for (const PathTrapezoid* n : {t.lowLeft, t.lowRight}) {
            EXPECT_TRUE(!n || n->highLeft == &t || n->highRight == &t);
        }
        // Its centroid locates to itself through the written graph.
        const float y = (t.yHigh + t.yLow) / 2;
        const float x = (t.xHighLeft + t.xHighRight + t.xLowLeft + t.xLowRight) / 4;
        AgentPoint p{x, y, 0, nullptr}, located;
        EXPECT_EQ(PathLocate(path, p, &located), &t);
    }
    // Around the inner corner.
    AgentPoint from{180, 50, 0, nullptr}, to{50, 180, 0, nullptr};
    AgentPoint out[8];
    unsigned count = 0;
    PathFind(path, from, to, 1e6f, 8, &count, out);
    ASSERT_EQ(count, 2u);
    EXPECT_NEAR(out[0].x, 100, 1.0f);
    EXPECT_NEAR(out[0].y, 100, 1.0f);
    EXPECT_EQ(out[1].x, 50);
    EXPECT_EQ(out[1].y, 180);
    // Outside the walls there is nothing.
    AgentPoint located;
    EXPECT_EQ(PathLocate(path, AgentPoint{150, 150, 0, nullptr}, &located), nullptr);
    PathDestroy(path);
}

TEST(PathBuildMap, UnreachedAreasVanish) {
    std::vector<PathSegment> one, two;
    AddLoop(&one, kEll);
    two = one;
    AddLoop(&two, {{500, 0}, {600, 0}, {600, 100}, {500, 100}});
    PathState* a = BuildAndLoad(one, {{150, 50, 0}});
    PathState* b = BuildAndLoad(two, {{150, 50, 0}});
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(Area(b->staticData->map[0]), 30000, 1e-3);
    AgentPoint located;
    EXPECT_EQ(PathLocate(b, AgentPoint{550, 50, 0, nullptr}, &located), nullptr);
    // Parents of removed parts have no child there.
    bool cut = false;
    const PathMap& m = b->staticData->map[0];
    for (uint32_t i = 0; i < m.xNodeCount; ++i)
        cut |= !m.xNodes[i].left || !m.xNodes[i].right;
    for (uint32_t i = 0; i < m.yNodeCount; ++i)
        cut |= !m.yNodes[i].above || !m.yNodes[i].below;
    EXPECT_TRUE(cut);
    PathDestroy(a);
    PathDestroy(b);
}

TEST(PathBuildMap, SeedOutsideEveryLoopFailsUnbounded) {
    std::vector<PathSegment> walls;
    AddLoop(&walls, kEll);
    LogLines log;
    TArray<uint8_t> map;
    const PathPointRecord seed{-50, -50, 0};
    EXPECT_FALSE(PathBuildMap(0, unsigned(walls.size()), walls.data(), 1, &seed, &map));
    EXPECT_TRUE(log.Has("Failure: Infinite trapezoid bounds"));
}

TEST(PathBuildMap, NoSeedReachingATrapezoidFailsTheMap) {
    std::vector<PathSegment> walls;
    AddLoop(&walls, kEll);
    LogLines log;
    TArray<uint8_t> map;
    EXPECT_FALSE(PathBuildMap(0, unsigned(walls.size()), walls.data(), 0, nullptr, &map));
    EXPECT_TRUE(log.Has("reaches a trapezoid"));
}

// Random star-shaped rooms: the written map covers the loop's area and
// every seed locates.
TEST(PathBuildMap, RandomRoomsCoverTheirArea) {
    std::mt19937 rng(141);
    std::uniform_real_distribution<double> radius(50, 400);
    for (int run = 0; run < 40; ++run) {
        const int n = 3 + run % 12;
        std::vector<Pt> loop;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n, r = radius(rng);
            loop.push_back({std::round(r * std::cos(a)), std::round(r * std::sin(a))});
        }
        double shoelace = 0;
        for (int i = 0; i < n; ++i)
            shoelace += loop[i].x * loop[(i + 1) % n].y - loop[(i + 1) % n].x * loop[i].y;
        std::vector<PathSegment> walls;
        AddLoop(&walls, loop);
        std::shuffle(walls.begin(), walls.end(), rng);
        // Off the level of every vertex: a seed on a vertex's level may sit
        // on a flat trapezoid, which the build removes.
        PathState* path = BuildAndLoad(walls, {{0.37, 0.21, 0}});

        ASSERT_NE(path, nullptr) << "run " << run;
        EXPECT_NEAR(Area(path->staticData->map[0]), std::fabs(shoelace) / 2, 1e-3 * std::fabs(shoelace))
            << run;
        AgentPoint located;
        EXPECT_NE(PathLocate(path, AgentPoint{0.37f, 0.21f, 0, nullptr}, &located), nullptr);
        PathDestroy(path);
    }
}

// 500 random rooms, each a star-shaped loop with a square pillar off its
// centre, shuffled: every written map has pairwise disjoint trapezoids with
// symmetric neighbour links, each trapezoid's centroid locates to itself
// through the written graph, and the area is the loops' shoelace area.
TEST(PathBuildMap, RandomRoomsKeepTheMapsInvariants) {
    std::mt19937 rng(500);
    std::uniform_real_distribution<double> radius(60, 400), pillar(4, 20);
    for (int run = 0; run < 500; ++run) {
        SCOPED_TRACE(run);
        const int n = 3 + run % 10;
        std::vector<Pt> loop;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n, r = radius(rng);
            loop.push_back({std::round(r * std::cos(a)), std::round(r * std::sin(a))});
        }
        double shoelace = 0;
        for (int i = 0; i < n; ++i)
            shoelace += loop[i].x * loop[(i + 1) % n].y - loop[(i + 1) % n].x * loop[i].y;
        const double px = std::round(pillar(rng)), py = std::round(pillar(rng));
        std::vector<PathSegment> walls;
        AddLoop(&walls, loop);
        AddLoop(&walls, {{px, py}, {px + 8, py}, {px + 8, py + 8}, {px, py + 8}});
        std::shuffle(walls.begin(), walls.end(), rng);
        PathState* path = BuildAndLoad(walls, {{0.37, 0.21, 0}});
        ASSERT_NE(path, nullptr);
        EXPECT_NEAR(PathExpectMapInvariants(path, 0), std::fabs(shoelace) / 2 - 64, 1e-3 * std::fabs(shoelace));
        PathDestroy(path);
    }
}

}  // namespace

#include "Engine/Map/Path/PathBuild/PathFlood.h"

namespace {

// A level map with a raised block in the middle: the flood's loops go round
// the map and the block, the builder turns them into a map that loads, has
// the loops' area and is searched round the block.
TEST(PathBuildMap, FloodedTerrainBuildsASearchableMap) {
    const uint32_t w = 16, h = 16;
    std::vector<float> heights(w * h, 0.0f);
    for (uint32_t r = 6; r <= 10; ++r)
        for (uint32_t c = 6; c <= 10; ++c)
            heights[r * w + c] = 100;
    const MathVec2 origin{-PATH_TILE_SIZE, PATH_TILE_SIZE * (h + 1)};
    const MathVec2 start{300, 300};

    PathFloodGrid grid;
    ASSERT_TRUE(PathFloodMakeGrid(0, w, h, heights.data(), origin, false, 1, &start, 0, nullptr, &grid));
    PathFloodFill(&grid, PathFloodStartTriangle(grid, start));
    std::vector<PathLoopPoint> loops;
    ASSERT_TRUE(PathFloodTrace(grid, &loops));
    EXPECT_EQ(std::count_if(loops.begin(), loops.end(),
                            [](const PathLoopPoint& p) { return p.flags & PATH_LOOP_END; }),
              2);
    double shoelace = 0;
    for (size_t i = 0; i + 1 < loops.size(); ++i)
        if (!(loops[i].flags & PATH_LOOP_END) && !(loops[i + 1].flags & PATH_LOOP_END))
            shoelace += double(loops[i].x) * loops[i + 1].y - double(loops[i + 1].x) * loops[i].y;

    std::vector<PathSegment> walls;
    ASSERT_TRUE(PathFlood(0, w, h, heights.data(), origin, false, 1, &start, 0, nullptr, &walls));
    PathState* path = BuildAndLoad(walls, {{start.x, start.y, 0}});
    ASSERT_NE(path, nullptr);
    EXPECT_NEAR(Area(path->staticData->map[0]), std::fabs(shoelace) / 2, 1e-3);
    AgentPoint located;
    EXPECT_EQ(PathLocate(path, AgentPoint{800, 800, 0, nullptr}, &located), nullptr);  // on the block
    AgentPoint from{300, 800, 0, nullptr}, to{1300, 800, 0, nullptr};
    AgentPoint out[16];
    unsigned count = 0;
    PathFind(path, from, to, 1e6f, 16, &count, out);
    ASSERT_GE(count, 2u);  // round the block, not through it
    EXPECT_EQ(out[count - 1].x, 1300);
    PathDestroy(path);
}

}  // namespace

namespace {

// Input the builder cannot take (a wall of no length, a portal this build
// cannot place) fails the map with a log line instead of stopping.
TEST(PathBuildMap, BrokenBuilderRulesFailTheMap) {
    struct Case {
        const char* name;
        PathSegment extra;
    };
    const Case cases[] = {
        {"wall of no length", PathSegment{50, 50, 50, 50, 0, 0, 0, -1}},
        {"portal", PathSegmentMake(20, 20, 20, 60, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PathSegment> walls;
        AddLoop(&walls, kEll);
        walls.push_back(c.extra);
        LogLines log;
        TArray<uint8_t> map;
        const PathPointRecord seed{150, 50, 0};
        EXPECT_FALSE(PathBuildMap(0, unsigned(walls.size()), walls.data(), 1, &seed, &map));
        EXPECT_TRUE(log.Has("broke the builder's rule"));
    }
}

}  // namespace
