// The map's geometry queries on the current map.
#include "Engine/Map/MapQuery.h"

#include "Engine/Map/Map.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/Sight/StApi.h"
#include "Engine/Map/Sight/StTestUtil.h"

#include <gtest/gtest.h>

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
        StDestroy(map->sight);
        map->sight = StImport({-3072, -3072, 3072, 3072}, uint32_t(payload.size()), payload.data());
        ASSERT_TRUE(map->sight);
    }
};

TEST_F(MapQueryTest, LineOfSightThroughAWall) {
    InstallWall(8);
    float distance = 1;
    EXPECT_EQ(MapLineOfSight({-50, 0, -10}, {50, 0, -10}, 0, &distance, 0), 1u);
    EXPECT_NEAR(distance, 0.4f, 1e-6);
    distance = 1;
    EXPECT_EQ(MapLineOfSight({-50, 200, -10}, {50, 200, -10}, 0, &distance, 0), 0u);
    // From = to is never blocked, not even inside the wall.
    EXPECT_EQ(MapLineOfSight({0, 0, -10}, {0, 0, -10}, 0, &distance, 5), 0u);
}

TEST_F(MapQueryTest, LineOfSightFollowsTheKeyedState) {
    InstallWall(8 | 1);
    float distance = 1;
    EXPECT_EQ(MapLineOfSight({-50, 0, -10}, {50, 0, -10}, 0, &distance, 0), 0u);
    MapLineOfSightSet(5, 1);
    EXPECT_EQ(MapLineOfSight({-50, 0, -10}, {50, 0, -10}, 0, &distance, 0), 1u);
    MapLineOfSightSet(5, 0);
    EXPECT_EQ(MapLineOfSight({-50, 0, -10}, {50, 0, -10}, 0, &distance, 0), 0u);
}

}  // namespace
