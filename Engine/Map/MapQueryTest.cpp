// The map's geometry queries on the current map.
#include "Engine/Map/MapQuery.h"

#include "Engine/Map/Map.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/Sight/StApi.h"
#include "Engine/Map/Sight/StTestUtil.h"

#include "Engine/Map/MapOps.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class MapQueryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0)); }
    void TearDown() override { MapDestroy(); }

    // A wall 20 thick across x = 0 for y in -100..100, keyed 5 and solid
    // only in state 1 when switched.
    static void InstallWall(uint32_t flags) {
        StTestData data;
        data.nodes = {StTestNode{0, -1, -1, {0}}};
        data.placements = {StTestPlacement{}};
        data.placements[0].key = 5;
        data.models = {{StTestBox({-10, -100, -100}, {10, 100, 100}, flags)}};
        const std::vector<uint8_t> payload = StTestPayload(StTestWriteBlobs(data));
        MapData* map = MapGetCurrent();
        // The map's own sight data is destroyed before its pointer is overwritten, as nothing else
        // here holds it. The wall then stays in the map, and TearDown puts nothing back.
        StDestroy(map->sight);
        map->sight = StImport({-3072, -3072, 3072, 3072}, uint32_t(payload.size()), payload.data());
        ASSERT_TRUE(map->sight);
    }
};

TEST_F(MapQueryTest, LineOfSightThroughAWall) {
    InstallWall(8);
    float distance = 1;
    EXPECT_EQ(MapLineOfSight({-50, 0, -10}, {50, 0, -10}, 0, &distance, 0), 1u);
    // The segment runs from x = -50 to 50 and meets the wall's near face at x = -10, which is 40
    // of 100 units.
    EXPECT_NEAR(distance, 0.4f, 1e-6);
    distance = 1;
    // At y = 200 the segment passes beyond the wall's end at y = 100.
    EXPECT_EQ(MapLineOfSight({-50, 200, -10}, {50, 200, -10}, 0, &distance, 0), 0u);
    // From = to is never blocked, not even inside the wall.
    EXPECT_EQ(MapLineOfSight({0, 0, -10}, {0, 0, -10}, 0, &distance, 5), 0u);
}

TEST_F(MapQueryTest, LineOfSightFollowsTheKeyedState) {
    // The added bit 1 ties the wall to its placement's state, so it does not block until key 5 is
    // set to 1.
    InstallWall(8 | 1);
    float distance = 1;
    EXPECT_EQ(MapLineOfSight({-50, 0, -10}, {50, 0, -10}, 0, &distance, 0), 0u);
    MapLineOfSightSet(5, 1);
    EXPECT_EQ(MapLineOfSight({-50, 0, -10}, {50, 0, -10}, 0, &distance, 0), 1u);
    MapLineOfSightSet(5, 0);
    EXPECT_EQ(MapLineOfSight({-50, 0, -10}, {50, 0, -10}, 0, &distance, 0), 0u);
}

