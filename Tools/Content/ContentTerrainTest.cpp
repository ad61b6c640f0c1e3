// The kit's terrains: every section of Content/Maps expands and imports in
// the client with the heights the kit recorded, and writes the same bytes
// on every build.
#include "Tools/Content/ContentTerrain.h"

#include "Engine/Map/Shore/ShrBuild.h"
#include "Engine/Map/Terrain/TrnData.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnTexBlend.h"
#include "Tools/Content/ContentMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

std::string MapsFolder() {
    const char* root = getenv("HM_TEST_DATA");
    return std::string(root ? root : ".") + "/Content/Maps";
}

uint64_t Digest(const void* data, size_t bytes) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < bytes; ++i)
        h = (h ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
    return h;
}

TEST(ContentTerrain, EveryMapImportsWithTheRecordedHeights) {
    struct Case {
        const char* name;
        uint32_t gx, gy;
        size_t tiles;
    };
    const Case kCases[] = {{"one", 1, 1, 1}, {"pair", 2, 1, 3}, {"hills", 16, 16, 5}, {"cinderfold", 4, 4, 3}};
    const char16_t paths[] = u"shine\0tile\0";
    for (const Case& c : kCases) {
        ContentTerrain t;
        std::string error;
        ASSERT_TRUE(ContentTerrainLoad(MapsFolder() + "/" + c.name + ".terrain", &t, &error)) << error;
        EXPECT_EQ(t.source.dims[0], c.gx * 32);
        EXPECT_EQ(t.source.dims[1], c.gy * 32);
        EXPECT_EQ(t.tileNames.size(), c.tiles);
        TrnTerrain* terrain =
            TrnDataImport(t.rect, TERRAIN_FLAG_SHINE_PATH, t.bloated.size(), t.bloated.data(), paths, nullptr);
        ASSERT_NE(terrain, nullptr) << c.name;
        const uint32_t w = t.source.dims[0];
        for (size_t i = 0; i < t.heights.size(); ++i) {
            const size_t chunk = i / 1024, k = i % 1024;
            const uint32_t x = uint32_t(chunk % (w / 32)) * 32 + uint32_t(k % 32);
            const uint32_t y = uint32_t(chunk / (w / 32)) * 32 + uint32_t(k / 32);
            ASSERT_EQ(std::bit_cast<uint32_t>(*terrain->mapMgr.heights.At(x, y)), std::bit_cast<uint32_t>(t.heights[i]))
                << c.name << " " << x << "," << y;
        }
        TrnDestroy(terrain);
        // A second build writes the same bytes.
        ContentTerrain again;
        ASSERT_TRUE(ContentTerrainLoad(MapsFolder() + "/" + c.name + ".terrain", &again, &error));
        EXPECT_EQ(again.stripped, t.stripped);
        EXPECT_EQ(again.bloated, t.bloated);
    }
}

// Every cell of every kit terrain, as the client imports it, draws its tiles
// whole: a base and at most two more layers (where the outpost's height
// band met its steep hill, three kinds of ground once shared cells).
TEST(ContentTerrain, EveryCellDrawsItsTilesWhole) {
    const char16_t paths[] = u"shine\0tile\0";
    for (const char* name : {"one", "pair", "hills", "cinderfold"}) {
        ContentTerrain t;
        std::string error;
        ASSERT_TRUE(ContentTerrainLoad(MapsFolder() + "/" + name + ".terrain", &t, &error)) << error;
        TrnTerrain* terrain =
            TrnDataImport(t.rect, TERRAIN_FLAG_SHINE_PATH, t.bloated.size(), t.bloated.data(), paths, nullptr);
        ASSERT_NE(terrain, nullptr) << name;
        const TrnMapMgr& map = terrain->mapMgr;
        uint32_t unfit = 0;
        for (uint32_t y = 0; y < map.tileIds.dimsY; ++y)
            for (uint32_t x = 0; x < map.tileIds.dimsX; ++x) {
                const uint8_t ids[4] = {*map.tileIds.At(x, y), *map.tileIds.At(x + 1, y), *map.tileIds.At(x, y + 1),
                                        *map.tileIds.At(x + 1, y + 1)};
                uint32_t types[4];
                for (int i = 0; i < 4; ++i)
                    types[i] = ids[i] < map.tileBytes.size() ? map.tileBytes[ids[i]] : 0;
                unfit += !TrnCellFitsLayers(ids, types);
            }
        EXPECT_EQ(unfit, 0u) << name;
        TrnDestroy(terrain);
    }
}

