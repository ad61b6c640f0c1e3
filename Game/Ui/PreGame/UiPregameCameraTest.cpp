/*
 * Checks the pre-game camera's rules by plain numbers, with no scene or renderer. Most cases start
 * from a camera put into one mode, call the input, framing or step functions on it, and compare
 * channel values and targets with results worked out by hand. The difference between the two
 * matters throughout: a mode change moves targets only, while drags and zooms move both. Where
 * framing needs something measured on screen, the numbers are given directly or come from a small
 * pinhole model.
 */
#include "Game/Ui/PreGame/UiPregameCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The mode is entered from login, which Init leaves stored, so the selection mode sets its angles
// too. No step has run, so the values are still the login pose (pitch 0, distance 100, yaw 0) and
// only the targets belong to the mode.
UiPregameCamera Camera(uint32_t mode) {
    UiPregameCamera c;
    UiPregameCameraInit(&c);
    UiPregameCameraSetMode(&c, mode);
    return c;
}

}  // namespace

// Worked steps of the smoothing the camera's channels use: from 0 towards 1
// with smooth time 1, half a second gives e = 1 / (1 + 1 + 0.5 + 1/6) = 0.375.
TEST(UiPregameCamera, SmoothingStepsMatchWorkedNumbers) {
    // The start values are smooth time, value, target and velocity, in that order.
    struct Case {
        SmoothDamp start;
        float dt;
        float value, velocity;
    };
    // The first row by hand: change -1, temp -1, value 1 + (-2) * 0.375 = 0.25, velocity (0 + 2) *
    // 0.375 = 0.75. The second row has no time passing and must change nothing.
    const Case kCases[] = {
        {{1.0f, 0.0f, 1.0f, 0.0f}, 0.5f, 0.25f, 0.75f},
        {{1.0f, 0.0f, 1.0f, 0.0f}, 0.0f, 0.0f, 0.0f},
        // x = 2: e = 1 / (1 + 2 + 2 + 4/3) = 3/19; change -1, temp -2.
        {{1.0f, 0.0f, 1.0f, 0.0f}, 1.0f, 1.0f - 3.0f * 3.0f / 19.0f, 4.0f * 3.0f / 19.0f},
        // Moving already: change 0, temp = 2 * 0.5 = 1 -> value 1.375, velocity (2 - 2) * e = 0.
        {{1.0f, 1.0f, 1.0f, 2.0f}, 0.5f, 1.375f, 0.0f},
    };
    for (const Case& c : kCases) {
        SmoothDamp s = c.start;
        SmoothDampStep(&s, c.dt);
        EXPECT_NEAR(s.value, c.value, 1e-6f) << c.dt;
        EXPECT_NEAR(s.velocity, c.velocity, 1e-6f) << c.dt;
        // The first component repeats the single channel and must match it exactly. The second
        // rests at 5 and must stay there, which shows that the components do not mix.
        SmoothDamp2 two = {c.start.smoothTime, {c.start.value, 5.0f}, {c.start.target, 5.0f}, {c.start.velocity, 0}};
        SmoothDamp2Step(&two, c.dt);
        EXPECT_EQ(two.value[0], s.value);
        EXPECT_EQ(two.velocity[0], s.velocity);
        EXPECT_EQ(two.value[1], 5.0f);
    }
}

