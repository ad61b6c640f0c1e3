// The controllers: follow with first person, the walking variants, the pair
// camera, the orbit, the cinematic, the free-flying camera and the
// observers.
#include "Game/Ui/Game/Camera/CamController.h"

#include <gtest/gtest.h>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Game/Ui/Game/Camera/CamFakeWorldTestUtil.h"
#include "Game/Ui/Game/Camera/GmCam.h"

namespace {

// The player entry that SetUp puts into the fake world; tests adjust it through
// world.agents[kPlayer] before or between frames.
constexpr uint32_t kPlayer = 7;
constexpr float kDeg = 0.017453292f;

// Drives the global camera against a fake world, from request to result. A test arranges agents,
// ground and script values, raises modes or input through the GmCam calls, runs frames, then reads
// the rig, the active controller or what the camera wrote back into the world. The camera and rig
// are global, so each test starts from a restart, and TearDown takes the world away before the
// fixture that owns it is destroyed.
class CamControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GmCamRestart();
        GmCamSetWorld(&world);
        CamFakeAgent player;
        player.height = 100.0f;
        world.agents[kPlayer] = player;
        world.focusAgent = kPlayer;
        // z grows downward, so terrain at 1000 lies far beneath look-at points near z = -100 and
        // the ground limits stay out of the way. Tests that need the ground replace this function.
        world.ground = [](float, float) { return 1000.0f; };
    }
    void TearDown() override {
        GmCamSetWorld(nullptr);
        GmCamRestart();
    }
    // True when the camera produced a view. The eye is filled with NaN first, so a number in eye.x
    // afterwards must have been written by this update. lookAt and fov are not cleared and keep
    // their last values if the update leaves them alone.
    bool Frame(float dt = 0.1f) {
        eye = {NAN, NAN, NAN};
        GmCamUpdate(dt, &eye, &lookAt, &fov);
        return !std::isnan(eye.x);
    }
    CCamRig* Rig() { return GmCamGetRig(); }

    CamFakeWorld world;
    MathVec3 eye = {}, lookAt = {};
    float fov = 0.0f;
};

TEST_F(CamControllerTest, FirstPersonIsEnteredAt25AndLeftOneNotchOut) {
    GmCamSetFocusAgent(kPlayer);
    ASSERT_TRUE(Frame());
    // One wheel notch is worth 93.75 here, so a single inward notch lands exactly on 25, the
    // distance at which first person begins. Target and current distance are set together so that
    // no smoothing is pending.
    Rig()->targetDistance = Rig()->distance = 25.0f + 93.75f;
    GmCamWheel(1.0f);
    EXPECT_EQ(Rig()->targetDistance, 25.0f);
    EXPECT_TRUE(CamIsFirstPerson());
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Rig()->minDistance, 1.0f);
    EXPECT_EQ(Rig()->maxDistance, 2.0f);
    // Inward notches are ignored; three outward ones within a second leave.
    GmCamWheel(1.0f);
    // Each outward notch adds 1 to the exit count and time drains it at 0.5 a second. Two notches
    // with 0.2 s frames give 1 - 0.1 = 0.9, then 1.9 - 0.1 = 1.8, still inside; the third reaches
    // 2.8 and leaves, one notch out at 25 + 93.75 = 118.75.
    for (int i = 0; i < 2; ++i) {
        GmCamWheel(-1.0f);
        Frame(0.2f);
    }
    EXPECT_TRUE(CamIsFirstPerson());
    EXPECT_FLOAT_EQ(CamFirstPersonExit(), 1.8f);
    GmCamWheel(-1.0f);
    Frame(0.2f);
    EXPECT_FALSE(CamIsFirstPerson());
    EXPECT_EQ(CamFirstPersonExit(), 0.0f);
    EXPECT_FLOAT_EQ(Rig()->targetDistance, 118.75f);
    EXPECT_EQ(Rig()->minDistance, 25.0f);
    EXPECT_EQ(Rig()->maxDistance, 900.0f);
}

