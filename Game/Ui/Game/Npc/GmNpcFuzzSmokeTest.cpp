// The dialogue window fuzz target's steps on seeded random inputs, so the
// sanitizer run of the tests covers them.
#include "Game/Ui/Game/Npc/GmNpcFuzzTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(NpcDialogueFuzzSmoke, RandomDialoguesButtonsAndClicks) {
    std::mt19937 rng(3966);
    for (int i = 0; i < 150; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 600));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(NpcDialogueFuzzOneInput(input.data(), input.size())) << i;
    }
}
