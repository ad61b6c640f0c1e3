// The combat heads-up display's fuzz steps on seeded random inputs, so the
// sanitizer run of the tests covers them.
#include "Game/Ui/Game/Hud/CombatHudFuzzTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(CombatHudFuzzSmoke, RandomBuffSkillDamageTargetAndAgentBroadcasts) {
    std::mt19937 rng(95);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 800));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(CombatHudFuzzOneInput(input.data(), input.size())) << i;
    }
}