TEST(UiPregameCamera, ModesSetTargetsAndControls) {
    struct Case {
        uint32_t mode;
        float pitch, distance, fov;
        unsigned controls;
    };
    // Controls of 7 are all three bits, 1 + 2 + 4. The last row is a mode that does not exist: it
    // is stored, the login targets stay and no control is allowed.
    const Case kCases[] = {
        {UI_PREGAME_CAMERA_LOGIN, 0.0f, 100.0f, 1.308997f, 0},
        {UI_PREGAME_CAMERA_WIDE, 0.0190058f, 120.00001f, 1.308997f, UI_PREGAME_CONTROL_YAW},
        {UI_PREGAME_CAMERA_CLOSE, 0.0190058f, 85.0f, 0.8726647f, 7},
        {UI_PREGAME_CAMERA_SELECT, 0.0190058f, 100.0f, 1.308997f, 7},
        {7, 0.0f, 100.0f, 1.308997f, 0},
    };
    for (const Case& c : kCases) {
        UiPregameCamera cam = Camera(c.mode);
        EXPECT_EQ(cam.mode, c.mode);
        EXPECT_FLOAT_EQ(cam.pitch.target, c.pitch) << c.mode;
        EXPECT_FLOAT_EQ(cam.distance.target, c.distance) << c.mode;
        EXPECT_FLOAT_EQ(cam.fov.target, c.fov) << c.mode;
        EXPECT_EQ(UiPregameCameraControls(c.mode), c.controls);
    }
    // Selection keeps the angles unless it follows the login mode.
    UiPregameCamera cam = Camera(UI_PREGAME_CAMERA_CLOSE);
    // Numbers that no mode sets, so a target overwritten by the change to selection would show.
    cam.pitch.target = 0.5f;
    cam.yaw.target = 1.0f;
    cam.distance.target = 200.0f;
    UiPregameCameraSetMode(&cam, UI_PREGAME_CAMERA_SELECT);
    EXPECT_EQ(cam.pitch.target, 0.5f);
    EXPECT_EQ(cam.yaw.target, 1.0f);
    EXPECT_EQ(cam.distance.target, 200.0f);
}

TEST(UiPregameCamera, DragAndZoomStopAtTheirLimits) {
    UiPregameCamera cam = Camera(UI_PREGAME_CAMERA_CLOSE);
    // About 14 radians of tilt, far past either limit. A negative y raises the eye.
    UiPregameCameraDrag(&cam, 0.0f, -10000.0f, UI_PREGAME_BUTTON2_HELD);
    EXPECT_FLOAT_EQ(cam.pitch.value, 0.9424779f);
    EXPECT_FLOAT_EQ(cam.pitch.target, 0.9424779f);
    UiPregameCameraDrag(&cam, 0.0f, 10000.0f, UI_PREGAME_BUTTON2_HELD);
    EXPECT_FLOAT_EQ(cam.pitch.value, -0.24504423f);
    // Yaw past pi comes back at -pi.
    cam.yaw.value = 3.1f;
    // 100 units are 0.1396 radians, so 3.1 becomes 3.2396 and wraps to about -3.0436.
    UiPregameCameraDrag(&cam, 100.0f, 0.0f, UI_PREGAME_BUTTON2_HELD);
    EXPECT_NEAR(cam.yaw.value, 3.1f + 0.13962634f - 6.2831853f, 1e-5f);
    EXPECT_EQ(cam.yaw.target, cam.yaw.value);
    // Distance: by drag with button 1 and by wheel, both ways.
    UiPregameCameraDrag(&cam, 0.0f, -1.0f, UI_PREGAME_BUTTON1_HELD);
    // A y of -1 asks for 750 units more, so the distance stops at its upper limit.
    EXPECT_EQ(cam.distance.value, 250.0f);
    // Forty notches are 550 units, well over the 165 between the limits.
    for (int i = 0; i < 40; ++i)
        UiPregameCameraWheel(&cam, 120.0f);
    EXPECT_EQ(cam.distance.value, 85.0f);
    EXPECT_EQ(cam.distance.target, 85.0f);
    UiPregameCameraWheel(&cam, -120.0f);
    // One notch back from the near limit: 85 + 13.75.
    EXPECT_FLOAT_EQ(cam.distance.value, 98.75f);
}

TEST(UiPregameCamera, ModesWithoutControlsIgnoreTheMouse) {
    UiPregameCamera login = Camera(UI_PREGAME_CAMERA_LOGIN);
    UiPregameCamera before = login;
    // Both buttons and the wheel are tried, as each takes its own path to the mode check.
    UiPregameCameraDrag(&login, 50.0f, 50.0f, UI_PREGAME_BUTTON2_HELD);
    UiPregameCameraDrag(&login, 0.0f, 50.0f, UI_PREGAME_BUTTON1_HELD);
    UiPregameCameraWheel(&login, 120.0f);
    EXPECT_EQ(login.yaw.value, before.yaw.value);
    EXPECT_EQ(login.pitch.value, before.pitch.value);
    EXPECT_EQ(login.distance.value, before.distance.value);
    // The wide mode turns but neither tilts nor zooms.
    UiPregameCamera wide = Camera(UI_PREGAME_CAMERA_WIDE);
    UiPregameCameraDrag(&wide, 10.0f, 10.0f, UI_PREGAME_BUTTON2_HELD);
    UiPregameCameraWheel(&wide, 120.0f);
    EXPECT_NE(wide.yaw.value, 0.0f);
    // Still the login values, although the wide mode has already set other targets: no step has
    // run, so a change here could only come from the mouse.
    EXPECT_EQ(wide.pitch.value, 0.0f);
    EXPECT_EQ(wide.distance.value, 100.0f);
}

