#include "Engine/Map/Path/PathBuild/PathBuildTestUtil.h"
#include "Engine/Map/Path/PathBuild/PathBuilder.h"

#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct Pt {
    double x, y;
};

// A closed loop of walls; the wall from point `portalAt` to the next one is
// the map's portal 0.
void AddLoop(std::vector<PathSegment>* out, const std::vector<Pt>& loop, uint16_t map, int portalAt = -1) {
    for (size_t i = 0; i < loop.size(); ++i) {
        const Pt a = loop[i], b = loop[(i + 1) % loop.size()];
        out->push_back(PathSegmentMake(a.x, a.y, b.x, b.y, map, int(i) == portalAt ? 0 : -1));
    }
}

std::vector<Pt> Rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

struct MapInput {
    std::vector<PathSegment> walls;
    std::vector<PathPortalDesc> portals;
    std::vector<PathPointRecord> seeds;
};

struct PathDeleter {
    void operator()(PathState* p) const { PathDestroy(p); }
};
using PathPtr = std::unique_ptr<PathState, PathDeleter>;

// Builds the maps in order over one portal table and loads the chunk.
PathPtr BuildAndLoad(const std::vector<MapInput>& maps, PathPortalTable* table) {
    TArray<uint8_t> bytes;
    for (size_t i = 0; i < maps.size(); ++i) {
        const MapInput& m = maps[i];
        if (!PathBuildMap(uint16_t(i), unsigned(m.walls.size()), m.walls.data(), unsigned(m.portals.size()),
                          m.portals.data(), unsigned(m.seeds.size()), m.seeds.data(), table, &bytes))
            return nullptr;
    }
    const std::vector<uint8_t> chunk = PathBuildTestChunk(bytes, uint32_t(maps.size()));
    const uint32_t guid[4] = {3, 1, 4, 1};
    return PathPtr(PathLoad(guid, chunk.size(), chunk.data(), nullptr));
}

// The ground: a room (0, y0)..(200, y1) whose right wall is a portal to
// map 1 (pair 7).
MapInput Ground(double y0, double y1) {
    MapInput m;
    AddLoop(&m.walls, Rect(0, y0, 200, y1), 0, 1);
    m.portals.push_back(PathPortalDesc{0, 1, 7, 3});
    m.seeds.push_back(PathPointRecord{100, (y0 + y1) / 2 + 0.3, 0});
    return m;
}

// A prop layer: the room (200, -50)..(300, 150) whose left wall is the
// portal to the ground.
MapInput Layer() {
    MapInput m;
    AddLoop(&m.walls, Rect(200, -50, 300, 150), 1, 3);
    m.portals.push_back(PathPortalDesc{1, 0, 7, 3});
    m.seeds.push_back(PathPointRecord{250, 50.3, 1});
    return m;
}

// The y extent of a portal's run, and whether it runs on without a gap.
struct PortalRun {
    float top, bottom;
    bool unbroken;
};
PortalRun RunOf(const PathPortal& p) {
    std::vector<const PathTrapezoid*> run(p.trapezoids, p.trapezoids + p.trapezoidCount);
    PortalRun r{run.front()->yHigh, run.back()->yLow, true};
    for (size_t i = 1; i < run.size(); ++i)
        r.unbroken &= std::fabs(run[i]->yHigh - run[i - 1]->yLow) <= 0.01f;
    return r;
}

double Area(const PathMap& m) {
    double a = 0;
    for (uint32_t i = 0; i < m.trapezoidCount; ++i) {
        const PathTrapezoid& t = m.trapezoids[i];
        a += 0.5 * ((t.xHighRight - t.xHighLeft) + (t.xLowRight - t.xLowLeft)) * (t.yHigh - t.yLow);
    }
    return a;
}