TEST_F(CamControllerTest, SlowOutwardNotchesDrainAway) {
    GmCamSetFocusAgent(kPlayer);
    Rig()->targetDistance = Rig()->distance = 25.0f + 93.75f;
    GmCamWheel(1.0f);
    ASSERT_TRUE(CamIsFirstPerson());
    // 25 frames of 0.1 s follow each notch. At 0.5 a second a count of 1 is gone after 2 s, so
    // every notch starts again from zero and the exit is never reached.
    for (int i = 0; i < 3; ++i) {
        GmCamWheel(-1.0f);
        for (int k = 0; k < 25; ++k)
            Frame(0.1f);
    }
    EXPECT_TRUE(CamIsFirstPerson());
}

TEST_F(CamControllerTest, HighViewSkillMovesTheLookAtPointAndHoldsTheDistance) {
    world.agents[kPlayer].pos = {100.0f, 200.0f, -10.0f};
    world.agents[kPlayer].facing = {0.0f, 1.0f};
    GmCamSetFocusAgent(kPlayer);
    GmCamAddEffect({CAM_SKILL_HIGH_VIEW, 0, 4});
    // Long frames let the smoothed look-at point settle before it is compared. With the agent at
    // (100, 200, -10) facing +y, the aim is 150 ahead, y = 350, and 180 up, z = -190.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Frame(1.0f));
    EXPECT_NEAR(Rig()->lookAt.current.x, 100.0f, 1e-3f);
    EXPECT_NEAR(Rig()->lookAt.current.y, 350.0f, 1e-3f);
    EXPECT_NEAR(Rig()->lookAt.current.z, -190.0f, 1e-3f);
    EXPECT_EQ(Rig()->minDistance, 400.0f);
    EXPECT_EQ(Rig()->maxDistance, 550.0f);
    GmCamSetMode(CAM_REQUEST_ORBIT, 1);  // the follow camera leaves
    // The maximum set for the skill outlasts the change of controller: neither the follow camera's
    // leaving nor the orbit's entry puts 900 back.
    EXPECT_EQ(Rig()->maxDistance, 550.0f);

    // Skill 3401 lowers the aim to 80 above the feet; without either, 0.92 of
    // the height (0.33 for a low figure).
    GmCamSetMode(CAM_REQUEST_ORBIT, 0);
    GmCamRemoveEffect(4);
    // The feet are at z = -10 and up is negative: -10 - 80 = -90 for the skill, -10 - 0.92 * 100 =
    // -102 without it, and -10 - 0.33 * 100 = -43 for the low figure. The effect is added under id
    // 5 and removed by that id at the end of each pass, so it can't leak into the next case.
    struct Case {
        uint32_t skill, charFlags;
        float z;
    } const kCases[] = {{CAM_SKILL_LOW_VIEW, 0, -90.0f}, {0, 0, -102.0f}, {0, CAM_CHAR_FLAG_LOW, -43.0f}};
    for (const Case& c : kCases) {
        world.agents[kPlayer].charFlags = c.charFlags;
        if (c.skill)
            GmCamAddEffect({c.skill, 0, 5});
        GmCamSetFocusAgent(kPlayer);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(Frame(1.0f));
        EXPECT_NEAR(Rig()->lookAt.current.z, c.z, 1e-3f) << c.skill << " " << c.charFlags;
        GmCamRemoveEffect(5);
    }
}

