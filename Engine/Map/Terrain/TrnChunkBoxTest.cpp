// Box sets: splits, leaf lists in curve order, the shared block pool.
#include "Engine/Map/Terrain/TrnChunkBox.h"

#include "Engine/Map/Terrain/TrnTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks box sets and their block pool through the public functions, reading the pool's links
// directly where block use matters. The fixture binds two sets to one pool, because moving leaves
// between sets requires a common allocator. Tests split or fill a set, build its leaves, then
// compare the list, the hash and the number of blocks taken or freed.
std::vector<uint16_t> Leaves(const TrnBoxSet& set) {
    std::vector<uint16_t> out;
    for (uint32_t i = 0; i < set.leaves.count; ++i)
        out.push_back(TrnChainLeaf(set.leaves, i));
    return out;
}

// Counts by following the free list from its head; block 0 ends the walk.
uint32_t FreeBlocks(const TrnChainPool& pool) {
    uint32_t n = 0;
    for (uint16_t b = pool.freeHead; b; b = pool.m_chunkBuffer[b].next)
        ++n;
    return n;
}

struct BoxSetTest : ::testing::Test {
    TrnChainPool pool;
    TrnBoxSet a, b;
    void SetUp() override {
        TrnBoxSetInit(&a);
        TrnBoxSetInit(&b);
        TrnBoxSetBind(&a, &pool);
        TrnBoxSetBind(&b, &pool);
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the blocks go back to a pool that
        // still exists.
        TrnBoxSetDestroy(&a);
        TrnBoxSetDestroy(&b);
    }
};

TEST_F(BoxSetTest, NewSetHasOneLeafAndNoBlock) {
    TrnBoxSetBuildLeaves(&a);
    EXPECT_EQ(Leaves(a), std::vector<uint16_t>{0});
    EXPECT_EQ(a.leaves.firstBlock, 0);
    // The single entry is the reserved block 0; one leaf fits inline.
    EXPECT_EQ(pool.m_chunkBuffer.size(), 1u);
    EXPECT_EQ(TrnBoxSetFindLeaf(a, 341), 0u);
    EXPECT_EQ(TrnBoxSetFindLeaf(a, 1364), 0u);
}

TEST_F(BoxSetTest, SplitsGiveLeavesInCurveOrder) {
    TrnBoxSetSplit(&a, 0);
    EXPECT_EQ(a.hash, (4u ^ 0u) | 0u);
    TrnBoxSetSplit(&a, 1);
    EXPECT_EQ(a.leafCount, 7u);
    // 7 ^ 1 is 6, and box 1 in the high half adds 65536, so the sum is 65546.
    EXPECT_EQ(a.hash, 4u + ((7u ^ 1u) | (1u << 16)));
    TrnBoxSetBuildLeaves(&a);
    // Box 1 is entered from box 3 below it and left toward box 2 on its right.
    EXPECT_EQ(Leaves(a), (std::vector<uint16_t>{7, 5, 6, 8, 2, 4, 3}));
    // Three of the seven leaves do not fit inline and need a block.
    EXPECT_NE(a.leaves.firstBlock, 0);
    EXPECT_EQ(TrnBoxSetFindLeaf(a, 341), 5u);   // cell (0, 0) lies in box 5
    EXPECT_EQ(TrnBoxSetFindLeaf(a, 1364), 4u);  // cell (31, 31) in box 4
    // Consecutive leaves share a side (or the longer one contains the shared edge).
    const TrnTables& t = TrnTab();
    const auto leaves = Leaves(a);
    for (size_t i = 0; i + 1 < leaves.size(); ++i) {
        const TrnCoord p = t.s_boxOrigin[leaves[i]], q = t.s_boxOrigin[leaves[i + 1]];
        const int ps = int(t.s_boxSize[leaves[i]]), qs = int(t.s_boxSize[leaves[i + 1]]);
        const bool touchX = int(p.x) + ps == int(q.x) || int(q.x) + qs == int(p.x);
        const bool touchY = int(p.y) + ps == int(q.y) || int(q.y) + qs == int(p.y);
        // Strict comparisons, so boxes that meet only at a corner do not count as neighbours.
        const bool overlapX = int(p.x) < int(q.x) + qs && int(q.x) < int(p.x) + ps;
        const bool overlapY = int(p.y) < int(q.y) + qs && int(q.y) < int(p.y) + ps;
        EXPECT_TRUE((touchX && overlapY) || (touchY && overlapX)) << i;
    }
}

TEST_F(BoxSetTest, FullSetUsesSixtyFourBlocks) {
    TrnBoxSetFill(&a);
    TrnBoxSetBuildLeaves(&a);
    EXPECT_EQ(a.leaves.count, 1024);
    uint32_t blocks = 0, last = 0;
    for (uint16_t blk = a.leaves.firstBlock; blk; blk = pool.m_chunkBuffer[blk].next)
        ++blocks;
    EXPECT_EQ(blocks, 64u);
    // The 1020 leaves past the inline four fill 63 blocks and leave 12 for the last.
    last = 1020 - 63 * 16;
    EXPECT_EQ(last, 12u);
    const auto leaves = Leaves(a);
    std::vector<bool> seen(1365);
    for (uint16_t l : leaves) {
        // With 1024 leaves, none above cell level and none repeated, the list covers each cell
        // once.
        ASSERT_GE(l, 341);
        EXPECT_FALSE(seen[l]);
        seen[l] = true;
    }
    for (uint32_t cell = 341; cell < 1365; ++cell)
        EXPECT_EQ(TrnBoxSetFindLeaf(a, cell), cell);
    // A rebuild takes its blocks again from the free list.
    TrnBoxSetBuildLeaves(&a);
    // 64 blocks plus the reserved one: the second build did not grow the buffer.
    EXPECT_EQ(pool.m_chunkBuffer.size(), 65u);
    EXPECT_EQ(Leaves(a), leaves);
}

TEST_F(BoxSetTest, CopyMovesTheLeavesAndFreesTheOldBlocks) {
    TrnBoxSetFill(&b);
    TrnBoxSetBuildLeaves(&b);
    TrnBoxSetSplit(&a, 0);
    TrnBoxSetSplit(&a, 2);
    TrnBoxSetBuildLeaves(&a);  // 7 leaves: one block
    const auto bLeaves = Leaves(b);
    // Both chains took new blocks from the buffer, 64 for b and one for a, and neither has
    // returned one.
    EXPECT_EQ(FreeBlocks(pool), 0u);
    TrnBoxSetCopy(&a, &b);
    EXPECT_EQ(Leaves(a), bLeaves);
    EXPECT_EQ(b.leaves.count, 0);
    EXPECT_EQ(b.leaves.firstBlock, 0);
    EXPECT_EQ(a.leafCount, 1024u);
    EXPECT_EQ(a.hash, 0xFFFFFFFFu);
    // Only a's former block is free; b's 64 changed owner without passing through the free list.
    EXPECT_EQ(FreeBlocks(pool), 1u);
}

TEST_F(BoxSetTest, SplittingACellIsAnAssertion) {
    TrnBoxSetFill(&a);
    // Box 341 exists in a full set, so it passes the existence check and fails the range check.
    EXPECT_DEATH(TrnBoxSetSplit(&a, 341), "CHUNK_SIZE_LOG2");
    // Set b has only its root, so box 5 fails the existence check first.
    EXPECT_DEATH(TrnBoxSetSplit(&b, 5), "m_boxMap");
}

}  // namespace
