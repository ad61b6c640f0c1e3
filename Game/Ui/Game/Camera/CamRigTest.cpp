// The rig: pitch curve, input handlers, easing, smoothers and placing the eyes.
#include "Game/Ui/Game/Camera/CamRig.h"

#include <gtest/gtest.h>

#include "Game/Ui/Game/Camera/CamFakeWorldTestUtil.h"
#include "Game/Ui/Game/Camera/GmCam.h"

namespace {

// Checks the rig's functions against numbers worked out by hand, with a fake world supplying the
// ground. The tests act on a rig of their own, not on the camera module's, so each can set up yaw,
// pitch or distance directly. Field of view and rotation speed are module-wide settings, which is
// why the fixture restarts the module around each test. Several updates pass a time step of 0 to
// separate what is applied at once from what is eased.
constexpr float kDeg = 0.017453292f;

class CamRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        GmCamRestart();
        GmCamSetWorld(&world);
    }
    // The module stores only the pointer to world, so it is cleared before the fixture's member
    // goes away. The restart also undoes a changed rotation speed.
    void TearDown() override {
        GmCamSetWorld(nullptr);
        GmCamRestart();
    }
    CamFakeWorld world;
    CCamRig rig;
};

TEST_F(CamRigTest, PitchCurveRunsFromNearToFarPitch) {
    const float lo = -22.5f * kDeg, hi = 30.0f * kDeg;
    // The curve runs on (distance - 25 + 1) to the power 0.35: 462.5 gives 438.5 and the far end
    // 900 gives 876. Subtracting 1 makes the near end exactly 0.
    float a = std::pow(438.5f, 0.35f), top = std::pow(876.0f, 0.35f);
    struct Case {
        float distance;
        float pitch;
    } const kCases[] = {
        {25.0f, lo}, {10.0f, lo}, {900.0f, hi}, {5000.0f, hi}, {462.5f, lo + (hi - lo) * (a - 1) / (top - 1)},
    };
    for (const Case& c : kCases)
        EXPECT_NEAR(CamRigPitchForDistance(&rig, c.distance), c.pitch, 1e-5f) << c.distance;
    // Halfway out in distance is already about 76 percent of the way up in pitch: (8.41 - 1) /
    // (10.71 - 1).
    EXPECT_NEAR((CamRigPitchForDistance(&rig, 462.5f) - lo) / (hi - lo), 0.763f, 0.001f);
}

TEST_F(CamRigTest, WheelPullsInByOneNotchAtOnce) {
    rig.zoomIdle = 7.0f;
    CamRigOnWheel(&rig, 0.0f);
    EXPECT_EQ(rig.targetDistance, 400.0f);
    EXPECT_EQ(rig.zoomIdle, 7.0f);
    CamRigOnWheel(&rig, 1.0f);
    EXPECT_FLOAT_EQ(rig.targetDistance, 306.25f);
    EXPECT_FLOAT_EQ(rig.distance, 306.25f);
    EXPECT_EQ(rig.zoomIdle, 0.0f);
    // Clamped at the limits, and remembered under the persist flag.
    rig.flags |= CAM_FLAG_PERSIST;
    CamRigOnWheel(&rig, 10.0f);
    EXPECT_EQ(rig.targetDistance, 25.0f);
    EXPECT_EQ(rig.persistentDistance, 25.0f);
    CamRigOnWheel(&rig, -20.0f);
    EXPECT_EQ(rig.targetDistance, 900.0f);
}

TEST_F(CamRigTest, RotationsClampWrapAndPersist) {
    CamRigRotatePitch(&rig, 1.0f, true);
    EXPECT_FLOAT_EQ(rig.targetPitch, 0.9424779f);
    EXPECT_FLOAT_EQ(rig.pitch, 0.9424779f);
    EXPECT_EQ(rig.pitchMode, 1u);
    CamRigRotatePitch(&rig, -5.0f, false);
    EXPECT_FLOAT_EQ(rig.targetPitch, -0.9424779f);
    EXPECT_FLOAT_EQ(rig.pitch, 0.9424779f);

    rig.flags |= CAM_FLAG_PERSIST;
    // 3.0 + 0.5 passes pi, so the target wraps to about -2.78; the current yaw moves by a full
    // turn to about -3.28, still 0.5 away from it.
    rig.targetYaw = rig.yaw = 3.0f;
    CamRigRotateYaw(&rig, 0.5f, false);
    EXPECT_NEAR(rig.targetYaw, 3.5f - CAM_TWO_PI, 1e-5f);
    EXPECT_EQ(rig.m_persistentAngle, rig.targetYaw);
    EXPECT_NEAR(rig.yaw, 3.0f - CAM_TWO_PI, 1e-5f);  // unwrapped toward the target
}

