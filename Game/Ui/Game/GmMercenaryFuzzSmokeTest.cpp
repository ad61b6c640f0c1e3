// The mercenary roster's fuzz steps on seeded random inputs, so the
// sanitizer run of the tests covers them.
#include "Game/Ui/Game/GmMercenaryFuzzTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(GmMercenaryFuzzSmoke, RandomPoolsSelectionsHiresAndConfirmations) {
    std::mt19937 rng(101);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 600));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(GmMercenaryFuzzOneInput(input.data(), input.size())) << i;
    }
}
