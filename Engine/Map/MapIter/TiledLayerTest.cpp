// Tiled layers: where every element lives, and the iterator's walk.
#include "Engine/Map/MapIter/TiledLayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TiledLayer, ExtraColumnSharesATileAndExtraRowIsContiguous) {
    TiledLayer8 layer;
    TiledLayerInit(&layer, 64, 32);
    EXPECT_EQ(layer.tilesX, 3u);
    EXPECT_EQ(layer.tilesY, 2u);
    // (64, 0) and (64, 31): one extra tile, 31 rows apart.
    EXPECT_EQ(layer.At(64, 31) - layer.At(64, 0), 31 * 32);
    // (0, 32) and (63, 32): the extra row, 63 elements apart.
    EXPECT_EQ(layer.At(63, 32) - layer.At(0, 32), 63);
    EXPECT_EQ(layer.At(64, 32) - layer.At(0, 32), 64);  // the corner belongs to the row
    EXPECT_EQ(*layer.At(64, 5), 0);
    EXPECT_EQ(*layer.At(17, 32), 0);
    TiledLayerFree(&layer);
}

// Every element (x, y) with x <= W and y <= H has its own address, inside the
// storage, for sizes where the corner could alias another element.
TEST(TiledLayer, EveryElementHasItsOwnPlace) {
    struct Case {
        uint32_t w, h;
    };
    const Case kCases[] = {{32, 32}, {64, 32}, {1024, 64}, {64, 1024}, {1024, 1024}, {1056, 96}};
    for (const Case& c : kCases) {
        TiledLayer32 layer;
        TiledLayerInit(&layer, c.w, c.h);
        std::vector<bool> seen(layer.storageCount);
        const float* lo = layer.storage.get();
        const float* hi = lo + layer.storageCount;
        for (uint32_t y = 0; y <= c.h; ++y)
            for (uint32_t x = 0; x <= c.w; ++x) {
                const float* p = layer.At(x, y);
                ASSERT_TRUE(p >= lo && p < hi) << c.w << "x" << c.h << " at " << x << "," << y;
                ASSERT_FALSE(seen[size_t(p - lo)]) << c.w << "x" << c.h << " at " << x << "," << y;
                seen[size_t(p - lo)] = true;
            }
        TiledLayerFree(&layer);
    }
}

TEST(TiledLayer, IteratorRunsTileByTileAndRowByRow) {
    TiledLayer32 layer;
    TiledLayerInit(&layer, 96, 64);
    for (uint32_t y = 0; y <= 64; ++y)
        for (uint32_t x = 0; x <= 96; ++x)
            *layer.At(x, y) = float(y * 1000 + x);
    // 33 wide from x = 32: 32 elements in one tile, then 1 in the next slot.
    TiledIter<float> it;
    TiledIterInit(&it, &layer, 32, 30, 65, 34);
    EXPECT_EQ(it.runLength, 32u);
    for (uint32_t y = 30; y < 34; ++y)
        for (uint32_t x = 32; x < 65; ++x) {
            ASSERT_EQ(*it.cur, float(y * 1000 + x)) << x << "," << y;
            EXPECT_EQ(it.CurX(), x);
            if (x == 64) {
                EXPECT_EQ(it.runLength, 1u);
            }
            TiledIterNext(&it);
        }
    // Skip across runs and rows.
    TiledIterInit(&it, &layer, 10, 0, 97, 65);
    TiledIterSkip(&it, 87 * 2 + 30);
    EXPECT_EQ(*it.cur, float(2 * 1000 + 40));
    // Up and left across tile borders, the extra column and the extra row.
    TiledIterInit(&it, &layer, 0, 0, 97, 65);
    TiledIterBegin(&it, 96, 32);
    EXPECT_EQ(*TiledIterUp(&it), 31 * 1000 + 96.0f);
    EXPECT_EQ(*TiledIterLeft(&it), 32 * 1000 + 95.0f);
    TiledIterBegin(&it, 32, 64);
    EXPECT_EQ(*TiledIterUp(&it), 63 * 1000 + 32.0f);
    EXPECT_EQ(*TiledIterLeft(&it), 64 * 1000 + 31.0f);
    TiledIterBegin(&it, 33, 5);
    EXPECT_EQ(*TiledIterUp(&it), 4 * 1000 + 33.0f);
    EXPECT_EQ(*TiledIterLeft(&it), 5 * 1000 + 32.0f);
    // Outside the table: back to (0, 0).
    TiledIterBegin(&it, 0, 200);
    EXPECT_EQ(*it.cur, 0.0f);
    TiledLayerFree(&layer);
}

}  // namespace