TEST_F(CamControllerTest, FollowTurnsBehindTheCharacterOnlyAfterWalking) {
    world.agents[kPlayer].facing = {0.0f, 1.0f};
    world.cameraDirection = {1.0f, 0.0f};
    GmCamSetFocusAgent(kPlayer);
    ASSERT_TRUE(Frame());
    float yaw = Rig()->targetYaw;
    // Look input more recent than walking: the camera stays.
    GmCamInput(CAM_INPUT_ROTATE, {1.0f, 0.0f});
    GmCamNoteWalkInput();
    GmCamInput(CAM_INPUT_ROTATE, {-1.0f, 0.0f});
    Frame();
    EXPECT_NEAR(Rig()->targetYaw, yaw, 1e-5f);
    // Walking after it, aligned, with a recent move order: it turns to the facing.
    Frame();
    GmCamNoteWalkInput();
    world.moveOrderRecent = true;
    // The follow camera turns only while the movement direction agrees with the view, so the
    // fake's direction is set to the present yaw. After the turn the camera writes the new
    // direction back, hence y = 1 for a character facing +y.
    world.cameraDirection = {std::cos(Rig()->targetYaw), std::sin(Rig()->targetYaw)};
    Frame();
    EXPECT_NEAR(Rig()->targetYaw, CAM_PI / 2, 1e-5f);
    EXPECT_EQ(world.cameraDirection.y, 1.0f);
    // The client feature turns it every frame.
    world.followsPlayer = true;
    world.agents[kPlayer].facing = {-1.0f, 0.0f};
    GmCamInput(CAM_INPUT_ROTATE, {1.0f, 0.0f});
    Frame();
    // Facing -x is a yaw of either +pi or -pi, so only the size is compared.
    EXPECT_NEAR(std::fabs(Rig()->targetYaw), CAM_PI, 1e-5f);
}

TEST_F(CamControllerTest, SteerCameraSwingsOrHoldsByWalkingDirection) {
    world.agents[kPlayer].facing = {0.0f, 1.0f};
    GmCamSetFocusAgent(kPlayer);
    for (int i = 0; i < 20; ++i)
        Frame(0.1f);  // settled behind the character, looking along +y
    // The character turns round; the walking direction decides.
    world.agents[kPlayer].facing = {-1.0f, 0.0f};
    struct Case {
        MathVec2 direction;
        bool swings;
    } const kCases[] = {{{1.0f, 0.0f}, true}, {{0.0f, 1.0f}, false}, {{0.0f, -1.0f}, false}, {{-3.0f, 0.2f}, true}};
    // The view starts along +y. Walking across it, along x, swings the camera behind the
    // character; walking along it, toward or away, holds. The last direction is about 4 degrees
    // off the -x axis and not of unit length, so neither an exact axis nor a normalised vector is
    // required.
    for (const Case& c : kCases) {
        GmCamSetMode(CAM_REQUEST_WALK_STEER, 0);
        // Each case leaves and re-enters the mode with the yaw put back, because a swing or hold
        // in one case would otherwise carry into the next. The large lookIdle keeps recent look
        // input from taking part in the decision.
        Rig()->targetYaw = Rig()->yaw = Rig()->m_persistentAngle = CAM_PI / 2;
        Rig()->lookIdle = 5.0f;
        GmCamSetMode(CAM_REQUEST_WALK_STEER, 1);
        GmCamSetWalkDirection(c.direction);
        // Read before the frame, since the update moves the eye and with it the view direction
        // that a hold freezes.
        MathVec3 view = CamRigViewDirection(Rig());
        Frame(0.1f);
        if (c.swings) {
            EXPECT_NEAR(std::fabs(Rig()->targetYaw), CAM_PI, 1e-5f) << c.direction.x << "," << c.direction.y;
            EXPECT_FLOAT_EQ(Rig()->lastTension, 0.7f);
        } else {
            // Frozen where the view pointed on the first holding frame.
            EXPECT_NEAR(Rig()->targetYaw, std::atan2(view.y, view.x), 1e-5f) << c.direction.x << "," << c.direction.y;
            EXPECT_EQ(Rig()->lastTension, 8.0f);
        }
    }
}

TEST_F(CamControllerTest, WalkFaceIgnoresInputAndZoomsInSlowlyWhenIdle) {
    GmCamSetFocusAgent(kPlayer);
    GmCamSetMode(CAM_REQUEST_WALK_FACE, 1);
    Frame();
    float yaw = Rig()->targetYaw, distance = Rig()->targetDistance, pitch = Rig()->targetPitch;
    GmCamInput(CAM_INPUT_ROTATE, {100.0f, 100.0f});
    GmCamWheel(2.0f);
    EXPECT_EQ(Rig()->targetYaw, yaw);
    EXPECT_EQ(Rig()->targetDistance, distance);
    EXPECT_EQ(Rig()->targetPitch, pitch);
    // A minute without interaction or movement, never zoomed: in at 5 a second.
    Rig()->interactIdle = Rig()->moveIdle = 61.0f;
    Frame(1.0f);
    EXPECT_FLOAT_EQ(Rig()->targetDistance, distance - 5.0f);
    // Any zoom on record stops the slow approach, even with the other two idle times still past a
    // minute. The ignored wheel call above did not count as one, or the first step of 5 would not
    // have happened.
    Rig()->zoomIdle = 3.0f;
    Frame(1.0f);
    EXPECT_FLOAT_EQ(Rig()->targetDistance, distance - 5.0f);
}

