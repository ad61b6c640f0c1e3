// Explored coverage: masks and corners, the satellite blocks' alpha checked
// by decoding them with libsquish, the chunk mesh, and bitmaps whose size
// and words do not agree.
#include "Game/Ui/Game/Map/GmMapCoverage.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// A bitmap of w x h cells whose explored cells the predicate names.
struct Grid {
    std::vector<uint32_t> words;
    GmMapExplored explored;
    template <class F>
    Grid(uint32_t w, uint32_t h, F explored_) {
        const uint32_t stride = (w + 31) / 32;
        words.assign(size_t(stride) * h, 0);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                if (explored_(x, y))
                    words[y * stride + x / 32] |= 1u << (x % 32);
        explored = {w, h, words.data(), uint32_t(words.size())};
    }
};

// The 16 alpha values of a block as libsquish decodes it.
std::vector<int> SquishAlpha(const uint8_t block[16]) {
    uint8_t rgba[64];
    squish::Decompress(rgba, block, squish::kDxt3);
    std::vector<int> alpha(16);
    for (int i = 0; i < 16; ++i)
        alpha[i] = rgba[4 * i + 3];
    return alpha;
}

std::vector<int> Nibbles(std::initializer_list<int> row, int rows = 4) {
    std::vector<int> out;
    for (int r = 0; r < rows; ++r)
        for (int v : row)
            out.push_back(v * 17);
    return out;
}

TEST(GmMapCoverage, MasksAndCorners) {
    const Grid one(64, 64, [](uint32_t x, uint32_t y) { return x == 5 && y == 7; });
    EXPECT_EQ(GmMapCoverageMask(one.explored, 5, 7), 1u << 4);
    EXPECT_EQ(GmMapCoverageMask(one.explored, 6, 8), 1u << 0);
    EXPECT_EQ(GmMapCoverageMask(one.explored, 4, 7), 1u << 5);
    EXPECT_EQ(GmMapCoverageMask(one.explored, 9, 9), 0u);
    float c[4];
    GmMapCoverageCorners(1u << 4, c);
    for (float v : c)
        EXPECT_FLOAT_EQ(v, 0.25f);
    GmMapCoverageCorners(0x1FF, c);
    for (float v : c)
        EXPECT_FLOAT_EQ(v, 1.0f);
    GmMapCoverageCorners(1u << 0 | 1u << 4, c);  // top-left neighbour too
    EXPECT_FLOAT_EQ(c[0], 0.5f);
    EXPECT_FLOAT_EQ(c[3], 0.25f);
    // Cells outside the bitmap count as unexplored.
    const Grid full(32, 4, [](uint32_t, uint32_t) { return true; });
    EXPECT_EQ(GmMapCoverageMask(full.explored, 0, 0), 0x1B0u);
    EXPECT_EQ(GmMapCoverageMask(full.explored, 31, 3), 0x01Bu);
    EXPECT_EQ(GmMapCoverageMask(full.explored, -1, -1), 0x100u);
    EXPECT_EQ(GmMapCoverageMask(GmMapExplored{}, 3, 3), 0u);
}

// The written blocks decoded by libsquish: alpha = nibble x 17, colours as
// they were.
TEST(GmMapCoverage, SatelliteBlocksDecodeToTheCoverage) {
    // Explored: the left 8 cells of every row; one lone cell at (12, 2).
    const Grid grid(32, 4, [](uint32_t x, uint32_t y) { return x < 8 || (x == 12 && y == 2); });
    const uint32_t width = 32 * 4, height = 4 * 4;
    std::vector<uint8_t> blocks(size_t(width / 4) * (height / 4) * 16);
    std::mt19937 random(7);
    for (uint8_t& b : blocks)
        b = uint8_t(random());
    const std::vector<uint8_t> before = blocks;
    GmMapCoverageWriteBlocks(grid.explored, 0, 0, width, height, blocks.data());
    auto block = [&](uint32_t bx, uint32_t by) { return blocks.data() + (by * (width / 4) + bx) * 16; };
    EXPECT_EQ(SquishAlpha(block(3, 1)), Nibbles({15, 15, 15, 15}));  // inside
    EXPECT_EQ(SquishAlpha(block(7, 1)), Nibbles({15, 13, 11, 9}));   // last explored cell
    EXPECT_EQ(SquishAlpha(block(8, 1)), Nibbles({7, 5, 3, 1}));      // first unexplored cell
    EXPECT_EQ(SquishAlpha(block(9, 1)), Nibbles({0, 0, 0, 0}));      // mask 0
    EXPECT_EQ(SquishAlpha(block(12, 2)), Nibbles({3, 3, 3, 3}));     // a lone cell
    // Colour halves untouched: the decoded colours match the old block's.
    for (size_t i = 0; i < blocks.size(); i += 16) {
        uint8_t a[64], b[64];
        squish::Decompress(a, before.data() + i, squish::kDxt3);
        squish::Decompress(b, blocks.data() + i, squish::kDxt3);
        for (int t = 0; t < 16; ++t)
            ASSERT_EQ(memcmp(a + 4 * t, b + 4 * t, 3), 0) << i;
    }
}

