// The path data the client builds over the content kit's ground: each kit
// map bloated as a download is bloated, and the hill terrain flooded from a
// start point. Their written maps keep the builder's invariants, hold the
// area of the flood's loops, carry golden CRC-32s of their maps and
// obstacles sub-chunks, and answer point location, search and the
// directional walk as brute force over their walls does. The hill map's
// tile map is stored as Engine/Map/Path/TestData/hills-tiles.pgm (one byte
// a tile, 0 walkable, 1 not); HM_PATH_TILES_RENEW=1 writes it anew.
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathBloat.h"
#include "Engine/Map/Path/PathBuild/PathFlood.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathInt.h"
#include "Engine/Map/Path/PathOracleTestUtil.h"

#include "Base/Rtl/FileId.h"
#include "Base/Services/Riff.h"
#include "Engine/Map/Map.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/MapPathChunk.h"
#include "Engine/Map/PathEngine/PeBridge.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Tools/Content/ContentMap.h"
#include "Tools/Content/ContentTerrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>

namespace {

std::string TreePath(const std::string& relative) {
    const char* root = getenv("HM_TEST_DATA");
    return std::string(root ? root : ".") + "/" + relative;
}

// The signed area of the flood's loops over the heights from the starts:
// the area the ground map must cover.
double FloodArea(const PathBloatSource& source, const std::vector<MathVec2>& starts) {
    PathFloodGrid grid;
    const MathVec2 origin{source.rect.x0 - PATH_TILE_SIZE, source.rect.y1 + PATH_TILE_SIZE};
    EXPECT_TRUE(PathFloodMakeGrid(source.mapClass, source.sampleColumns, source.sampleRows, source.heights, origin,
                                  (source.parameters & 1) != 0, unsigned(starts.size()), starts.data(), 0, nullptr,
                                  &grid));
    for (const MathVec2& s : starts)
        PathFloodFill(&grid, PathFloodStartTriangle(grid, s));
    std::vector<PathLoopPoint> loops;
    EXPECT_TRUE(PathFloodTrace(grid, &loops));
    double area = 0;
    for (size_t i = 0; i + 1 < loops.size(); ++i)
        if (!(loops[i].flags & PATH_LOOP_END) && !(loops[i + 1].flags & PATH_LOOP_END))
            area += double(loops[i].x) * loops[i + 1].y - double(loops[i + 1].x) * loops[i].y;
    return std::fabs(area) / 2;
}

// The longest trapezoid edge with an end at the corner (x, y); 0 when
// (x, y) is no trapezoid's corner.
double LongestEdgeAt(const PathMap& m, float x, float y) {
    auto at = [&](double cx, double cy) { return std::fabs(cx - x) <= 0.01 && std::fabs(cy - y) <= 0.01; };
    double longest = 0;
    for (uint32_t i = 0; i < m.trapezoidCount; ++i) {
        for (const auto& e : PathTrapezoidEdges(m.trapezoids[i]))
            if (at(e[0], e[1]) || at(e[2], e[3]))
                longest = std::max(longest, std::hypot(e[2] - e[0], e[3] - e[1]));
    }
    return longest;
}

// A2's oracles on one built ground map: location against a linear scan,
// the tolerant location against the nearest trapezoid, the search against
// the walls' visibility graph and the walk's first wall against a ray.
void ExpectOracles(PathState* path, const MathRect& rect, uint32_t seed, int searches) {
    const PathMap& m = path->staticData->map[0];
    const PathWallOracle walls(path);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(rect.x0 - 80, rect.x1 + 80), y(rect.y0 - 80, rect.y1 + 80);
    for (int i = 0; i < 400; ++i) {
        const float px = std::floor(x(rng)) + 0.5f, py = std::floor(y(rng)) + 0.5f;
        const PathTrapezoid* scan = nullptr;
        float nearest = std::numeric_limits<float>::infinity();
        for (uint32_t k = 0; k < m.trapezoidCount; ++k) {
            if (PathTrapezoidContains(m.trapezoids[k], px, py))
                scan = &m.trapezoids[k];
            nearest = std::min(nearest, PathTrapezoidDistSq(m.trapezoids[k], px, py));
        }
        ASSERT_EQ(FindTrapezoid(path, px, py, 0), scan) << px << "," << py;
        const PathTrapezoid* buffered = FindBufferTrapezoid(path, px, py, 0);
        if (nearest < 49.5f * 49.5f) {
            ASSERT_TRUE(buffered) << px << "," << py;
            EXPECT_EQ(PathTrapezoidDistSq(*buffered, px, py), nearest) << px << "," << py;
        } else if (nearest >= 2500) {
            EXPECT_FALSE(buffered) << px << "," << py;
        }
    }

    // Points inside the ground map, off its edges.
    auto inside = [&] {
        for (;;) {
            const float px = std::floor(x(rng)) + 0.5f, py = std::floor(y(rng)) + 0.5f;
            if (FindTrapezoid(path, px, py, 0) && walls.Inside(px, py))
                return AgentPointMake(px, py, 0);
        }
    };
    for (int q = 0; q < searches; ++q) {
        const AgentPoint a = inside(), b = inside();
        const double best = walls.Shortest(a.x, a.y, b.x, b.y);
        AgentPoint out[256];
        unsigned count = 0;
        PathFind(path, a, b, 1e9f, 256, &count, out);
        const bool reached = count > 0 && std::fabs(out[count - 1].x - b.x) < 1e-3f &&
                             std::fabs(out[count - 1].y - b.y) < 1e-3f;
        ASSERT_EQ(reached, best != INFINITY) << a.x << "," << a.y << " to " << b.x << "," << b.y;
        if (!reached)
            continue;
        // The cost limit bounds the cost of entering the goal's trapezoid:
        // out of reach below the optimum less the goal's farthest corner of
        // it, in reach well above the optimum.
        auto reaches = [&](float cost) {
            unsigned n = 0;
            AgentPoint limited[256];
            PathFind(path, a, b, cost, 256, &n, limited);
            return n > 0 && std::fabs(limited[n - 1].x - b.x) < 1e-3f && std::fabs(limited[n - 1].y - b.y) < 1e-3f;
        };
        const PathTrapezoid* goal = FindTrapezoid(path, b.x, b.y, 0);
        ASSERT_TRUE(goal);
        double corner = 0;
        for (const float cx : {goal->xHighLeft, goal->xHighRight})
            corner = std::max(corner, std::hypot(double(cx) - b.x, double(goal->yHigh) - b.y));
        for (const float cx : {goal->xLowLeft, goal->xLowRight})
            corner = std::max(corner, std::hypot(double(cx) - b.x, double(goal->yLow) - b.y));
        if (best - corner > 10) {
            EXPECT_FALSE(reaches(float((best - corner) * 0.99)));
        }
        EXPECT_TRUE(reaches(float(best) * 2 + 1));
        double length = 0, px = a.x, py = a.y;
        for (unsigned i = 0; i < count; ++i) {
            EXPECT_TRUE(walls.Walkable(px, py, out[i].x, out[i].y)) << "leg to " << out[i].x << "," << out[i].y;
            length += std::hypot(out[i].x - px, out[i].y - py);
            px = out[i].x;
            py = out[i].y;
        }
        EXPECT_GE(length, best - 1e-3) << a.x << "," << a.y << " to " << b.x << "," << b.y;
    }

    // The walk takes an edge met up to 0.001 of its length past its end
    // and moves to that corner. There it stops when the corner is a wall's
    // end, or walks on in the same direction when it is a way through: on
    // long edges met at a grazing angle the corner lies more than a unit off
    // the ray, so the walk may end off the ray's first wall (the corner may
    // even lie a little past that wall's line). Such an end is explained by
    // a corner near the ray, reached without crossing a wall, from which the
    // walk ends on the corner itself or at the first wall ahead (a few
    // corners in a row at most).
    std::vector<std::pair<float, float>> corners;
    for (uint32_t k = 0; k < m.trapezoidCount; ++k) {
        const PathTrapezoid& t = m.trapezoids[k];
        for (const auto& c : {std::pair{t.xHighLeft, t.yHigh}, std::pair{t.xHighRight, t.yHigh},
                              std::pair{t.xLowLeft, t.yLow}, std::pair{t.xLowRight, t.yLow}})
            corners.push_back(c);
    }
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    double longestEdge = 0;
    for (const auto& [cx, cy] : corners)
        longestEdge = std::max(longestEdge, LongestEdgeAt(m, cx, cy));
    auto explained = [&](auto&& self, double px, double py, double dx, double dy, double hit, const AgentPoint& end,
                         int cornersLeft) -> bool {
        // The walk adds up its steps in single precision: on the large
        // maps a few units of the last place at the end's coordinates.
        const double close = 0.02 + 2e-6 * (std::fabs(end.x) + std::fabs(end.y));
        if (std::fabs(end.x - (px + dx * hit)) + std::fabs(end.y - (py + dy * hit)) <= close)
            return true;
        if (cornersLeft == 0)
            return false;
        for (const auto& [cx, cy] : corners) {
            const double along = (cx - px) * dx + (cy - py) * dy;
            const double across = std::fabs((cx - px) * dy - (cy - py) * dx);
            if (along <= 1e-3 || across > 0.001 * longestEdge + 0.02 ||
                across > 0.001 * LongestEdgeAt(m, cx, cy) + 0.02 || !walls.Walkable(px, py, cx, cy))
                continue;
            if (std::fabs(end.x - cx) + std::fabs(end.y - cy) <= close)
                return true;
            const double next = walls.FirstHit(cx, cy, dx, dy, 1e-3);
            if (std::isfinite(next) && self(self, cx, cy, dx, dy, next, end, cornersLeft - 1))
                return true;
        }
        return false;
    };
    std::uniform_real_distribution<float> angle(0, 6.2831853f);
    unsigned near = 0, rays = 0;
    for (int q = 0; q < 200; ++q) {
        const AgentPoint a = inside();
        const float th = angle(rng);
        float dx = std::cos(th), dy = std::sin(th);
        AgentPoint out[4];
        unsigned count = 0;
        PathDir(path, a, dx, dy, 1e6f, true, 4, &count, out);
        ASSERT_EQ(count, 1u);
        PathTiltDirection(&dx, &dy);  // as the walk itself takes it
        const double hit = walls.FirstHit(a.x, a.y, dx, dy);
        ASSERT_TRUE(std::isfinite(hit));
        const double off = std::fabs(out[0].x - (a.x + dx * hit)) + std::fabs(out[0].y - (a.y + dy * hit));
        ++rays;
        near += off <= 0.02;
        EXPECT_TRUE(explained(explained, a.x, a.y, dx, dy, hit, out[0], 3))
            << "from " << a.x << "," << a.y << " dir " << dx << "," << dy << ": walk " << out[0].x << ","
            << out[0].y << ", ray's wall at " << hit;
    }
    EXPECT_GE(near, rays * 9 / 10);
}

// The kit map as the client stores a download of it: written, then
// bloated; false (with a test failure) when either fails. The path data is
// the ground's alone: the map's props, whose bloat needs their models, which
// this test's archive does not hold, are left out.
bool BloatKitMap(ContentMap map, TArray<uint8_t>* bloated) {
    map.props.clear();
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ContentMapWrite(map, &bytes, &error)) << error;
    char16_t name[FILE_ID_MAX_PATH];
    FileIdToPath(map.fileId, name);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    const bool ok = !bytes.empty() && MapDataBloat(name, uint32_t(bytes.size()), bytes.data(), MAP_TYPE_CLIENT,
                                                   MAP_STAGE_BLOAT, &progress, bloated, nullptr, 0);
    EXPECT_TRUE(ok);
    return ok;
}

