// The PathEngine chunk in the map's drivers: the bridge a map holds with and
// without the chunk, a damaged ground mesh that fails the load, another
// format that leaves the bridge empty, the bloat's copy, and the altitude
// query that the mesh answers while it is there.
#include "Engine/Map/Map.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/MapQuery.h"
#include "Engine/Map/MapTestUtil.h"
#include "Engine/Map/PathEngine/PeBridge.h"
#include "Engine/Map/PathEngine/PeMesh.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t S1 = MAP_STAGE_STRIP;
constexpr uint32_t S2 = MAP_STAGE_BLOAT;

// A floor 200 units below the ground's zero over x, y in [-1000, 1000].
std::vector<uint8_t> Floor() {
    PeMeshData mesh;
    mesh.vertices = {{-1000, -1000, 200}, {1000, -1000, 200}, {1000, 1000, 200}, {-1000, 1000, 200}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return PeMeshWrite(mesh);
}

std::vector<uint8_t> Container(uint32_t stage, const std::vector<uint8_t>* chunk) {
    std::vector<TestMapChunk> chunks = TestMapMinimal(stage, 6144);
    if (chunk)
        chunks.push_back({MapChunkId(MAP_CHUNK_PATHENGINE, MAP_CHUNK_TYPE_DATA, stage), *chunk});
    return TestMapContainer(3, chunks);
}

MapData* Load(const std::vector<uint8_t>& bytes) {
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    return MapDataLoad(MAP_TYPE_CLIENT, u"test.map", uint32_t(bytes.size()), bytes.data(), &progress);
}

bool Logged(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST(MapPathEngineChunk, TheMapsBridgeFollowsItsChunk) {
    const std::vector<uint8_t> floor = Floor();
    std::vector<uint8_t> damaged = floor;
    damaged[16 + 3] = 0x80;  // the first vertex far off the map
    const std::vector<uint8_t> other = {'t', 'o', 'k', 0, 9, 9, 9, 9};
    struct Case {
        const char* name;
        const std::vector<uint8_t>* chunk;
        bool loads, mesh;
        const char* line;  // a log line the load writes, or null
    };
    const Case cases[] = {
        {"no chunk", nullptr, true, false, nullptr},
        {"our ground mesh", &floor, true, true, nullptr},
        {"another format", &other, true, false, "chunk holds no ground mesh this client reads"},
        {"a damaged mesh", &damaged, false, false, "Path error (mesh): mesh vertex outside the map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogQueue* log = LogQueueCreate(0);
        MapData* map = Load(Container(S2, c.chunk));
        const std::vector<std::string> lines = TestLogTake(log);
        LogQueueDestroy(log);
        ASSERT_EQ(map != nullptr, c.loads);
        if (c.line) {
            EXPECT_TRUE(Logged(lines, c.line));
        }
        if (!map)
            continue;
        ASSERT_TRUE(map->pathEngine);
        EXPECT_EQ(PeHasMesh(map->pathEngine), c.mesh);
        MapDataFree(map);
    }
}

TEST(MapPathEngineChunk, BloatCopiesTheChunkAsItCame) {
    const std::vector<uint8_t> floor = Floor();
    const std::vector<uint8_t> stripped = Container(S1, &floor);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    TArray<uint8_t> out;
    ASSERT_TRUE(MapDataBloat(u"test.map", uint32_t(stripped.size()), stripped.data(), MAP_TYPE_CLIENT, S2, &progress,
                             &out, nullptr, 0));
    const std::vector<uint8_t> bloated(out.begin(), out.end());
    EXPECT_EQ(TestMapChunkBytes(bloated, MapChunkId(MAP_CHUNK_PATHENGINE, MAP_CHUNK_TYPE_DATA, S2)), floor);
    MapData* map = Load(bloated);
    ASSERT_TRUE(map);
    EXPECT_TRUE(PeHasMesh(map->pathEngine));
    MapDataFree(map);
}

TEST(MapPathEngineChunk, TheMeshAnswersTheMapsAltitude) {
    ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0));
    MapData* map = MapGetCurrent();
    ASSERT_TRUE(map->pathEngine);
    EXPECT_FALSE(PeHasMesh(map->pathEngine));
    // The empty bridge leaves the answer to the terrain.
    float altitude = 7;
    MathVec3 normal{};
    MapQueryAltitude({100, 100, 0}, 0, &altitude, &normal);
    EXPECT_EQ(altitude, MapGetTerrainAltitude({100, 100}, 0));
    EXPECT_NE(altitude, -200.0f);

    const std::vector<uint8_t> floor = Floor();
    PeDestroy(map->pathEngine);
    map->pathEngine = PeCreateFromMesh(floor.data(), floor.size(), {-3072, -3072, 3072, 3072});
    ASSERT_TRUE(PeHasMesh(map->pathEngine));
    struct Case {
        MapPosition at;
        uint32_t found;
        float altitude;
    };
    const Case cases[] = {
        {{100, 100, 0}, 1, -200},
        {{-900, 850, 3}, 1, -200},  // the plane is not asked: the mesh has one floor
        {{2000, 100, 0}, 0, 0},     // off the mesh
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        altitude = 7;
        normal = {};
        EXPECT_EQ(MapQueryAltitude(c.at, 10, &altitude, &normal), c.found);
        // Within the navigation mesh's voxel height of the floor.
        EXPECT_NEAR(altitude, c.altitude, 1.5f);
        EXPECT_EQ(normal.z, -1.0f);
        EXPECT_EQ(MapGetAltitude(c.at, 10), altitude);
    }
    MapDestroy();
}

}  // namespace
