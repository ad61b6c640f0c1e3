// World-map pictures from a readable source: the statements, the painted
// colours and the tiles a continent's tables name.
#include "Tools/Content/ContentWorldMap.h"

#include "Base/Rtl/FileId.h"
#include "Game/Const/ConstMission.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const char kSource[] =
    "# a square island with a forest and a town\n"
    "world 1\n"
    "sea 10 20 200\n"
    "land 200 180 100  400 400  1400 400  1400 1400  400 1400\n"
    "region Thornwold 20 160 40  600 600  900 600  900 900  600 900\n"
    "town Cinderfold_Outpost 1200 1200\n";

TEST(ContentWorldMap, ParsesItsStatementsAndRefusesBadOnes) {
    ContentWorldMap map;
    std::string error;
    ASSERT_TRUE(ContentWorldMapParse(kSource, &map, &error)) << error;
    EXPECT_EQ(map.world, 1u);
    ASSERT_EQ(map.lands.size(), 1u);
    ASSERT_EQ(map.regions.size(), 1u);
    EXPECT_EQ(map.regions[0].name, "Thornwold");
    ASSERT_EQ(map.towns.size(), 1u);
    EXPECT_FLOAT_EQ(map.towns[0].x, 1200);
    const char* const kBad[] = {
        "sea 1 2 3\n",                             // no world
        "world 9\n",                               // a world without tiles
        "world 1\nland 1 2 3 0 0 10 0\n",          // two points
        "world 1\nland 1 2 300 0 0 10 0 10 10\n",  // a colour past 255
        "world 1\nland 1 2 3 0 0 10 0 10\n",       // an odd coordinate count
        "world 1\ntown Nowhere 5\n",
        "world 1\nmountain 5\n",
    };
    for (const char* bad : kBad) {
        ContentWorldMap other;
        EXPECT_FALSE(ContentWorldMapParse(bad, &other, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ContentWorldMap, PaintsSeaLandRegionsAndTowns) {
    ContentWorldMap map;
    std::string error;
    ASSERT_TRUE(ContentWorldMapParse(kSource, &map, &error)) << error;
    auto rgb = [](uint32_t c, int shift) { return (c >> shift) & 0xFF; };
    const uint32_t sea = ContentWorldMapColor(map, 100, 100);
    EXPECT_GT(rgb(sea, 0), rgb(sea, 16));  // blue
    const uint32_t land = ContentWorldMapColor(map, 450 + 300, 1100);
    EXPECT_GT(rgb(land, 16), rgb(land, 0));  // sand
    const uint32_t forest = ContentWorldMapColor(map, 750, 750);
    EXPECT_GT(rgb(forest, 8), rgb(forest, 16));  // green
    const uint32_t town = ContentWorldMapColor(map, 1200, 1200);
    EXPECT_GT(rgb(town, 16), rgb(town, 8) + 40);  // the town's red dot
    // The same point paints the same colour every time.
    EXPECT_EQ(ContentWorldMapColor(map, 777, 777), ContentWorldMapColor(map, 777, 777));
}

// Every tile the world tables name for the continent, once, as a DDS file.
TEST(ContentWorldMap, MakesEveryTileTheTablesName) {
    ContentWorldMap map;
    std::string error;
    ASSERT_TRUE(ContentWorldMapParse(kSource, &map, &error)) << error;
    std::vector<ContentWorldMapFile> files;
    ASSERT_TRUE(ContentWorldMapMakeFiles(map, &files, &error)) << error;
    std::set<uint32_t> ids;
    for (const ContentWorldMapFile& f : files) {
        EXPECT_TRUE(ids.insert(f.fileId).second) << f.fileId;
        ASSERT_GE(f.bytes.size(), 128u);
        EXPECT_EQ(std::string(f.bytes.begin(), f.bytes.begin() + 4), "DDS ");
    }
    const ConstWorldData* r = ConstWorldGetData(1);
    std::set<uint32_t> expected = {52024, 72168, 66630, 111829, 23867};
    for (uint32_t y = 0; y < r->chunkCY; ++y)
        for (uint32_t x = 0; x < r->chunkCX; ++x)
            for (const char16_t* path : {ConstWorldMapGetChunkFile(1, {x, y}), ConstWorldMapGetParchmentFile(1, {x, y}),
                                         ConstWorldMapGetSatelliteFile(1, {x, y})})
                if (path)
                    expected.insert(FileIdFromPath(path));
    EXPECT_EQ(ids, expected);
    // A later world adds its tiles without the view's art again.
    std::vector<ContentWorldMapFile> later = {{52024, "ramp", {1}}};
    ASSERT_TRUE(ContentWorldMapMakeFiles(map, &later, &error)) << error;
    EXPECT_EQ(later.size(), files.size() - 4);
}

}  // namespace