// The bloated kit map loaded as the client loads it, or null.
MapData* LoadKitMap(const ContentMap& map, const TArray<uint8_t>& bloated) {
    char16_t name[FILE_ID_MAX_PATH];
    FileIdToPath(map.fileId, name);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    return MapDataLoad(MAP_TYPE_CLIENT, name, bloated.Count(), bloated.Ptr(), &progress);
}

struct Golden {
    uint32_t fileId;
    uint32_t mapsCrc, obstaclesCrc;
};

TEST(PathKitMaps, EachKitMapBuildsGoldenPathDataKeepingItsInvariants) {
    const Golden golden[] = {
        {0x2000, 0x2185a2f9, 0xfae8986d},
        {0x2001, 0x77fc5927, 0xc3a65b52},
        {0x2003, 0x77fc5927, 0xc3a65b52},  // the wharf's ground, stored out of step
        {0x2004, 0x2d1e456a, 0xc3a65b52},  // the town
        {0x2005, 0x77fc5927, 0xc3a65b52},  // the tarn over the wharf's ground
    };
    std::vector<ContentMap> maps;
    std::string error;
    ASSERT_TRUE(ContentMapCollect(TreePath("Content/Maps"), &maps, &error)) << error;
    unsigned checked = 0;
    for (const ContentMap& map : maps) {
        if (!map.path)
            continue;
        SCOPED_TRACE(map.fileId);
        TArray<uint8_t> bloated;
        ASSERT_TRUE(BloatKitMap(map, &bloated));

        HRiff riff = RiffOpen(RIFF_OPEN_IN_PLACE, bloated.Count(), bloated.Ptr());
        ASSERT_TRUE(riff);
        const uint32_t id = MapChunkId(MAP_CHUNK_PATH, MAP_CHUNK_TYPE_DATA, MAP_STAGE_BLOAT);
        uint32_t chunkBytes = 0;
        const uint8_t* chunk = RiffLockChunk(riff, id, &chunkBytes);
        ASSERT_TRUE(chunk);
        uint32_t mapsCrc = 0, obstaclesCrc = 0;
        EXPECT_TRUE(PathChunkSubChunkCrcs(chunkBytes, chunk, &mapsCrc, &obstaclesCrc));
        RiffUnlockChunk(riff, id);
        RiffClose(riff);
        const Golden* want = nullptr;
        for (const Golden& g : golden)
            if (g.fileId == map.fileId)
                want = &g;
        ASSERT_TRUE(want) << "no golden CRCs for this kit map";
        EXPECT_EQ(mapsCrc, want->mapsCrc) << std::hex << mapsCrc;
        EXPECT_EQ(obstaclesCrc, want->obstaclesCrc) << std::hex << obstaclesCrc;

        MapData* loaded = LoadKitMap(map, bloated);
        ASSERT_TRUE(loaded);
        PathState* path = MapPathGetState(loaded->path);
        EXPECT_EQ(PathIsInSync(path), !map.pathWrong);
        const double area = PathExpectMapInvariants(path, 0);

        PathBloatSource source;
        source.mapClass = uint8_t(MapParamsVersion(loaded->params));
        source.rect = {loaded->params.x0, loaded->params.y0, loaded->params.x1, loaded->params.y1};
        source.parameters = loaded->params.values[0];
        std::vector<float> heights;
        PathBloatSourceSetHeights(&source, loaded->terrain, &heights);
        std::vector<MathVec2> starts;
        for (const ContentMapStart& s : map.starts[0])
            starts.push_back(MathVec2{float(s.x), float(s.y)});
        EXPECT_NEAR(area, FloodArea(source, starts), 1e-3);

        ExpectOracles(path, source.rect, map.fileId, 40);
        MapDataFree(loaded);
        ++checked;
    }
    EXPECT_EQ(checked, std::size(golden));
}