TEST_F(CamControllerTest, PairCameraFramesThePlayerAndThePartner) {
    world.currentMap = 686;
    GmCamSetFocusAgent(kPlayer);
    // With no partner in the world yet, the pair camera still produces a view and keeps the
    // ordinary limits of 25 and 900.
    GmCamAddEffect({2401, 0, 1});
    ASSERT_EQ(GmCamGetKind(), CAM_KIND_PAIR);
    ASSERT_TRUE(Frame(0.1f));
    EXPECT_EQ(Rig()->minDistance, 25.0f);
    EXPECT_EQ(Rig()->maxDistance, 900.0f);

    CamFakeAgent partner;
    partner.pos = {1000.0f, 0.0f, 0.0f};
    partner.team = 0x6E6F6E63;
    partner.filter = CAM_AGENT_FILTER_PARTNER;
    world.agents[30] = partner;
    CamFakeAgent other;  // of another team: not the partner
    other.pos = {0.0f, -700.0f, 0.0f};
    other.filter = CAM_AGENT_FILTER_PARTNER;
    world.agents[20] = other;
    Rig()->lookIdle = Rig()->resetAge = 1.0f;
    Rig()->walkIdle = 0.0f;  // walking more recent than looking: idle
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Frame(1.0f));
    EXPECT_EQ(Rig()->minDistance, 600.0f);
    EXPECT_EQ(Rig()->maxDistance, 800.0f);
    // The aim is midway between the player at the origin and the partner at x = 1000. A y of 0
    // shows that the agent at y = -700 was left out. The direction from player to partner is yaw
    // 0, so the expected yaw is the offset of -11.5 degrees alone.
    EXPECT_NEAR(Rig()->lookAt.current.x, 500.0f, 1e-3f);
    EXPECT_NEAR(Rig()->lookAt.current.y, 0.0f, 1e-3f);
    EXPECT_NEAR(Rig()->targetYaw, -11.5f * kDeg, 1e-5f);
}

TEST_F(CamControllerTest, OrbitTurnsTheShortWayTowardTheFrontUntilInput) {
    world.agents[kPlayer].facing = {0.0f, 1.0f};  // facing 90 degrees
    GmCamSetFocusAgent(kPlayer);
    // The view is placed before the mode is raised because the turn direction is fixed when the
    // orbit is created; TurnSign is checked before any frame has run.
    Rig()->eye.current = {0, 0, -100};
    Rig()->lookAt.current = {100, 0, -100};  // view yaw 0
    GmCamSetMode(CAM_REQUEST_ORBIT, 1);
    auto* orbit = static_cast<CCamOrbit*>(GmCamGetController());
    EXPECT_EQ(orbit->TurnSign(), 1.0f);
    EXPECT_EQ(Rig()->targetDistance, 700.0f);
    EXPECT_EQ(Rig()->minDistance, 150.0f);
    float yaw = Rig()->targetYaw;
    Frame(1.0f);
    EXPECT_NEAR(Rig()->targetYaw - yaw, 0.04f, 1e-6f);
    // A rotation of zero still counts as input and ends the automatic turn of 0.04 radians a
    // second, so the yaw must then stay exactly equal.
    GmCamInput(CAM_INPUT_ROTATE, {0.0f, 0.0f});
    yaw = Rig()->targetYaw;
    Frame(1.0f);
    EXPECT_EQ(Rig()->targetYaw, yaw);
    GmCamSetMode(CAM_REQUEST_ORBIT, 0);
    EXPECT_EQ(Rig()->minDistance, 25.0f);
}

