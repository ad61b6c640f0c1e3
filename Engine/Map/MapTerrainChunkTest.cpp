// The Terrain chunk in the map's drivers: created empty without a chunk,
// expanded when a stripped map is bloated, imported when the bloated map
// loads, and a bad payload named as a corrupt chunk.
#include "Engine/Map/Map.h"

#include "Engine/Map/MapData.h"
#include "Engine/Map/MapTestUtil.h"
#include "Engine/Map/Terrain/TrnDataWrite.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Builds small client maps in memory, runs them through the map loader and the bloat step, and
// checks the terrain that comes out. One test loads a map with no terrain chunk, one bloats a
// stripped map and loads the result, and one offers a payload of the wrong stage. Each loaded map
// belongs to its test, which ends by passing it to MapDataFree.
constexpr uint32_t S2 = MAP_STAGE_BLOAT;
constexpr uint32_t S1 = MAP_STAGE_STRIP;

MapData* LoadBytes(const std::vector<uint8_t>& bytes) {
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    return MapDataLoad(MAP_TYPE_CLIENT, u"test.map", uint32_t(bytes.size()), bytes.data(), &progress);
}

// Two chunks across, one down: the rectangle of a 6144 x 3072 map.
std::vector<uint8_t> StrippedTerrain() {
    TrnStripSource s;
    s.dims[0] = 64;
    s.dims[1] = 32;
    // The heights run from -200 in steps of 16 and start over after 29 samples, so neighbours
    // differ and a shifted import shows up. Sample 1 is 1 * 16 - 200 = -184, the value checked
    // after the load.
    for (uint32_t i = 0; i < 64 * 32; ++i) {
        s.heights.push_back(float(int(i % 29) * 16 - 200));
        s.tileIds.push_back(uint8_t(i % 2));
    }
    s.tileBytes = {1, 2};
    s.tileTypes = {3, 4};
    s.blend.assign(64 * 32 / 4, 0);
    std::vector<uint8_t> out;
    TrnStripWrite(s, &out);
    return out;
}

// The stage goes into the chunk ids only; the terrain bytes are stored as given, so a test can
// pair a payload with the wrong stage. The rectangle has to fit the terrain: 6144 / 96 = 64 cells
// by 3072 / 96 = 32.
std::vector<TestMapChunk> MapWith(uint32_t stage, const std::vector<uint8_t>& terrain) {
    std::vector<TestMapChunk> chunks = {{MapChunkId(MAP_CHUNK_HEADER, MAP_CHUNK_TYPE_DATA, stage), TestMapHeader()},
                                        {MapChunkId(MAP_CHUNK_PARAMS, MAP_CHUNK_TYPE_DATA, stage),
                                         TestMapParams(-3072, -1536, 3072, 1536)}};
    chunks.push_back({MapChunkId(MAP_CHUNK_TERRAIN, MAP_CHUNK_TYPE_DATA, stage), terrain});
    return chunks;
}

TEST(MapTerrainChunk, MapWithoutTerrainGetsAnEmptyOne) {
    MapData* map = LoadBytes(TestMapContainer(3, TestMapMinimal(S2, 6144)));
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->terrain);
    EXPECT_EQ(map->terrain->dims[0], 64u);
    EXPECT_EQ(*map->terrain->mapMgr.heights.At(5, 5), -100.0f);
    MapDataFree(map);
}

TEST(MapTerrainChunk, StrippedTerrainBloatsAndLoads) {
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    TArray<uint8_t> out;
    const std::vector<uint8_t> stripped = TestMapContainer(3, MapWith(S1, StrippedTerrain()));
    ASSERT_TRUE(MapDataBloat(u"test.map", uint32_t(stripped.size()), stripped.data(), MAP_TYPE_CLIENT, S2, &progress,
                             &out, nullptr, 0));
    const std::vector<uint8_t> bloated(out.begin(), out.end());
    // The bound is 2048 cells times 6, or 12288 bytes.
    EXPECT_GT(TestMapChunkBytes(bloated, MapChunkId(MAP_CHUNK_TERRAIN, MAP_CHUNK_TYPE_DATA, S2)).size(), 64u * 32 * 6);
    MapData* map = LoadBytes(bloated);
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->terrain);
    EXPECT_EQ(map->terrain->dims[0], 64u);
    EXPECT_EQ(map->terrain->dims[1], 32u);
    EXPECT_EQ(map->terrain->mapRect.x0, -3072.0f);
    EXPECT_EQ(*map->terrain->mapMgr.heights.At(1, 0), float(1 * 16 - 200));
    MapDataFree(map);
}

TEST(MapTerrainChunk, BadTerrainIsACorruptChunk) {
    // The queue has to exist before the load, and its lines are taken before it is destroyed.
    LogQueue* log = LogQueueCreate(0);
    std::vector<uint8_t> bad = StrippedTerrain();
    EXPECT_FALSE(LoadBytes(TestMapContainer(3, MapWith(S2, bad))));  // a stripped payload at the bloated stage
    const std::vector<std::string> lines = TestLogTake(log);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Terrain: Failed to import data."), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Map 'test.map' corrupt chunk 'Terrain Bloated Data'"),
              lines.end());
    LogQueueDestroy(log);
}

}  // namespace
