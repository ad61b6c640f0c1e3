// The chat line fuzz target's steps on seeded random inputs, so the
// sanitizer run of the tests covers them.
#include "Game/Ui/Game/Chat/GmChatLineFuzzTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(ChatLineFuzzSmoke, RandomChannelsAndTexts) {
    std::mt19937 rng(1061);
    for (int i = 0; i < 3000; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 120));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(ChatLineFuzzOneInput(input.data(), input.size())) << i;
    }
}
