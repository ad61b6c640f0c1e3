#include "Game/AgentView/AvTestUtil.h"

#include "Game/AgentView/AvManager.h"

#include <algorithm>
#include <random>
#include <vector>

namespace {

class AvManagerTest : public AvFixture {};

TEST_F(AvManagerTest, HideNestsAndNewViewsStartHidden) {
    AddAgent(5, 0, 0);
    AvHideAll();
    AvHideAll();
    EXPECT_TRUE(View(5)->Flags() & AV_FLAG_HIDDEN);
    AddAgent(6, 10, 0);
    EXPECT_TRUE(View(6)->Flags() & AV_FLAG_HIDDEN);
    AvShowAll();
    EXPECT_FALSE(AvAreViewsShown());
    EXPECT_TRUE(View(6)->Flags() & AV_FLAG_HIDDEN);
    AvShowAll();
    EXPECT_TRUE(AvAreViewsShown());
    EXPECT_FALSE(View(5)->Flags() & AV_FLAG_HIDDEN);
    EXPECT_FALSE(View(6)->Flags() & AV_FLAG_HIDDEN);
    // An extra show does not leave a credit for the next hide.
    AvShowAll();
    AvHideAll();
    EXPECT_FALSE(AvAreViewsShown());
    AvShowAll();
}

TEST_F(AvManagerTest, TableTrimsAfterHighestView) {
    AddAgent(3, 0, 0);
    AddAgent(7, 0, 0);
    AddAgent(12, 0, 0);
    EXPECT_EQ(AvManagerTableSize(), 13u);
    AvDestroyView(7);
    EXPECT_EQ(AvManagerTableSize(), 13u);
    AvDestroyView(12);
    EXPECT_EQ(AvManagerTableSize(), 4u);
    EXPECT_EQ(world.Broadcasts(AV_MSG_AGENT_DESTROYED).size(), 2u);
    AvDestroyView(99);  // no view: still announced
    EXPECT_EQ(world.Broadcasts(AV_MSG_AGENT_DESTROYED).size(), 3u);
}

TEST_F(AvManagerTest, RefusesBadIds) {
    world.maxAgentId = 1000;
    world.Install();
    world.agents[1001] = AvFakeAgent{};
    EXPECT_FALSE(AvCreateModelView(0, AV_KIND_CHAR, nullptr));
    EXPECT_FALSE(AvCreateModelView(1001, AV_KIND_CHAR, nullptr));
    EXPECT_FALSE(AvCreateModelView(0xFFFFFFFFu, AV_KIND_CHAR, nullptr));
    AddAgent(1000, 0, 0);
    EXPECT_FALSE(AvCreateModelView(1000, AV_KIND_CHAR, nullptr));
    EXPECT_EQ(AvManagerTableSize(), 1001u);
    EXPECT_EQ(AvManagerViewCount(), 1u);
}

TEST_F(AvManagerTest, PickPrefersHigherIdOnEqualDistance) {
    // Two views at the same spot straight ahead of the pick camera.
    AddAgent(4, 1000, 0);
    AddAgent(9, 1000, 0);
    world.eye = {0, 0, -40};
    Frame();
    EXPECT_EQ(AvPick(0xFFFFFFFFu, {0, 0}), 9u);
    EXPECT_TRUE(View(4)->Flags() & AV_FLAG_UNDER_RAY);
    AvClearUnderRay();
    EXPECT_FALSE(View(4)->Flags() & AV_FLAG_UNDER_RAY);
    // The mask leaves them out; a map hit in front hides them.
    EXPECT_EQ(AvPick(AV_KIND_GADGET, {0, 0}), 0u);
    world.rayHit = 500;
    EXPECT_EQ(AvPick(0xFFFFFFFFu, {0, 0}), 0u);
}

TEST_F(AvManagerTest, PickNearLimit) {
    world.eye = {0, 0, -40};
    AddAgent(4, 300, 0);  // nearer than 500 without a focus
    Frame();
    EXPECT_EQ(AvPick(AV_KIND_CHAR, {0, 0}), 0u);
    // With a focus agent at 1000, 90 % of its distance is the limit.
    AddAgent(8, 1000, 0);
    AddAgent(6, 880, 0, AV_KIND_CHAR);
    AvFollowAgent(8);
    Frame();
    EXPECT_EQ(AvPick(AV_KIND_CHAR, {0, 0}), 8u);  // 6's entry at 860 is inside 900
    AvDestroyView(8);
    Frame();
    EXPECT_EQ(AvPick(AV_KIND_CHAR, {0, 0}), 6u);
}

TEST_F(AvManagerTest, PickSkipsFadedViews) {
    world.eye = {0, 0, -40};
    AddAgent(4, 4000, 0);
    cameraEye = {-2000, 0, -40};  // 6000 from the view
    Frame();
    EXPECT_EQ(View(4)->Opacity(), 0);
    EXPECT_EQ(AvPick(0xFFFFFFFFu, {0, 0}), 0u);
}

TEST_F(AvManagerTest, CycleWrapsToOldest) {
    AddAgent(1, 0, 0);
    AddAgent(2, 100, 0);
    AddAgent(3, 200, 0);
    AvFollowAgent(1);
    Frame();
    const uint32_t mask = AV_KIND_CHAR;
    ASSERT_NE(AvCycleNearest(mask), nullptr);
    EXPECT_EQ(AvCycleNearest(mask)->Agent(), 1u);  // the focus itself is a candidate of this mask
    EXPECT_EQ(AvCycleNext(mask)->Agent(), 2u);
    EXPECT_EQ(AvCycleNext(mask)->Agent(), 3u);
    EXPECT_EQ(AvCycleNext(mask)->Agent(), 1u);  // all visited: the oldest again
    EXPECT_EQ(AvCycleNext(mask)->Agent(), 2u);
    EXPECT_EQ(AvCyclePrev(mask)->Agent(), 1u);
    // Beyond 4500 nobody qualifies.
    world.agents[2].point.x = 5000;
    world.agents[3].point.x = 5000;
    Frame();
    EXPECT_EQ(AvCycleNext(mask)->Agent(), 1u);
    AvDestroyView(1);
    EXPECT_EQ(AvCycleNext(mask), nullptr);  // no focus view
}

TEST_F(AvManagerTest, LabelMaskSetsAndClears) {
    AddAgent(1, 0, 0, AV_KIND_CHAR);
    AddAgent(2, 0, 0, AV_KIND_GADGET);
    AvSetLabelMask(AV_KIND_GADGET);
    EXPECT_FALSE(View(1)->Flags() & AV_FLAG_LABEL);
    EXPECT_TRUE(View(2)->Flags() & AV_FLAG_LABEL);
    AddAgent(3, 0, 0, AV_KIND_GADGET);
    EXPECT_TRUE(View(3)->Flags() & AV_FLAG_LABEL);
    AvSetLabelMask(0);
    EXPECT_FALSE(View(2)->Flags() & AV_FLAG_LABEL);
    EXPECT_FALSE(View(3)->Flags() & AV_FLAG_LABEL);
}

TEST_F(AvManagerTest, FocusMarkerUnknownKeepsFocus) {
    AddAgent(1, 50, 60);
    world.player = 1;
    AvFollowAgent(1);
    Frame();
    EXPECT_FALSE(AvTestMode(AV_MODE_SPECTATING));
    EXPECT_FALSE(AvFollowMarker(77));
    EXPECT_EQ(AvGetFocusAgent(), 1u);
    world.markers[4] = AvAgentPoint{300, 400, 0, 0};
    world.ground = -10;
    EXPECT_TRUE(AvFollowMarker(4));
    EXPECT_EQ(AvGetFocusAgent(), 0u);
    EXPECT_EQ(AvGetFocusMarker(), 4u);
    EXPECT_TRUE(AvTestMode(AV_MODE_SPECTATING));
    EXPECT_FLOAT_EQ(AvCopyFocusPoint().z, -10);
}

TEST_F(AvManagerTest, ShutdownDestroysViewsThenAgents) {
    AddAgent(1, 0, 0);
    AddAgent(2, 0, 0);
    AvSelectSetTarget(2);
    AvShutdown();
    EXPECT_EQ(AvManagerViewCount(), 0u);
    EXPECT_EQ(world.clears, 1u);
    EXPECT_EQ(world.OpenOverlays(), 0u);
    EXPECT_EQ(AvPick(0xFFFFFFFFu, {0, 0}), 0u);
    AvInit();
}

TEST_F(AvManagerTest, AViewKeptUnderTheRayStaysListedBesideAHit) {
    // View 2 lies 200 from the ray straight ahead: too far to come under it
    // (20 + 125), near enough to stay (20 + 2000 x 0.125) once it is.
    world.eye = {0, 0, -40};
    AddAgent(1, 1000, 0);
    AddAgent(2, 2000, 200);
    Frame();
    AvPick(0xFFFFFFFFu, {0.1f, 0});
    ASSERT_TRUE(View(2)->Flags() & AV_FLAG_UNDER_RAY);
    EXPECT_EQ(AvPick(0xFFFFFFFFu, {0, 0}), 1u);
    EXPECT_TRUE(View(2)->Flags() & AV_FLAG_UNDER_RAY);
    // Still listed: clearing reaches it.
    AvClearUnderRay();
    EXPECT_FALSE(View(2)->Flags() & AV_FLAG_UNDER_RAY);
}

// The plain pick: every view passes both cylinder tests, as the manager did
// before it skipped the views far from the ray. Views without models and no
// focus: the hit nearest beyond 500, ties to the higher id, and the views
// under the ray.
uint32_t PlainPick(uint32_t maxId, float maxDist, MathVec2 screen, std::vector<uint32_t>* under) {
    MathVec3 o, far;
    AvGetWorld().screenRay(screen, &o, &far);
    MathVec3 dir = {far.x - o.x, far.y - o.y, far.z - o.z};
    MathNormalize3(&dir);
    uint32_t best = 0;
    float bestDist = maxDist;
    for (uint32_t id = 1; id <= maxId; ++id) {
        AvAgent* view = ManagerFindAgent(id);
        if (!view || !AvIsVisibleThisFrame(view))
            continue;
        if (view->RayHitsCylinder(o, dir, maxDist, 0.025f))
            under->push_back(id);
        float d = bestDist;
        if (view->HitTest(o, dir, &d) && d > 500 && d <= bestDist) {
            best = id;
            bestDist = d;
        }
    }
    return best;
}

TEST_F(AvManagerTest, PickMatchesThePlainPickOverRandomViews) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int scene = 0; scene < 20; ++scene) {
        AvShutdown();
        AvInit();
        world.agents.clear();
        constexpr uint32_t kMaxId = 120;
        for (uint32_t id = 1; id <= kMaxId; ++id)
            if (unit(rng) < 0.7f)
                AddAgent(id, 300 + unit(rng) * 3000, (unit(rng) - 0.5f) * 2000);
        // Some views share a spot, for ties.
        for (uint32_t k = 0; k < 5; ++k) {
            const uint32_t a = 1 + uint32_t(unit(rng) * (kMaxId - 1)), b = 1 + uint32_t(unit(rng) * (kMaxId - 1));
            if (View(a) && View(b))
                world.agents[b].point = world.agents[a].point;
        }
        world.eye = {0, (unit(rng) - 0.5f) * 400, -20 - unit(rng) * 300};
        // Half the scenes with the map in the way: a shorter ray widens the
        // hover test less.
        world.rayHit = scene % 2 ? 1e30f : 600 + unit(rng) * 2000;
        const float maxDist = std::min(world.rayHit, 5000.0f);
        Frame();
        for (int ray = 0; ray < 50; ++ray) {
            const MathVec2 screen = {(unit(rng) - 0.5f) * 1.6f, (unit(rng) - 0.5f) * 0.8f};
            std::vector<uint32_t> under;
            const uint32_t expected = PlainPick(kMaxId, maxDist, screen, &under);
            AvClearUnderRay();
            EXPECT_EQ(AvPick(0xFFFFFFFFu, screen), expected) << scene << " " << ray;
            for (uint32_t id = 1; id <= kMaxId; ++id) {
                const AvAgent* view = View(id);
                const bool marked = view && (view->Flags() & AV_FLAG_UNDER_RAY);
                EXPECT_EQ(marked, std::find(under.begin(), under.end(), id) != under.end())
                    << scene << " " << ray << " " << id;
            }
        }
    }
}

}  // namespace
