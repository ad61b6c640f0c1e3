// The fuzz target's steps on seeded random inputs, so the sanitizer run of
// the tests covers them.
#include "Game/AgentView/AvCharFuzzTestUtil.h"
#include "Game/AgentView/AvFuzzTestUtil.h"
#include "Game/AgentView/AvWorldFxFuzzTestUtil.h"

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

TEST(AvFuzzSmoke, RandomWorldEffects) {
    std::mt19937 rng(91);
    for (int i = 0; i < 1500; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 600));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(AvWorldFxFuzzOneInput(input.data(), input.size())) << i;
    }
}

// Inputs the character target stopped on, kept after their mends.
TEST(AvFuzzSmoke, FoundCharacterEvents) {
    const std::vector<std::vector<uint8_t>> kFound = {
        // Frames of 1e30 s: the animation sets' sweep read the trigger clock
        // past 2^64 milliseconds (undefined behaviour, caught under UBSan).
        {0xd1, 0xf6, 0x32, 0xec, 0x53, 0xd1},
    };
    for (const std::vector<uint8_t>& input : kFound)
        EXPECT_TRUE(AvCharFuzzOneInput(input.data(), input.size()));
}

TEST(AvFuzzSmoke, FoundWorldEffects) {
    for (const std::vector<uint8_t>& input : AvWorldFxFuzzFound())
        EXPECT_TRUE(AvWorldFxFuzzOneInput(input.data(), input.size()));
}
