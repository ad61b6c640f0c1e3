// The texts over agents' fuzz target's steps on seeded random inputs, so
// the sanitizer run of the tests covers them.
#include "Game/Ui/Game/AgentText/AgentTextFuzzTestUtil.h"

#include "Engine/Controls/CtlTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using AgentTextFuzzSmoke = CtlTest;

TEST_F(AgentTextFuzzSmoke, RandomCrowdsPlacesFadesAndNameTags) {
    std::mt19937 rng(123);
    for (int i = 0; i < 150; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 1000));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(AgentTextFuzzOneInput(input.data(), input.size())) << i;
    }
}

}  // namespace
