/*
 * Checks the fixed-block pool by its observable effects: block growth, the order in which elements
 * are handed out, reuse after a free, and the restart after PoolDestroy. The raw Pool tests pair
 * PoolInit with PoolDestroy by hand, while TPool does both in its constructor and destructor.
 */
#include "Base/Rtl/TPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

// Allocates block after block and reports how many elements each held.
std::vector<uint32_t> BlockSizes(size_t elementBytes, int blocks) {
    Pool pool;
    PoolInit(&pool);
    std::vector<uint32_t> sizes;
    for (int b = 0; b < blocks; ++b) {
        // The previous block is used up, so this call allocates a new one; the loop below then
        // drains it. A block of 5 takes this call and 4 more.
        PoolAlloc(&pool, elementBytes, "Test");
        sizes.push_back(pool.blockCount);
        for (uint32_t i = 1; i < pool.blockCount; ++i)
            PoolAlloc(&pool, elementBytes, "Test");
    }
    PoolDestroy(&pool);
    return sizes;
}

}  // namespace

TEST(TPool, BlocksGrowGeometricallyUpToTheCap) {
    struct Case {
        size_t elementBytes;
        std::vector<uint32_t> sizes;
    };
    // For 44 bytes the first block holds 256 / 44 = 5 and the cap is 32768 / 44 = 744, so 640 is
    // followed by 744, not 1280. For 300 bytes the quotients are 0 and 109, so the limits 1 and
    // 512 apply.
    const Case kCases[] = {
        {44, {5, 10, 20, 40, 80, 160, 320, 640, 744, 744}},
        {300, {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 512}},
        {8, {32, 64, 128, 256, 512, 1024, 2048, 4096, 4096}},
        {256, {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 512}},
        {24, {10, 20, 40, 80, 160, 320, 640, 1280, 1365, 1365}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(BlockSizes(c.elementBytes, int(c.sizes.size())), c.sizes) << c.elementBytes;
}

TEST(TPool, BlockHandsOutItsLastElementFirstAndEveryElementOnce) {
    Pool pool;
    PoolInit(&pool);
    const size_t bytes = 44;
    auto* first = static_cast<unsigned char*>(PoolAlloc(&pool, bytes, "Test"));
    std::set<unsigned char*> seen{first};
    unsigned char* previous = first;
    for (int i = 1; i < 5; ++i) {
        auto* element = static_cast<unsigned char*>(PoolAlloc(&pool, bytes, "Test"));
        // Elements were pushed in address order onto a last-in, first-out list, so they come back
        // in descending steps of 44 bytes.
        EXPECT_EQ(element, previous - bytes);
        memset(element, 0xA5, bytes);  // whole element is usable
        seen.insert(element);
        previous = element;
    }
    EXPECT_EQ(seen.size(), 5u);
    // The sixth element comes from a new block of 10.
    auto* sixth = static_cast<unsigned char*>(PoolAlloc(&pool, bytes, "Test"));
    EXPECT_EQ(seen.count(sixth), 0u);
    EXPECT_EQ(pool.blockCount, 10u);
    PoolDestroy(&pool);
}

TEST(TPool, FreedElementIsHandedOutNext) {
    Pool pool;
    PoolInit(&pool);
    void* a = PoolAlloc(&pool, 16, "Test");
    void* b = PoolAlloc(&pool, 16, "Test");
    // Freeing a and then b leaves b at the front of the free list with a behind it.
    PoolFree(&pool, a);
    PoolFree(&pool, b);
    EXPECT_EQ(PoolAlloc(&pool, 16, "Test"), b);
    EXPECT_EQ(PoolAlloc(&pool, 16, "Test"), a);
    PoolDestroy(&pool);
}

TEST(TPool, DestroyStartsAgainAtTheSmallestBlock) {
    Pool pool;
    PoolInit(&pool);
    // Blocks of 5, 10, 20 and 40 hold 75 elements, so the last 25 come from a block of 80.
    for (int i = 0; i < 100; ++i)
        PoolAlloc(&pool, 44, "Test");
    EXPECT_GT(pool.blockCount, 5u);
    PoolDestroy(&pool);
    EXPECT_EQ(pool.blockCount, 0u);
    EXPECT_EQ(pool.freeList, nullptr);
    PoolAlloc(&pool, 44, "Test");
    EXPECT_EQ(pool.blockCount, 5u);
    PoolDestroy(&pool);
}

TEST(TPool, TypedPoolConstructsAndDestructs) {
    struct Counted {
        int* live;
        explicit Counted(int* counter) : live(counter) { ++*live; }
        ~Counted() { --*live; }
    };
    int live = 0;
    TPool<Counted> pool("Counted");
    std::vector<Counted*> items;
    for (int i = 0; i < 50; ++i)
        items.push_back(pool.New(&live));
    EXPECT_EQ(live, 50);
    for (Counted* item : items)
        pool.Delete(item);
    EXPECT_EQ(live, 0);
    // Returns before PoolFree, which asserts on null.
    pool.Delete(nullptr);
}
