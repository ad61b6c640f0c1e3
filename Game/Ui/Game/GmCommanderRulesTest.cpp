// The commanders' rules: mode buttons, the target button's states and
// clicks, and the pet's modes and aggressive button.
#include "Game/Ui/Game/GmCommanderRules.h"

#include <gtest/gtest.h>

namespace {

// Checks the rules as pure functions, so no frames or worlds are set up. Text ids and images are
// written as literal numbers, which ties the tests to the values in the header: a renumbered id
// fails here. The target button and the pet's choice run through tables of cases, whose texts or
// inputs are printed on a failure.
TEST(GmCommanderRulesTest, Attackable) {
    EXPECT_TRUE(GmCommanderIsAttackable(true, 219, 3));
    EXPECT_TRUE(GmCommanderIsAttackable(true, 219, 2));
    EXPECT_FALSE(GmCommanderIsAttackable(true, 219, 1));   // friendly
    EXPECT_FALSE(GmCommanderIsAttackable(true, 512, 3));   // a gadget
    EXPECT_FALSE(GmCommanderIsAttackable(false, 219, 3));  // gone
}

TEST(GmCommanderRulesTest, ModeButtons) {
    EXPECT_EQ(GmCommanderModeTooltip(0), 44156u);
    EXPECT_EQ(GmCommanderModeTooltip(2), 44158u);
    EXPECT_EQ(GmCommanderModeTooltip(3), 0u);
    EXPECT_EQ(GmCommanderModeImage(1, true, 1), 3u);
    EXPECT_EQ(GmCommanderModeImage(1, true, 2), 2u);
    EXPECT_EQ(GmCommanderModeImage(1, false, 1), 2u);  // not a hero: never pressed
}

TEST(GmCommanderRulesTest, TargetButton) {
    using A = GmCommanderTargetAction;
    // The facts are filled by position: map kind, agent, hero, carries a bundle, locked target,
    // target attackable. A field added or moved in GmCommanderTargetFacts changes what these rows
    // mean.
    struct Case {
        const char* what;
        GmCommanderTargetFacts facts;
        bool enabled;
        uint32_t image, tooltip;
        A click;
    };
    // Several rows hold competing facts on purpose, so they fix the order of the tests: "bundle"
    // also has a lock and an attackable target, and "outpost" has both of those on a town map.
    const Case cases[] = {
        {"nothing to do", {1, 5, true, false, 0, false}, false, 2, 56287, A::None},
        {"attackable target", {1, 5, true, false, 0, true}, true, 0, 56285, A::LockCurrent},
        {"locked", {1, 5, true, false, 9, false}, true, 1, 56286, A::Unlock},
        {"bundle", {1, 5, true, true, 9, true}, true, 3, 57912, A::DropHeroBundle},
        {"outpost", {0, 5, true, false, 9, true}, false, 2, 56288, A::None},
        {"outpost with a bundle", {0, 5, true, true, 0, false}, false, 2, 57912, A::None},
        {"not a hero", {1, 5, false, true, 9, true}, false, 2, 0, A::None},
        {"no agent", {1, 0, true, true, 9, true}, false, 2, 0, A::None},
    };
    for (const Case& c : cases) {
        const GmCommanderTargetState s = GmCommanderTargetStateOf(c.facts);
        EXPECT_EQ(s.enabled, c.enabled) << c.what;
        EXPECT_EQ(s.image, c.image) << c.what;
        EXPECT_EQ(s.tooltip, c.tooltip) << c.what;
        EXPECT_EQ(GmCommanderTargetClick(c.facts, false), c.click) << c.what;
    }
    // The table passes false for controlledAgent throughout, so the branch for the player's own
    // bundle is covered here.
    EXPECT_EQ(GmCommanderTargetClick({1, 5, true, true, 0, false}, true), A::DropOwnBundle);
}

TEST(GmPetCommanderRulesTest, ShownMode) {
    EXPECT_EQ(GmPetShownMode(0, true, 2), 2u);
    EXPECT_EQ(GmPetShownMode(7, true, 2), 0u);   // a locked target shows aggressive
    EXPECT_EQ(GmPetShownMode(7, false, 2), 2u);
    EXPECT_EQ(GmPetShownMode(0, true, 5), GM_COMMANDER_MODE_NONE);
    // Mode 5 is shown as GM_COMMANDER_MODE_NONE, which is 3 and matches none of the buttons 0 to
    // 2, so the images stay at the released 0, 2 and 4.
    for (uint32_t button = 0; button < 3; ++button) {
        EXPECT_EQ(GmPetModeImage(button, GmPetShownMode(0, true, 5)), 2 * button) << "mode 5 presses nothing";
        EXPECT_EQ(GmPetModeImage(button, 1), 2 * button + (button == 1)) << button;
    }
}

TEST(GmPetCommanderRulesTest, Choose) {
    struct Case {
        uint32_t mode, current, locked, currentMode;
        GmPetChoice expected;
    };
    // The columns are the pressed mode, the player's target, the locked target and the pet's
    // current mode, then the expected mode and target to lock.
    const Case cases[] = {
        {1, 40, 0, 2, {1, 0}},   // guard and the like never lock
        {0, 40, 0, 2, {0, 40}},  // aggressive locks onto the target
        {0, 0, 0, 2, {2, 0}},    // no target: the current mode again, unlocked
        {0, 40, 40, 1, {1, 0}},  // the locked one again: unlocked
        {0, 41, 40, 1, {0, 41}},
        {0, 0, 40, 7, {GM_COMMANDER_MODE_NONE, 0}},  // an unknown current mode is not sent back
    };
    for (const Case& c : cases) {
        const GmPetChoice got = GmPetChoose(c.mode, c.current, c.locked, c.currentMode);
        EXPECT_EQ(got.mode, c.expected.mode) << c.mode << " " << c.current << " " << c.locked;
        EXPECT_EQ(got.target, c.expected.target) << c.mode << " " << c.current << " " << c.locked;
    }
}

TEST(GmPetCommanderRulesTest, AggressiveButton) {
    EXPECT_FALSE(GmPetAggressiveEnabled(true, 0, false));  // a friendly target, no target of its own
    EXPECT_TRUE(GmPetAggressiveEnabled(true, 0, true));
    EXPECT_TRUE(GmPetAggressiveEnabled(true, 8, false));
    EXPECT_FALSE(GmPetAggressiveEnabled(false, 8, true));
    // A locked target is named before an attackable one; the next two lines take the lock away,
    // then the attackable target.
    EXPECT_EQ(GmPetTooltip(0, 8, true), 56286u);
    EXPECT_EQ(GmPetTooltip(0, 0, true), 56285u);
    EXPECT_EQ(GmPetTooltip(0, 0, false), 56287u);
    EXPECT_EQ(GmPetTooltip(1, 8, true), 58775u);
    EXPECT_EQ(GmPetTooltip(2, 0, false), 58776u);
}

}  // namespace
