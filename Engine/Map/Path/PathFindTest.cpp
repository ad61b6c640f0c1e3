// The search, the funnel and the directional walk: hand-worked cases with
// the expected corners, and oracles on random mazes (a visibility-graph
// shortest path and a brute-force ray against the walkable rectangles).
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathInt.h"
#include "Engine/Map/Path/PathTestUtil.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <random>

namespace {

// Larger than any route on these maps, so it does not limit the search.
constexpr float BIG = 1e6f;

struct Pt {
    float x, y;
    uint32_t plane;
};

// Runs PathFind and also checks what each call must leave behind: an empty node list, an empty
// queue and a node table with no entries. A leftover node would be taken for an already reached
// trapezoid by the next search.
std::vector<AgentPoint> Find(PathState* path, Pt from, Pt to, float maxCost = BIG, unsigned maxCount = 32) {
    std::vector<AgentPoint> out(maxCount);
    // Above each maxCount used here, so a count that PathFind failed to set shows up in the check
    // below.
    unsigned count = 99;
    PathFind(path, AgentPointMake(from.x, from.y, from.plane), AgentPointMake(to.x, to.y, to.plane), maxCost,
             maxCount, &count, out.data());
    EXPECT_LE(count, maxCount);
    out.resize(std::min(count, maxCount));
    EXPECT_TRUE(path->nodeList.empty());
    EXPECT_EQ(path->openQueue.Count(), 0u);
    for (IPath::PathNode* n : path->nodeTable)
        EXPECT_FALSE(n);
    return out;
}

std::vector<AgentPoint> Dir(PathState* path, Pt from, float dx, float dy, float distance, bool stop,
                            unsigned maxCount = 32, bool* ok = nullptr) {
    std::vector<AgentPoint> out(maxCount);
    unsigned count = 99;
    const bool result =
        PathDir(path, AgentPointMake(from.x, from.y, from.plane), dx, dy, distance, stop, maxCount, &count, out.data());
    if (ok)
        *ok = result;
    out.resize(count);
    return out;
}

void ExpectPoints(const std::vector<AgentPoint>& got, const std::vector<Pt>& want, const char* name,
                  float tolerance = 1e-3f) {
    // The sizes must match before the loop indexes got. A failed ASSERT leaves this helper only;
    // the calling test goes on with its next case.
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tolerance) << name << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, tolerance) << name << " point " << i;
        // Planes are compared exactly: at a portal the expected plane tells whether the point
        // belongs to the near or the far side.
        EXPECT_EQ(got[i].plane, want[i].plane) << name << " point " << i;
    }
}

PathFixture Room() {
    PathFixture f;
    f.maps.resize(1);
    // Rectangles are given as x0, y0, x1, y1.
    f.maps[0].rects = {{0, 0, 100, 100}};
    return f;
}

// An L: up a corridor, then right along the top.
PathFixture Ell() {
    PathFixture f;
    f.maps.resize(1);
    f.maps[0].rects = {{0, 0, 100, 500}, {0, 400, 500, 500}};
    return f;
}

// Two ground rooms joined only by a bridge layer on plane 1 (a ramp up
// at x = 300 and down at x = 500), with a ground strip under the bridge
// reached along the bottom corridor.
PathFixture Bridge(uint8_t leftFlags = 1) {
    PathFixture f;
    f.maps.resize(2);
    // Gaps of 20 units separate the middle strip from both rooms. The corridor from y -50 to 0
    // touches all three at y 0, so a longer route along the ground remains when the bridge cannot
    // be used.
    f.maps[0].rects = {{0, 0, 300, 400}, {320, 0, 480, 400}, {500, 0, 800, 400}, {0, -50, 800, 0}};
    f.maps[1].rects = {{300, 100, 500, 300}};
    f.maps[1].prop = 3;
    // The ramps are the vertical sides at x 300 and x 500, from y 100 to 300. leftFlags applies to
    // the ground's half of the left ramp.
    f.portals = {{0, 1, 300, 100, 300, leftFlags, 2}, {1, 0, 500, 100, 300}};
    return f;
}

