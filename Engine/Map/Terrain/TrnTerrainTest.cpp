// The terrain object: sizes from map rectangles, the empty terrain's layers.
#include "Engine/Map/Terrain/TrnTerrain.h"

#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Map/Terrain/TrnCodecShadow.h"

#include <gtest/gtest.h>

namespace {

TEST(TrnTerrain, AdjustDimsFromTheMapRectangle) {
    struct Case {
        float width, height;
        bool ok;
        uint32_t x, y;
    };
    const Case kCases[] = {
        {10, 10, true, 64, 64},
        {97 * 96, 96 * 32, true, 128, 32},
        {4096 * 96, 96, true, 4096, 32},
        {0, 33 * 96 - 40, true, 64, 64},  // 32.6 samples round to 33
        {4097 * 96, 96, false, 0, 0},
        {96, -96, false, 0, 0},
    };
    for (const Case& c : kCases) {
        uint32_t dims[2] = {};
        MathRect rect;
        const MathRect map = {-1000, 2000, -1000 + c.width, 2000 + c.height};
        ASSERT_EQ(TrnAdjustDims(map, dims, &rect), c.ok) << c.width;
        if (!c.ok)
            continue;
        EXPECT_EQ(dims[0], c.x);
        EXPECT_EQ(dims[1], c.y);
        EXPECT_EQ(rect.x0, map.x0);
        EXPECT_EQ(rect.y1, map.y1);
        EXPECT_EQ(rect.x1, map.x0 + float(c.x) * 96);
        EXPECT_EQ(rect.y0, map.y1 - float(c.y) * 96);
    }
    EXPECT_EQ(TrnCreate({0, 0, 4097 * 96, 96}, 0), nullptr);
}

TEST(TrnTerrain, EmptyTerrainLayers) {
    TrnTerrain* t = TrnCreate({0, 0, 64 * 96, 32 * 96}, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->dims[0], 64u);
    EXPECT_EQ(t->dims[1], 32u);
    EXPECT_EQ(t->gridDims[0], 2);
    EXPECT_EQ(t->gridDims[1], 1);
    for (uint32_t y = 0; y <= 32; ++y)
        for (uint32_t x = 0; x <= 64; ++x) {
            const float want = (x == 64 || y == 32) ? 0.0f : -100.0f;
            ASSERT_EQ(*t->mapMgr.heights.At(x, y), want) << x << "," << y;
            if (x < 64 && y < 32) {
                ASSERT_EQ(*t->mapMgr.intensity.At(x, y), 255);
            }
        }
    for (const TrnHeightRange& r : t->mapMgr.ranges) {
        EXPECT_EQ(r.min, 0.0f);
        EXPECT_EQ(r.max, 0.0f);
    }
    uint32_t count = 0;
    TrnGetTileTypes(t, &count);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(TrnGetTileType(t, 10, 10), 0);
    // One shared code of an empty bitmap: (255, 18) for each of 272 rows.
    const TrnShadowStore& s = t->mapMgr.shadows;
    ASSERT_EQ(s.m_shadowData.size(), 544u);
    for (const TrnShadowEntry& e : s.entries) {
        EXPECT_EQ(e.count, 544u);
        EXPECT_EQ(e.offset, 0u);
    }
    std::vector<uint8_t> bitmap(TRN_SHADOW_BYTES, 0xAA);
    EXPECT_TRUE(TrnShadowStoreDecode(s, 1, bitmap.data()));
    EXPECT_EQ(bitmap, std::vector<uint8_t>(TRN_SHADOW_BYTES, 0));
    EXPECT_EQ(t->updater.viewRadius, 8u);

    uint32_t dims[2];
    std::vector<float> heights;
    TrnGetHeights(t, dims, &heights);
    EXPECT_EQ(dims[0], 64u);
    EXPECT_EQ(dims[1], 32u);
    EXPECT_EQ(heights.size(), 2048u);
    EXPECT_EQ(heights.back(), -100.0f);

    // A tile id beyond the tile lists is a programming error.
    *t->mapMgr.tileIds.At(3, 3) = 1;
    EXPECT_DEATH(TrnGetTileType(t, 3, 3), "GetTileCount");
    TrnDestroy(t);
}

TEST(TrnTerrain, RangesAndBounds) {
    TrnTerrain* t = TrnCreate({0, 0, 64 * 96, 64 * 96}, 0);
    *t->mapMgr.heights.At(32, 32) = -500;  // shared by all four chunks
    *t->mapMgr.heights.At(40, 10) = 70;
    TrnMapMgrComputeAllRanges(&t->mapMgr);
    TrnChunkBox3 box;
    TrnChunkBounds(t, {1, 0}, &box);
    EXPECT_EQ(box.x0, 3072.0f);
    EXPECT_EQ(box.x1, 6144.0f);
    EXPECT_EQ(box.y1, 6144.0f);
    EXPECT_EQ(box.y0, 3072.0f);
    EXPECT_EQ(box.zMin, -500.0f);
    EXPECT_EQ(box.zMax, 70.0f);
    TrnChunkBounds(t, {0, 1}, &box);
    EXPECT_EQ(box.zMin, -500.0f);
    EXPECT_EQ(box.zMax, 0.0f);  // the extra row and column are 0
    TrnChunkBounds(t, {0, 0}, &box);
    EXPECT_EQ(box.zMax, -100.0f);
    EXPECT_EQ(box.zMin, -500.0f);  // its last sample, past its own tile
    TiledIter<float> it;
    TrnHeightIterBegin(&it, t, 30, 30, 65, 65);
    EXPECT_DEATH(TrnHeightIterBegin(&it, t, 0, 0, 66, 1), "dims.x \\+ 1");
    TrnDestroy(t);
}

}  // namespace
