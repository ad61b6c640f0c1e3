// The camera object: requests and their priority, re-selection, the update
// with shake and fading, the view and the server's shake values.
#include "Game/Ui/Game/Camera/GmCam.h"

#include <gtest/gtest.h>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Game/Ui/Game/Camera/CamController.h"
#include "Game/Ui/Game/Camera/CamFakeWorldTestUtil.h"

namespace {

constexpr uint32_t kPlayer = 7;

// Each test starts and ends with the process-wide camera at its program-start state, so nothing
// raised in one test reaches the next. The fixture owns the fake world and the camera merely
// points at it.
class GmCamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Restart comes before the world is handed over, because it takes the camera back to
        // program start and the world has to be set on that fresh state.
        GmCamRestart();
        GmCamSetWorld(&world);
        CamFakeAgent player;
        player.pos = {0.0f, 0.0f, 0.0f};
        player.filter = 0;
        world.agents[kPlayer] = player;
        world.focusAgent = kPlayer;
        world.ground = [](float, float) { return 1000.0f; };  // far below: no limits
    }
    void TearDown() override {
        // The world is a member of the fixture and dies with it, so the camera lets go of the
        // pointer first.
        GmCamSetWorld(nullptr);
        GmCamRestart();
    }
    // One frame; true when a view was produced.
    bool Frame(float dt = 0.1f) {
        // GmCamUpdate writes its outputs only when it produced a view, so a NaN still in eye.x
        // afterwards means there was none. lookAt and fov then keep the values of an earlier
        // frame.
        eye = {NAN, NAN, NAN};
        GmCamUpdate(dt, &eye, &lookAt, &fov);
        return !std::isnan(eye.x);
    }
    // Frames long enough that every eased value reaches its target.
    bool Settle() {
        bool viewed = true;
        // Frame stands on the left of && so that all three frames run even after one of them gave
        // no view.
        for (int i = 0; i < 3; ++i)
            viewed = Frame(1.0f) && viewed;
        return viewed;
    }

    CamFakeWorld world;
    MathVec3 eye = {}, lookAt = {};
    float fov = 0.0f;
};

// The rows build on each other: a request stays raised until a later row lowers it, so moving a
// row changes what the following ones prove. By the end the chain 2, 8, 7, 0, 1, 10, 4 has been
// climbed from the weak end, and lowering 2 lets 8 through because it is still raised.
TEST_F(GmCamTest, PriorityOfTheRequests) {
    GmCamSetFocusAgent(kPlayer);
    struct Step {
        uint32_t mode, flag, kind;
        bool recreated;
    } const kSteps[] = {
        {CAM_REQUEST_WALK_STEER, 1, CAM_KIND_WALK_STEER, true},
        {CAM_REQUEST_WALK_FACE, 1, CAM_KIND_WALK_FACE, true},  // 3 + 6: kind 6
        {CAM_REQUEST_WALK_FACE, 0, CAM_KIND_WALK_STEER, true},  // back to 4, a new controller
        {CAM_REQUEST_WALK_ALIGN, 1, CAM_KIND_WALK_STEER, false},
        {CAM_REQUEST_WALK_STEER, 0, CAM_KIND_WALK_ALIGN, true},
        {CAM_REQUEST_5, 1, CAM_KIND_WALK_ALIGN, false},
        {CAM_REQUEST_9, 1, CAM_KIND_WALK_ALIGN, false},
        {CAM_REQUEST_SPECIAL_EFFECTS, 1, CAM_KIND_PAIR, true},
        {CAM_REQUEST_ORBIT, 1, CAM_KIND_ORBIT, true},
        {CAM_REQUEST_CINEMATIC, 1, CAM_KIND_CINEMATIC, true},
        {CAM_REQUEST_OBSERVE, 1, CAM_KIND_OBSERVE, true},
        {CAM_REQUEST_OBSERVE_AUTO, 1, CAM_KIND_OBSERVE_AUTO, true},
        {CAM_REQUEST_FLY, 1, CAM_KIND_FLY, true},
        {CAM_REQUEST_OBSERVE_AUTO, 0, CAM_KIND_FLY, false},  // 2 still wins
        {CAM_REQUEST_OBSERVE_AUTO, 1, CAM_KIND_FLY, false},
        {CAM_REQUEST_FLY, 0, CAM_KIND_OBSERVE_AUTO, true},
    };
    for (const Step& s : kSteps) {
        unsigned before = GmCamControllersCreated();
        GmCamSetMode(s.mode, s.flag);
        EXPECT_EQ(GmCamGetKind(), s.kind) << s.mode << "=" << s.flag;
        // Compares "was anything created" with the expected flag, so a request that leaves the
        // kind alone must also leave the running controller alone.
        EXPECT_EQ(GmCamControllersCreated() != before, s.recreated) << s.mode << "=" << s.flag;
        EXPECT_EQ(GmCamGetMode(s.mode), s.flag);
    }
}