TEST(PathFind, SearchAndFunnelCases) {
    PathState* room = PathFixtureLoad(Room());
    ExpectPoints(Find(room, {10, 10, 0}, {90, 90, 0}), {{90, 90, 0}}, "same trapezoid");
    // The goal lies 30 units outside the right wall and is moved just inside it, which puts it in
    // the start's trapezoid and gives a single point.
    ExpectPoints(Find(room, {10, 10, 0}, {130, 50, 0}), {{99.99f, 50, 0}}, "goal moved onto it");
    ExpectPoints(Find(room, {160, 50, 0}, {50, 50, 0}), {}, "start 60 units off");
    PathDestroy(room);

    PathFixture corridor;
    corridor.maps.resize(1);
    corridor.maps[0].rects = {{0, 0, 100, 300}, {0, 300, 100, 600}, {0, 600, 100, 1000}, {20, 450, 100, 500}};
    PathState* straight = PathFixtureLoad(corridor);
    // Makes sure the corridor really is split into several trapezoids; the single expected point
    // then shows that the funnel adds no corners at the edges between them.
    ASSERT_GE(straight->staticData->map[0].trapezoidCount, 3u);
    ExpectPoints(Find(straight, {50, 50, 0}, {50, 950, 0}), {{50, 950, 0}}, "straight corridor");
    PathDestroy(straight);

    PathState* ell = PathFixtureLoad(Ell());
    ExpectPoints(Find(ell, {50, 50, 0}, {450, 450, 0}), {{100, 400, 0}, {450, 450, 0}}, "L");
    // A full array keeps the points nearest the start, so the result is the corner and not the
    // goal.
    ExpectPoints(Find(ell, {50, 50, 0}, {450, 450, 0}, BIG, 1), {{100, 400, 0}}, "maxCount 1");
    ExpectPoints(Find(ell, {450, 450, 0}, {50, 50, 0}), {{100, 400, 0}, {50, 50, 0}}, "L backwards");
    PathDestroy(ell);
}