TEST_F(CamControllerTest, CinematicSmoothMovesATenthAndACutJumps) {
    GmCamSetFocusAgent(kPlayer);
    world.cinematicRuns = true;
    world.cineTarget = {0, 0, -100};
    world.cinePosition = {200, 0, -100};
    world.cineFov = 1.0f;
    world.cineFlags = 0;
    GmCamSetMode(CAM_REQUEST_CINEMATIC, 1);
    ASSERT_TRUE(Frame(0.01f));
    EXPECT_EQ(eye.x, 200.0f);
    EXPECT_EQ(fov, 1.0f);
    // The reverse eye is the eye mirrored through the target: with the target at x = 0, 200
    // becomes -200.
    EXPECT_EQ(Rig()->reverseEye.current.x, -200.0f);
    // Smooth: a tenth of the azimuth per 0.01 s about the target.
    world.cinePosition = {0, 200, -100};
    world.cineFlags = 2;  // smooth
    ASSERT_TRUE(Frame(0.01f));
    // The azimuth has 90 degrees to go and covers 9 of them in this frame. The distance stays at
    // 200, so the eye travels round the target on an arc and does not cut across the chord.
    EXPECT_NEAR(std::atan2(eye.y, eye.x), 0.1f * CAM_PI / 2, 1e-4f);
    EXPECT_NEAR(std::hypot(eye.x, eye.y), 200.0f, 1e-2f);
    // A cut jumps.
    world.cineFlags = 0;
    ASSERT_TRUE(Frame(0.01f));
    EXPECT_EQ(eye.y, 200.0f);
    // The end lowers the request in the same frame.
    world.cineFlags = 1;
    ASSERT_TRUE(Frame(0.01f));
    EXPECT_EQ(GmCamGetMode(CAM_REQUEST_CINEMATIC), 0u);
    EXPECT_EQ(GmCamGetKind(), CAM_KIND_FOLLOW);
    // A broken field of view from the script keeps the last one; a tiny one
    // would otherwise smooth to exactly 0.
    world.cineFlags = 0;
    GmCamSetMode(CAM_REQUEST_CINEMATIC, 1);
    // Each value is tried with smoothing on and a one-second frame, so a bad value that got
    // through would show in the result. The list covers zero, a denormal, a negative, NaN,
    // infinity and a value past pi.
    for (float broken : {0.0f, 1e-40f, -1.0f, NAN, INFINITY, 4.0f}) {
        world.cineFov = broken;
        world.cineFlags = 2;
        ASSERT_TRUE(Frame(1.0f));
        EXPECT_EQ(fov, 1.0f) << broken;
    }
    // Points beyond every map (finite, but their differences overflow) leave
    // the view where it is.
    world.cineFov = 1.0f;
    MathVec3 before = eye;
    // Each coordinate is a valid float, but 3e38 - (-3e38) = 6e38 is above the float maximum of
    // about 3.4e38 and becomes infinity. Checking the points one by one would not catch this;
    // their difference has to be checked.
    world.cinePosition = {3e38f, 0.0f, 0.0f};
    world.cineTarget = {-3e38f, 0.0f, 0.0f};
    ASSERT_TRUE(Frame(0.01f));
    EXPECT_EQ(eye.x, before.x);
    EXPECT_TRUE(Vec3IsFinite(eye));
}