bool Has(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

TEST_F(MapQueryTest, RectAndElementSizes) {
    MathRect rect;
    MapGetRect(&rect);
    EXPECT_EQ(rect.x0, -3072.0f);
    EXPECT_EQ(rect.y1, 3072.0f);
    MathVec2 size;
    MapGetElementSize(&size, 1);
    EXPECT_EQ(size.x, 96.0f);
    EXPECT_EQ(size.y, 96.0f);
    MapGetElementSize(&size, 0);
    EXPECT_EQ(size.x, 3072.0f);
    // 2 is the first value past the valid elements. The death test runs the call in a child
    // process, so the failed assertion does not end this one.
    EXPECT_DEATH(MapGetElementSize(&size, 2), "element < MAP_ELEMENTS");
}

TEST_F(MapQueryTest, AltitudeOffTheMapIsLoggedAndMovedOn) {
    LogQueue* log = LogQueueCreate(0);
    float altitude = 7;
    MathVec3 normal = {};
    // The point is moved to x = 3071, one unit inside the edge, so both calls ask about the same
    // place. The second point is already on the map and logs nothing, which is why one line is
    // expected below.
    EXPECT_EQ(MapQueryAltitude({5000, 0, 0}, 10, &altitude, &normal), MapQueryAltitude({3071, 0, 0}, 10, nullptr, nullptr));
    const std::vector<std::string> lines = TestLogTake(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Has(lines, "MapQueryAltitude() invalid params point=(5000.000000,0.000000,0) "
                           "mapRect=(-3072.000000,-3072.000000,3072.000000,3072.000000)"));
    LogQueueDestroy(log);
}

// A path data stand-in: one corner at (0, 100); counts its searches.
int g_finds = 0;
void FindViaCorner(MapPathData*, const AgentPoint&, const AgentPoint&, float, unsigned, unsigned* count,
                   AgentPoint points[]) {
    ++g_finds;
    points[0] = {0, 100, 0, nullptr};
    *count = 1;
}
void NoPath(MapPathData*, const AgentPoint&, const AgentPoint&, float, unsigned, unsigned* count, AgentPoint[]) {
    ++g_finds;
    *count = 0;
}
// Names prop 99 for whatever plane is asked, an index past the map's props, so that PlaneProp's
// range check refuses it.
void PropNinetyNine(const MapPathData*, uint32_t, uint32_t* propIndex, uint32_t* layer) {
    *propIndex = 99;
    *layer = 0;
}

class MapPathQueryTest : public MapQueryTest {
protected:
    void SetUp() override {
        MapQueryTest::SetUp();
        m_own = MapGetCurrent()->path;
        // The address only has to be non-null to pass the queries' check for path data. It points
        // to an int, so no hook may read through it.
        MapGetCurrent()->path = reinterpret_cast<MapPathData*>(&m_stand);
        // The counter is a global and would otherwise carry over from an earlier test.
        g_finds = 0;
    }
    void TearDown() override {
        // The map's own path data must be back before the base TearDown destroys the map, which
        // would otherwise be left with the address of an int.
        MapGetCurrent()->path = m_own;
        MapSetPathHooks(nullptr);
        MapQueryTest::TearDown();
    }
    static void Install(decltype(MapPathHooks::find) find) {
        // Hooks that are not set here stay null, and the queries check for that before calling
        // them.
        MapPathHooks hooks = {};
        hooks.find = find;
        hooks.getProp = PropNinetyNine;
        MapSetPathHooks(&hooks);
    }
    int m_stand = 0;
    MapPathData* m_own = nullptr;  // the map's own path data, put back at the end
};

TEST_F(MapPathQueryTest, PathDistanceIsSymmetricAndBounded) {
    Install(FindViaCorner);
    // 0.5 apart on one plane: straight, without asking the path data.
    EXPECT_EQ(MapPathDistance({0, 0, 0}, {0.3f, 0.4f, 0}, 100, false), 0.5f);
    EXPECT_EQ(g_finds, 0);
    const float ab = MapPathDistance({-100, 0, 0}, {100, 0, 0}, 1000, false);
    const float ba = MapPathDistance({100, 0, 0}, {-100, 0, 0}, 1000, false);
    EXPECT_EQ(ab, ba);
    // The way by the corner (0, 100) is two legs of sqrt(100 * 100 + 100 * 100) each, about 282.8
    // in all.
    EXPECT_NEAR(ab, 2 * std::sqrt(20000.0f), 1e-3);
    // Never more than the maximum + 1.
    EXPECT_EQ(MapPathDistance({-100, 0, 0}, {100, 0, 0}, 50, false), 51.0f);
    // The straight distance of 200 is below the limit of 501 and comes back uncapped.
    EXPECT_EQ(MapPathDistance({-100, 0, 0}, {100, 0, 0}, 500, true), 200.0f);
    Install(NoPath);
    // An empty path gives the limit, not the straight distance of 200.
    EXPECT_EQ(MapPathDistance({-100, 0, 0}, {100, 0, 0}, 300, false), 301.0f);
    MapSetPathHooks(nullptr);
    EXPECT_EQ(MapPathDistance({-100, 0, 0}, {100, 0, 0}, 300, false), 301.0f);
}

TEST_F(MapPathQueryTest, SurfaceOfTheGroundAndOfUnknownProps) {
    Install(NoPath);
    // The default map's tiles have type 0: plain ground.
    EXPECT_EQ(MapGetSurface({0, 0, 0}), 4u);
    // A prop index the props do not hold is no surface.
    EXPECT_EQ(MapGetSurface({0, 0, 3}), 0u);
    // A real pointer is needed to get as far as the prop lookup, since a null altitude returns 0
    // earlier on this plane.
    float altitude = 5;
    EXPECT_EQ(MapQueryAltitude({0, 0, 3}, 10, &altitude, nullptr), 0u);
}

TEST_F(MapQueryTest, TerrainAltitudeOffTheGroundIsLoggedOnce) {
    // The queue has to exist before the first query, because the message is not written again for
    // the second.
    LogQueue* log = LogQueueCreate(0);
    EXPECT_EQ(MapGetTerrainAltitude({90000, 90000}, 1), 0.0f);
    EXPECT_EQ(MapGetTerrainAltitude({90000, 90000}, 1), 0.0f);
    EXPECT_EQ(TestLogTake(log).size(), 1u);
    LogQueueDestroy(log);
}

}  // namespace