TEST_F(CamRigTest, AngleWrapAndLerpTakeTheShortWay) {
    EXPECT_NEAR(CamAngleWrap(10.0f), -2.5664f, 1e-4f);
    EXPECT_NEAR(CamAngleWrap(4.0f), 4.0f - CAM_TWO_PI, 1e-6f);
    EXPECT_NEAR(CamAngleWrap(-4.0f), CAM_TWO_PI - 4.0f, 1e-6f);
    EXPECT_EQ(CamAngleWrap(1.0f), 1.0f);
    // 3.1 toward -3.1 goes up through pi, not down through 0.
    float half = CamAngleLerp(3.1f, -3.1f, 1.0f, 0.5f);
    EXPECT_GT(half, 3.1f);
    EXPECT_NEAR(half, CAM_PI, 1e-3f);
    // A factor of 10 is capped at 1 and lands on the end point, left unwrapped at about 3.18 so
    // that it stays next to 3.1.
    EXPECT_NEAR(CamAngleLerp(3.1f, -3.1f, 10.0f, 1.0f), -3.1f + CAM_TWO_PI, 1e-5f);
    EXPECT_EQ(CamLerp(1.0f, 3.0f, 4.0f, 0.0f), 1.0f);
    EXPECT_EQ(CamLerp(1.0f, 3.0f, 4.0f, 1.0f), 3.0f);
}

TEST_F(CamRigTest, InputRotatesOrZooms) {
    rig.targetYaw = rig.yaw = 0.0f;
    CamSetRotateSpeed(2.0f);
    CamRigInput(&rig, CAM_INPUT_ROTATE, {100.0f, 0.0f});
    EXPECT_NEAR(rig.yaw, -100.0f * CAM_INPUT_ANGLE * 2.0f, 1e-6f);
    CamRigInput(&rig, CAM_INPUT_ROTATE, {0.0f, -100.0f});
    EXPECT_NEAR(rig.pitch, 0.224f + 100.0f * CAM_INPUT_ANGLE * 2.0f, 1e-6f);
    // Zooming in near the character slows down (scale 0.2 at most 100 away).
    rig.targetDistance = rig.distance = 100.0f;
    // Zooming in gives 0.1 * 750 * 0.2 = 15, from 100 to 85. The outward step below is not slowed
    // and adds the full 75.
    CamRigInput(&rig, CAM_INPUT_ZOOM, {0.0f, 0.1f});
    EXPECT_FLOAT_EQ(rig.targetDistance, 100.0f - 0.1f * 750.0f * 0.2f);
    EXPECT_EQ(rig.zoomIdle, 0.0f);
    CamRigInput(&rig, CAM_INPUT_ZOOM, {0.0f, -0.1f});
    EXPECT_FLOAT_EQ(rig.targetDistance, 85.0f + 75.0f);
}

TEST_F(CamRigTest, TensionSixEasesInFromTheLastTension) {
    // A fifth of the way from 1 to 6 in 0.2 s gives 2, while tension 3 below is taken over at
    // once.
    rig.lastTension = 1.0f;
    CamRigUpdate(&rig, 0.2f, 6.0f, {0, 0, 0}, {1, 0}, 1.0f);
    EXPECT_FLOAT_EQ(rig.lastTension, 2.0f);
    CamRigUpdate(&rig, 0.2f, 3.0f, {0, 0, 0}, {1, 0}, 1.0f);
    EXPECT_EQ(rig.lastTension, 3.0f);
}

TEST_F(CamRigTest, NegativePitchCapsTheDistance) {
    rig.pitch = rig.targetPitch = -0.5f;
    rig.distance = rig.targetDistance = 400.0f;
    world.ground = [](float, float) { return 1000.0f; };  // far below: nothing limits
    // The cap is 60 / sin(0.5), about 125, and holds even with dt 0, so it is not eased.
    CamRigUpdate(&rig, 0.0f, 6.0f, {0, 0, -500}, {1, 0}, 1.0f);
    EXPECT_NEAR(rig.distance, 60.0f / std::sin(0.5f), 0.01f);
    EXPECT_NEAR(rig.distance, 125.15f, 0.01f);
    // Never below the minimum distance.
    rig.minDistance = 200.0f;
    CamRigUpdate(&rig, 0.0f, 6.0f, {0, 0, -500}, {1, 0}, 1.0f);
    EXPECT_EQ(rig.distance, 200.0f);
}

