// The Path chunk in the map's drivers: built from the stripped chunk when a
// downloaded map is bloated, loaded with the map, in or out of step with the
// servers' checksum, and made with a single start point when the map has
// none.
#include "Engine/Map/MapPathChunk.h"

#include "Engine/Map/Map.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/MapTestUtil.h"
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Terrain/TrnQuery.h"
#include "Engine/Map/Path/PathBloat.h"
#include "Engine/Map/Terrain/TrnDataWrite.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace {

constexpr uint32_t S1 = MAP_STAGE_STRIP;
constexpr uint32_t S2 = MAP_STAGE_BLOAT;

// Level ground of two chunks by one: the rectangle of a 6144 x 3072 map;
// with a block, a tall square over samples 40 to 44 of rows 4 to 8 (the
// terrain counts its rows from the map's top edge down: about (960, 960)).
// The layer is stored chunk by chunk, 32 x 32 samples each.
std::vector<uint8_t> FlatTerrain(bool block = false) {
    TrnStripSource s;
    s.dims[0] = 64;
    s.dims[1] = 32;
    s.heights.assign(64 * 32, 0.0f);
    for (uint32_t r = 4; block && r <= 8; ++r)
        for (uint32_t c = 40; c <= 44; ++c)
            s.heights[((r / 32) * 2 + c / 32) * 1024 + (r % 32) * 32 + c % 32] = -600;
    s.tileIds.assign(64 * 32, 0);
    s.tileBytes = {1};
    s.tileTypes = {3};
    s.blend.assign(64 * 32 / 4, 0);
    std::vector<uint8_t> out;
    TrnStripWrite(s, &out);
    return out;
}

std::vector<uint8_t> StrippedPath(uint32_t checksum) {
    const float starts[4] = {0, 0, 500, -300};
    TArray<uint8_t> out;
    PathStrippedWrite(2, starts, checksum, &out);
    return std::vector<uint8_t>(out.begin(), out.end());
}

std::vector<uint8_t> StrippedMap(const std::vector<uint8_t>& path, bool block = false) {
    return TestMapContainer(
        3, {{MapChunkId(MAP_CHUNK_HEADER, MAP_CHUNK_TYPE_DATA, S1), TestMapHeader()},
            {MapChunkId(MAP_CHUNK_PARAMS, MAP_CHUNK_TYPE_DATA, S1), TestMapParams(-3072, -1536, 3072, 1536)},
            {MapChunkId(MAP_CHUNK_TERRAIN, MAP_CHUNK_TYPE_DATA, S1), FlatTerrain(block)},
            {MapChunkId(MAP_CHUNK_PATH, MAP_CHUNK_TYPE_DATA, S1), path}});
}

bool Bloat(const std::vector<uint8_t>& stripped, std::vector<uint8_t>* bloated) {
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    TArray<uint8_t> out;
    if (!MapDataBloat(u"test.map", uint32_t(stripped.size()), stripped.data(), MAP_TYPE_CLIENT, S2, &progress,
                      &out, nullptr, 0))
        return false;
    bloated->assign(out.begin(), out.end());
    return true;
}

MapData* Load(const std::vector<uint8_t>& bytes) {
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    return MapDataLoad(MAP_TYPE_CLIENT, u"test.map", uint32_t(bytes.size()), bytes.data(), &progress);
}

// The checksum the client's own build gives the map.
uint32_t BuiltChecksum() {
    std::vector<uint8_t> bloated;
    EXPECT_TRUE(Bloat(StrippedMap(StrippedPath(0)), &bloated));
    const std::vector<uint8_t> path =
        TestMapChunkBytes(bloated, MapChunkId(MAP_CHUNK_PATH, MAP_CHUNK_TYPE_DATA, S2));
    uint32_t checksum = 0;
    EXPECT_TRUE(PathChunkChecksum(path.size(), path.data(), &checksum));
    return checksum;
}

