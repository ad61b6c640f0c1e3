// Chunk records: reset state, reuse through the free list, the grid walk.
#include "Engine/Map/Terrain/TrnChunk.h"

#include <gtest/gtest.h>

namespace {

// Exercises chunk creation, reuse and the grid walk on a manager of 8 by 10 cells, and the quad
// index and scratch slot helpers without one. Each manager test gets a fresh grid from the
// fixture, which frees it afterwards. Expected failures run as death tests, whose child process
// leaves the state of the test itself untouched.
struct ChunkMgrTest : ::testing::Test {
    TrnChunkMgr mgr;
    void SetUp() override { TrnChunkMgrInit(&mgr, 256, 320); }
    void TearDown() override { TrnChunkMgrFree(&mgr); }
};

TEST_F(ChunkMgrTest, NewChunkIsResetAndFullySplit) {
    EXPECT_EQ(mgr.m_gridDims[0], 8u);
    EXPECT_EQ(mgr.m_gridDims[1], 10u);
    EXPECT_EQ(TrnChunkGet(&mgr, {3, 4}), nullptr);
    TrnChunk* c = TrnChunkCreate(&mgr, {3, 4});
    EXPECT_EQ(TrnChunkGet(&mgr, {3, 4}), c);
    EXPECT_EQ(c->flags, 0xA00u);
    EXPECT_EQ(c->textureLevel, -1);
    EXPECT_EQ(c->drawing, &c->current);
    EXPECT_EQ(c->current.leafCount, 1024u);
    EXPECT_EQ(c->current.hash, 0xFFFFFFFFu);
    EXPECT_NE(c->m_peakField, nullptr);
    // The error bytes start after 341 two-byte peaks, at byte 682.
    EXPECT_EQ(c->m_errorField, reinterpret_cast<uint8_t*>(c->m_peakField.get() + 341));
    // An occupied cell gives the same record with its flags unchanged.
    c->flags |= CHUNK_FLAG_BUILT;
    EXPECT_EQ(TrnChunkCreate(&mgr, {3, 4}), c);
    EXPECT_EQ(c->flags, 0xA10u);
    TrnChunkSetOrigin(c, {3, 4}, {1000, -5000, 1000 + 256 * 96, -5000 + 320 * 96});
    EXPECT_EQ(c->origin.x, 1000 + 3 * 3072.0f);
    // Rows count down from the map's top edge: 25720 less four chunks of 3072 gives 13432.
    EXPECT_EQ(c->origin.y, -5000 + 320 * 96 - 4 * 3072.0f);
}

TEST_F(ChunkMgrTest, DestroyedRecordsAreReusedOldestFirstWithTheirPeakBlock) {
    TrnChunk* a = TrnChunkCreate(&mgr, {0, 0});
    TrnChunk* b = TrnChunkCreate(&mgr, {1, 0});
    TrnBoxSetBuildLeaves(&a->current);  // takes 64 blocks
    const uint16_t* peaks = a->m_peakField.get();
    // A marker value: finding it again after reuse shows that the peak block was neither replaced
    // nor cleared.
    a->m_peakField[7] = 1234;
    TrnChunkDestroy(&mgr, {0, 0});
    TrnChunkDestroy(&mgr, {1, 0});
    EXPECT_EQ(TrnChunkGet(&mgr, {0, 0}), nullptr);
    EXPECT_TRUE(a->FlagTest(CHUNK_FLAG_DESTROYED));
    EXPECT_EQ(a->current.leaves.count, 0);
    // A different cell from either destroyed one, since free records are not tied to their old
    // place.
    TrnChunk* c = TrnChunkCreate(&mgr, {5, 7});
    EXPECT_EQ(c, a);
    EXPECT_EQ(c->flags, 0xA00u);
    EXPECT_EQ(c->m_peakField.get(), peaks);
    EXPECT_EQ(c->m_peakField[7], 1234);
    EXPECT_EQ(TrnChunkCreate(&mgr, {6, 7}), b);
    // Four creates needed just two records.
    EXPECT_EQ(mgr.records.size(), 2u);
    // The leaf blocks went back to the pool and are taken again.
    TrnBoxSetBuildLeaves(&c->current);
    // The 64 returned blocks served the new list; with reserved block 0 the buffer stays at 65.
    EXPECT_EQ(mgr.pool.m_chunkBuffer.size(), 65u);
}

TEST_F(ChunkMgrTest, IteratorVisitsRowByRow) {
    TrnChunkIter it;
    TrnChunkIterBegin(&it, &mgr, 2, 3, 4, 5);
    std::vector<std::pair<uint32_t, uint32_t>> seen;
    TrnCoord c;
    while (TrnChunkIterNext(&it, &c))
        seen.push_back({c.x, c.y});
    EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 3}, {3, 3}, {2, 4}, {3, 4}}));
    // The end column is exclusive, so 8 would still fit this grid and 9 is the first that does
    // not.
    EXPECT_DEATH(TrnChunkIterBegin(&it, &mgr, 0, 0, 9, 1), "m_gridDims");
    // Cell (1, 1) was never filled, and destroying an empty cell asserts.
    EXPECT_DEATH(TrnChunkDestroy(&mgr, {1, 1}), "chunk");
}

TEST(TrnChunk, QuadIndicesAndScratchStack) {
    uint16_t idx[TRN_QUAD_INDICES];
    TrnQuadIndicesFill(idx);
    EXPECT_EQ(idx[0], 0);
    EXPECT_EQ(idx[5], 3);
    // The last quad uses vertices 4092 to 4095; its second triangle starts at 4094 and ends at
    // 4095.
    EXPECT_EQ(idx[6 * 1023 + 3], 4 * 1023 + 2);
    EXPECT_EQ(idx[6 * 1023 + 5], 4 * 1023 + 3);
    TrnStackPush(2);
    EXPECT_NE(TrnStackGet(2), nullptr);
    // A slot can be borrowed once at a time. The brackets are escaped because the expected text is
    // a regular expression.
    EXPECT_DEATH(TrnStackPush(2), "!s_stack\\[index\\]");
    TrnStackPop(2);
    EXPECT_DEATH(TrnStackGet(2), "s_stack\\[index\\]");
    // Slots run from 0 to 3, so 4 is the first index out of range.
    EXPECT_DEATH(TrnStackPush(4), "arrsize");
}

}  // namespace
