// Cutting a local map's DXT1 picture into 256 x 256 tiles: the grid, the
// blocks each tile takes, and the zeros past the picture's edges.
#include "Game/Ui/Game/Map/GmMapPicture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(GmMapPicture, GridCoversThePicture) {
    struct Case {
        Coord2u dims, grid;
    };
    const Case kCases[] = {{{256, 256}, {1, 1}}, {{257, 256}, {2, 1}}, {{300, 520}, {2, 3}}, {{4, 4}, {1, 1}},
                           {{1, 1}, {1, 1}}};
    for (const Case& c : kCases) {
        const Coord2u g = GmMapPictureGrid(c.dims);
        EXPECT_EQ(g.x, c.grid.x) << c.dims.x << " x " << c.dims.y;
        EXPECT_EQ(g.y, c.grid.y) << c.dims.x << " x " << c.dims.y;
    }
}

// A 300 x 260 picture is 75 x 65 blocks: each block holds its own column
// and row in its first bytes, so every copied block is recognised.
TEST(GmMapPicture, TilesTakeTheirBlocksAndZeroTheRest) {
    const Coord2u dims = {300, 260};
    const uint32_t cols = 75, rows = 65;
    std::vector<uint8_t> blocks(size_t(cols) * rows * 8, 0);
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < cols; ++x) {
            uint8_t* b = &blocks[(size_t(y) * cols + x) * 8];
            b[0] = uint8_t(x), b[1] = uint8_t(y), b[2] = 0xA5;
        }
    std::vector<uint8_t> tile(GM_MAP_PICTURE_TILE_BYTES, 0xCC);
    struct Case {
        uint32_t col, row;
        uint32_t blockCols, blockRows;  // the blocks the tile takes from the picture
    };
    const Case kCases[] = {{0, 0, 64, 64}, {1, 0, 11, 64}, {0, 1, 64, 1}, {1, 1, 11, 1}, {2, 0, 0, 0}};
    for (const Case& c : kCases) {
        GmMapPictureTile(blocks.data(), dims, c.col, c.row, tile.data());
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x) {
                const uint8_t* b = &tile[(size_t(y) * 64 + x) * 8];
                if (x < c.blockCols && y < c.blockRows) {
                    ASSERT_EQ(b[0], uint8_t(c.col * 64 + x)) << c.col << "," << c.row << " block " << x << "," << y;
                    ASSERT_EQ(b[1], uint8_t(c.row * 64 + y)) << c.col << "," << c.row << " block " << x << "," << y;
                    ASSERT_EQ(b[2], 0xA5);
                } else {
                    const uint8_t zero[8] = {};
                    ASSERT_EQ(memcmp(b, zero, 8), 0) << c.col << "," << c.row << " block " << x << "," << y;
                }
            }
    }
}

}  // namespace