TEST(UiPregameCamera, LoginModeTurnsSlowly) {
    UiPregameCamera cam = Camera(UI_PREGAME_CAMERA_LOGIN);
    UiPregameCameraStep(&cam, 2.0f);
    EXPECT_FLOAT_EQ(cam.yaw.value, 0.02f);
    EXPECT_EQ(cam.yaw.target, cam.yaw.value);
    // Only the value is set, since the login turn starts from it and writes the target itself.
    // 3.14 + 0.01 passes pi and wraps.
    cam.yaw.value = 3.14f;
    UiPregameCameraStep(&cam, 1.0f);
    EXPECT_NEAR(cam.yaw.value, 3.15f - 6.2831853f, 1e-5f);
}

// The camera glides after a change of mode or a turn until every channel
// has arrived; the login mode's endless turn does not count.
TEST(UiPregameCamera, MovingUntilEveryChannelHasArrived) {
    UiPregameCamera cam = Camera(UI_PREGAME_CAMERA_LOGIN);
    // Returns the first step after which the camera is still, or 601 if 600 steps (9.6 seconds)
    // were not enough.
    auto stepsUntilStill = [&cam] {
        for (int step = 1; step <= 600; ++step) {
            UiPregameCameraStep(&cam, 0.016f);
            if (!UiPregameCameraIsMoving(&cam))
                return step;
        }
        return 601;
    };
    EXPECT_LE(stepsUntilStill(), 600) << "the login mode's turn";
    const float yaw = cam.yaw.value;
    // One second turns the camera by 0.01 radians, ten times the angle that counts as arrived, and
    // it must still be reported as not moving.
    UiPregameCameraStep(&cam, 1.0f);
    EXPECT_NE(cam.yaw.value, yaw) << "still turning";
    EXPECT_FALSE(UiPregameCameraIsMoving(&cam));
    UiPregameCameraSetMode(&cam, UI_PREGAME_CAMERA_CLOSE);
    EXPECT_TRUE(UiPregameCameraIsMoving(&cam));
    const int close = stepsUntilStill();
    // A lower bound as well, so that a camera jumping straight to its targets would fail.
    EXPECT_GT(close, 10);
    EXPECT_LE(close, 600);
    // Relies on the loop above having let the speeds die down: a zoom closes the gap but does not
    // clear velocity.
    UiPregameCameraZoom(&cam, 500.0f);
    EXPECT_FALSE(UiPregameCameraIsMoving(&cam)) << "a zoom moves at once";
    cam.yaw.target = 1.0f;  // a drag's turn glides in the other modes
    cam.yaw.value = 0.9f;
    EXPECT_TRUE(UiPregameCameraIsMoving(&cam));
}

TEST(UiPregameCamera, FramingKeepsTheCharacterOnScreen) {
    struct Case {
        uint32_t mode;
        float height, ref1, ref2, visible, y;
    };
    // By hand: 40 fits in 100, giving 20; 180 does not, giving 180 - 50 = 130; the wide mode takes
    // 170 - 80 / 2 = 130, and 55 fits in 80, giving 27.5.
    const Case kCases[] = {
        {UI_PREGAME_CAMERA_SELECT, 40, 30, 35, 100, 20},
        {UI_PREGAME_CAMERA_SELECT, 180, 150, 170, 100, 130},
        {UI_PREGAME_CAMERA_CLOSE, 0, 0, 0, 100, 35},  // not loaded: 70 units
        {UI_PREGAME_CAMERA_WIDE, 180, 150, 170, 100, 130},  // 0.8 S = 80 < 170
        {UI_PREGAME_CAMERA_WIDE, 60, 50, 55, 100, 27.5f},
    };
    for (const Case& c : kCases) {
        UiPregameCamera cam = Camera(c.mode);
        // The order a scene has to keep: begin, have the heights stored, then frame with the
        // visible height.
        ASSERT_TRUE(UiPregameCameraBeginFraming(&cam));
        EXPECT_EQ(cam.offset.target[1], 35.0f);
        UiPregameCameraSetHeights(&cam, c.height, c.ref1, c.ref2);
        UiPregameCameraFrame(&cam, c.visible);
        EXPECT_EQ(cam.offset.target[0], 0.0f);
        EXPECT_FLOAT_EQ(cam.offset.target[1], c.y) << c.mode << " " << c.height;
    }
    UiPregameCamera login = Camera(UI_PREGAME_CAMERA_LOGIN);
    // Moved off -50 first, so the check below proves that BeginFraming writes it and that it is
    // not just left from Init.
    login.offset.target[0] = 3.0f;
    EXPECT_FALSE(UiPregameCameraBeginFraming(&login));
    EXPECT_EQ(login.offset.target[0], -50.0f);
    EXPECT_EQ(login.offset.target[1], 75.0f);
}

