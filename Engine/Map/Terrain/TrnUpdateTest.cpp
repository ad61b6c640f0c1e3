// The per-frame updater: the visible rectangle around the camera, pacing
// and budgets, strip moves, releases of half-done work, installation at the
// generation's end and the preferences' effect.
#include "Engine/Map/Terrain/TrnUpdate.h"

#include "Engine/Map/Terrain/TrnLodSelect.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class TrnUpdateTest : public ::testing::Test {
protected:
    void SetUp() override { TrnPrefsReset(); }
    void TearDown() override {
        if (m_t)
            TrnDestroy(m_t);
        TrnPrefsReset();
    }
    // A terrain of n x n chunks with its top-left corner at (0, n * 3072),
    // a gentle slope so that boxes differ.
    TrnTerrain* Make(uint32_t n) {
        const float side = float(n) * CHUNK_WORLD_SIZE;
        m_t = TrnCreate({0, 0, side, side}, 0);
        for (uint32_t y = 0; y <= n * 32; ++y)
            for (uint32_t x = 0; x <= n * 32; ++x)
                *m_t->mapMgr.heights.At(x, y) = -20.0f * std::sin(float(x) * 0.2f) * std::cos(float(y) * 0.15f);
        return m_t;
    }
    // The world position of the middle of chunk (cx, cy).
    MathVec3 ChunkCentre(float cx, float cy, float z = -300) const {
        return {(cx + 0.5f) * CHUNK_WORLD_SIZE, m_t->mapRect.y1 - (cy + 0.5f) * CHUNK_WORLD_SIZE, z};
    }
    uint32_t Alive() const {
        uint32_t n = 0;
        for (TrnChunk* c : m_t->chunkMgr.grid)
            n += c != nullptr;
        return n;
    }
    bool AliveExactly(const TrnRect& r) const {
        for (uint32_t y = 0; y < uint32_t(m_t->gridDims[1]); ++y)
            for (uint32_t x = 0; x < uint32_t(m_t->gridDims[0]); ++x) {
                const bool inside = x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                if ((TrnChunkGet(&m_t->chunkMgr, {x, y}) != nullptr) != inside)
                    return false;
            }
        return true;
    }

    TrnTerrain* m_t = nullptr;
};

TEST_F(TrnUpdateTest, VisibleRectangleAroundTheCamera) {
    Make(100);
    TrnUpdateFrame(m_t, ChunkCentre(0, 0), {}, false);
    EXPECT_EQ(m_t->updater.visible, (TrnRect{0, 0, 9, 9}));
    TrnUpdateFrame(m_t, ChunkCentre(50, 50), {}, false);
    EXPECT_EQ(m_t->updater.visible, (TrnRect{42, 42, 59, 59}));
    EXPECT_TRUE(AliveExactly(m_t->updater.visible));
    // Radius 8 with scale 2 is capped at 12.
    TrnSetRadiusScale(2.0f);
    TrnMoveVisibleRect(m_t, 50, 50);
    EXPECT_EQ(m_t->updater.visible, (TrnRect{38, 38, 63, 63}));
    EXPECT_TRUE(AliveExactly(m_t->updater.visible));
    // And back: both sides shrink, nothing is left behind.
    TrnSetRadiusScale(1.0f);
    TrnMoveVisibleRect(m_t, 50, 50);
    EXPECT_EQ(m_t->updater.visible, (TrnRect{42, 42, 59, 59}));
    EXPECT_TRUE(AliveExactly(m_t->updater.visible));
}

TEST_F(TrnUpdateTest, SmallMovesAndStripMoves) {
    Make(20);
    TrnUpdateFrame(m_t, ChunkCentre(10, 10), {}, false);
    const uint32_t generation = m_t->updater.generation;
    // Within the same half-chunk cell nothing changes.
    MathVec3 p = ChunkCentre(10, 10);
    p.x += 300;
    TrnUpdateFrame(m_t, p, {}, false);
    EXPECT_EQ(m_t->updater.generation, generation);
    // One chunk right: the left column goes, the right one comes.
    TrnUpdateFrame(m_t, ChunkCentre(11, 10), {}, false);
    EXPECT_EQ(m_t->updater.visible, (TrnRect{3, 2, 20, 19}));
    EXPECT_FALSE(TrnChunkGet(&m_t->chunkMgr, {2, 10}));
    EXPECT_TRUE(TrnChunkGet(&m_t->chunkMgr, {19, 10}));
    EXPECT_TRUE(AliveExactly(m_t->updater.visible));
}

TEST_F(TrnUpdateTest, AJumpBuysOneBigRunThenPacingReturns) {
    Make(6);
    TrnUpdateFrame(m_t, ChunkCentre(1, 1), {}, false);
    TrnRunTasks(m_t, 1);  // a small start
    MathVec3 p = ChunkCentre(1, 1);
    p.x += 1537;
    TrnTrackCamera(m_t, p, {}, true);
    EXPECT_EQ(m_t->updater.pacing, TRN_PACING_JUMP);
    TrnRunTasks(m_t, 0);
    EXPECT_EQ(m_t->updater.pacing, TRN_PACING_NORMAL);
    // Everything was built in that one run.
    EXPECT_EQ(TrnTaskCount(m_t->taskMgr), 0u);
    for (TrnChunk* c : m_t->chunkMgr.grid)
        if (c) {
            EXPECT_TRUE(c->handles[CHUNK_MODEL]);
            EXPECT_FALSE(c->FlagTest(CHUNK_FLAG_AWAITING_INSTALL));
        }
}

