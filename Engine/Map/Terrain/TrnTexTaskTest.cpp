// The decimated chunks' texture task: its phases within the budget, and
// chunks of a running terrain ending with a light map and their material.
#include "Engine/Map/Terrain/TrnTexTask.h"

#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnTask.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnUpdate.h"

#include <gtest/gtest.h>

namespace {

class TrnTexTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        TrnPrefsReset();
        m_t = TrnCreate({0, 0, 4 * CHUNK_WORLD_SIZE, 4 * CHUNK_WORLD_SIZE}, 0);
        ASSERT_TRUE(m_t);
    }
    void TearDown() override {
        TrnDestroy(m_t);
        TrnPrefsReset();
    }
    TrnTerrain* m_t = nullptr;
};

TEST_F(TrnTexTaskTest, PhasesRunInOrderWithinTheBudget) {
    TrnChunk* c = TrnChunkCreate(&m_t->chunkMgr, {1, 2});
    c->textureLevel = 2;
    TrnTask task;
    task.coord = {1, 2};
    std::vector<uint32_t> phases;
    int64_t spent = 0;
    while (task.phase != TRN_TEX_PHASE_DONE) {
        int64_t none = 0;
        TrnTask before = task;
        ASSERT_EQ(TrnTexTaskStep(m_t, c, &task, &none), task.phase == TRN_TEX_PHASE_BEGIN ? 1u : 0u);
        if (before.phase != TRN_TEX_PHASE_BEGIN) {
            EXPECT_EQ(task.phase, before.phase) << "a step it cannot pay for does nothing";
            EXPECT_EQ(task.step, before.step);
        }
        int64_t units = 1000;
        ASSERT_EQ(TrnTexTaskStep(m_t, c, &task, &units), 1u);
        spent += 1000 - units;
        phases.push_back(task.phase);
        ASSERT_LT(phases.size(), 100u);
    }
    // Level 2: shadow 300, shading 210 and encoding 151, the blend of level
    // 2 in two steps of 16 rows and of level 3 in one (1000 each), mips 265,
    // finish 90.
    EXPECT_EQ(spent, 300 + 210 + 151 + 3 * 1000 + 265 + 90);
    EXPECT_TRUE(c->handles[CHUNK_TEXTURE]);
    EXPECT_TRUE(c->handles[CHUNK_MATERIAL_PENDING]);
    EXPECT_FALSE(m_t->texMgr.work->m_lightMap) << "the textures took the images";
    EXPECT_FALSE(m_t->texMgr.work->m_loResBuffer);
}

TEST_F(TrnTexTaskTest, NoTexturePathsGiveSolidWhiteGround) {
    TrnTexTiles tiles;
    TrnTexTilesSet(&tiles, {}, true);
    TrnTexBlend blend;
    ImgLevelTable image = TrnTexBlendLoChunk(&blend, m_t, tiles, {0, 0}, 3);
    for (uint32_t level = 0; level < 8; ++level) {
        const uint32_t blocks = std::max(1u, (128u >> level) / 4);
        for (uint32_t i = 0; i < blocks * blocks; ++i) {
            const uint8_t* b = image[level] + 8 * i;
            EXPECT_EQ(ByteGetLe16(b), 0xFFFF) << level;
            EXPECT_EQ(ByteGetLe32(b + 4), 0u) << level;
        }
    }
    GrImageFree(image);
    TrnTexTilesFree(&tiles);
}

TEST_F(TrnTexTaskTest, RunningTerrainTexturesItsDecimatedChunks) {
    TrnUpdateFrame(m_t, {1.5f * CHUNK_WORLD_SIZE, 2.5f * CHUNK_WORLD_SIZE, -300}, {}, false);
    for (int i = 0; i < 200 && TrnTaskCount(m_t->taskMgr); ++i)
        TrnRunTasks(m_t, 0);
    ASSERT_EQ(TrnTaskCount(m_t->taskMgr), 0u);
    uint32_t textured = 0;
    for (TrnChunk* c : m_t->chunkMgr.grid) {
        if (!c)
            continue;
        EXPECT_TRUE(c->handles[CHUNK_MATERIAL_INSTALLED]);
        EXPECT_FALSE(c->FlagTest(CHUNK_FLAG_TEXTURE_QUEUED | CHUNK_FLAG_TEXTURE_ACTIVE));
        if (!c->FlagTest(CHUNK_FLAG_HIGH_DETAIL)) {
            EXPECT_TRUE(c->handles[CHUNK_TEXTURE]);
            ++textured;
        }
    }
    EXPECT_GT(textured, 0u);
}

}  // namespace