// The layer's portal side (-50..150) against the ground's extent: cut to
// the overlap, or no portal at all where they do not meet. The ground's own
// run is never cut.
TEST(PathBuildPortals, LayerPortalIsCutToItsPartner) {
    struct Case {
        const char* name;
        double groundBottom, groundTop;
        bool meets;
        float top, bottom;  // the layer's run when it meets
    };
    const Case cases[] = {
        {"inside", 0, 100, true, 100, 0},        {"over the top", 100, 400, true, 150, 100},
        {"below", -300, -20, true, -20, -50},    {"covering", -300, 300, true, 150, -50},
        {"wholly above", 160, 200, false, 0, 0}, {"wholly below", -200, -100, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathPortalTable table;
        PathPtr path = BuildAndLoad({Ground(c.groundBottom, c.groundTop), Layer()}, &table);
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(PathGetMapCount(path.get()), 2u);
        const PathMap& ground = path->staticData->map[0];
        const PathMap& layer = path->staticData->map[1];
        ASSERT_EQ(ground.portalCount, 1u);
        ASSERT_EQ(layer.portalCount, 1u);
        const PortalRun g = RunOf(ground.portals[0]);
        EXPECT_EQ(g.top, c.groundTop);
        EXPECT_EQ(g.bottom, c.groundBottom);
        EXPECT_TRUE(g.unbroken);
        EXPECT_EQ(ground.portals[0].pair, &layer.portals[0]);
        EXPECT_EQ(layer.portals[0].pair, &ground.portals[0]);
        // The table holds the ground's edge.
        const auto found = table.extents.find(7);
        ASSERT_NE(found, table.extents.end());
        EXPECT_EQ(found->second.top.x, 200);
        EXPECT_EQ(found->second.top.y, c.groundTop);
        EXPECT_EQ(found->second.bottom.y, c.groundBottom);

        unsigned portalSides = 0;
        for (uint32_t i = 0; i < layer.trapezoidCount; ++i)
            portalSides += layer.trapezoids[i].portalLeft != 0xFFFF;
        // The cut keeps the layer's area whole.
        EXPECT_NEAR(Area(layer), 100 * 200, 1e-3);
        if (!c.meets) {
            EXPECT_EQ(layer.portals[0].trapezoidCount, 0u);
            EXPECT_EQ(portalSides, 0u);
            continue;
        }
        ASSERT_GE(layer.portals[0].trapezoidCount, 1u);
        EXPECT_EQ(portalSides, layer.portals[0].trapezoidCount);
        const PortalRun l = RunOf(layer.portals[0]);
        EXPECT_EQ(l.top, c.top);
        EXPECT_EQ(l.bottom, c.bottom);
        EXPECT_TRUE(l.unbroken);
        for (uint32_t i = 0; i < layer.portals[0].trapezoidCount; ++i)
            EXPECT_EQ(layer.portals[0].trapezoids[i]->xHighLeft, 200);
    }
}

// The ground is built first and never lines up with anything, even with a
// partner extent already in the table.
TEST(PathBuildPortals, GroundPortalIsNeverSplit) {
    PathPortalTable table;
    table.extents.emplace((1u << 16) | 7, IPath::IBuild::PortalExtent{{200, 40}, {200, 20}});
    PathPtr path = BuildAndLoad({Ground(0, 100), Layer()}, &table);
    ASSERT_NE(path, nullptr);
    const PathMap& ground = path->staticData->map[0];
    ASSERT_EQ(ground.portalCount, 1u);
    const PortalRun g = RunOf(ground.portals[0]);
    EXPECT_EQ(g.top, 100);
    EXPECT_EQ(g.bottom, 0);
    EXPECT_EQ(ground.portals[0].targetMap, 1u);
    EXPECT_EQ(ground.portals[0].flags, 3u);
    EXPECT_EQ(ground.portals[0].pair, &path->staticData->map[1].portals[0]);
    for (uint32_t i = 0; i < ground.portals[0].trapezoidCount; ++i)
        EXPECT_EQ(ground.portals[0].trapezoids[i]->xHighRight, 200);
}

// A notch closed by the portal splits the trapezoids along it into two
// stretches: the run keeps the one from the top, and so does the extent the
// layers align with.
TEST(PathBuildPortals, GapKeepsTheTrapezoidsAboveIt) {
    MapInput ground = Ground(0, 100);
    for (const auto& [a, b] :
         {std::pair<Pt, Pt>{{200, 60}, {150, 60}}, {{150, 60}, {150, 40}}, {{150, 40}, {200, 40}}})
        ground.walls.push_back(PathSegmentMake(a.x, a.y, b.x, b.y, 0, -1));
    PathPortalTable table;
    PathPtr path = BuildAndLoad({ground, Layer()}, &table);
    ASSERT_NE(path, nullptr);
    const PathMap& g = path->staticData->map[0];
    ASSERT_EQ(g.portalCount, 1u);
    const PortalRun run = RunOf(g.portals[0]);
    EXPECT_EQ(run.top, 100);
    EXPECT_EQ(run.bottom, 60);
    EXPECT_TRUE(run.unbroken);
    EXPECT_EQ(table.extents.at(7).bottom.y, 60);
    const PortalRun layer = RunOf(path->staticData->map[1].portals[0]);
    EXPECT_EQ(layer.top, 100);
    EXPECT_EQ(layer.bottom, 60);
}

// A portal wall across a room, with both halves reached.
MapInput Divided(uint16_t target, uint8_t sides) {
    MapInput m;
    AddLoop(&m.walls, Rect(0, 0, 200, 100), 0);
    m.walls.push_back(PathSegmentMake(100, 0, 100, 100, 0, 0));
    m.portals.push_back(PathPortalDesc{0, target, 5, sides});
    m.seeds = {{50, 50.3, 0}, {150, 50.3, 0}};
    return m;
}

// Inside one map a portal open on both sides becomes two portals that pair
// with each other; the closed half of a one-way portal is marked 4.
TEST(PathBuildPortals, InnerPortalBecomesAPairedCouple) {
    struct Case {
        uint8_t sides;
        uint8_t leftFlags, rightFlags;
    };
    const Case cases[] = {{1, 1, 4}, {2, 4, 2}, {3, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.sides));
        PathPortalTable table;
        PathPtr path = BuildAndLoad({Divided(0, c.sides)}, &table);
        ASSERT_NE(path, nullptr);
        const PathMap& m = path->staticData->map[0];
        ASSERT_EQ(m.portalCount, 2u);
        EXPECT_EQ(m.portals[0].flags, c.leftFlags);
        EXPECT_EQ(m.portals[1].flags, c.rightFlags);
        EXPECT_EQ(m.portals[0].pair, &m.portals[1]);
        EXPECT_EQ(m.portals[1].pair, &m.portals[0]);
        for (uint32_t i = 0; i < m.portals[0].trapezoidCount; ++i)
            EXPECT_EQ(m.portals[0].trapezoids[i]->portalRight, 0u);
        ASSERT_GE(m.portals[1].trapezoidCount, 1u);
        for (uint32_t i = 0; i < m.portals[1].trapezoidCount; ++i)
            EXPECT_EQ(m.portals[1].trapezoids[i]->portalLeft, 1u);
        EXPECT_TRUE(table.extents.empty());  // nothing for other maps to meet
    }
}

// The same wall leading to another map cannot be open on both sides.
TEST(PathBuildPortals, DualSidedPortalToAnotherMapFails) {
    PathBuildTestLog log;
    PathPortalTable table;
    EXPECT_EQ(BuildAndLoad({Divided(1, 3)}, &table), nullptr);
    EXPECT_TRUE(log.Has("Failure: Dual-sided portal singleton at (100.000000, 100.000000)"));
}

// A portal index past the map's descriptors fails the map, never a read
// past them.
TEST(PathBuildPortals, PortalIndexWithoutDescriptorFails) {
    MapInput m = Ground(0, 100);
    m.portals.clear();
    PathBuildTestLog log;
    PathPortalTable table;
    EXPECT_EQ(BuildAndLoad({m}, &table), nullptr);
    EXPECT_TRUE(log.Has("index < m_count"));
}

}  // namespace