// The hill terrain flooded from a meadow near its middle.
struct HillPath {
    ContentTerrain kit;
    TrnTerrain* terrain = nullptr;
    PathState* path = nullptr;
    HillPath() {
        std::string error;
        EXPECT_TRUE(ContentTerrainLoad(TreePath("Content/Maps/hills.terrain"), &kit, &error)) << error;
        terrain = TrnCreateFromData(kit.rect, 0, kit.bloated.size(), kit.bloated.data(), nullptr, nullptr);
        EXPECT_TRUE(terrain);
        if (terrain)
            path = PathBloatTerrainOnly(terrain, kit.rect, 3, 0, 1, kStart);
    }
    ~HillPath() {
        if (path)
            PathDestroy(path);
        if (terrain)
            TrnDestroy(terrain);
    }
    static constexpr float kStart[2] = {0, 0};
};

TEST(PathKitMaps, HillMapTileMapEqualsTheStoredPicture) {
    HillPath hill;
    ASSERT_TRUE(hill.path);
    std::vector<uint8_t> tiles;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(PathGetTileMap(hill.path, hill.kit.rect, &tiles, &w, &h));
    const std::string header = "P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n1\n";
    std::string picture = header;
    picture.append(tiles.begin(), tiles.end());
    const std::string stored = TreePath("Engine/Map/Path/TestData/hills-tiles.pgm");
    const char* renew = getenv("HM_PATH_TILES_RENEW");
    if (renew && *renew == '1') {
        std::ofstream(stored, std::ios::binary | std::ios::trunc) << picture;
        GTEST_SKIP() << "renewed " << stored;
    }
    std::ifstream in(stored, std::ios::binary);
    const std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(want.size(), picture.size()) << stored;
    EXPECT_TRUE(want == picture) << "the hill map's tile map differs from " << stored;
    // Both kinds of tile are there: the flood stopped somewhere.
    EXPECT_NE(std::count(tiles.begin(), tiles.end(), 0), 0);
    EXPECT_NE(std::count(tiles.begin(), tiles.end(), 1), 0);
}