TEST_F(GmCamTest, RequestsFiveAndNineAloneKeepTheFollowCamera) {
    GmCamSetFocusAgent(kPlayer);
    unsigned created = GmCamControllersCreated();
    ASSERT_NE(GmCamGetController(), nullptr);
    // The flag is 3 rather than 1 to show that the value itself is stored and reported, not just
    // raised or lowered.
    GmCamSetMode(CAM_REQUEST_5, 3);
    GmCamSetMode(CAM_REQUEST_9, 1);
    EXPECT_EQ(GmCamGetKind(), CAM_KIND_FOLLOW);
    EXPECT_EQ(GmCamControllersCreated(), created);
    EXPECT_EQ(GmCamGetMode(CAM_REQUEST_5), 3u);
    // The same focus again still re-creates the controller.
    GmCamSetFocusAgent(kPlayer);
    EXPECT_EQ(GmCamControllersCreated(), created + 1);
    EXPECT_EQ(GmCamGetKind(), CAM_KIND_FOLLOW);
}

TEST_F(GmCamTest, NoViewAfterAResetUntilASetterRuns) {
    GmCamSetFocusAgent(kPlayer);
    EXPECT_TRUE(Frame());
    GmCamSetMode(CAM_REQUEST_ORBIT, 1);
    GmCamReset();
    EXPECT_EQ(GmCamGetMode(CAM_REQUEST_ORBIT), 0u);
    EXPECT_EQ(GmCamGetController(), nullptr);
    EXPECT_FALSE(Frame());
    // The second empty frame shows that the update does not choose a controller by itself after a
    // reset; that waits for the focus setter below.
    EXPECT_FALSE(Frame());
    GmCamSetTargetAgent(0);  // nothing to clear: still nothing
    EXPECT_FALSE(Frame());
    GmCamSetFocusAgent(kPlayer);
    EXPECT_TRUE(Frame());
}

TEST_F(GmCamTest, WithoutAValidAgentTheFallbackProducesNothing) {
    GmCamSetFocusAgent(99);  // no such agent: the fallback follow camera
    ASSERT_NE(GmCamGetController(), nullptr);
    EXPECT_FALSE(Frame());
    GmCamSetFocusAgent(kPlayer);
    EXPECT_TRUE(Frame());
    // The agent is still in the fake world here, so the view is lost through the removal notice
    // and not through a failed lookup.
    GmCamOnAgentRemoved(kPlayer);
    EXPECT_FALSE(Frame());
}

// The map is set before each effect is added, since adding is the moment at which the request is
// expected to rise or stay down. Removal goes by the third field of the record, the effect id, not
// by the skill id.
TEST_F(GmCamTest, SpecialEffectsChooseThePairCameraOnTheirMaps) {
    GmCamSetFocusAgent(kPlayer);
    world.currentMap = 687;
    GmCamAddEffect({2310, 0, 501});
    EXPECT_EQ(GmCamGetMode(CAM_REQUEST_SPECIAL_EFFECTS), 1u);
    EXPECT_EQ(GmCamGetKind(), CAM_KIND_PAIR);
    GmCamRemoveEffect(777);  // unknown: nothing
    EXPECT_EQ(GmCamGetKind(), CAM_KIND_PAIR);
    GmCamRemoveEffect(501);
    EXPECT_EQ(GmCamGetMode(CAM_REQUEST_SPECIAL_EFFECTS), 0u);
    EXPECT_EQ(GmCamGetKind(), CAM_KIND_FOLLOW);
    EXPECT_EQ(GmCamEffectCount(), 0u);

    world.currentMap = 12;
    GmCamAddEffect({2310, 0, 502});
    EXPECT_EQ(GmCamGetMode(CAM_REQUEST_SPECIAL_EFFECTS), 0u);
    EXPECT_EQ(GmCamGetKind(), CAM_KIND_FOLLOW);
    // On another map the effect is still recorded, although it raises no request.
    EXPECT_EQ(GmCamEffectCount(), 1u);
}

