// The fuzz target's steps on seeded random inputs, so the sanitizer run of
// the tests covers them.
#include "Game/AgentView/AvCharFuzzTestUtil.h"
#include "Game/AgentView/AvFuzzTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(AvFuzzSmoke, RandomCallSequences) {
    std::mt19937 rng(89);
    for (int i = 0; i < 1500; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 600));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(AvFuzzOneInput(input.data(), input.size())) << i;
    }
}

TEST(AvFuzzSmoke, RandomCharacterEvents) {
    std::mt19937 rng(90);
    for (int i = 0; i < 1500; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 800));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(AvCharFuzzOneInput(input.data(), input.size())) << i;
    }
}
