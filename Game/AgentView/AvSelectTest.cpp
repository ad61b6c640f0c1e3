/*
 * Checks target selection by placing agents in the fixture's world and comparing what comes out
 * with worked scores and expected ids. Results are read from the getters, the flags and rings of
 * the views, and the pairs of shown and secondary target recorded in world.sentTargets. Most cases
 * follow ally 1 at the origin, so that a foe's coordinates are its offset from the focus.
 */
#include "Game/AgentView/AvTestUtil.h"

#include <cmath>

namespace {

class AvSelectTest : public AvFixture {
protected:
    // Foes match allegiance 3 (0x8), allies allegiance 1 (0x1).
    void AddFoe(uint32_t agent, float x, float y) { AddAgent(agent, x, y, AV_KIND_CHAR, 0x8); }
    void AddAlly(uint32_t agent, float x, float y) { AddAgent(agent, x, y, AV_KIND_CHAR, 0x1); }
};

TEST_F(AvSelectTest, FoeScoreGoldenValues) {
    const MathVec2 ahead = {1, 0};
    const float c45 = std::cos(0.7853982f) * 100, s45 = std::sin(0.7853982f) * 100;
    // At 100 the near weight is 68 / 168 = 0.405 and the far weight 0.992. Full aim gives (0.129 +
    // 0.992) / 1.2 = 0.934.
    EXPECT_NEAR(AvSelectFoeScore({100, 0}, ahead), 0.9343f, 0.001f);
    EXPECT_NEAR(AvSelectFoeScore({c45, s45}, ahead), 0.4797f, 0.001f);
    EXPECT_NEAR(AvSelectFoeScore({1000, 0}, ahead), 0.7667f, 0.001f);
    EXPECT_NEAR(AvSelectNearbyScore({100, 0, 0}, ahead), 0.6457f, 0.001f);
    // At right angles to the stick only the squared distance weight is left: (50 / 200) squared is
    // 0.0625.
    EXPECT_NEAR(AvSelectNearbyScore({0, 150, 0}, ahead), 0.0625f, 0.001f);
}

TEST_F(AvSelectTest, FoeReachIs1250) {
    AddAlly(1, 0, 0);
    AvFollowAgent(1);
    AddFoe(2, 1250, 0);
    // At 1250 the near weight is 0, so the foe scores only if the camera faces it.
    cameraTarget = {1, 0, -100};
    Frame();
    float score = 0;
    EXPECT_EQ(AvSelectScoreFacing(&score), 2u);
    world.agents[2].point.x = 1250.01f;
    // The view takes up the changed position in a frame, so scoring needs one first.
    Frame();
    EXPECT_EQ(AvSelectScoreFacing(&score), 0u);
}

TEST_F(AvSelectTest, HysteresisKeepsTheAutomaticTarget) {
    AddAlly(1, 0, 0);
    AvFollowAgent(1);
    AddFoe(2, 1000, 0);
    Frame();
    AvSelectEnableAutoFoe(true);
    EXPECT_EQ(AvSelectGetAutoTarget(), 2u);
    // Enabling chooses at once, without a frame. The lone automatic target is sent as the shown
    // one, with no secondary.
    ASSERT_EQ(world.sentTargets.size(), 1u);
    EXPECT_EQ(world.sentTargets[0], std::make_pair(2u, 0u));
    // A challenger a little better (less than 1.1 times) waits while the
    // hysteresis lasts.
    AddFoe(3, 700, 0);
    // The scores are about 0.767 and 0.787, a ratio of 1.03, which the full factor of 1.1
    // outweighs.
    const float s2 = AvSelectFoeScore({1000, 0}, {1, 0}), s3 = AvSelectFoeScore({700, 0}, {1, 0});
    ASSERT_GT(s3, s2);
    ASSERT_LT(s3, s2 * 1.1f);
    float best = 0;
    EXPECT_EQ(AvSelectScoreFacing(&best), 2u);
    // After 0.2 s plain comparison applies.
    for (int i = 0; i < 6; ++i)
        Frame(0.05f);
    // Six frames make 0.3 s, which leaves room for a choice after the hysteresis has ended, though
    // choices run only every other update.
    EXPECT_EQ(AvSelectGetAutoTarget(), 3u);
}

TEST_F(AvSelectTest, PairRule) {
    AddAlly(1, 0, 0);
    AvFollowAgent(1);
    AddAlly(5, 100, 50);
    AddFoe(2, 500, 0);
    // Slightly farther away than foe 2, so foe 2 becomes the automatic target and foe 3 is free to
    // be the manual one.
    AddFoe(3, 600, 0);
    Frame();
    AvSelectEnableAutoFoe(true);
    ASSERT_EQ(AvSelectGetAutoTarget(), 2u);
    world.sentTargets.clear();
    // A manual ally with an automatic foe: the foe is shown beside it.
    AvSelectSetTarget(5);
    EXPECT_TRUE(View(5)->Flags() & AV_FLAG_TARGET);
    EXPECT_FALSE(View(2)->Flags() & AV_FLAG_TARGET);
    EXPECT_TRUE(View(2)->Flags() & AV_FLAG_SECOND_TARGET);
    ASSERT_EQ(world.sentTargets.size(), 1u);
    EXPECT_EQ(world.sentTargets.back(), std::make_pair(5u, 2u));
    // A manual foe: no secondary in pointer mode.
    AvSelectSetTarget(3);
    EXPECT_FALSE(View(2)->Flags() & AV_FLAG_SECOND_TARGET);
    EXPECT_EQ(world.sentTargets.back(), std::make_pair(3u, 0u));
    // In gamepad mode the secondary stays.
    AvSelectSetTarget(0);
    EXPECT_EQ(world.sentTargets.back(), std::make_pair(2u, 0u));
    AvSelectSetAutoTargetMode(AV_AUTO_TARGET_MODE_GAMEPAD);
    // No frame runs after the mode change, so foe 2 is still the automatic target here.
    AvSelectSetTarget(3);
    EXPECT_EQ(world.sentTargets.back(), std::make_pair(3u, 2u));
    const auto changes = world.Broadcasts(AV_MSG_TARGET_CHANGED);
    ASSERT_FALSE(changes.empty());
    // The shown target changed to 3, the automatic one stayed 2, the manual one changed to 3.
    EXPECT_EQ(changes.back().words, (std::vector<uint32_t>{3, 1, 2, 0, 3, 1}));
}

TEST_F(AvSelectTest, TargetsWithoutViewsAreRefused) {
    AddFoe(2, 100, 0);
    AvSelectSetTarget(2);
    AvSelectSetTarget(44);  // a party member out of range
    EXPECT_EQ(AvSelectGetTarget(), 2u);
    AvSelectSetHighlight(45);
    EXPECT_EQ(AvSelectGetHighlight(), 0u);
    // The mouse-over agent gets its ring; the target keeps its own.
    AddAlly(6, 0, 100);
    AvSelectSetHighlight(6);
    EXPECT_TRUE(View(6)->Flags() & AV_FLAG_MOUSE_OVER);
    EXPECT_NE(View(6)->Ring(), 0u);
    EXPECT_NE(View(2)->Ring(), 0u);
    EXPECT_EQ(world.OpenOverlays(), 2u);
    AvTargetClear();
    EXPECT_EQ(AvSelectGetTarget(), 0u);
    // The clear leaves no ring open, not even that of the mouse-over agent.
    EXPECT_EQ(world.OpenOverlays(), 0u);
}

TEST_F(AvSelectTest, DestroyedTargetIsRemembered) {
    AddFoe(2, 100, 0);
    AvSelectSetTarget(2);
    AvDestroyView(2);
    EXPECT_EQ(AvSelectGetTarget(), 0u);
    EXPECT_EQ(world.sentTargets.back(), std::make_pair(0u, 0u));
    // Adding the same id again is enough to bring the manual target back; nothing sets it.
    AddFoe(2, 100, 0);
    EXPECT_EQ(AvSelectGetTarget(), 2u);
}

TEST_F(AvSelectTest, SuspendSavesTargets) {
    AddFoe(2, 100, 0);
    AvSelectSetTarget(2);
    AvHideAll();
    EXPECT_EQ(AvSelectGetTarget(), 0u);
    AvSelectSetTarget(2);  // hidden: nothing changes
    EXPECT_EQ(AvSelectGetTarget(), 0u);
    AvShowAll();
    EXPECT_EQ(AvSelectGetTarget(), 2u);
}

TEST_F(AvSelectTest, TabTargetsNearestFoe) {
    AddAlly(1, 0, 0);
    AvFollowAgent(1);
    // Nearer than the foe, so the test fails if the filter is ignored.
    AddAlly(5, 50, 0);
    AddFoe(200, 300, 0);
    Frame();
    EXPECT_EQ(AvTargetNearest(AV_FILTER_FOE), 200u);
    EXPECT_EQ(world.sentTargets.back(), std::make_pair(200u, 0u));
    AvTargetClear();
    EXPECT_EQ(world.sentTargets.back(), std::make_pair(0u, 0u));
}

}  // namespace
