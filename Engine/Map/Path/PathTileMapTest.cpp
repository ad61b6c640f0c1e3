#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathTestUtil.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> TileMap(const std::vector<PathFixtureRect>& rooms, const MathRect& mapRect, uint32_t* w,
                             uint32_t* h) {
    PathFixture f;
    f.maps.push_back(PathFixtureMap{rooms});
    PathState* path = PathFixtureLoad(f);
    std::vector<uint8_t> tiles;
    EXPECT_TRUE(PathGetTileMap(path, mapRect, &tiles, w, h));
    PathDestroy(path);
    return tiles;
}

// A room ending on a tile border covers no tile past its right edge, and a
// room covering the whole map ends inside the array.
TEST(PathTileMap, RunsEndAtTheRightEdge) {
    uint32_t w = 0, h = 0;
    const std::vector<uint8_t> half = TileMap({{0, 0, 480, 960}}, MathRect{0, 0, 960, 960}, &w, &h);
    ASSERT_EQ(w, 10u);
    ASSERT_EQ(h, 10u);
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c)
            EXPECT_EQ(half[r * w + c], c < 5 ? 0 : 1) << c << "," << r;

    const std::vector<uint8_t> whole = TileMap({{0, 0, 960, 960}}, MathRect{0, 0, 960, 960}, &w, &h);
    ASSERT_EQ(whole.size(), 100u);
    for (uint8_t t : whole)
        EXPECT_EQ(t, 0);
}

TEST(PathTileMap, RowsCountFromTheTop) {
    uint32_t w = 0, h = 0;
    const std::vector<uint8_t> tiles = TileMap({{100, 700, 300, 860}}, MathRect{0, 0, 960, 960}, &w, &h);
    // y 860..700 lies in rows 1 and 2 from the top; x 100..300 reaches into
    // columns 1 to 3.
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c)
            EXPECT_EQ(tiles[r * w + c], (r == 1 || r == 2) && c >= 1 && c <= 3 ? 0 : 1) << c << "," << r;
}

TEST(PathTileMap, NoMapsNoTiles) {
    const uint32_t guid[4] = {};
    const float start[2] = {0, 0};
    PathState* path = PathCreate(guid, 1, start);
    std::vector<uint8_t> tiles;
    uint32_t w = 0, h = 0;
    EXPECT_FALSE(PathGetTileMap(path, MathRect{0, 0, 960, 960}, &tiles, &w, &h));
    PathDestroy(path);
}

}  // namespace
