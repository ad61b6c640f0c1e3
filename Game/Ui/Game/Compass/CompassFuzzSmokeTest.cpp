// The compass fuzz target's steps on seeded random inputs, so the sanitizer
// run of the tests covers them.
#include "Game/Ui/Game/Compass/CompassFuzzTestUtil.h"

#include "Engine/Controls/CtlTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using CompassFuzzSmoke = CtlTest;

TEST_F(CompassFuzzSmoke, RandomPingsPointsMessagesAgentsAndFrames) {
    std::mt19937 rng(105);
    for (int i = 0; i < 150; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 800));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(CompassFuzzOneInput(input.data(), input.size())) << i;
    }
}

}  // namespace
