// The quest log's fuzz target's steps on seeded random inputs, so the
// sanitizer run of the tests covers them.
#include "Game/Ui/Game/Quest/QuestLogFuzzTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(QuestLogFuzzSmoke, RandomQuestsUpdatesAndChoices) {
    std::mt19937 rng(111);
    for (int i = 0; i < 150; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 1500));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(QuestLogFuzzOneInput(input.data(), input.size())) << i;
    }
}
