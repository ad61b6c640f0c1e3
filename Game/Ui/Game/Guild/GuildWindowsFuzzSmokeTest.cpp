// The guild windows' fuzz target's steps on seeded random inputs, so the
// sanitizer run of the tests covers them.
#include "Game/Ui/Game/Guild/GuildWindowsFuzzTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(GuildWindowsFuzzSmoke, RandomMessagesPressesAndCapes) {
    std::mt19937 rng(114);
    for (int i = 0; i < 150; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 1500));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(GuildWindowsFuzzOneInput(input.data(), input.size())) << i;
    }
}
