// The decimated chunks' texture task: its phases within the budget, and
// chunks of a running terrain ending with a light map and their material.
#include "Engine/Map/Terrain/TrnTexTask.h"

#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Map/Terrain/TrnGeo.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnTask.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnUpdate.h"

#include <gtest/gtest.h>

namespace {

// Runs the texture task in two ways: stepped by hand with a chosen number of units, and through
// the terrain's own update and task queue. The fixture makes a fresh terrain of 4 by 4 chunks for
// each test and resets the preferences before and after it, so settings do not pass from one test
// to the next. The stepped test reads phases and costs from its own task record; the tests of the
// running terrain let the queue empty, then look at the chunks' handles. The other two check
// ground without texture names and the atlas coordinates of high-detail cells.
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
    c->textureLevel = c->textureLevelCurrent = 2;
    TrnTask task;
    task.coord = {1, 2};
    std::vector<uint32_t> phases;
    int64_t spent = 0;
    while (task.phase != TRN_TEX_PHASE_DONE) {
        int64_t none = 0;
        TrnTask before = task;
        // With no units, a step must return 0 and leave phase and step as they were. The begin
        // phase is the exception: it costs nothing, so it returns 1 even here.
        ASSERT_EQ(TrnTexTaskStep(m_t, c, &task, &none), task.phase == TRN_TEX_PHASE_BEGIN ? 1u : 0u);
        if (before.phase != TRN_TEX_PHASE_BEGIN) {
            EXPECT_EQ(task.phase, before.phase) << "a step it cannot pay for does nothing";
            EXPECT_EQ(task.step, before.step);
        }
        int64_t units = 1000;
        ASSERT_EQ(TrnTexTaskStep(m_t, c, &task, &units), 1u);
        // 1000 units cover the dearest step, a blend step, so what is gone afterwards is the exact
        // cost of this step. The costs must add up to 4016.
        spent += 1000 - units;
        phases.push_back(task.phase);
        // Stops a task that never reaches its last phase from hanging the test.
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
        // Blocks along one side: 32 at level 0, 4 at level 3, 1 at level 5. At levels 6 and 7 the
        // division gives 0, and the maximum keeps the one block such a level still has.
        const uint32_t blocks = std::max(1u, (128u >> level) / 4);
        for (uint32_t i = 0; i < blocks * blocks; ++i) {
            // An 8-byte block is white when its first endpoint is 0xFFFF and its index bytes are
            // 0, since all 16 texels then take that endpoint. The second endpoint is unused and so
            // not checked.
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
    // The queue gets at most 200 rounds; the assertion after the loop fails if tasks are left.
    for (int i = 0; i < 200 && TrnTaskCount(m_t->taskMgr); ++i)
        TrnRunTasks(m_t, 0);
    ASSERT_EQ(TrnTaskCount(m_t->taskMgr), 0u);
    uint32_t textured = 0;
    for (TrnChunk* c : m_t->chunkMgr.grid) {
        if (!c)
            continue;
        EXPECT_TRUE(c->handles[CHUNK_MATERIAL_INSTALLED]);
        EXPECT_FALSE(c->FlagTest(CHUNK_FLAG_TEXTURE_QUEUED | CHUNK_FLAG_TEXTURE_ACTIVE));
        EXPECT_TRUE(c->handles[CHUNK_TEXTURE]) << "every chunk has its light map";
        textured += !c->FlagTest(CHUNK_FLAG_HIGH_DETAIL);
    }
    // Without this the test could pass having met no decimated chunk.
    EXPECT_GT(textured, 0u);
}

TEST_F(TrnTexTaskTest, SettingTheSameDisplayModeAgainDoesNothing) {
    TrnUpdateFrame(m_t, {1.5f * CHUNK_WORLD_SIZE, 2.5f * CHUNK_WORLD_SIZE, -300}, {}, false);
    TrnFlushTasks(&m_t->updater, m_t);
    TrnChunk* c = nullptr;
    for (TrnChunk* k : m_t->chunkMgr.grid)
        if (k && !k->FlagTest(CHUNK_FLAG_HIGH_DETAIL))
            c = k;
    ASSERT_TRUE(c);
    HandleRec* texture = c->handles[CHUNK_TEXTURE];
    TrnTexSetDisplayMode(m_t, TRN_DISPLAY_UNLIT);
    EXPECT_NE(c->handles[CHUNK_TEXTURE], texture) << "the chunk was textured again";
    // No flush comes before this check: the setter returns with the re-texturing finished, unlike
    // the light setters, which leave tasks in the queue.
    EXPECT_EQ(TrnTaskCount(m_t->taskMgr), 0u);
    texture = c->handles[CHUNK_TEXTURE];
    TrnTexSetDisplayMode(m_t, TRN_DISPLAY_UNLIT);
    EXPECT_EQ(c->handles[CHUNK_TEXTURE], texture);
}

TEST_F(TrnTexTaskTest, LightChangesRetextureTheVisibleChunks) {
    TrnUpdateFrame(m_t, {1.5f * CHUNK_WORLD_SIZE, 2.5f * CHUNK_WORLD_SIZE, -300}, {}, false);
    TrnFlushTasks(&m_t->updater, m_t);
    ASSERT_EQ(TrnTaskCount(m_t->taskMgr), 0u);
    TrnSetShadowColor565(m_t, 0x1234);
    EXPECT_EQ(m_t->texMgr.shadowColor, 0x12341234u);
    EXPECT_GT(TrnTaskCount(m_t->taskMgr), 0u);
    TrnFlushTasks(&m_t->updater, m_t);
    uint32_t count = 0;
    const uint16_t* colors = TrnTexGetTileColors(m_t, &count);
    ASSERT_EQ(count, 1u) << "no texture names: the solid tile";
    EXPECT_EQ(colors[0], 0xFFFF);
}

TEST_F(TrnTexTaskTest, HighDetailCellsAddressTheirLayersInTheAtlas) {
    // Tile 1 (a higher type) on the diagonal pair of cell (5, 7).
    m_t->mapMgr.tileBytes = {0, 1};
    // The files need not exist. A tile that fails to load becomes solid white but keeps its own
    // record and atlas slot, and the slots are what this test measures.
    m_t->texMgr.tiles = {u"ground-a", u"ground-b"};
    *m_t->mapMgr.tileIds.At(6, 7) = 1;
    *m_t->mapMgr.tileIds.At(5, 8) = 1;
    auto vertices = TrnBuildHighDetailVertices(m_t, {0, 0});
    TrnTexFillCellLayers(m_t, {0, 0}, vertices.get());
    const TrnTexAtlas& atlas = m_t->texMgr.work->tiles.atlas;
    // A one-type cell: set 0 is tile 0 in its slot, sets 1 and 2 the blank.
    const TrnHighVertex* flat = &vertices[0];
    // A blank layer spans a single texel starting at the blank tile's centre, so it stays inside
    // that slot.
    EXPECT_FLOAT_EQ(flat[1].tile[1][0], atlas.blankCentre[0] + atlas.texelSize[0]);
    EXPECT_FLOAT_EQ(flat[0].tile[2][1], atlas.blankCentre[1]);
    const float u0 = flat[0].tile[0][0];
    // 2 tiles: 2 x 2 slots, tile 0 in slot 1 at (0.5, 0), tile 1 at (0, 0.5).
    EXPECT_GT(u0, 0.5f);
    EXPECT_LT(flat[0].tile[0][1], 0.5f);
    // The diagonal cell: set 1 is tile 1's quadrant 1 turned, set 2 its
    // quadrant 1 upright.
    const TrnHighVertex* cell = &vertices[4 * (7 * 32 + 5)];
    // The u where quadrant 1 starts: the slot's left edge at 0, an inset of 8.5 texels, and half a
    // slot because quadrant 1 is the right-hand one.
    const float qu = 0 + 8.5f * atlas.texelSize[0] + 0.5f * atlas.slotSize[0];
    EXPECT_FLOAT_EQ(cell[0].tile[2][1], 0.5f + 8.5f * atlas.texelSize[1]);
    EXPECT_FLOAT_EQ(cell[0].tile[2][0], qu);
    EXPECT_FLOAT_EQ(cell[3].tile[1][0], qu);
    // In the turned layer the corners swap ends: corner 3 gets the start of the span and corner 0
    // its far end, the reverse of the upright layer.
    EXPECT_FLOAT_EQ(cell[0].tile[1][0], qu + atlas.cellSpan[0]);
}

}  // namespace
