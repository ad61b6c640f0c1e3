// The skill image fuzz target's steps on seeded random inputs, so the
// sanitizer run of the tests covers them.
#include "Game/Ui/Game/Controls/SkillImageFuzzTestUtil.h"

#include "Engine/Controls/CtlTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using SkillImageFuzzSmoke = CtlTest;

TEST_F(SkillImageFuzzSmoke, RandomMessagesBroadcastsAndFrames) {
    std::mt19937 rng(97);
    for (int i = 0; i < 120; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 600));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(SkillImageFuzzOneInput(input.data(), input.size())) << i;
    }
}

}  // namespace
