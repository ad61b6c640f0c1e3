// The inventory fuzz target's steps on seeded random inputs, so the
// sanitizer run of the tests covers them.
#include "Game/Ui/Game/Inventory/InvFuzzTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(InventoryEventFuzzSmoke, RandomBroadcastsDragsDropsAndAnswers) {
    std::mt19937 rng(109);
    for (int i = 0; i < 200; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 900));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(InventoryEventFuzzOneInput(input.data(), input.size())) << i;
    }
}
