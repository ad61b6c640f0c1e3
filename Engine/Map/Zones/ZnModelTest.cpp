// Atlas packing, model information from bound records, and the clusters'
// fade and sway.
#include "Engine/Map/Zones/ZnModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ZnModelTest, PackingVectors) {
    {
        // The two squares pair up into a 32 x 16 node, which with the third cell fills a 32 x 32
        // atlas exactly.
        const ZnAtlasLayout a = ZnAtlasPack({{16, 16}, {16, 16}, {32, 16}});
        EXPECT_EQ(a.width, 32u);
        EXPECT_EQ(a.height, 32u);
        // Within a class the higher index is placed first, so cell 1 gets the origin and cell 0
        // the right half of their shared node.
        EXPECT_EQ(a.cells[1].x, 0u);
        EXPECT_EQ(a.cells[1].y, 0u);
        EXPECT_EQ(a.cells[0].x, 16u);
        EXPECT_EQ(a.cells[0].y, 0u);
        EXPECT_EQ(a.cells[2].x, 0u);
        EXPECT_EQ(a.cells[2].y, 16u);
    }
    {
        // Three squares need two 32 x 16 nodes, so with the fourth cell there are three of those,
        // hence two 32 x 32 nodes and a 64 x 32 atlas.
        const ZnAtlasLayout a = ZnAtlasPack({{16, 16}, {16, 16}, {16, 16}, {32, 16}});
        EXPECT_EQ(a.width, 64u);
        EXPECT_EQ(a.height, 32u);
    }
    {
        const ZnAtlasLayout a = ZnAtlasPack({{8, 8}});
        EXPECT_EQ(a.width, 16u);
        EXPECT_EQ(a.height, 8u);
        EXPECT_EQ(a.cells[0].x, 0u);
        EXPECT_EQ(a.cells[0].y, 0u);
    }
    EXPECT_EQ(ZnAtlasPack({}).width, 0u);
}

// Each size breaks a rule of ClassOf: 4 x 4 is too low, 64 x 16 more than twice as wide as high,
// the next two wider than 512, and 24 is no power of two. A 16 x 8 atlas is what one 8 x 8 cell
// gets.
TEST(ZnModelTest, InvalidSizesCountAsEightByEight) {
    for (auto size : {std::pair<uint32_t, uint32_t>{4, 4}, {64, 16}, {1024, 1024}, {2048, 1024}, {24, 16}}) {
        const ZnAtlasLayout a = ZnAtlasPack({size});
        EXPECT_EQ(a.width, 16u) << size.first;
        EXPECT_EQ(a.height, 8u) << size.first;
    }
}

TEST(ZnModelTest, PackedCellsDoNotOverlap) {
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    const uint32_t dims[][2] = {{8, 8}, {16, 8}, {16, 16}, {32, 16}, {32, 32}, {64, 32}, {128, 128}};
    // Stepping by 3 through seven sizes still visits each of them, but in another order than the
    // second loop, so the classes are well mixed over the indices.
    for (int i = 0; i < 60; ++i)
        sizes.push_back({dims[(i * 3) % 7][0], dims[(i * 3) % 7][1]});
    for (int i = 0; i < 40; ++i)
        sizes.push_back({dims[i % 7][0], dims[i % 7][1]});
    const ZnAtlasLayout a = ZnAtlasPack(sizes);
    ASSERT_FALSE(a.overBudget);
    // One counter per texel. The increment below returns the old value, so the second cell to
    // claim a texel fails; the two bounds checks before it keep the index inside this array.
    std::vector<uint8_t> used(size_t(a.width) * a.height, 0);
    for (size_t i = 0; i < sizes.size(); ++i) {
        const ZnCellPos p = a.cells[i];
        ASSERT_LE(p.x + sizes[i].first, a.width) << i;
        ASSERT_LE(p.y + sizes[i].second, a.height) << i;
        for (uint32_t y = p.y; y < p.y + sizes[i].second; ++y)
            for (uint32_t x = p.x; x < p.x + sizes[i].first; ++x)
                ASSERT_EQ(used[size_t(y) * a.width + x]++, 0) << i;
    }
}