TEST_F(CamControllerTest, FlyKeysSpeedAndReport) {
    GmCamSetFocusAgent(kPlayer);
    ASSERT_TRUE(Frame(1.0f));
    GmCamSetMode(CAM_REQUEST_FLY, 1);
    EXPECT_EQ(world.terrainBudget, 1u);
    EXPECT_TRUE(Rig()->flags & CAM_FLAG_FREE_FLIGHT);
    auto* fly = static_cast<CCamFly*>(GmCamGetController());
    uint32_t handled = 0;
    GmCamFlyKeyDown(CAM_FLY_KEY_W, &handled);
    EXPECT_EQ(handled, 1u);
    GmCamFlyKeyDown(CAM_FLY_KEY_S, &handled);  // S clears W
    EXPECT_EQ(CamFlyKeys(), uint32_t(CAM_FLY_BACKWARD));
    GmCamFlyKeyDown(CAM_FLY_KEY_W, &handled);
    float t = 0.0f;
    // Speed climbs from 50 to 5000 at 1750 a second, which takes 4950 / 1750 = 2.83 s. The bound
    // on t ends the loop if the speed never gets there.
    while (fly->Speed() < 5000.0f && t < 10.0f) {
        Frame(0.01f);
        t += 0.01f;
    }
    EXPECT_NEAR(t, 4950.0f / 1750.0f, 0.02f);
    EXPECT_EQ(fly->Speed(), 5000.0f);
    GmCamFlyKeyUp(CAM_FLY_KEY_W, &handled);
    Frame(1.0f);
    // After release the speed falls by 3500 a second: 5000 to 1500, and then to the floor of 50,
    // not below it.
    EXPECT_FLOAT_EQ(fly->Speed(), 1500.0f);
    Frame(1.0f);
    EXPECT_EQ(fly->Speed(), 50.0f);

    for (int i = 0; i < 3; ++i)
        GmCamFlyKeyDown(CAM_FLY_KEY_MINUS, &handled);
    // Each press of minus multiplies the factor by 0.75, and 0.75 cubed is 0.421875. Three presses
    // of equals undo it, up to rounding.
    EXPECT_FLOAT_EQ(CamFlySpeed(), 0.421875f);
    for (int i = 0; i < 3; ++i)
        GmCamFlyKeyDown(CAM_FLY_KEY_EQUALS, &handled);
    EXPECT_FLOAT_EQ(CamFlySpeed(), 1.0f);

    // Alt reports once while held; Alt's down leaves handled alone.
    handled = 0;
    GmCamFlyKeyDown(CAM_FLY_KEY_ALT, &handled);
    EXPECT_EQ(handled, 0u);
    Frame(0.1f);
    Frame(0.1f);
    ASSERT_EQ(world.reports.size(), 1u);
    EXPECT_EQ(world.reports[0].find("TargetPos: ("), 0u);
    EXPECT_NE(world.reports[0].find("Fov: (75)"), std::string::npos);
    GmCamFlyKeyUp(CAM_FLY_KEY_ALT, &handled);
    Frame(0.1f);
    GmCamFlyKeyDown(CAM_FLY_KEY_ALT, &handled);
    Frame(0.1f);
    EXPECT_EQ(world.reports.size(), 2u);

    GmCamSetMode(CAM_REQUEST_FLY, 0);
    EXPECT_EQ(world.terrainBudget, 0u);
    EXPECT_FALSE(Rig()->flags & (CAM_FLAG_FREE_FLIGHT | CAM_FLAG_NO_OBSTRUCTION));
    uint32_t keys[CAM_FLY_KEY_COUNT];
    ASSERT_EQ(GmCamFlyKeyList(keys, CAM_FLY_KEY_COUNT), 13u);
    EXPECT_EQ(keys[0], uint32_t(CAM_FLY_KEY_W));
    EXPECT_EQ(keys[1], uint32_t(CAM_FLY_KEY_A));
    EXPECT_EQ(keys[12], uint32_t(CAM_FLY_KEY_EQUALS));
}

TEST_F(CamControllerTest, InputBeforeTheFirstFrameLeavesTheMovementDirectionAlone) {
    // After a reset the yaw is unset: wheel and pointer input must not hand
    // the movement controller a direction made of infinities.
    GmCamSetFocusAgent(kPlayer);
    GmCamWheel(1.0f);
    GmCamInput(CAM_INPUT_ROTATE, {5.0f, 0.0f});
    // Counting writes catches even a write that happens to store a harmless value. Once a frame
    // has given the yaw a real value, the same input writes exactly once.
    EXPECT_EQ(world.cameraDirectionWrites, 0u);
    EXPECT_TRUE(CamIsUnset(Rig()->targetYaw));
    ASSERT_TRUE(Frame(0.1f));
    EXPECT_TRUE(Vec3IsFinite(eye));
    GmCamInput(CAM_INPUT_ROTATE, {5.0f, 0.0f});
    EXPECT_EQ(world.cameraDirectionWrites, 1u);
    EXPECT_TRUE(std::isfinite(world.cameraDirection.x));
}

