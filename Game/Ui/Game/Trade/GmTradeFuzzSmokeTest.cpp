// The trade window fuzz target's steps on seeded random inputs, so the
// sanitizer run of the tests covers them.
#include "Game/Ui/Game/Trade/GmTradeFuzzTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(TradeWindowFuzzSmoke, RandomActionsAnswersAndPartnerMessages) {
    std::mt19937 rng(4229);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 400));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(TradeWindowFuzzOneInput(input.data(), input.size())) << i;
    }
}
