// The skill bar fuzz target's steps on seeded random inputs, so the
// sanitizer run of the tests covers them.
#include "Game/Ui/Game/Play/SkillBarFuzzTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(SkillBarFuzzSmoke, RandomServerMessagesPressesDragsAndWeaponSwitches) {
    std::mt19937 rng(98);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 600));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(SkillBarFuzzOneInput(input.data(), input.size())) << i;
    }
}