TEST_F(TrnUpdateTest, ACameraOffTheTerrainIsHandled) {
    Make(8);
    TrnUpdateFrame(m_t, {-5000, 30000, -300}, {}, true);  // left of and above the map
    EXPECT_EQ(m_t->updater.halfCell[0], -4);
    EXPECT_TRUE(AliveExactly(m_t->updater.visible));
    TrnUpdateFrame(m_t, {-1e30f, 1e30f, 0}, {}, true);
    EXPECT_TRUE(m_t->updater.visible.Empty());
    EXPECT_EQ(Alive(), 0u);
    TrnUpdateFrame(m_t, {NAN, 0, 0}, {}, true);  // not a position: ignored
    TrnUpdateFrame(m_t, ChunkCentre(4, 4), {}, true);
    EXPECT_FALSE(m_t->updater.visible.Empty());
}

TEST_F(TrnUpdateTest, ReleasingAHalfBuiltChunkPopsItsBuild) {
    Make(20);
    TrnUpdateFrame(m_t, ChunkCentre(3, 3), {}, false);
    // Enough for the first build step of the first chunk only.
    TrnRunTasks(m_t, 1);
    const TrnCoord first = {0, 0};
    TrnChunk* c = TrnChunkGet(&m_t->chunkMgr, first);
    ASSERT_TRUE(c);
    // 1000 units: the first chunk's two steps and part of the next ones.
    // Find a chunk whose build is half done.
    TrnChunk* half = nullptr;
    for (TrnChunk* k : m_t->chunkMgr.grid)
        if (k && k->FlagTest(CHUNK_FLAG_BUILD_ACTIVE))
            half = k;
    ASSERT_TRUE(half);
    const uint32_t before = m_t->taskMgr.queues[TASK_BUILD].count;
    TrnUpdateFrame(m_t, ChunkCentre(18, 18), {}, false);  // everything is released
    EXPECT_FALSE(TrnChunkGet(&m_t->chunkMgr, first));
    EXPECT_LT(m_t->taskMgr.queues[TASK_BUILD].count, before);
    // The new rectangle's work is all that is queued: every build record
    // names a live chunk.
    TrnTaskQueue& q = m_t->taskMgr.queues[TASK_BUILD];
    for (uint32_t i = q.head; i != TRN_TASK_NIL; i = q.pool[i].next)
        EXPECT_TRUE(TrnChunkGet(&m_t->chunkMgr, q.pool[i].coord));
    TrnFlushTasks(&m_t->updater, m_t);
    while (TrnTaskCount(m_t->taskMgr))
        TrnRunTasks(m_t, 100000);
    EXPECT_TRUE(TrnChunkGet(&m_t->chunkMgr, {18, 18})->handles[CHUNK_MODEL]);
}

TEST_F(TrnUpdateTest, NewGeometryShowsOnlyWhenTheGenerationEnds) {
    Make(4);
    TrnUpdateFrame(m_t, ChunkCentre(1, 1), {}, false);
    // Run in small budgets: nothing is installed while the first
    // generation's work is unfinished.
    bool modelSeenEarly = false;
    while (TrnTaskCount(m_t->taskMgr)) {
        for (TrnChunk* c : m_t->chunkMgr.grid)
            if (c && c->handles[CHUNK_MODEL] && TrnTaskCount(m_t->taskMgr) && m_t->taskMgr.currentKey == 1)
                modelSeenEarly = true;
        TrnRunTasks(m_t, 2);
    }
    TrnRunTasks(m_t, 2);  // the key changes: installs
    EXPECT_FALSE(modelSeenEarly);
    uint32_t models = 0;
    for (TrnChunk* c : m_t->chunkMgr.grid)
        models += c && c->handles[CHUNK_MODEL];
    EXPECT_EQ(models, 16u);
    TArray<HGrModel> list;
    TrnGetModels(m_t, nullptr, 1, &list);
    EXPECT_EQ(list.Count(), 16u);
    // With visibility rows naming only the camera's chunk.
    uint32_t rows[25] = {};
    rows[12] = 1u << 12;
    list.Clear();
    TrnGetModels(m_t, rows, 1, &list);
    EXPECT_EQ(list.Count(), 1u);
}

TEST_F(TrnUpdateTest, SuspendedUpdatesRunNothing) {
    Make(4);
    TrnEnableTerrainUpdates(m_t, false);
    TrnUpdateFrame(m_t, ChunkCentre(1, 1), {}, true);
    EXPECT_GT(TrnTaskCount(m_t->taskMgr), 0u);
    const uint32_t queued = TrnTaskCount(m_t->taskMgr);
    TrnRunTasks(m_t, 0);
    EXPECT_EQ(TrnTaskCount(m_t->taskMgr), queued);
    TrnEnableTerrainUpdates(m_t, true);
    TrnRunTasks(m_t, 100000);
    EXPECT_EQ(TrnTaskCount(m_t->taskMgr), 0u);
}

TEST_F(TrnUpdateTest, TheBudgetSettingOutweighsPacingOnceSet) {
    EXPECT_EQ(TrnBudgetSetting(), 3u);
    TrnSetBudget(0);
    EXPECT_EQ(TrnBudgetSetting(), 3000u);
    TrnSetBudget(2);
    EXPECT_EQ(TrnBudgetSetting(), 5000000u);
}

}  // namespace