TEST_F(CamRigTest, FirstUpdateFillsUnsetValuesAndSnapsTheSmoothers) {
    world.ground = [](float, float) { return 1000.0f; };
    rig.pitch = rig.targetPitch = 0.0f;
    CamRigUpdate(&rig, 0.0f, 6.0f, {100, 200, -300}, {0, 1}, 1.2f);
    EXPECT_NEAR(rig.targetYaw, CAM_PI / 2, 1e-6f);
    EXPECT_EQ(rig.yaw, rig.targetYaw);
    EXPECT_EQ(rig.m_persistentAngle, rig.targetYaw);
    EXPECT_EQ(rig.lookAt.current.x, 100.0f);
    EXPECT_EQ(rig.lookAt.current.z, -300.0f);
    EXPECT_NEAR(rig.eye.current.y, 200.0f - 400.0f, 1e-3f);  // behind, looking along +y
    EXPECT_NEAR(rig.reverseEye.current.y, 200.0f + 400.0f, 1e-3f);
    EXPECT_EQ(rig.fov, CAM_DEFAULT_FOV);  // dt 0: the field of view stays
}

TEST_F(CamRigTest, LookAtPointAndEyesStayAboveTheCeiling) {
    world.ground = [](float, float) { return 1000.0f; };
    rig.pitchMode = 1;
    rig.pitch = rig.targetPitch = -0.3f;  // the eye below the look-at point
    rig.distance = rig.targetDistance = 100.0f;
    CamRigUpdate(&rig, 0.0f, 6.0f, {0, 0, 0}, {1, 0}, 1.0f);
    // The point at z 0 is first lifted to -20; the eye then lies at about 9.55, so eye and look-at
    // point both rise by 29.55, to -20 and -49.55.
    float eyeZ = -20.0f + 100.0f * std::sin(0.3f);
    float lift = -20.0f - eyeZ;
    EXPECT_NEAR(rig.eye.current.z, -20.0f, 1e-4f);
    EXPECT_NEAR(rig.lookAt.current.z, -20.0f + lift, 1e-4f);
}

TEST_F(CamRigTest, PointSmootherSnapsOnlyOnJumpsOf500) {
    CamPointSmoother s;
    CamSmootherUpdate(&s, 0.1f, CAM_UNSET, 10.0f, {0, 0, 0}, true);
    EXPECT_EQ(s.current.x, 0.0f);  // unset snaps
    CamSmootherUpdate(&s, 0.05f, CAM_UNSET, 10.0f, {499, 0, 0}, true);
    EXPECT_FLOAT_EQ(s.current.x, 249.5f);
    CamSmootherUpdate(&s, 0.05f, CAM_UNSET, 10.0f, {999, 0, 0}, true);
    EXPECT_EQ(s.current.x, 999.0f);
    // Without snapping, and with a speed limit.
    CamSmootherUpdate(&s, 0.05f, 100.0f, 10.0f, {5000, 0, 0}, false);
    EXPECT_FLOAT_EQ(s.current.x, 1004.0f);
    // With dt 0 the smoother stays put although the target is 3996 away and snapping is on.
    CamSmootherUpdate(&s, 0.0f, CAM_UNSET, 10.0f, {5000, 0, 0}, true);
    EXPECT_FLOAT_EQ(s.current.x, 1004.0f);
}

TEST_F(CamRigTest, OrbitSmootherMovesInSphericalCoordinates) {
    CamPointSmoother s;
    const MathVec3 centre = {0, 0, 0};
    CamSmootherOrbit(&s, 0.01f, {100, 0, 0}, centre);
    EXPECT_EQ(s.current.x, 100.0f);
    // A quarter turn at constant radius: a tenth of the azimuth per 0.01 s.
    CamSmootherOrbit(&s, 0.01f, {0, 100, 0}, centre);
    // Moving a tenth along the straight line would give (90, 10) and a radius of 90.6; the orbit
    // keeps 100 and turns 9 degrees.
    float az = std::atan2(s.current.y, s.current.x);
    EXPECT_NEAR(az, 0.1f * CAM_PI / 2, 1e-4f);
    EXPECT_NEAR(std::hypot(s.current.x, s.current.y), 100.0f, 1e-3f);
}

}  // namespace