TEST_F(GmCamTest, RecordedEffectsAreReplayedIntoANewFollowController) {
    GmCamSetFocusAgent(kPlayer);
    GmCamAddEffect({CAM_SKILL_HIGH_VIEW, 0, 9});
    // The effect was added while the follow controller ran. Changing the mode replaces that
    // controller, and the new one can know the effect only from the camera's record.
    GmCamSetMode(CAM_REQUEST_WALK_FACE, 1);  // a new controller learns of 2504
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GmCamGetRig()->minDistance, 400.0f);
    EXPECT_EQ(GmCamGetRig()->maxDistance, 550.0f);
}

// Expected alpha by distance between eye and look-at point: 0 at 55 and nearer, about half at 60,
// full at 70. The player is hidden exactly in the cases where alpha is 0.
TEST_F(GmCamTest, OwnModelFadesAsTheEyeComesNear) {
    GmCamSetFocusAgent(kPlayer);
    CCamRig* rig = GmCamGetRig();
    struct Case {
        float distance;
        int alpha;
        bool hides;
    } const kCases[] = {{60.0f, 128, false}, {55.0f, 0, true}, {40.0f, 0, true}, {70.0f, 255, false}};
    for (const Case& c : kCases) {
        // Current and target distance are set together so that no easing is left between them, and
        // the near limit is lowered so that it does not push out the 40 case.
        rig->targetDistance = rig->distance = c.distance;
        rig->minDistance = 1.0f;
        ASSERT_TRUE(Settle());
        // Vec3Sub writes the difference back into eye, so from here on eye is no position until
        // the next Frame refills it.
        float d = std::sqrt(Vec3LengthSq(*Vec3Sub(&eye, &eye, &lookAt)));
        ASSERT_NEAR(d, c.distance, 0.01f);
        EXPECT_NEAR(world.agents[kPlayer].alpha, c.alpha, 1) << c.distance;
        EXPECT_EQ(world.hidesPlayer, c.hides) << c.distance;
    }
    // Relies on the 70 case being the last in the table.
    EXPECT_EQ(GmCamGetFadedAgent(), 0u);  // far again: nobody faded
}

TEST_F(GmCamTest, SkillHighViewFreezesTheFade) {
    GmCamSetFocusAgent(kPlayer);
    CCamRig* rig = GmCamGetRig();
    rig->targetDistance = rig->distance = 60.0f;
    ASSERT_TRUE(Frame(0.0f));
    uint8_t alpha = world.agents[kPlayer].alpha;
    GmCamAddEffect({CAM_SKILL_HIGH_VIEW, 0, 1});
    // At 500 the model would otherwise be fully opaque, as it already is at 70 in the fade test,
    // so an unchanged alpha shows the freeze.
    rig->targetDistance = rig->distance = 500.0f;
    ASSERT_TRUE(Frame(0.0f));
    EXPECT_EQ(world.agents[kPlayer].alpha, alpha);
}

