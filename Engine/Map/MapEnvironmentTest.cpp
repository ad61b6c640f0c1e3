// The environment row of the chunk table: the default environment of a map
// without the chunk, the chunk's payload with its dependency names, and a
// malformed payload refusing the map.
#include "Engine/Map/Map.h"
#include "Engine/Map/MapOps.h"

#include "Engine/Map/Environment/EnvApi.h"
#include "Engine/Map/Environment/EnvTestUtil.h"
#include "Engine/Map/MapTestUtil.h"
#include "Engine/Map/Services/MapPath.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The name given here is the one the corrupt-chunk message quotes.
MapData* LoadBytes(const std::vector<uint8_t>& bytes) {
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    return MapDataLoad(MAP_TYPE_CLIENT, u"test.map", uint32_t(bytes.size()), bytes.data(), &progress);
}

// Adds both halves of the environment: a dependencies chunk with the single name Sky.dds, and the
// payload as the data chunk. The names reach MapEnvChunkLoad through its deps argument.
std::vector<TestMapChunk> WithEnvironment(const std::vector<uint8_t>& payload) {
    std::vector<TestMapChunk> chunks = TestMapMinimal(MAP_STAGE_BLOAT);
    TArray<uint8_t> deps;
    MapPathWrite(u"Sky.dds\0\0", &deps);
    chunks.push_back({MapChunkId(MAP_CHUNK_ENVIRONMENT, MAP_CHUNK_TYPE_DEPENDENCIES, MAP_STAGE_BLOAT),
                      std::vector<uint8_t>(deps.begin(), deps.end())});
    chunks.push_back({MapChunkId(MAP_CHUNK_ENVIRONMENT, MAP_CHUNK_TYPE_DATA, MAP_STAGE_BLOAT), payload});
    return chunks;
}

TEST(MapEnvironment, AMapWithoutTheChunkHasTheDefaultEnvironment) {
    MapData* map = LoadBytes(TestMapContainer(3, TestMapMinimal(MAP_STAGE_BLOAT)));
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->environment);
    // The default environment has global settings but no zones, hence the empty envArray.
    EXPECT_EQ(map->environment->m_global.record.fogEnd, 15000);
    EXPECT_EQ(map->environment->envArray.Count(), 0u);
    MapDataFree(map);
}

TEST(MapEnvironment, TheChunkLoadsWithItsNames) {
    EnvTestPayload p;
    p.tables[0].push_back(EnvTestCloud(255, 0, 1800, 0, 0, 0));
    p.global[0] = 1;
    // One zone in the payload becomes one entry in envArray, against none in the default
    // environment, so the count shows that the chunk was read.
    p.zones.resize(1);
    p.zones[0].outer = 500;
    MapData* map = LoadBytes(TestMapContainer(3, WithEnvironment(p.Bytes())));
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->environment);
    // The texture name is not in the payload itself; it comes from the dependencies chunk.
    EXPECT_EQ(std::u16string(map->environment->m_global.record.cloudTexture), u"Sky.dds");
    EXPECT_EQ(map->environment->envArray.Count(), 1u);
    MapDataFree(map);
}

TEST(MapEnvironment, AMalformedPayloadRefusesTheMap) {
    EnvTestPayload p;
    // The one value changed from what EnvTestPayload starts with. EnvLoad gives null,
    // MapEnvChunkLoad answers false, and the loader refuses the map and names the chunk.
    p.global[2] = 7;
    LogQueue* log = LogQueueCreate(0);
    EXPECT_FALSE(LoadBytes(TestMapContainer(3, WithEnvironment(p.Bytes()))));
    const std::vector<std::string> lines = TestLogTake(log);
    // The lines are copies, so the queue can go before they are checked.
    LogQueueDestroy(log);
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "Map 'test.map' corrupt chunk 'Environment Bloated Data'"),
        lines.end());
}

TEST(MapEnvironment, AFadeWithoutAMapIsLogged) {
    LogQueue* log = LogQueueCreate(0);
    // Needs no current map, so the call logs and returns before it reaches EnvFade.
    MapEnvFade(3, 4, 1.0f);
    const std::vector<std::string> lines = TestLogTake(log);
    LogQueueDestroy(log);
    // Stops the test when the count is wrong, since lines[0] would be out of range on an empty
    // list.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Map: environment fade 3 to 4 without a map");
}

}  // namespace
