// The kit's terrain tiles: the list, the coverage shapes of the quadrants,
// the DDS the file servers deliver, and the outpost map naming them by
// file id.
#include "Tools/Content/ContentTerrainTiles.h"

#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Tools/Content/ContentMap.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Without the variable the paths are relative, so the tests must then run from the folder that
// holds Content.
std::string Root() {
    const char* root = getenv("HM_TEST_DATA");
    return root ? root : ".";
}

TEST(ContentTerrainTiles, ListLinesAndTheirFaults) {
    std::vector<ContentTerrainTileArt> tiles;
    std::string error;
    // The comment line and the blank one yield no tile, and the trailing comment is cut before the
    // words are counted.
    ASSERT_TRUE(ContentTerrainTilesParse("# c\n\n0x100600 turf grass 1 2 3 # green\n0x100601 dust sand 4 5 6\n", &tiles,
                                         &error))
        << error;
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].fileId, 0x100600u);
    EXPECT_EQ(tiles[0].name, "turf");
    EXPECT_EQ(tiles[1].pattern, CONTENT_TILE_SAND);
    EXPECT_EQ(tiles[1].rgb[2], 6);
    struct Case {
        const char* text;
        const char* why;
    };
    // Each fault is paired with a fragment of its own message, so a line refused for another
    // reason fails the test. The last two repeat first a name, then a file id.
    const Case kCases[] = {
        {"0x1 a grass 1 2\n", "expected"},
        {"0x1 a grass 1 2 3 4\n", "expected"},
        {"zz a grass 1 2 3\n", "file id"},
        {"0x1 a moss 1 2 3\n", "pattern"},
        {"0x1 a rock 1 2 256\n", "outside 0..255"},
        {"0x1 a rock 1 2 3\n0x2 a earth 1 2 3\n", "twice"},
        {"0x1 a rock 1 2 3\n0x1 b earth 1 2 3\n", "twice"},
    };
    for (const Case& c : kCases) {
        // The list is reused across cases; the parser clears it first, so a tile left from one
        // case cannot make the next a duplicate.
        EXPECT_FALSE(ContentTerrainTilesParse(c.text, &tiles, &error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
    }
}

// Each quadrant's alpha in its coverage shape: quadrant 0 the lower half, 1
// the top-right corner, 2 the left half, 3 the bottom-right corner.
TEST(ContentTerrainTiles, QuadrantsCarryTheirCoverageShapes) {
    ContentTerrainTileArt tile;
    tile.fileId = 0x100600;
    // The pattern stays grass, whose shade is at least 0.55, so green 150 never falls below about
    // 82, clear of the 40 asked for at the end.
    tile.rgb[0] = 100;
    tile.rgb[1] = 150;
    tile.rgb[2] = 50;
    const std::vector<uint32_t> pixels = ContentTerrainTilePixels(tile);
    ASSERT_EQ(pixels.size(), 256u * 256u);
    // Bit 1 of q picks the row of quadrants and bit 0 the column: q = 3, u = 120, v = 8 reads the
    // pixel at x = 248, y = 136.
    auto alpha = [&](uint32_t q, uint32_t u, uint32_t v) {
        return pixels[size_t((q >> 1) * 128 + v) * 256 + (q & 1) * 128 + u] >> 24;
    };
    struct Case {
        uint32_t q, u, v, alpha;
    };
    // The points lie over 0.3 of a quadrant from the nominal edge, while the soft ramp and the
    // wander together reach 0.14, so exactly 0 or 255 is due whatever the noise. For quadrant 1 at
    // (8, 8) the distance to its corner is 0.94 against a radius of 0.62.
    const Case kCases[] = {
        {0, 64, 120, 255}, {0, 64, 8, 0},   {1, 120, 8, 255},  {1, 8, 120, 0},    {1, 8, 8, 0},
        {2, 8, 64, 255},   {2, 120, 64, 0}, {3, 120, 120, 255}, {3, 8, 8, 0},     {3, 120, 8, 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(alpha(c.q, c.u, c.v), c.alpha) << c.q << " " << c.u << " " << c.v;
    // Full colour everywhere, transparent texels included.
    for (uint32_t i = 0; i < pixels.size(); i += 997)
        EXPECT_GT((pixels[i] >> 8 & 0xFF), 40u) << i;
}

TEST(ContentTerrainTiles, TheDdsIsARawDxt3TileAndRepeats) {
    std::vector<ContentTerrainTileArt> tiles;
    std::string error;
    // Uses the real list, so a faulty line in it fails here with its line number.
    ASSERT_TRUE(ContentTerrainTilesLoad(Root() + "/" + CONTENT_TERRAIN_TILE_SOURCE, &tiles, &error)) << error;
    ASSERT_GE(tiles.size(), 4u);
    for (const ContentTerrainTileArt& tile : tiles) {
        const std::vector<uint8_t> dds = ContentMakeTerrainTile(tile);
        uint32_t format = 0, levels = 0;
        Coord2u dims{0, 0};
        ASSERT_TRUE(GrImageReadMemory(dds.size(), dds.data(), nullptr, nullptr, &format, &dims, &levels)) << tile.name;
        EXPECT_EQ(format, uint32_t(GR_FORMAT_DXT3));
        EXPECT_EQ(dims.x, 256u);
        EXPECT_EQ(dims.y, 256u);
        // Draws and encodes a second time and compares whole files, which would show any
        // dependence on something other than the record.
        EXPECT_EQ(ContentMakeTerrainTile(tile), dds) << "the same tile gives the same bytes";
    }
}

TEST(ContentTerrainTiles, TheOutpostNamesItsTilesByFileId) {
    std::vector<ContentMap> maps;
    std::string error;
    ASSERT_TRUE(ContentMapCollect(Root() + "/Content/Maps", &maps, &error)) << error;
    // Points into maps, which must not change while it is used; null means that no map has the
    // name.
    const ContentMap* outpost = nullptr;
    for (const ContentMap& map : maps)
        if (map.name == "cinderfold")
            outpost = &map;
    ASSERT_TRUE(outpost);
    ASSERT_FALSE(outpost->terrainTiles.empty());
    // A name shorter than two characters compares unequal here, so it fails the check without
    // throwing.
    for (const std::string& tile : outpost->terrainTiles)
        EXPECT_EQ(tile.compare(0, 2, "0x"), 0) << tile;
    // The order counts as well: this file id must come first in the map's tile list.
    EXPECT_EQ(outpost->terrainTiles[0], "0x100600");
}

}  // namespace