// Cells where three or four kinds of ground meet, each corner possibly its
// own kind, are laid again until every cell fits; a grid that already fits
// is left as it is.
TEST(ContentTerrain, CellsOfManyKindsAreLaidToFit) {
    std::vector<ContentTerrainTile> tiles(4);
    for (uint8_t i = 0; i < 4; ++i)
        tiles[i].byte = uint8_t(i + 1);
    struct Case {
        const char* name;
        std::vector<float> rows;  // 2 x 2 tile numbers
    };
    const Case kCases[] = {
        {"four kinds", {0, 1, 2, 3}},
        {"three kinds", {0, 1, 2, 2}},
        {"two kinds", {0, 1, 1, 0}},
    };
    for (const Case& c : kCases) {
        std::vector<float> rows = c.rows;
        std::string error;
        ASSERT_TRUE(ContentTerrainFitCellLayers(2, 2, tiles, &rows, &error)) << c.name << ": " << error;
        uint8_t ids[4];
        uint32_t types[4];
        for (int i = 0; i < 4; ++i) {
            ids[i] = uint8_t(rows[size_t(i)]);
            types[i] = tiles[ids[i]].byte;
        }
        EXPECT_TRUE(TrnCellFitsLayers(ids, types)) << c.name;
        if (std::string(c.name) == "two kinds") {
            EXPECT_EQ(rows, c.rows);
        }
    }    // A grid of the wrong size or naming an unlisted tile is refused.
    std::vector<float> rows = {0, 1, 2};
    std::string error;
    EXPECT_FALSE(ContentTerrainFitCellLayers(2, 2, tiles, &rows, &error));
    rows = {0, 1, 2, 4};
    EXPECT_FALSE(ContentTerrainFitCellLayers(2, 2, tiles, &rows, &error));
    EXPECT_NE(error.find("not listed"), std::string::npos) << error;
}

TEST(ContentTerrain, HillMapHasItsFeatures) {
    ContentTerrain t;
    std::string error;
    ASSERT_TRUE(ContentTerrainLoad(MapsFolder() + "/hills.terrain", &t, &error)) << error;
    float lowest = -1e9f, highest = 1e9f;
    for (float z : t.heights) {
        lowest = std::max(lowest, z);
        highest = std::min(highest, z);
    }
    EXPECT_GT(lowest, 0.0f);        // the basin dips below z = 0
    EXPECT_LT(highest, -700.0f);    // the plateau and the hills
    // Some cells lie in full shadow, and the shadow codes decode.
    size_t shadowed = 0;
    for (uint8_t b : t.source.cellMasks)
        shadowed += size_t(std::popcount(b));
    EXPECT_GT(shadowed, 0u);
    // The kit's output is fixed on every build and optimisation level: a
    // change to the writer, the encoder or the formula shows here.
    EXPECT_EQ(Digest(t.stripped.data(), t.stripped.size()), 0xfe5cdc4e3fe74c09ull);
    EXPECT_EQ(Digest(t.heights.data(), t.heights.size() * 4), 0x47b1078f85ea678cull);
    EXPECT_EQ(Digest(t.bloated.data(), t.bloated.size()), 0x59b1ee252fae05cbull);
}

// The height the client's decoder yields at a world point of a terrain
// centred on the origin (up is -z).
float HeightAt(const ContentTerrain& t, float wx, float wy) {
    const uint32_t w = t.source.dims[0], h = t.source.dims[1];
    const uint32_t x = uint32_t(wx / 96 + float(w) / 2), y = uint32_t(wy / 96 + float(h) / 2);
    const size_t chunk = size_t(y / 32) * (w / 32) + x / 32;
    return t.heights[chunk * 1024 + (y % 32) * 32 + x % 32];
}

// The ground the client draws at a world point, between the samples
// bilinear. The client puts sample row r at y = rect.y1 - 96 r (its rows
// count down from the map's top edge), while the section places its
// features with row r at (r - h / 2) * 96: in the world they stand mirrored
// across y = 0, so a world point reads the section at (x, -y).
float GroundAt(const ContentTerrain& t, float wx, float wy) {
    const uint32_t w = t.source.dims[0], h = t.source.dims[1];
    const float fx = wx / 96 + float(w) / 2, fy = -wy / 96 + float(h) / 2;
    const float left = std::floor(fx), top = std::floor(fy), ax = fx - left, ay = fy - top;
    const auto at = [&](float x, float y) {
        return HeightAt(t, (x - float(w) / 2) * 96 + 1, (y - float(h) / 2) * 96 + 1);  // inside the sample's square
    };
    return (at(left, top) * (1 - ax) + at(left + 1, top) * ax) * (1 - ay) +
           (at(left, top + 1) * (1 - ax) + at(left + 1, top + 1) * ax) * ay;
}