// With equal x and y in eye and look-at point the view has no horizontal direction. The rig is
// written directly and no frame runs in between, as an update would work out its positions anew.
TEST_F(GmCamTest, StraightDownViewRepeatsTheLastUsableView) {
    GmCamSetFocusAgent(kPlayer);
    CCamRig* rig = GmCamGetRig();
    rig->eye.current = {5, 5, -500};
    rig->lookAt.current = {5, 5, -20};
    MathVec3 p, t;
    float f;
    GmCamGetView(&p, &t, &f);
    // No usable view has been seen since the restart, so the built-in starting view comes back.
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.z, 1.0f);
    EXPECT_EQ(t.x, 0.0f);
    EXPECT_EQ(t.z, 0.0f);
    rig->eye.current = {0, 0, -500};
    rig->lookAt.current = {5, 5, -20};
    GmCamGetView(&p, &t, &f);
    rig->eye.current = {3, 3, -300};
    rig->lookAt.current = {3, 3, -20};
    GmCamGetView(&p, &t, &f);
    // The answer is the view stored by the previous call, -500 and 5, and not the rig's present
    // -300 and 3.
    EXPECT_EQ(p.z, -500.0f);
    EXPECT_EQ(t.x, 5.0f);
    MathVec3 v;
    rig->eye.current = {0, 0, 0};
    rig->lookAt.current = {10, 0, 0};
    GmCamGetViewVector(&v, false);
    // The vector is look-at minus eye at full length, 10 - 0 = 10, not normalised.
    EXPECT_EQ(v.x, 10.0f);
}

TEST_F(GmCamTest, ReverseViewIsRefusedOnlyWhileFlying) {
    GmCamSetFocusAgent(kPlayer);
    // One frame has to run first so that the rig's reverse eye is filled in.
    ASSERT_TRUE(Frame(0.0f));
    CCamRig* rig = GmCamGetRig();
    GmCamSetReverse(true);
    MathVec3 p, t;
    float f;
    GmCamGetView(&p, &t, &f);
    EXPECT_EQ(p.x, rig->reverseEye.current.x);
    GmCamSetReverse(false);
    GmCamSetMode(CAM_REQUEST_FLY, 1);
    // The rig pointer from before the mode change is still used, so the test depends on the rig
    // outliving its controllers. Flying must give the normal eye even though reverse was just
    // asked for.
    GmCamSetReverse(true);
    GmCamGetView(&p, &t, &f);
    EXPECT_EQ(p.x, rig->eye.current.x);
    GmCamSetReverse(false);
}

TEST_F(GmCamTest, ShakeMovesEyeAndLookAtTogetherAndEnds) {
    GmCamSetFocusAgent(kPlayer);
    // The baseline must be at rest, or leftover easing would be measured as shake.
    ASSERT_TRUE(Settle());
    MathVec3 calmEye = eye, calmLook = lookAt;
    GmCamShake(20.0f, 0.25f, 1.0f);
    ASSERT_TRUE(Frame(0.1f));
    float dx = eye.x - calmEye.x, lx = lookAt.x - calmLook.x;
    // Both points get the same offset, so the shake moves the view without turning it.
    EXPECT_NEAR(dx, lx, 1e-3f);
    EXPECT_LE(std::fabs(dx), 20.0f);
    // A jitter during the smooth shake keeps the curve and only sets the time.
    GmCamJitter(500.0f, 0.5f);
    ASSERT_TRUE(Frame(0.1f));
    // The jitter asked for 500; staying within 20 shows that the smooth curve and its magnitude
    // are still in force.
    EXPECT_LE(std::fabs(eye.x - calmEye.x), 20.0f);
    // Together with the two frames above this makes 1.2 s since the shake began, past its own 1 s
    // and past the 0.5 s set by the jitter.
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    ASSERT_TRUE(Frame(0.0f));
    EXPECT_NEAR(eye.x, calmEye.x, 1e-3f);
    EXPECT_NEAR(eye.z, calmEye.z, 1e-3f);
}

