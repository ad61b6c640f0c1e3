// The service pages' fuzz target's steps on seeded random inputs, so the
// sanitizer run of the tests covers them.
#include "Game/Ui/Game/Vendor/VnOfferFuzzTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(VnOfferFuzzSmoke, RandomOffersRepliesAndPresses) {
    std::mt19937 rng(113);
    for (int i = 0; i < 120; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 1200));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(VnOfferFuzzOneInput(input.data(), input.size())) << i;
    }
}