// The stored checksum decides the sync state; the build itself is the same.
TEST(MapPathChunk, BloatBuildsThePathDataAndChecksItsStep) {
    const uint32_t built = BuiltChecksum();
    const MapPathHooks& hooks = MapPathDataHooks();
    for (const auto& [stored, inStep] : {std::pair{built, true}, std::pair{built ^ 0x100u, false}}) {
        SCOPED_TRACE(stored);
        std::vector<uint8_t> bloated;
        ASSERT_TRUE(Bloat(StrippedMap(StrippedPath(stored)), &bloated));
        MapData* map = Load(bloated);
        ASSERT_TRUE(map);
        ASSERT_TRUE(map->path);
        EXPECT_EQ(PathGetMapCount(MapPathGetState(map->path)), 1u);
        EXPECT_EQ(hooks.isIdle(map->path), inStep);
        // The tile map covers the map's rectangle in 96-unit tiles; the
        // start point's tile is walkable.
        uint32_t w = 0, h = 0;
        const uint8_t* tiles = nullptr;
        ASSERT_TRUE(hooks.getTileMap(map->path, &w, &h, &tiles));
        EXPECT_EQ(w, 64u);
        EXPECT_EQ(h, 32u);
        EXPECT_EQ(tiles[16 * w + 32], 0);
        MapDataFree(map);
    }
}

// The built ground leaves out the block where the terrain itself answers
// it high (its altitude query, which the drawn ground follows), not at its
// mirror image across the map's middle.
TEST(MapPathChunk, BlockedGroundLiesWhereTheTerrainIsHigh) {
    std::vector<uint8_t> bloated;
    ASSERT_TRUE(Bloat(StrippedMap(StrippedPath(0), true), &bloated));
    MapData* map = Load(bloated);
    ASSERT_TRUE(map);
    PathState* path = MapPathGetState(map->path);
    for (const auto& [x, y, high] : {std::tuple{960.0f, 960.0f, true}, std::tuple{960.0f, -960.0f, false},
                                     std::tuple{-960.0f, 960.0f, false}}) {
        SCOPED_TRACE(y);
        float altitude = 0;
        ASSERT_TRUE(TrnQueryAltitude(map->terrain, {x, y, 0}, &altitude, nullptr));
        EXPECT_EQ(altitude < -300, high);
        AgentPoint located;
        EXPECT_EQ(PathLocate(path, AgentPoint{x, y, 0, nullptr}, &located) == nullptr, high);
    }
    MapDataFree(map);
}

// A map without a path chunk gets path data of one start point and no
// maps: in step, with no tile map.
TEST(MapPathChunk, MapWithoutPathChunkGetsEmptyPathData) {
    LogQueue* log = LogQueueCreate(0);
    MapData* map = Load(TestMapContainer(3, TestMapMinimal(S2, 6144)));
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->path);
    EXPECT_EQ(PathGetMapCount(MapPathGetState(map->path)), 0u);
    EXPECT_TRUE(MapPathDataHooks().isIdle(map->path));
    uint32_t w = 0, h = 0;
    const uint8_t* tiles = nullptr;
    EXPECT_FALSE(MapPathDataHooks().getTileMap(map->path, &w, &h, &tiles));
    MapDataFree(map);
    LogQueueDestroy(log);
}

// A stripped chunk that is cut short fails the bloat as a corrupt chunk.
TEST(MapPathChunk, DamagedStrippedChunkIsACorruptChunk) {
    LogQueue* log = LogQueueCreate(0);
    std::vector<uint8_t> path = StrippedPath(0);
    path.resize(path.size() - 7);
    std::vector<uint8_t> bloated;
    EXPECT_FALSE(Bloat(StrippedMap(path), &bloated));
    const std::vector<std::string> lines = TestLogTake(log);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Map 'test.map' corrupt chunk 'Path Stripped Data'"),
              lines.end());
    LogQueueDestroy(log);
}

// A downloaded map whose stored checksum differs from the build's: it
// loads, and the current map's path check reports it out of step, which the
// mission client turns into its warning.
TEST(MapPathChunk, DownloadedMapWithWrongChecksumIsOutOfStep) {
    TestDefaultArchive archive;
    ASSERT_TRUE(archive.Made());
    const uint32_t built = BuiltChecksum();
    MapSetPathHooks(&MapPathDataHooks());
    for (const auto& [fileId, stored, inStep] :
         {std::tuple{0x2101u, built, true}, std::tuple{0x2102u, ~built, false}}) {
        const std::vector<uint8_t> stripped = StrippedMap(StrippedPath(stored));
        ASSERT_TRUE(
            MapBloatDownload(fileId, uint32_t(stripped.size()), stripped.data(), nullptr, nullptr, 0));
        char16_t path[4];
        FileIdToPath(fileId, path);
        ASSERT_TRUE(MapCreate(path, nullptr, 0));
        EXPECT_EQ(MapGetCurrent()->params.x1, 3072.0f);  // the file's map, not the default one
        EXPECT_EQ(MapPathCheck(), inStep);
    }
    MapDestroy();
    MapSetPathHooks(nullptr);
}

}  // namespace