TEST_F(GmCamTest, ServerShakeValuesThatAreNotFiniteAreRefused) {
    LogQueue* queue = LogQueueCreate(0);
    GmCamSetFocusAgent(kPlayer);
    ASSERT_TRUE(Settle());
    MathVec3 calm = eye;
    GmCamJitter(NAN, 1.0f);
    GmCamJitter(5.0f, INFINITY);
    GmCamShake(5.0f, -1.0f, 1.0f);
    GmCamShake(INFINITY, 0.1f, 1.0f);
    ASSERT_TRUE(Frame(0.01f));
    EXPECT_TRUE(Vec3IsFinite(eye));
    // Exact equality is meant: a refused shake adds no offset at all.
    EXPECT_EQ(eye.x, calm.x);
    bool logged = false;
    for (const std::string& line : TestLogTake(queue))
        logged = logged || line.find("Camera: ignored a shake") != std::string::npos;
    EXPECT_TRUE(logged);
    LogQueueDestroy(queue);
    // A very short period does not stall the update.
    GmCamShake(3.0f, 1e-30f, 1.0f);
    // 0.5 s holds about 5e29 periods of 1e-30 s, so an update that stepped through them one by one
    // would never return.
    ASSERT_TRUE(Frame(0.5f));
    EXPECT_TRUE(Vec3IsFinite(eye));
}

TEST_F(GmCamTest, DefaultViewOfAGroundPoint) {
    world.ground = [](float, float) { return 30.0f; };
    MathVec3 e, l;
    GmCamComputeDefaultView({100.0f, 50.0f}, 0.0f, &e, &l);
    // z grows downward: ground at 30 puts the look-at point 80 above it, 30 - 80 = -50. The eye
    // sits 400 away, at about x = -290 and z = -138.9.
    EXPECT_EQ(l.z, -50.0f);
    EXPECT_NEAR(e.x, 100.0f - 400.0f * std::cos(0.224f), 1e-3f);
    EXPECT_NEAR(e.z, -50.0f - 400.0f * std::sin(0.224f), 1e-3f);
    // Without surface the ground counts as 0.
    world.hasSurface = false;
    GmCamComputeDefaultView({100.0f, 50.0f}, 0.0f, &e, &l);
    // The ground function still returns 30, but without a surface it is ignored: 0 - 80 = -80.
    EXPECT_EQ(l.z, -80.0f);
}

TEST_F(GmCamTest, InputAndSettings) {
    GmCamSetFocusAgent(kPlayer);
    ASSERT_TRUE(Frame(0.0f));
    CCamRig* rig = GmCamGetRig();
    float pitch = rig->targetPitch;
    GmCamSetInvertY(true);
    GmCamInput(CAM_INPUT_ROTATE, {0.0f, 10.0f});
    EXPECT_NEAR(rig->targetPitch, pitch + 10.0f * CAM_INPUT_ANGLE, 1e-6f);
    EXPECT_EQ(rig->lookIdle, 0.0f);
    GmCamSetFov(90.0f);
    EXPECT_NEAR(CamGetFovSetting(), CAM_PI / 2, 1e-6f);
    GmCamSetRotateSpeed(0.0f);
    // Zero is raised to the smallest accepted factor instead of being stored.
    EXPECT_EQ(CamGetRotateSpeed(), 0.001f);
    GmCamSetFreeLook(true);
    EXPECT_TRUE(GmCamIsFreeLook());
    GmCamReset();
    EXPECT_FALSE(GmCamIsFreeLook());
    // A reset drops free look but keeps the field of view setting and applies it to the rig.
    EXPECT_NEAR(rig->fov, CAM_PI / 2, 1e-6f);
}

TEST_F(GmCamTest, TargetAgentSetterClearsOnFocusOrRepeat) {
    GmCamSetFocusAgent(kPlayer);
    world.agents[8].pos = {0.0f, 500.0f, 0.0f};
    GmCamSetTargetAgent(8);
    ASSERT_TRUE(Frame(0.1f));
    // The follow camera aims from the player toward the target.
    EXPECT_NEAR(GmCamGetRig()->targetYaw, CAM_PI / 2, 1e-5f);
    EXPECT_EQ(GmCamGetRig()->lastTension, 3.0f);
    unsigned before = GmCamControllersCreated();
    GmCamSetTargetAgent(8);  // the same again: cleared
    EXPECT_EQ(GmCamControllersCreated(), before + 1);
    ASSERT_TRUE(Frame(0.1f));
    EXPECT_NE(GmCamGetRig()->lastTension, 3.0f);
}

}  // namespace
