// A ray against the current map's drawn props and its ground: the nearer
// hit wins, a prop's hit carries the plane of its walkable layer from the
// path data, the ground's plane 0, and a ray that meets nothing answers 0.
// The kit's bridge (Content/Models), whose walkable collision layer is a
// slab 8 high about its foot, stands beyond a ridge of the ground, on the
// recording back-end.
#include "Engine/Map/MapQuery.h"

#include "Engine/Map/Map.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/MapOps.h"
#include "Engine/Map/Props/PrInt.h"
#include "Engine/Map/Props/PrTestUtil.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Model/MdlInstTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The path data's plane of a prop's layer, told apart by both.
uint32_t PlaneOf(const MapPathData*, uint32_t propIndex, uint32_t layer) {
    return 40 + propIndex * 10 + layer;
}

class MapIntersectRayTest : public MdlInstTest {
protected:
    void SetUp() override {
        MdlInstTest::SetUp();
        ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0));
        MapData* map = MapGetCurrent();
        // Flat ground at 0 with a ridge 200 high across x = 0.
        TrnTerrain* ground = TrnCreate({-3072, -3072, 3072, 3072}, 0);
        for (uint32_t y = 0; y <= 64; ++y)
            for (uint32_t x = 0; x <= 64; ++x)
                *ground->mapMgr.heights.At(x, y) = x == 32 ? -200.0f : 0.0f;
        TrnMapMgrComputeAllRanges(&ground->mapMgr);
        if (map->zones)
            ZnSetTerrain(map->zones, ground);
        TrnDestroy(map->terrain);
        map->terrain = ground;

        PrSetOutlineReader(PrTestOutlineReader);
        const std::u16string path = Store("bridge");
        ASSERT_FALSE(path.empty());
        PrTestPayload payload;
        payload.props = {PrTestProp{}};
        payload.props[0].position = {1000, 0, 0};
        const std::u16string names = PrTestNames({path});
        const std::vector<uint8_t> stripped = PrTestStripped(payload);
        TArray<uint8_t> bloated;
        ASSERT_TRUE(PrDataBloat(uint32_t(stripped.size()), stripped.data(), names.c_str(), nullptr, &bloated));
        MapProps* props = PrDataImport({-3072, -3072, 3072, 3072}, bloated.Count(), bloated.Ptr(), names.c_str(), false);
        ASSERT_TRUE(props);
        PrDestroy(map->props);
        map->props = props;
        // The bridge drawn once, so that its model is made and listed.
        const std::vector<uint32_t> all(PartitionVisWordsPerRow(PR_VIS_LEVEL) * PartitionVisBitsPerRow(PR_VIS_LEVEL),
                                        ~0u);
        PrSetView(props, {0, 0, -500}, {1000, 0, 0}, 5000, all.data(), all.data());
        std::vector<HGrModel> models;
        PrUpdate(props, false, 0.1f, 1, &models, nullptr);
        ASSERT_TRUE(props->propArray[0]->model);

        m_own = map->path;
        map->path = reinterpret_cast<MapPathData*>(&m_stand);
        MapPathHooks hooks = {};
        hooks.findPlane = PlaneOf;
        MapSetPathHooks(&hooks);
    }
    void TearDown() override {
        if (MapData* map = MapGetCurrent()) {
            map->path = m_own;
            MapDestroy();
        }
        MapSetPathHooks(nullptr);
        PrSetOutlineReader(nullptr);
        MdlInstTest::TearDown();
    }
    int m_stand = 0;
    MapPathData* m_own = nullptr;
};

TEST_F(MapIntersectRayTest, TheNearerOfPropAndGroundWinsWithItsPlane) {
    MathVec3 hit;
    uint32_t plane = 7;
    // Down onto the layer: the bridge is nearer than the ground below it.
    ASSERT_EQ(MapIntersectRay({1000, 0, -500}, {0, 0, 1}, &hit, &plane), 1u);
    EXPECT_EQ(plane, PlaneOf(nullptr, 0, 0));
    EXPECT_FLOAT_EQ(hit.x, 1000.0f);
    EXPECT_FLOAT_EQ(hit.y, 0.0f);
    EXPECT_NEAR(hit.z, -4.0f, 0.1f);
    // Down beside the deck: the ground, plane 0.
    plane = 7;
    ASSERT_EQ(MapIntersectRay({1000, 600, -500}, {0, 0, 1}, &hit, &plane), 1u);
    EXPECT_EQ(plane, 0u);
    EXPECT_NEAR(hit.z, 0.0f, 0.01f);
    // Level through the layer from past the ridge: the layer's side.
    ASSERT_EQ(MapIntersectRay({500, 0, -2}, {1, 0, 0}, &hit, &plane), 1u);
    EXPECT_EQ(plane, PlaneOf(nullptr, 0, 0));
    EXPECT_NEAR(hit.x, 950.0f, 0.5f);
    // The same line from behind the ridge: the ridge is nearer and hides
    // the bridge.
    plane = 7;
    ASSERT_EQ(MapIntersectRay({-1000, 0, -2}, {1, 0, 0}, &hit, &plane), 1u);
    EXPECT_EQ(plane, 0u);
    EXPECT_GT(hit.x, -96.0f);
    EXPECT_LT(hit.x, 0.0f);
    // Up into the sky: nothing.
    plane = 7;
    hit = {1, 2, 3};
    EXPECT_EQ(MapIntersectRay({1000, 0, -500}, {0, 0, -1}, &hit, &plane), 0u);
    EXPECT_EQ(plane, 0u);
    EXPECT_EQ(hit.x, 0.0f);
    EXPECT_EQ(hit.y, 0.0f);
    EXPECT_EQ(hit.z, 0.0f);
}

}  // namespace