TEST_F(CamControllerTest, FlyMovesAlongTheViewAndTurnsWithKeys) {
    GmCamSetFocusAgent(kPlayer);
    ASSERT_TRUE(Frame(1.0f));
    GmCamSetMode(CAM_REQUEST_FLY, 1);
    auto* fly = static_cast<CCamFly*>(GmCamGetController());
    MathVec3 start = fly->Position();
    uint32_t handled = 0;
    GmCamFlyKeyDown(CAM_FLY_KEY_PAGE_UP, &handled);
    Frame(0.1f);
    // Up is negative z. Vertical movement runs at a fifth of the flying speed: 0.2 * 50 * 0.1 s =
    // 1 unit. The key is released before the turn is tested, so that each key is measured alone.
    EXPECT_FLOAT_EQ(fly->Position().z, start.z - 0.2f * 50.0f * 0.1f);
    GmCamFlyKeyUp(CAM_FLY_KEY_PAGE_UP, &handled);
    float yaw = Rig()->targetYaw;
    GmCamFlyKeyDown(CAM_FLY_KEY_Q, &handled);
    Frame(0.1f);
    // The turn speed counts in steps of 0.05 degrees, so 50 gives 2.5 degrees a second and 0.25
    // degrees in this frame.
    EXPECT_NEAR(Rig()->targetYaw - yaw, 50.0f * 0.0008726647f * 0.1f, 1e-6f);
    GmCamFlyKeyUp(CAM_FLY_KEY_Q, &handled);
}

TEST_F(CamControllerTest, AutomaticObserverLeadsTowardAFarGroup) {
    // The group's direction from the agent, and the 45-degree step the
    // lead takes; 0 means no group (too near).
    struct Case {
        // The lead direction snaps to the nearest multiple of 45 degrees: 45.1 becomes 45 and -100
        // becomes -90. Its length is 600 whatever the group's distance, as the 1500 and 1800 cases
        // show.
        float groupAngle, groupDistance, leadAngle, lead;
    } const kCases[] = {
        {0.0f, 1500.0f, 0.0f, 600.0f},
        {45.1f, 1500.0f, 45.0f, 600.0f},
        {-100.0f, 1800.0f, -90.0f, 600.0f},
        {30.0f, 900.0f, 0.0f, 0.0f},  // inside the ring's hole: no lead
    };
    for (const Case& c : kCases) {
        GmCamRestart();
        world.agents.clear();
        CamFakeAgent player;
        player.team = 1;
        player.filter = CAM_AGENT_FILTER_RING;
        world.agents[kPlayer] = player;
        CamFakeAgent foe;
        foe.pos = {c.groupDistance * std::cos(c.groupAngle * kDeg), c.groupDistance * std::sin(c.groupAngle * kDeg),
                   0.0f};
        foe.team = 2;
        foe.filter = CAM_AGENT_FILTER_RING;
        world.agents[40] = foe;
        GmCamSetFocusAgent(kPlayer);
        Rig()->eye.current = {-500, 300, -300};
        Rig()->lookAt.current = {0, 0, -100};
        GmCamSetMode(CAM_REQUEST_OBSERVE_AUTO, 1);
        EXPECT_EQ(Rig()->minDistance, 500.0f);
        EXPECT_EQ(Rig()->maxDistance, 2250.0f);
        EXPECT_TRUE(Rig()->flags & CAM_FLAG_ABOVE_GROUND);
        // Look input a moment ago: the framing waits.
        Rig()->lookIdle = 1.0f;
        float yaw = Rig()->targetYaw;
        Frame(0.5f);
        EXPECT_EQ(Rig()->targetYaw, yaw);
        // Long idle and a one-second frame: the yaw turns all the way at once,
        // toward the agent plus the lead, seen from the eye.
        Rig()->lookIdle = 10.0f;
        // Taken after the waiting frame, which may have moved the eye, and before the turning
        // frame, because the new yaw is worked out from where the eye stood then.
        const MathVec3 e = Rig()->eye.current;
        Frame(1.0f);
        float lx = c.lead * std::cos(c.leadAngle * kDeg), ly = c.lead * std::sin(c.leadAngle * kDeg);
        EXPECT_NEAR(Rig()->targetYaw, std::atan2(ly - e.y, lx - e.x), 2e-4f) << c.groupAngle;
        // Ten seconds of frames let the target distance ease down to the mode's minimum of 500.
        for (int i = 0; i < 100; ++i)
            Frame(0.1f);
        EXPECT_NEAR(Rig()->targetDistance, 500.0f, 1.0f);
        GmCamSetMode(CAM_REQUEST_OBSERVE_AUTO, 0);
        EXPECT_EQ(Rig()->maxDistance, 900.0f);
        EXPECT_FALSE(Rig()->flags & CAM_FLAG_ABOVE_GROUND);
    }
}