TEST(ZnModelTest, OverBudgetPutsEveryCellAtTheOrigin) {
    // A 2048 x 2048 atlas holds 16 cells of 512 x 512, so 40 need three of them at the top class.
    const std::vector<std::pair<uint32_t, uint32_t>> sizes(40, {512, 512});
    const ZnAtlasLayout a = ZnAtlasPack(sizes);
    EXPECT_TRUE(a.overBudget);
    EXPECT_EQ(a.width, 2048u);
    EXPECT_EQ(a.cells[39].x, 0u);
}

TEST(ZnModelTest, ModelInformationFromBoundRecords) {
    // A kind-1 record first gives the height; the later kind-0 keeps it.
    ZnModelInfo info = ZnModelInfoFromBounds(0, {{1, 40, 300, 0}, {0, 10, 20, 0}});
    EXPECT_EQ(info.radius, 40.0f);
    EXPECT_EQ(info.height, 300.0f);
    EXPECT_EQ(info.fadeDistance, 3000.0f);  // tiny
    // Twice 5000 beats the 900, and the scaled reach of about 67900 is cut to the maximum.
    info = ZnModelInfoFromBounds(0x40, {{0, 5000, 900, 0}});
    EXPECT_EQ(info.fadeDistance, 16000.0f);  // huge
    EXPECT_EQ(info.height, 900.0f);
    EXPECT_TRUE(info.seeThroughOff);
    info = ZnModelInfoFromBounds(0, {{0, 500, 100, 0}});
    EXPECT_NEAR(info.fadeDistance, 1000 * 5.2083335f / 0.767327f, 0.01f);
    // The height is not checked here; only the fade distance is guarded against NaN.
    info = ZnModelInfoFromBounds(0, {{0, std::nanf(""), std::nanf(""), 0}});
    EXPECT_EQ(info.fadeDistance, 3000.0f);
    EXPECT_EQ(ZnModelInfoFromBounds(0, {}).fadeDistance, 3000.0f);
}

TEST(ZnModelTest, ClusterFadeAndSway) {
    const float reach = 23 * 96.0f;  // K = 24
    EXPECT_EQ(ZnClusterAlpha(24, reach), 0);
    EXPECT_EQ(ZnClusterAlpha(24, reach + 1), 0);
    EXPECT_EQ(ZnClusterAlpha(24, reach - 768), 255);
    EXPECT_EQ(ZnClusterAlpha(24, reach - 384), 128);
    EXPECT_EQ(ZnClusterAlpha(24, 0), 255);
    // 6.5 is past a full turn, so just the remainder is kept.
    EXPECT_NEAR(ZnAdvanceSway(6.0f, 1.0f, 0.5f), 6.5f - 6.2831855f, 1e-5);
    EXPECT_EQ(ZnAdvanceSway(1.0f, INFINITY, 1.0f), 0.0f);
}

}  // namespace

namespace {

int s_reads = 0;

bool CountingReader(const char16_t name[], uint32_t* flagWord, std::vector<ZnBoundRecord>* records) {
    ++s_reads;
    // Fails after counting and before writing any output, so the registry has to fall back on the
    // defaults by itself.
    if (name[0] == u'x')
        return false;  // as a missing file
    *flagWord = 0x40;
    records->push_back({1, 12, 80, 0});
    return true;
}

TEST(ZnModelTest, RegistryReadsEachModelOnce) {
    ZnSetBoundReader(CountingReader);
    ZnModelRegistry registry;
    s_reads = 0;
    EXPECT_EQ(ZnRegistryGetModelInfo(&registry, u"Oak.mdl").radius, 12.0f);
    // The second spelling folds to the same key and must be answered without another read, which
    // the count below confirms.
    EXPECT_TRUE(ZnRegistryGetModelInfo(&registry, u"OAK.MDL").seeThroughOff);
    EXPECT_EQ(s_reads, 1);
    const ZnModelInfo& missing = ZnRegistryGetModelInfo(&registry, u"xmissing.mdl");
    EXPECT_EQ(missing.radius, 0.0f);
    EXPECT_EQ(missing.fadeDistance, 3000.0f);
    // The reader is shared by the whole process, so leaving the counting one in place would affect
    // the tests that run afterwards.
    ZnSetBoundReader(nullptr);
}

}  // namespace
