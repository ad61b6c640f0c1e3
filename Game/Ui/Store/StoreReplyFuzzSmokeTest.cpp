// The store's fuzz target's steps on seeded random inputs, so the sanitizer
// run of the tests covers them.
#include "Game/Ui/Store/StoreReplyFuzzTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(StoreReplyFuzzSmoke, RandomRepliesCartChangesAndClicks) {
    std::mt19937 rng(107);
    for (int i = 0; i < 120; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 1500));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(StoreReplyFuzzOneInput(input.data(), input.size())) << i;
    }
}
