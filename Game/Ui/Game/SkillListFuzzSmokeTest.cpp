// The skill list fuzz target's steps on seeded random inputs, so the
// sanitizer run of the tests covers them.
#include "Game/Ui/Game/SkillListFuzzTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(SkillListFuzzSmoke, RandomListOperationsAndOffers) {
    std::mt19937 rng(99);
    for (int i = 0; i < 150; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 500));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(SkillListFuzzOneInput(input.data(), input.size())) << i;
    }
}
