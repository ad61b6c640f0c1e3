// The Props and Sight rows of the chunk table: a stripped map bloats into
// props with collision data and a line-of-sight build, and loads back.
#include "Engine/Map/Map.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/MapTestUtil.h"
#include "Engine/Map/Props/PrApi.h"
#include "Engine/Map/Props/PrTestUtil.h"
#include "Engine/Map/Services/MapPath.h"
#include "Engine/Map/Sight/StApi.h"

#include "Base/Rtl/Log.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t S1 = MAP_STAGE_STRIP;
constexpr uint32_t S2 = MAP_STAGE_BLOAT;

uint32_t Id(uint32_t kind, uint32_t stage, uint32_t type = MAP_CHUNK_TYPE_DATA) {
    return MapChunkId(kind, type, stage);
}

std::vector<uint8_t> Deps(const std::u16string& list) {
    TArray<uint8_t> out;
    MapPathWrite(list.c_str(), &out);
    return std::vector<uint8_t>(out.begin(), out.end());
}

std::vector<uint8_t> Bloat(const std::vector<TestMapChunk>& chunks, bool* ok) {
    const std::vector<uint8_t> stripped = TestMapContainer(3, chunks);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    TArray<uint8_t> out;
    *ok = MapDataBloat(u"test.map", uint32_t(stripped.size()), stripped.data(), MAP_TYPE_CLIENT, S2, &progress, &out,
                       nullptr, 0);
    return std::vector<uint8_t>(out.begin(), out.end());
}

const std::vector<uint8_t> kSightHeader = {0x54, 0x48, 0x47, 0x53, 2, 0, 0, 0, 255};

class MapPropsChunkTest : public ::testing::Test {
protected:
    void SetUp() override { PrSetOutlineReader(PrTestOutlineReader); }
    void TearDown() override { PrSetOutlineReader(nullptr); }
};

TEST_F(MapPropsChunkTest, StrippedPropsAndSightBloatAndLoad) {
    PrTestPayload payload;
    payload.props = {PrTestProp{}, PrTestProp{}};
    payload.props[1].position = {500, 500, 0};
    payload.keys = {{3, 1}};
    std::vector<TestMapChunk> chunks = TestMapMinimal(S1);
    chunks.push_back({Id(MAP_CHUNK_PROPS, S1), PrTestStripped(payload)});
    chunks.push_back({Id(MAP_CHUNK_PROPS, S1, MAP_CHUNK_TYPE_DEPENDENCIES), Deps(PrTestNames({u"Models/tree.mdl"}))});
    chunks.push_back({Id(MAP_CHUNK_SIGHT, S1), kSightHeader});
    bool ok = false;
    const std::vector<uint8_t> bloated = Bloat(chunks, &ok);
    ASSERT_TRUE(ok);
    const std::vector<uint8_t> props = TestMapChunkBytes(bloated, Id(MAP_CHUNK_PROPS, S2));
    ASSERT_GT(props.size(), 5u);
    EXPECT_EQ(props[4], 17);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    MapData* map = MapDataLoad(MAP_TYPE_CLIENT, u"test.map", uint32_t(bloated.size()), bloated.data(), &progress);
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->props);
    EXPECT_EQ(PrGetCount(map->props), 2u);
    EXPECT_EQ(PrFindByKey(map->props, 3), 1);
    ASSERT_TRUE(map->sight);
    MapDataFree(map);
}

TEST_F(MapPropsChunkTest, SightWithoutPropsOrMissingModelsFailsTheBloat) {
    LogQueue* log = LogQueueCreate(0);
    std::vector<TestMapChunk> chunks = TestMapMinimal(S1);
    chunks.push_back({Id(MAP_CHUNK_SIGHT, S1), kSightHeader});
    bool ok = true;
    Bloat(chunks, &ok);
    EXPECT_FALSE(ok);

    PrTestPayload payload;
    payload.props = {PrTestProp{}};
    chunks = TestMapMinimal(S1);
    chunks.push_back({Id(MAP_CHUNK_PROPS, S1), PrTestStripped(payload)});
    chunks.push_back({Id(MAP_CHUNK_PROPS, S1, MAP_CHUNK_TYPE_DEPENDENCIES), Deps(PrTestNames({u"missing.mdl"}))});
    ok = true;
    Bloat(chunks, &ok);
    EXPECT_FALSE(ok);
    LogQueueDestroy(log);
}

}  // namespace
