/*
 * Checks the sizing of the slots, the probing on collisions, the point where a bulk add rebuilds
 * the set, and the fatal check on a full one. A randomized run compares the set with
 * std::unordered_set after many bulk adds.
 */
#include "Base/Services/IdCache.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_set>
#include <vector>

TEST(IdCache, ReserveSizesToTwiceRoundedUpToAPowerOfTwo) {
    struct Case {
        unsigned ids;
        unsigned slots;
    };
    const Case kCases[] = {{1, 2}, {2, 4}, {3, 8}, {4, 8}, {5, 16}, {100, 256}};
    for (const Case& c : kCases) {
        IdCache cache;
        IdCacheReserve(&cache, c.ids);
        EXPECT_EQ(cache.slots.Count(), c.slots) << c.ids;
        EXPECT_EQ(cache.mask, c.slots - 1);
    }
}

TEST(IdCache, AddReportsNewIdsOnly) {
    IdCache cache;
    IdCacheReserve(&cache, 3);
    EXPECT_TRUE(IdCacheAdd(&cache, 77));
    EXPECT_FALSE(IdCacheAdd(&cache, 77));
    // 85 shares 77's home slot (85 & 7 == 77 & 7) and probes past it.
    EXPECT_TRUE(IdCacheAdd(&cache, 85));
    EXPECT_TRUE(IdCacheContains(&cache, 77));
    EXPECT_TRUE(IdCacheContains(&cache, 85));
    // 93 also starts at slot 5; the probe passes 77 and 85 and stops at the empty slot 7.
    EXPECT_FALSE(IdCacheContains(&cache, 93));
    EXPECT_FALSE(IdCacheContains(&cache, 0));
    EXPECT_EQ(cache.count, 2u);

    IdCacheReserve(&cache, 100);  // ignored while ids are held
    EXPECT_EQ(cache.slots.Count(), 8u);
    IdCacheClear(&cache);
    EXPECT_EQ(cache.slots.Count(), 8u);
    EXPECT_FALSE(IdCacheContains(&cache, 77));
    EXPECT_TRUE(IdCacheAdd(&cache, 77));
}

TEST(IdCache, AddManyRebuildsPastTwoThirds) {
    IdCache cache;
    IdCacheReserve(&cache, 3);  // 8 slots
    const uint32_t first[] = {1, 2, 3, 4, 2};
    // The repeated 2 counts towards the size estimate but not towards the result.
    EXPECT_EQ(IdCacheAddMany(&cache, 5, first), 4u);  // 3 * 5 < 16: no rebuild
    EXPECT_EQ(cache.slots.Count(), 8u);
    const uint32_t more[] = {4, 9};
    // 3 * (4 + 2) >= 16: rebuilt for 4 + 2 ids = 12, rounded up to 16 slots.
    EXPECT_EQ(IdCacheAddMany(&cache, 2, more), 1u);
    EXPECT_EQ(cache.slots.Count(), 16u);
    EXPECT_EQ(cache.count, 5u);
    for (uint32_t id : {1u, 2u, 3u, 4u, 9u})
        EXPECT_TRUE(IdCacheContains(&cache, id)) << id;
}

TEST(IdCache, UnsizedSetGrowsThroughAddMany) {
    IdCache cache;
    EXPECT_FALSE(IdCacheContains(&cache, 5));
    EXPECT_TRUE(IdCacheAdd(&cache, 5));
    std::mt19937 random(7);
    std::unordered_set<uint32_t> reference{5};
    for (int round = 0; round < 200; ++round) {
        std::vector<uint32_t> ids(random() % 40);
        // Starts at 1 because 0 is not a valid id.
        for (uint32_t& id : ids)
            id = 1 + random() % 5000;
        unsigned expectedNew = 0;
        for (uint32_t id : ids)
            expectedNew += reference.insert(id).second;
        ASSERT_EQ(IdCacheAddMany(&cache, unsigned(ids.size()), ids.data()), expectedNew);
        ASSERT_EQ(cache.count, reference.size());
        // Without a rebuild the load is under two thirds, and a rebuild leaves at least two slots
        // for each id.
        ASSERT_LT(3 * cache.count, 2 * cache.slots.Count() + 3);
    }
    // Looks up absent ids as well, so false hits would show too.
    for (uint32_t id = 1; id <= 5000; ++id)
        ASSERT_EQ(IdCacheContains(&cache, id), reference.count(id) == 1) << id;
}

TEST(IdCacheDeathTest, OverfillingIsFatal) {
    IdCache cache;
    IdCacheReserve(&cache, 1);  // 2 slots
    EXPECT_TRUE(IdCacheAdd(&cache, 1));
    EXPECT_TRUE(IdCacheAdd(&cache, 2));
    // A duplicate is still found in a full set, before the probe wraps.
    EXPECT_FALSE(IdCacheAdd(&cache, 2));
    // 3 starts at slot 1, finds 1 and then 2, and is back where it began.
    EXPECT_DEATH(IdCacheAdd(&cache, 3), "index != start");
}