TEST(UiPregameCamera, EyeOrbitsTheLookAtPoint) {
    UiPregameCamera cam = Camera(UI_PREGAME_CAMERA_CLOSE);
    cam.pivot = {10.0f, 20.0f, 30.0f};
    // Set on the values, because the first call reads those and ignores the targets.
    cam.offset.value[0] = 0.0f;
    cam.offset.value[1] = 35.0f;
    cam.yaw.value = 0.0f;
    cam.pitch.value = 0.0f;
    cam.distance.value = 100.0f;
    MathVec3 eye, look;
    UiPregameCameraGetEye(&cam, false, &eye, &look);
    EXPECT_FLOAT_EQ(look.x, 10.0f);
    EXPECT_FLOAT_EQ(look.y, 20.0f);
    EXPECT_FLOAT_EQ(look.z, -5.0f);  // up is -z
    EXPECT_FLOAT_EQ(eye.y, 120.0f);
    EXPECT_FLOAT_EQ(eye.z, -5.0f);
    // Targets: a quarter turn puts the eye along +x; positive pitch raises it.
    cam.yaw.target = 1.5707964f;
    cam.pitch.target = 0.5f;
    cam.distance.target = 85.0f;
    UiPregameCameraGetEye(&cam, true, &eye, &look);
    // The target offset is still the login one, so only differences from the look-at point are
    // compared and the offset drops out.
    EXPECT_NEAR(eye.x - look.x, 85.0f * std::cos(0.5f), 1e-3f);
    EXPECT_NEAR(eye.y - look.y, 0.0f, 1e-3f);
    EXPECT_NEAR(eye.z - look.z, -85.0f * std::sin(0.5f), 1e-3f);
}

TEST(UiPregameCamera, NormaliseAndWind) {
    // Length 5, so the exact result is (0.6, 0, 0.8). The tolerance leaves room for the
    // approximate root.
    MathVec3 v = {3.0f, 0.0f, 4.0f}, out;
    EXPECT_EQ(Vec3Normalize(&out, &v), &out);
    EXPECT_NEAR(out.x, 0.6f, 2e-3f);
    EXPECT_NEAR(out.z, 0.8f, 2e-3f);
    MathVec3 zero = {0, 0, 0};
    Vec3Normalize(&out, &zero);
    EXPECT_EQ(out.x, 0.0f);
    UiPregameCamera cam = Camera(UI_PREGAME_CAMERA_LOGIN);
    MathVec3 wind = UiPregameCameraWind(&cam, 0.25f);
    EXPECT_EQ(cam.windTime, 0.25f);
    // The strength is checked and not the direction, which depends on the clock.
    EXPECT_NEAR(std::sqrt(wind.x * wind.x + wind.y * wind.y), 5.6f, 0.02f);
    EXPECT_EQ(wind.z, 0.0f);
}