// The outpost: flat at the spawn point, a hill to its north-east and a wall
// across the way south of it, each where its statement puts it.
TEST(ContentTerrain, OutpostHasItsHillAndWallNearTheSpawn) {
    ContentTerrain t;
    std::string error;
    ASSERT_TRUE(ContentTerrainLoad(MapsFolder() + "/cinderfold.terrain", &t, &error)) << error;
    EXPECT_EQ(t.rect.x0, -6144.0f);
    EXPECT_EQ(t.rect.y1, 6144.0f);
    EXPECT_NEAR(HeightAt(t, 1, 2), 0.0f, 16.0f);           // the spawn point
    EXPECT_LT(HeightAt(t, 1400, 1100), -440.0f);           // the hill's top
    EXPECT_NEAR(HeightAt(t, 2600, 2400), 0.0f, 16.0f);     // well beyond it
    EXPECT_NEAR(HeightAt(t, -200, -700), -320.0f, 24.0f);  // on the wall
    EXPECT_NEAR(HeightAt(t, -200, -950), 0.0f, 16.0f);     // beside it
    EXPECT_NEAR(HeightAt(t, 800, -700), 0.0f, 16.0f);      // past its end
    EXPECT_GT(HeightAt(t, 2400, -400), 200.0f);            // the pond's bottom
    EXPECT_NEAR(HeightAt(t, 2400, 400), 0.0f, 16.0f);      // beyond its rim
}

// The outpost's pond: its water stands below the spawn point's ground and
// in the terrain's basin, and its surf runs along the waterline, wound so
// that the strips lie over the water, not over the bank.
TEST(ContentTerrain, OutpostSurfFollowsItsPondsWaterline) {
    std::vector<ContentMap> maps;
    std::string error;
    ASSERT_TRUE(ContentMapCollect(MapsFolder(), &maps, &error)) << error;
    const auto outpost = std::find_if(maps.begin(), maps.end(), [](const ContentMap& m) { return m.fileId == 0x2000; });
    ASSERT_NE(outpost, maps.end());
    ASSERT_TRUE(outpost->env.water);
    ASSERT_TRUE(outpost->water);
    ContentTerrain t;
    ASSERT_TRUE(ContentTerrainLoad(MapsFolder() + "/" + outpost->terrain + ".terrain", &t, &error)) << error;
    const float waterZ = -outpost->env.waterValues[0];  // up is -z
    EXPECT_LT(GroundAt(t, 1, 2), waterZ - 40.0f) << "the spawn point under water";
    ASSERT_EQ(outpost->shores.size(), 1u);
    const ContentMapShore& shore = outpost->shores[0];
    ASSERT_TRUE(shore.loop);
    // The client lays the strips a unit above the shore's level plus Z, and
    // that level follows the water only at or above z = 0.
    EXPECT_NEAR(std::min(waterZ, 0.0f) + shore.z - 1.0f, waterZ - 1.0f, 0.5f) << "the surf off the water";
    std::vector<MathVec2> points;
    for (size_t i = 0; i + 1 < shore.xy.size(); i += 2)
        points.push_back({shore.xy[i], shore.xy[i + 1]});
    for (uint32_t i = 0; i < points.size(); ++i) {
        const MathVec2 p = points[i];
        const MathVec2 n = ShrChainNormal(points.data(), uint32_t(points.size()), true, i);
        EXPECT_NEAR(GroundAt(t, p.x, p.y), waterZ, 20.0f) << "point " << i << " off the waterline";
        EXPECT_GT(GroundAt(t, p.x + 150 * n.x, p.y + 150 * n.y), waterZ + 20.0f) << "point " << i << ": no water";
        EXPECT_LT(GroundAt(t, p.x - 250 * n.x, p.y - 250 * n.y), waterZ - 20.0f) << "point " << i << ": no bank";
    }
}

TEST(ContentTerrain, BadSectionsAreRefused) {
    const char* kBad[] = {
        "chunks 0 1\ntile a 1 1\n",
        "chunks 200 1\ntile a 1 1\n",
        "heights wobbly\ntile a 1 1\n",
        "tile a 128 1\n",
        "chunks 1 1\n",
        "tile a 1 1\ncliff 3 40\n",
        "tile a 1 1\nelevation 95\n",
        "tile a 1 1\nsparkle 1\n",
        "tile a 1 1\nhill 0 0 0 100\n",
        "tile a 1 1\nhill 0 0 100\n",
        "tile a 1 1\nwall 0 0 10 10 0 100\n",
        "tile a 1 1\nwall 0 0 10 10 5\n",
    };
    for (const char* text : kBad) {
        ContentTerrainSpec spec;
        std::string error;
        EXPECT_FALSE(ContentTerrainParse(text, ".", &spec, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
    ContentTerrainSpec spec;
    std::string error;
    ASSERT_TRUE(ContentTerrainParse("heights pgm missing.pgm 1 0\ntile a 1 1\n", "/nonexistent", &spec, &error));
    ContentTerrain t;
    EXPECT_FALSE(ContentTerrainBuild(spec, &t, &error));
}

}  // namespace