TEST_F(CamControllerTest, RingAverageLeavesOutTheTeamAndTheCentre) {
    struct Agent {
        float x, y;
        // Only the first two count: the third is on the centre, the fourth is of the excluded team
        // and the fifth is past 2000. Their mean is (1200 / 2, 1800 / 2) = (600, 900).
        uint32_t team;
    } const kAgents[] = {{1200, 0, 2}, {0, 1800, 2}, {0, 0, 2}, {1500, 0, 1}, {2500, 0, 2}};
    uint32_t id = 50;
    for (const Agent& a : kAgents) {
        CamFakeAgent agent;
        agent.pos = {a.x, a.y, 0};
        agent.team = a.team;
        agent.filter = CAM_AGENT_FILTER_RING;
        world.agents[id++] = agent;
    }
    TArray<uint32_t> scratch{64};
    MathVec3 out;
    CamAverageAgentsInRing(&out, {0, 0, 0}, 1000.0f, 2000.0f, 1, &scratch);
    EXPECT_FLOAT_EQ(out.x, 600.0f);
    EXPECT_FLOAT_EQ(out.y, 900.0f);
    EXPECT_EQ(scratch.Count(), 0u);
    // No agent is within 10 of this centre, so the centre itself comes back, z included. The
    // scratch array can be passed again because the first call emptied it.
    CamAverageAgentsInRing(&out, {5000, 5000, 7}, 0.0f, 10.0f, 0, &scratch);
    EXPECT_EQ(out.z, 7.0f);
}

TEST_F(CamControllerTest, ObserverOnAMarkerKeepsItsPointAndAMissingMarkerIsLogged) {
    world.markers[3] = {800.0f, 900.0f};
    world.ground = [](float, float) { return 50.0f; };
    GmCamSetMode(CAM_REQUEST_OBSERVE, 1);
    EXPECT_EQ(GmCamGetController(), nullptr);  // nothing to observe yet
    GmCamSetFocusMarker(3);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(Frame(0.1f));
    EXPECT_NEAR(Rig()->lookAt.current.x, 800.0f, 0.5f);
    // A marker has only x and y, so the height comes from the ground: 50 there, with the aim 100
    // above it at -50.
    EXPECT_NEAR(Rig()->lookAt.current.z, -50.0f, 0.5f);
    world.markers[3] = {0.0f, 0.0f};  // not re-read
    Frame(0.1f);
    EXPECT_NEAR(Rig()->lookAt.current.x, 800.0f, 0.5f);

    // The queue must exist before the focus changes, because the message is logged during that
    // call. The camera then goes on producing views of the old point.
    LogQueue* queue = LogQueueCreate(0);
    GmCamSetFocusMarker(44);
    bool logged = false;
    for (const std::string& line : TestLogTake(queue))
        logged = logged || line.find("map marker 44") != std::string::npos;
    EXPECT_TRUE(logged);
    LogQueueDestroy(queue);
    ASSERT_TRUE(Frame(0.1f));
    EXPECT_NEAR(Rig()->lookAt.current.x, 800.0f, 0.5f);
}

}  // namespace