TEST(PathKitMaps, HillMapKeepsItsInvariantsAndAnswersAsBruteForce) {
    HillPath hill;
    ASSERT_TRUE(hill.path);
    const double area = PathExpectMapInvariants(hill.path, 0);
    PathBloatSource source;
    source.mapClass = 3;
    source.rect = hill.kit.rect;
    std::vector<float> heights;
    PathBloatSourceSetHeights(&source, hill.terrain, &heights);
    EXPECT_NEAR(area, FloodArea(source, {MathVec2{HillPath::kStart[0], HillPath::kStart[1]}}), 1e-3);
    ExpectOracles(hill.path, hill.kit.rect, 16, 10);
}

// The town map's ground mesh, bloated and loaded as a download: the bridge
// holds it, it has ground where the path data is walkable and none where
// the path data has walls, and its paths around a wall keep to the walkable
// ground, about as long as the shortest way the walls allow.
TEST(PathKitMaps, TheTownsGroundMeshAgreesWithItsPathData) {
    std::vector<ContentMap> maps;
    std::string error;
    ASSERT_TRUE(ContentMapCollect(TreePath("Content/Maps"), &maps, &error)) << error;
    unsigned meshes = 0;
    for (const ContentMap& map : maps) {
        if (!map.groundMesh)
            continue;
        SCOPED_TRACE(map.fileId);
        ++meshes;
        TArray<uint8_t> bloated;
        ASSERT_TRUE(BloatKitMap(map, &bloated));
        MapData* loaded = LoadKitMap(map, bloated);
        ASSERT_TRUE(loaded);
        const PeObject* bridge = loaded->pathEngine;
        ASSERT_TRUE(PeHasMesh(bridge));
        PathState* path = MapPathGetState(loaded->path);
        const PathWallOracle walls(path);
        const MathRect rect{loaded->params.x0, loaded->params.y0, loaded->params.x1, loaded->params.y1};
        const float altitude = float(map.groundMeshAltitude);

        // The navigation mesh keeps the walker's radius (10) and a voxel or
        // two off the walls; farther off, ground and no ground agree.
        std::mt19937 rng(map.fileId);
        std::uniform_real_distribution<float> x(rect.x0, rect.x1), y(rect.y0, rect.y1);
        unsigned ground = 0, bare = 0;
        for (int i = 0; i < 3000; ++i) {
            const float px = std::floor(x(rng)) + 0.5f, py = std::floor(y(rng)) + 0.5f;
            const double clear = walls.Distance(px, py);
            const bool inside = walls.Inside(px, py);
            float height = 7;
            const bool found = PeQueryAltitude(bridge, px, py, &height);
            if (inside && clear > 25) {
                ++ground;
                EXPECT_TRUE(found) << px << "," << py;
                EXPECT_NEAR(height, altitude, 1.5f) << px << "," << py;
            } else if (!inside && clear > 10) {
                ++bare;
                EXPECT_FALSE(found) << px << "," << py;
            }
        }
        EXPECT_GT(ground, 1000u);
        EXPECT_GT(bare, 100u);

        // Pairs of points well inside whose straight way a wall blocks.
        unsigned around = 0;
        auto deep = [&] {
            for (;;) {
                const float px = std::floor(x(rng)) + 0.5f, py = std::floor(y(rng)) + 0.5f;
                if (walls.Inside(px, py) && walls.Distance(px, py) > 40)
                    return AgentPointMake(px, py, 0);
            }
        };
        for (int tries = 0; around < 12 && tries < 400; ++tries) {
            const AgentPoint a = deep(), b = deep();
            if (walls.Walkable(a.x, a.y, b.x, b.y))
                continue;
            const double best = walls.Shortest(a.x, a.y, b.x, b.y);
            ASSERT_TRUE(std::isfinite(best));
            ++around;
            AgentPoint out[64];
            unsigned count = 0;
            PeFindPath(bridge, a, b, false, 0, 64, &count, out);
            ASSERT_GE(count, 3u) << a.x << "," << a.y << " to " << b.x << "," << b.y;
            EXPECT_NEAR(out[count - 1].x, b.x, 1.0f);
            EXPECT_NEAR(out[count - 1].y, b.y, 1.0f);
            double length = 0;
            for (unsigned i = 1; i < count; ++i) {
                EXPECT_TRUE(walls.Walkable(out[i - 1].x, out[i - 1].y, out[i].x, out[i].y))
                    << "leg " << out[i - 1].x << "," << out[i - 1].y << " to " << out[i].x << "," << out[i].y;
                length += std::hypot(out[i].x - out[i - 1].x, out[i].y - out[i - 1].y);
            }
            // The mesh's corners stand the walker's radius off the walls',
            // and Detour's corridor need not be the shortest one.
            EXPECT_GE(length, best - 2);
            EXPECT_LE(length, best * 1.05 + 60) << a.x << "," << a.y << " to " << b.x << "," << b.y;
        }
        EXPECT_EQ(around, 12u);
        MapDataFree(loaded);
    }
    EXPECT_GE(meshes, 1u);
}

}  // namespace