// A rectangle starting inside the picture takes its cells from there.
TEST(GmMapCoverage, BlocksOfARectangleTakeTheirOwnCells) {
    const Grid grid(32, 8, [](uint32_t x, uint32_t y) { return x >= 4 && y >= 4; });
    std::vector<uint8_t> blocks(4 * 4 * 16, 0);
    GmMapCoverageWriteBlocks(grid.explored, 16, 16, 16, 16, blocks.data());
    // Cell (4, 4): the corner of the explored area (corners 1/4, 1/2, 1/2, 1).
    EXPECT_EQ(SquishAlpha(blocks.data()), std::vector<int>({51, 68, 85, 102, 68, 85, 119, 136, 85, 119, 136, 153,
                                                           102, 136, 153, 187}));
    EXPECT_EQ(SquishAlpha(blocks.data() + 5 * 16), Nibbles({15, 15, 15, 15}));
}

TEST(GmMapCoverage, TheChunkMeshPlacesCellsAndCarriesCornerCoverage) {
    const Grid grid(64, 128, [](uint32_t x, uint32_t y) { return x == 17 && y == 35; });
    std::vector<GmMapCoverageVertex> v(GM_MAP_MESH_VERTICES);
    std::vector<uint16_t> ix(GM_MAP_MESH_INDICES);
    GmMapCoverageMesh(grid.explored, 1, 2, v.data(), ix.data());
    // Cell (1, 3) of chunk (1, 2) is map cell (17, 35).
    const uint32_t n = (3 * 16 + 1) * 4;
    EXPECT_FLOAT_EQ(v[n].x, 512 + 32);
    EXPECT_FLOAT_EQ(v[n].y, -(1024 + 96));
    EXPECT_FLOAT_EQ(v[n + 3].x, 512 + 64);
    EXPECT_FLOAT_EQ(v[n + 3].y, -(1024 + 128));
    EXPECT_FLOAT_EQ(v[n].u, 1.0f / 16);
    EXPECT_FLOAT_EQ(v[n + 3].v, 4.0f / 16);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(v[n + k].c0, 0.25f);
        EXPECT_FLOAT_EQ(v[n + k].c1, 0.25f);
    }
    EXPECT_FLOAT_EQ(v[0].c0, 0);
    const uint16_t first[6] = {uint16_t(n), uint16_t(n + 3), uint16_t(n + 2), uint16_t(n), uint16_t(n + 1),
                               uint16_t(n + 3)};
    EXPECT_EQ(memcmp(&ix[(3 * 16 + 1) * 6], first, sizeof(first)), 0);
    EXPECT_EQ(ix.back(), GM_MAP_MESH_VERTICES - 1);
}

// A bitmap whose words fall short of its size reads the missing cells as
// unexplored; a size of zero or without words gives no coverage.
// Every block of a patch takes the alpha of its own cell's 3 x 3 mask, over a
// random bitmap whose rows do not fill their last word, on a patch that
// starts inside the picture and runs past its right and bottom edges; the
// colour halves stay as they were, with or without a bitmap.
TEST(GmMapCoverage, EveryBlockTakesItsOwnCellsMask) {
    std::mt19937 random(103);
    const Grid grid(40, 12, [&](uint32_t, uint32_t) { return random() % 3 != 0; });
    const uint32_t x0 = 8, y0 = 4, width = 256, height = 64;
    const uint32_t cols = width / 4, rows = height / 4;
    for (const GmMapExplored& explored : {grid.explored, GmMapExplored{40, 12, nullptr, 0}}) {
        std::vector<uint8_t> blocks(size_t(cols) * rows * 16);
        for (uint8_t& b : blocks)
            b = uint8_t(random());
        const std::vector<uint8_t> before = blocks;
        GmMapCoverageWriteBlocks(explored, x0, y0, width, height, blocks.data());
        for (uint32_t by = 0; by < rows; ++by)
            for (uint32_t bx = 0; bx < cols; ++bx) {
                const size_t at = (size_t(by) * cols + bx) * 16;
                uint64_t alpha = 0;
                memcpy(&alpha, blocks.data() + at, 8);
                ASSERT_EQ(alpha, GmMapCoverageBlockAlpha(GmMapCoverageMask(explored, x0 / 4 + bx, y0 / 4 + by)))
                    << bx << ", " << by;
                ASSERT_EQ(memcmp(blocks.data() + at + 8, before.data() + at + 8, 8), 0) << bx << ", " << by;
            }
    }
}

TEST(GmMapCoverage, HostileBitmapsReadOnlyTheirWords) {
    const uint32_t words[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    const GmMapExplored shortGrid = {64, 1000000, words, 2};
    EXPECT_TRUE(GmMapExploredAt(shortGrid, 63, 0));
    EXPECT_FALSE(GmMapExploredAt(shortGrid, 0, 1));
    EXPECT_FALSE(GmMapExploredAt(shortGrid, 0, 999999));
    const GmMapExplored huge = {0xFFFFFFFFu, 0xFFFFFFFFu, words, 2};
    EXPECT_FALSE(GmMapExploredAt(huge, 0xFFFFFFFEll, 0xFFFFFFFEll));
    EXPECT_TRUE(GmMapExploredAt(huge, 33, 0));
    const GmMapExplored none = {64, 64, nullptr, 0};
    EXPECT_EQ(GmMapCoverageMask(none, 3, 3), 0u);
    std::vector<GmMapCoverageVertex> v(GM_MAP_MESH_VERTICES);
    std::vector<uint16_t> ix(GM_MAP_MESH_INDICES);
    GmMapCoverageMesh(huge, 0xFFFF, 0xFFFF, v.data(), ix.data());
}

}  // namespace
