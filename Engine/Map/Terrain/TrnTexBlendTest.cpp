// Corner ordering, cell layers and the low-detail image of a chunk.
#include "Engine/Map/Terrain/TrnTexBlend.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnTexAtlas.h"
#include "Engine/Map/Terrain/TrnTexBlock.h"
#include "Engine/Map/Terrain/TrnTexTiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <cstring>

namespace {

// Shared by CountLines and the test that registers it, which sets it back to 0 before counting.
std::atomic<int> g_fourTypeLines{0};

// A log sink that counts only the lines about four tile types, so other logging during the test
// cannot disturb the count.
void CountLines(unsigned, const char16_t text[]) {
    if (std::u16string(text).find(u"four tile types") != std::u16string::npos)
        ++g_fourTypeLines;
}

// Packs corner numbers as TrnCornerOrder does, two bits each with the lowest type's corner in the
// low bits: Order(3, 2, 1, 0) is 3 + 8 + 16 + 0 = 0x1B.
uint8_t Order(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return uint8_t(a | b << 2 | c << 4 | d << 6);
}

TEST(TrnTexBlend, CornersSortByType) {
    struct Case {
        uint32_t types[4];
        uint8_t order;
    };
    // In {0, 9, 4, 4} corner 0 has the lowest type, corners 2 and 3 tie and corner 1 comes last,
    // hence 0, 2, 3, 1.
    const Case kCases[] = {
        {{5, 5, 5, 5}, Order(0, 1, 2, 3)},
        {{3, 2, 1, 0}, Order(3, 2, 1, 0)},
        {{1, 0, 0, 1}, Order(1, 2, 0, 3)},  // equal types in the order the exchanges leave
        {{0, 9, 4, 4}, Order(0, 2, 3, 1)},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(TrnCornerOrder(c.types), c.order) << int(c.order);
}

TEST(TrnTexBlend, LayersOfACell) {
    struct Case {
        uint8_t ids[4];
        uint32_t types[4];
        uint32_t baseTile, count, tile0, mask0, tile1, mask1;
    };
    // Masks name corners by bit: 0x6 is top-right and bottom-left, 0x2 is top-right, 0xC is both
    // bottom corners. Corners of the base type appear in no mask, and unused runs must read tile 0
    // and mask 0.
    const Case kCases[] = {
        {{4, 5, 6, 7}, {2, 2, 2, 2}, 4, 0, 0, 0, 0, 0},  // one type: the base alone
        {{1, 8, 9, 1}, {0, 3, 3, 0}, 1, 1, 9, 0x6, 0, 0},  // one run, led by the first of its sorted corners
        {{1, 2, 3, 3}, {0, 1, 2, 2}, 1, 2, 2, 0x2, 3, 0xC},
    };
    for (const Case& c : kCases) {
        RandPm rng;
        RandPmSeed(&rng, 1);
        TrnCellRuns runs;
        EXPECT_TRUE(TrnCellRunsGet(&rng, c.ids, c.types, TrnCornerOrder(c.types), 0, &runs));
        EXPECT_EQ(runs.baseTile, c.baseTile);
        EXPECT_EQ(runs.count, c.count);
        EXPECT_EQ(runs.tile[0], c.tile0);
        EXPECT_EQ(runs.mask[0], c.mask0);
        EXPECT_EQ(runs.tile[1], c.tile1);
        EXPECT_EQ(runs.mask[1], c.mask1);
    }
}

TEST(TrnTexBlend, OneNumberPerCellWhateverTheBlendValue) {
    const uint8_t ids[4] = {0, 0, 0, 0};
    const uint32_t types[4] = {0, 0, 0, 0};
    RandPm a, b;
    RandPmSeed(&a, 77);
    RandPmSeed(&b, 77);
    TrnCellRuns runs;
    // Blend value 3 sets the variation without needing a random number, yet one must still be
    // drawn: a cell that skipped its draw would shift the variations of the cells after it.
    TrnCellRunsGet(&a, ids, types, Order(0, 1, 2, 3), 3, &runs);
    EXPECT_EQ(runs.variation, 3u);
    TrnCellRunsGet(&b, ids, types, Order(0, 1, 2, 3), 0, &runs);
    EXPECT_EQ(a.state, b.state);
    // Without this check, two calls that both drew nothing would pass as well.
    EXPECT_NE(a.state, 77u);
}

TEST(TrnTexBlend, DiagonalPairTakesTwoAtlasEntries) {
    const uint8_t ids[4] = {2, 6, 6, 2};
    // Corners 1 and 2 share type 4, so they form one run with mask 0x6, across the diagonal.
    const uint32_t types[4] = {1, 4, 4, 1};
    RandPm rng;
    RandPmSeed(&rng, 3);
    TrnCellRuns runs;
    ASSERT_TRUE(TrnCellRunsGet(&rng, ids, types, TrnCornerOrder(types), 2, &runs));
    uint32_t entries[3];
    EXPECT_TRUE(TrnCellLayerEntries(runs, entries));
    EXPECT_EQ(entries[0], 2u | 2u << 16);
    // The single run fills both remaining entries: the same tile 6, each time with a different
    // code.
    EXPECT_EQ(entries[1], 6u | 0x8001u << 16);
    EXPECT_EQ(entries[2], 6u | 1u << 16);
    // One type: set 0 only.
    const uint32_t flat[4] = {1, 1, 1, 1};
    // runs still holds the diagonal case, so this also checks that the call clears the earlier
    // run.
    TrnCellRunsGet(&rng, ids, flat, TrnCornerOrder(flat), 0, &runs);
    TrnCellLayerEntries(runs, entries);
    EXPECT_EQ(entries[1], TRN_LAYER_NONE);
    EXPECT_EQ(entries[2], TRN_LAYER_NONE);
}

TEST(TrnTexBlend, FourTypesKeepThreeLayersAndLogOnce) {
    ASSERT_TRUE(LogAddSink(CountLines));
    g_fourTypeLines = 0;
    const uint8_t ids[4] = {0, 1, 2, 3};
    // Corner 3 has the lowest type, so tile 3 is the base, tiles 2 and 1 become the runs, and tile
    // 0, of the highest type, is dropped.
    const uint32_t types[4] = {3, 2, 1, 0};
    RandPm rng;
    RandPmSeed(&rng, 3);
    TrnCellRuns runs;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(TrnCellRunsGet(&rng, ids, types, TrnCornerOrder(types), 0, &runs));
    // Nothing since the sink was added can leave the test early, so CountLines does not stay
    // registered for later tests.
    LogRemoveSink(CountLines);
    EXPECT_EQ(runs.baseTile, 3u);
    EXPECT_EQ(runs.count, 2u);
    EXPECT_EQ(runs.tile[0], 2u);
    EXPECT_EQ(runs.tile[1], 1u);
    EXPECT_EQ(g_fourTypeLines, 1);
}

// Tiles whose every low-detail sub-tile is one opaque colour: tile t,
// sub-tile m gets colour (t << 11 | m << 1); so the image shows which
// sub-tile each cell's base took.
struct ColourTiles {
    // tiles.list holds plain pointers to the objects in owned, so the two must live and die
    // together.
    TrnTexTiles tiles;
    std::vector<std::unique_ptr<TrnTexTile>> owned;

    explicit ColourTiles(uint32_t count) {
        tiles.solid = std::make_unique<TrnTexTile>();
        TrnTileInitSolid(tiles.solid.get());
        for (uint32_t t = 0; t < count; ++t) {
            auto tile = std::make_unique<TrnTexTile>();
            tile->lowDetail = GrImageAlloc(GR_FORMAT_DXT3, {128, 128}, 4, nullptr);
            for (uint32_t b = 0; b < 4; ++b) {
                // 128 x 128 texels are 32 x 32 = 1024 blocks, and each level has a quarter of the
                // one before: 1024, 256, 64, 16.
                const uint32_t blocks = 16 * (64u >> (2 * b));
                for (uint32_t i = 0; i < blocks; ++i) {
                    // Sub-tiles lie one after another: 64 consecutive blocks share a number at
                    // level 0, a single block has its own at level 3.
                    const uint32_t m = i / (blocks / 16);
                    uint8_t* block = tile->lowDetail[b] + 16 * i;
                    memset(block, 0xFF, 8);
                    // Tile 1, sub-tile 5 gives 0x080A. Equal endpoints and zero indices make the
                    // whole block that colour.
                    const uint16_t c = uint16_t(t << 11 | m << 1);
                    BytePutLe16(block + 8, c);
                    BytePutLe16(block + 10, c);
                    BytePutLe32(block + 12, 0);
                }
            }
            tiles.list.push_back(tile.get());
            owned.push_back(std::move(tile));
        }
    }
    ~ColourTiles() {
        // TrnTileFree must run while the tiles still exist; the unique_ptrs delete them after this
        // body.
        for (auto& t : owned)
            TrnTileFree(t.get());
        TrnTileFree(tiles.solid.get());
    }
};

TEST(TrnTexBlend, ChunkTexturedTwiceIsIdenticalAndItsLevelsShareVariations) {
    TrnTerrain* t = TrnCreate({0, 0, 6144, 6144}, 0);
    ASSERT_TRUE(t);
    t->mapMgr.tileBytes = {0, 1};
    // 32 cells need 33 corners a side, so chunk (1, 1) reads corners 32 to 64 inclusive.
    for (uint32_t y = 32; y <= 64; ++y)
        for (uint32_t x = 32; x <= 64; ++x)
            *t->mapMgr.tileIds.At(x, y) = (x * 7 + y * 3) % 5 == 0;
    ColourTiles tiles(2);
    const TrnCoord chunk{1, 1};
    TrnTexBlend blend;
    ImgLevelTable a = TrnTexBlendLoChunk(&blend, t, tiles.tiles, chunk, 0);
    TrnTexBlend other;
    ImgLevelTable b = TrnTexBlendLoChunk(&other, t, tiles.tiles, chunk, 0);
    for (uint32_t level = 0; level < 11; ++level) {
        // A compressed level holds at least one 4 x 4 block, so the levels of 2 and 1 texels still
        // compare 8 bytes.
        const uint32_t side = std::max(4u, 1024u >> level);
        EXPECT_EQ(memcmp(a[level], b[level], side / 4 * side / 4 * 8), 0) << level;
    }
    // The base sub-tile shows in the top-left block of each cell at levels
    // 0 (8 x 8 blocks a cell) and 1 (4 x 4).
    std::set<uint32_t> variations;
    for (uint32_t row = 0; row < 32; ++row)
        for (uint32_t col = 0; col < 32; ++col) {
            // A block row has 256 blocks at level 0 and 128 at level 1, 8 bytes each. Cell (1, 1)
            // starts at byte (8 * 256 + 8) * 8 = 16448 of level 0.
            const uint16_t c0 = ByteGetLe16(a[0] + ((row * 8) * 256 + col * 8) * 8);
            const uint16_t c1 = ByteGetLe16(a[1] + ((row * 4) * 128 + col * 4) * 8);
            EXPECT_EQ(c0, c1) << col << "," << row;
            // Undoes the m << 1 of ColourTiles, leaving the sub-tile number.
            variations.insert(c0 >> 1 & 15);
        }
    EXPECT_GE(variations.size(), 4u) << "the variations are drawn";
    GrImageFree(a);
    GrImageFree(b);
    TrnDestroy(t);
}

}  // namespace