TEST(PathFind, EdgeCrossings) {
    struct Case {
        const char* name;
        float px, py, gx, gy, left, right, y, want, tolerance;
    };
    // In the second case t is 0.5 and x would be 150, which the clamp cuts to exactly 100, hence
    // no tolerance. In the third, t is negative and the blend gives 0.1 * 80 + 0.9 * 50 = 53. In
    // the last, the walker clamps to 100 and the goal to 0, which gives 90.
    const Case cases[] = {
        {"toward the goal", 50, 50, 80, 150, 0, 100, 100, 65, 0.5f},
        {"clamped to the edge", 50, 50, 250, 150, 0, 100, 100, 100, 0},
        {"the goal behind: 0.9 walker, 0.1 goal", 50, 50, 80, 20, 0, 100, 100, 53, 1e-4f},
        {"level with the goal, both clamped", 150, 50, -40, 50, 0, 100, 100, 90, 1e-4f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PathEdgeCrossingX(c.px, c.py, c.gx, c.gy, c.left, c.right, c.y), c.want, c.tolerance) << c.name;
}

TEST(PathFind, PortalsAndBlockedLayers) {
    PathState* path = PathFixtureLoad(Bridge());
    // A crossing point carries the plane being entered: 1 at the first ramp and 0 at the second.
    ExpectPoints(Find(path, {100, 200, 0}, {700, 200, 0}), {{300, 200, 1}, {500, 200, 0}, {700, 200, 0}},
                 "over the bridge");
    ExpectPoints(Find(path, {100, 200, 0}, {400, 200, 1}), {{300, 200, 1}, {400, 200, 1}}, "onto the bridge");
    PathBlockMap(path, 1);
    // The goal's plane is out of reach, but the strip under the bridge contains the same x and y
    // and is reached along the corridor. The path therefore ends at exactly (400, 200) on plane 0.
    const auto blocked = Find(path, {100, 200, 0}, {400, 200, 1});
    ASSERT_FALSE(blocked.empty());
    EXPECT_EQ(blocked.back().plane, 0u);
    EXPECT_EQ(blocked.back().x, 400);
    EXPECT_EQ(blocked.back().y, 200);
    for (const AgentPoint& p : Find(path, {100, 200, 0}, {700, 200, 0}))
        EXPECT_EQ(p.plane, 0u);
    bool ok = false;
    // The walk covers 200 units to the ramp. Its slight tilt of 0.001 per unit raises y by 0.2,
    // and the point stays on plane 0 because the layer is not entered.
    ExpectPoints(Dir(path, {100, 200, 0}, 1, 0, 400, true, 8, &ok), {{300, 200.2f, 0}}, "a walk stops at the layer");
    PathUnblockMap(path, 1);
    ExpectPoints(Find(path, {100, 200, 0}, {400, 200, 1}), {{300, 200, 1}, {400, 200, 1}}, "unblocked again");
    PathDestroy(path);

    // The ground's side of the ramp at x = 300 is closed to the search.
    PathState* closed = PathFixtureLoad(Bridge(PATH_PORTAL_CLOSED));
    // The bridge can still be entered from the far room, so the path goes round by the corridor
    // and comes in through the ramp at x 500.
    const auto around = Find(closed, {100, 200, 0}, {400, 200, 1});
    ASSERT_FALSE(around.empty());
    for (const AgentPoint& p : around)
        EXPECT_FALSE(p.x == 300 && p.plane == 1);
    EXPECT_EQ(around.back().plane, 1u);
    PathDestroy(closed);
}

TEST(PathFind, UnreachableGoalsAndCostLimits) {
    PathFixture two;
    two.maps.resize(1);
    two.maps[0].rects = {{0, 0, 100, 100}, {200, 0, 300, 100}};
    PathState* path = PathFixtureLoad(two);
    // No reached trapezoid contains the goal, so PathFind falls back to PathDir, which stops at
    // the wall after 50 units with a tilt of 0.05.
    ExpectPoints(Find(path, {50, 50, 0}, {250, 50, 0}), {{100, 50.05f, 0}}, "walled off: the straight walk");
    PathDestroy(path);

    PathState* ell = PathFixtureLoad(Ell());
    // Too short to round the corner: the straight walk toward the goal.
    const auto limited = Find(ell, {50, 50, 0}, {450, 450, 0}, 300);
    ASSERT_EQ(limited.size(), 1u);
    EXPECT_NEAR(limited[0].x, 100, 1e-3);
    // Within the cost, the goal's trapezoid.
    EXPECT_EQ(Find(ell, {50, 50, 0}, {450, 450, 0}, 700).size(), 2u);
    PathDestroy(ell);
}

TEST(PathFind, AnUnpairedPortalIsAWall) {
    PathRecData rec = PathFixtureBuild(Bridge());
    // Changes one side only, so the ground's portals are left without a partner and ThroughPortal
    // treats them as walls.
    for (PathRecPortal& p : rec.maps[1].portals)
        p.pair += 10;  // the bridge's halves no longer answer the ground's
    const std::vector<uint8_t> bytes = PathFixtureWrite(rec);
    const uint32_t guid[4] = {};
    PathState* path = PathLoad(guid, bytes.size(), bytes.data(), nullptr);
    ASSERT_TRUE(path);
    // The far room is still reachable along the bottom corridor, so the route exists but must stay
    // on the ground.
    for (const AgentPoint& p : Find(path, {100, 200, 0}, {700, 200, 0}))
        EXPECT_EQ(p.plane, 0u);
    ExpectPoints(Dir(path, {100, 200, 0}, 1, 0, 400, true), {{300, 200.2f, 0}}, "the walk stops at it");
    PathDestroy(path);
}

TEST(PathFunnel, ABrokenChainEndsWithThePointsSoFar) {
    PathFixture f;
    f.maps.resize(1);
    // The third room shares no edge with the other two, so no step from the first room can lead
    // into it.
    f.maps[0].rects = {{0, 0, 100, 100}, {0, 100, 300, 200}, {500, 0, 600, 100}};
    PathState* path = PathFixtureLoad(f);
    std::vector<IPath::PathNode*> nodes;
    // Builds by hand what a search would leave for the funnel: a node from the pool whose position
    // names its trapezoid, entered in the table under that trapezoid's id.
    auto node = [&](const PathTrapezoid& t) {
        IPath::PathNode* n = path->nodePool.New();
        n->position = AgentPointMake(0, 0);
        n->position.surface = &t;
        path->nodeTable[t.id] = n;
        nodes.push_back(n);
        return n;
    };
    // A chain that steps from a room to one it does not touch.
    const PathTrapezoid* lower = FindTrapezoid(path, 50, 50, 0);
    const PathTrapezoid* apart = FindTrapezoid(path, 550, 50, 0);
    ASSERT_TRUE(lower && apart);
    IPath::PathNode* a = node(*lower);
    IPath::PathNode* b = node(*apart);
    // Parents point from start to end here, the order that ReadOut produces.
    a->parent = b;
    // Created before the funnel runs, so that its message can be read back below.
    LogQueue* log = LogQueueCreate(0);
    AgentPoint start = AgentPointMake(50, 50), end = AgentPointMake(550, 50);
    start.surface = lower;
    end.surface = apart;
    AgentPoint out[4];
    unsigned count = 9;
    PathFunnel(path, start, end, 4, &count, out);
    EXPECT_EQ(count, 0u);
    const auto lines = TestLogTake(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Next pathing trapezoid not found"), std::string::npos);
    LogQueueDestroy(log);
    // No search ran, so nothing else returns these nodes. The table slots are cleared before the
    // path is destroyed.
    for (IPath::PathNode* n : nodes) {
        path->nodeTable[n->Trapezoid()->id] = nullptr;
        path->nodePool.Delete(n);
    }
    PathDestroy(path);
}

TEST(PathFunnel, CrossTolerance) {
    struct Case {
        float ax, ay, bx, by, want;
    };
    // The exact products of the second and third cases are both 0.009 and must come out as 0,
    // while 0.5 must survive. The last two cases fix the sign: positive when b turns
    // counter-clockwise from a.
    const Case cases[] = {
        {0, 0, 1, 1, 0},           // a zero vector
        {100, 0, 100, 0.00009f, 0},  // collinear within 0.01
        {1, 0, 0.999f, 0.009f, 0},   // short and nearly parallel once scaled
        {1, 0, 0, 0.5f, 0.5f},       // short but clearly turning
        {10, 0, 0, 10, 100},
        {0, 10, 10, 0, -100},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PathCrossTolerant(c.ax, c.ay, c.bx, c.by), c.want) << c.ax << "," << c.ay << " " << c.bx;
}

TEST(PathDir, WalkCases) {
    PathState* room = PathFixtureLoad(Room());
    ExpectPoints(Dir(room, {10, 50, 0}, 1, 0, 50, false), {{10 + 50 * 0.99999899f, 50.05f, 0}}, "tilted, ends inside");
    ExpectPoints(Dir(room, {50, 50, 0}, 1, 0, 1000, true), {{100, 50.05f, 0}}, "stops at the wall");
    // The wall is met after 50 units, and the remaining 30 are spent sliding along it. The tilt
    // has already moved x to 50.05, so the slide ends at 80.05.
    ExpectPoints(Dir(room, {50, 50, 0}, 0, 1, 80, false), {{50.05f, 100, 0}, {80.05f, 100, 0}},
                 "up against a wall slides right");
    ExpectPoints(Dir(room, {500, 500, 0}, 0, 1, 80, false), {}, "off the map");
    PathDestroy(room);

    PathState* ell = PathFixtureLoad(Ell());
    // The wall at x 100 is met after 83.3 units, at y 366.7. Sliding up to the corner takes 33.3
    // more, and the last 83.3 continue in the original direction to x 150.
    ExpectPoints(Dir(ell, {50, 300, 0}, 0.6f, 0.8f, 200, false),
                 {{100, 300 + 50.0f / 0.6f * 0.8f, 0}, {100, 400, 0}, {150, 400 + 83.333333f * 0.8f, 0}},
                 "a wall turning away is passed", 2e-3f);
    PathDestroy(ell);

    PathState* bridge = PathFixtureLoad(Bridge());
    // The portal is crossed after 200 units, and the remaining 50 continue on plane 1 with the
    // same tilt.
    ExpectPoints(Dir(bridge, {100, 200, 0}, 1, 0, 250, false), {{300, 200.2f, 1}, {350, 200.25f, 1}},
                 "through a portal");
    // Up the wall below the ramp, then onto the ramp at its corner.
    const float k = 1 / std::sqrt(5.0f);
    // Length left at the ramp's corner: 300 less the 44.72 units to the wall at (300, 60), less
    // the 40 units of slide up to y 100.
    const float left = 300 - 44.72136f - 40;
    ExpectPoints(Dir(bridge, {280, 20, 0}, k, 2 * k, 300, false),
                 {{300, 60, 0}, {300, 100, 1}, {300 + left * k, 100 + 2 * left * k, 1}}, "a slide onto a ramp", 2e-3f);
    PathDestroy(bridge);
}

// --- Oracles on random mazes -------------------------------------------

TEST(PathFind, AgreesWithAVisibilityGraphOnRandomMazes) {
    std::mt19937 rng(1086);
    double worst = 1;
    unsigned unreachable = 0;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        // Both sizes run from 2 to 5, and each combination comes up once in every 16 seeds.
        const unsigned cols = 2 + seed % 4, rows = 2 + (seed / 4) % 4;
        PathFixture f = PathFixtureMaze(seed, cols, rows, 200, 20, 15);
        if (seed % 3 == 0) {
            // Close one doorway: some goals may now be out of reach.
            auto& all = f.maps[0].rects;
            std::vector<size_t> doors;
            for (size_t i = 0; i < all.size(); ++i)
                if (std::min(all[i].x1 - all[i].x0, all[i].y1 - all[i].y0) <= 40)
                    doors.push_back(i);
            if (!doors.empty())
                all.erase(all.begin() + std::ptrdiff_t(doors[rng() % doors.size()]));
        }
        PathState* path = PathFixtureLoad(f);
        const auto& rects = f.maps[0].rects;
        auto cellPoint = [&] {
            std::uniform_int_distribution<unsigned> c(0, cols - 1), r(0, rows - 1);
            // Keeps points at least 30 units away from the borders of their cell.
            std::uniform_real_distribution<float> in(30, 170);
            return Pt{float(c(rng)) * 200 + in(rng), float(r(rng)) * 200 + in(rng), 0};
        };
        for (int q = 0; q < 3; ++q) {
            const Pt a = cellPoint(), b = cellPoint();
            const double best = PathFixtureShortest(rects, a.x, a.y, b.x, b.y);
            // Compares the last point with the goal, because an unreachable goal can also yield
            // points and a non-empty path proves nothing.
            auto reaches = [&](float cost) {
                const auto p = Find(path, a, b, cost, 64);
                return !p.empty() && std::fabs(p.back().x - b.x) < 1e-3 && std::fabs(p.back().y - b.y) < 1e-3;
            };
            if (best == INFINITY) {
                EXPECT_FALSE(reaches(BIG)) << seed;
                ++unreachable;
                continue;
            }
            // The limit bounds the cost of entering the goal's trapezoid:
            // out of reach below the optimum less the goal's farthest corner
            // of it (with the fast square root's slack), in reach well above.
            const PathTrapezoid* gt = FindTrapezoid(path, b.x, b.y, 0);
            ASSERT_TRUE(gt);
            // From any entry point the goal is at most this far away, so entering its trapezoid
            // costs at least best - corner. With best 600 and corner 150, a limit of 445.5 must
            // fail.
            double corner = 0;
            for (float cx : {gt->xHighLeft, gt->xHighRight})
                corner = std::max(corner, std::hypot(double(cx) - b.x, double(gt->yHigh) - b.y));
            for (float cx : {gt->xLowLeft, gt->xLowRight})
                corner = std::max(corner, std::hypot(double(cx) - b.x, double(gt->yLow) - b.y));
            if (best - corner > 10) {
                EXPECT_FALSE(reaches(float((best - corner) * 0.99))) << seed;
            }
            // The search measures between its own crossing points, which can make an entry dearer
            // than the optimum, so the limit leaves ample room.
            EXPECT_TRUE(reaches(float(best) * 2 + 1)) << seed;
            const auto points = Find(path, a, b, BIG, 64);
            ASSERT_FALSE(points.empty()) << seed;
            EXPECT_NEAR(points.back().x, b.x, 1e-3) << seed;
            EXPECT_NEAR(points.back().y, b.y, 1e-3) << seed;
            double length = 0, px = a.x, py = a.y;
            for (const AgentPoint& p : points) {
                // Each leg is tested from the previous point, so a corner cut through a wall fails
                // even when the end point is right.
                EXPECT_TRUE(PathFixtureWalkable(rects, px, py, p.x, p.y, 1e-3))
                    << seed << " leg to " << p.x << "," << p.y;
                length += std::hypot(p.x - px, p.y - py);
                px = p.x;
                py = p.y;
            }
            // A path shorter than the optimum would mean that one of the two is wrong. The excess
            // length is recorded through worst but not limited.
            EXPECT_GE(length, best - 1e-3) << seed;
            worst = std::max(worst, length / std::max(best, 1e-9));
        }
        PathDestroy(path);
    }
    // Shows that closing doorways did produce unreachable goals, so that branch was really tested.
    EXPECT_GT(unreachable, 0u);
    RecordProperty("worst length ratio", std::to_string(worst));
}

TEST(PathDir, FirstWallHitAgreesWithABruteForceRay) {
    std::mt19937 rng(2086);
    unsigned near = 0;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        const unsigned cols = 2 + seed % 5, rows = 2 + (seed / 5) % 5;
        const PathFixture f = PathFixtureMaze(seed, cols, rows, 200, 20, 30);
        PathState* path = PathFixtureLoad(f);
        std::uniform_int_distribution<unsigned> c(0, cols - 1), r(0, rows - 1);
        std::uniform_real_distribution<float> in(30, 170), angle(0, 6.2831853f);
        for (int q = 0; q < 10; ++q) {
            const Pt a{float(c(rng)) * 200 + in(rng), float(r(rng)) * 200 + in(rng), 0};
            const float th = angle(rng);
            float dx = std::cos(th), dy = std::sin(th);
            const auto points = Dir(path, a, dx, dy, 1e5f, true);
            // With stop set, the walk ends at the first wall, so a single point is expected.
            ASSERT_EQ(points.size(), 1u) << seed;
            PathTiltDirection(&dx, &dy);  // as the walk itself takes it
            const auto spans = PathFixtureCovered(f.maps[0].rects, a.x, a.y, dx, dy, 1e5);
            double exit = 0;
            // Takes the end of the covered span that holds the start; spans beginning further
            // along the ray lie behind a wall.
            for (const auto& s : spans)
                if (s.first <= 1e-9)
                    exit = s.second;
            // The walk accepts an edge met up to 0.001 of its length past
            // its end and then stops at that corner: within 1 unit here.
            const double off = std::fabs(points[0].x - (a.x + dx * exit)) + std::fabs(points[0].y - (a.y + dy * exit));
            near += off <= 0.02;
            EXPECT_LE(off, 1.0)
                << "maze " << seed << " from " << a.x << "," << a.y << " dir " << dx << "," << dy << ": walk "
                << points[0].x << "," << points[0].y << ", ray " << a.x + dx * exit << "," << a.y + dy * exit;
        }
        PathDestroy(path);
    }
    // Out of 2000 rays, at most 10 may differ by more than 0.02.
    EXPECT_GE(near, 1990u);  // all but the corner cases agree within 0.02
}

}  // namespace
