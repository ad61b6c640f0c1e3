// The map window fuzz target's steps on seeded random inputs, so the
// sanitizer run of the tests covers them.
#include "Game/Ui/Game/Map/GmMapWindowFuzzTestUtil.h"

#include "Engine/Controls/CtlTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using MapWindowFuzzSmoke = CtlTest;

TEST_F(MapWindowFuzzSmoke, RandomMarkersFlagsQuestsPointersAndFramesInBothModes) {
    std::mt19937 rng(104);
    for (int i = 0; i < 160; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 900));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        // Every mode byte in turn: player, observer, local map, empty
        // rectangle, game master, outside a game map, a large map.
        if (!input.empty())
            input[0] = uint8_t(i * 37);
        ASSERT_TRUE(MapWindowFuzzOneInput(input.data(), input.size())) << i;
    }
}

}  // namespace