// The close-up fitted to an area with a pinhole camera looking level at a
// figure 72 high and 24 wide, standing 4 deep, about the middle: the screen
// shows tx and ty units across per unit of depth either side of the middle.
TEST(UiPregameCamera, TheCloseUpFitsTheFigureIntoTheArea) {
    constexpr float kHeight = 72.0f, kHalfWidth = 12.0f, kHalfDepth = 2.0f, tx = 0.62f, ty = 0.35f;
    // Measures the box from the targets, as the fit step expects, with the feet at height 0. At
    // distance 85 the near face is 83 deep and the half width shows as 12 / (83 * 0.62) = 0.233,
    // so an area reaching 0.5 has room while one reaching 0.2 does not.
    auto screenBox = [&](const UiPregameCamera& cam) {
        const float nearDepth = cam.distance.target - kHalfDepth;  // the nearest face shows largest
        const float y = cam.offset.target[1];
        return MathRect{-kHalfWidth / (nearDepth * tx), (0.0f - y) / (nearDepth * ty), kHalfWidth / (nearDepth * tx),
                        (kHeight - y) / (nearDepth * ty)};
    };
    struct Case {
        const char* name;
        MathRect area;
        float distance;  // 0: more than the close distance
        bool whole;      // the figure fits whole: its middle at the area's
    };
    // Touching 0.2 needs a near face 96.8 deep, so a distance of about 98.8; 0.18 needs about
    // 109.5 and 0.1 about 195.5. Reaching 0.01 would need over 1900, so that row ends at the
    // limit.
    const Case kCases[] = {
        {"wide area: the close distance, the top at the area's top", {-0.5f, -1.0f, 0.5f, 0.78f}, 85.0f, false},
        {"narrow area: the camera stands back", {-0.2f, -1.0f, 0.2f, 0.8f}, 0.0f, false},
        {"lopsided: the nearer side counts", {-0.18f, -1.0f, 0.6f, 0.8f}, 0.0f, false},
        {"very narrow: the whole figure fits, centred", {-0.1f, -0.9f, 0.1f, 0.9f}, 0.0f, true},
        {"too narrow for the farthest distance", {-0.01f, -1.0f, 0.01f, 0.8f}, UI_PREGAME_DISTANCE_MAX, true},
    };
    for (const Case& c : kCases) {
        UiPregameCamera cam = Camera(UI_PREGAME_CAMERA_CLOSE);
        // The step scales by the distance, but the box follows the depth of the near face, 2 less.
        // For the 0.2 area the first step gives 99.1 instead of 98.8, and the next ones close the
        // rest.
        for (int step = 0; step < 4; ++step)
            ASSERT_TRUE(UiPregameCameraFitStep(&cam, screenBox(cam), c.area, kHeight)) << c.name;
        const MathRect box = screenBox(cam);
        const float d = cam.distance.target;
        if (c.distance > 0.0f) {
            EXPECT_FLOAT_EQ(d, c.distance) << c.name;
        } else {
            EXPECT_GT(d, UI_PREGAME_DISTANCE_MIN) << c.name;
            EXPECT_LT(d, UI_PREGAME_DISTANCE_MAX) << c.name;
            // No further than the width needs: one side touches.
            EXPECT_NEAR(std::fmax(box.x1 / c.area.x1, box.x0 / c.area.x0), 1.0f, 0.02f) << c.name;
        }
        // At the farthest distance the figure may still overhang the sides, so they are not
        // checked there.
        if (d < UI_PREGAME_DISTANCE_MAX) {
            EXPECT_GE(box.x0, c.area.x0 - 0.01f) << c.name;
            EXPECT_LE(box.x1, c.area.x1 + 0.01f) << c.name;
        }
        // The sums of the edges are twice the middles, so equal sums mean a centred figure.
        if (c.whole)
            EXPECT_NEAR(box.y0 + box.y1, c.area.y0 + c.area.y1, 0.01f) << c.name;
        else
            EXPECT_NEAR(box.y1, c.area.y1, 0.01f) << c.name;
    }
    // An area that leaves the middle, or an empty box, changes nothing.
    UiPregameCamera cam = Camera(UI_PREGAME_CAMERA_CLOSE);
    const UiPregameCamera before = cam;
    // In turn: an area wholly right of the middle, an empty box and a height of 0, each refused by
    // the same opening test.
    EXPECT_FALSE(UiPregameCameraFitStep(&cam, screenBox(cam), {0.1f, -1.0f, 0.6f, 0.8f}, kHeight));
    EXPECT_FALSE(UiPregameCameraFitStep(&cam, {0, 0, 0, 0}, {-0.5f, -1.0f, 0.5f, 0.8f}, kHeight));
    EXPECT_FALSE(UiPregameCameraFitStep(&cam, screenBox(cam), {-0.5f, -1.0f, 0.5f, 0.8f}, 0.0f));
    // These two targets are all that a fit step writes.
    EXPECT_EQ(cam.distance.target, before.distance.target);
    EXPECT_EQ(cam.offset.target[1], before.offset.target[1]);
}
