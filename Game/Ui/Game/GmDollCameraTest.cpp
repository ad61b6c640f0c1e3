// The doll's camera: the view at set yaw and zoom and the light directions
// against GLM, turning and zooming by the player, focus presets and the
// focus computed from a model's points.
#include "Game/Ui/Game/GmDollCamera.h"

#include "Engine/Gr/GrTransform.h"

#include <gtest/gtest.h>

#define GLM_FORCE_LEFT_HANDED
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/rotate_vector.hpp>

#include <cmath>

namespace {

// Checks the camera at three levels: the pure functions for the eye and the light directions
// against the same geometry rebuilt with GLM, the player's drag and wheel on a camera with default
// springs, and the focus code from model points to presets. The camera tests read both halves of a
// spring: value is where it stands now, target is where stepping takes it. A test that expects a
// jump reads value, and one that expects a glide reads target first.
constexpr float kPi = 3.14159265f;

// The eye is checked before the matrix, because the expected matrix is built from the computed
// eye. A wrong eye would otherwise pass unnoticed through both look-at calls.
TEST(GmDollCamera, ViewAtSetYawAndZoomMatchesGlmLookAt) {
    struct Case {
        float yaw, zoom, heightOffset;
        MathVec3 lookAt;
    };
    const Case kCases[] = {
        {kPi / 2, 0, 0, {0, 0, -40.12f}},
        {kPi / 2, 1, 0, {0, 0, -40.12f}},
        {0.3f, 0.5f, -27.7f, {1, 2, -60}},
        {-2.5f, 0.25f, 0, {0, 0, -34}},
    };
    for (const Case& c : kCases) {
        const MathVec3 eye = GmDollEye(c.lookAt, c.yaw, c.zoom, c.heightOffset);
        // The eye from its definition: lerp of the low and the high eye.
        const glm::vec3 target(c.lookAt.x, c.lookAt.y, c.lookAt.z);
        // At yaw pi/2 this is (0, -1, 0), so the eye stands at positive y and looks back along it.
        const glm::vec3 d(-std::cos(c.yaw), -std::sin(c.yaw), 0);
        const glm::vec3 high = target - 110.0f * d + glm::vec3(0, 0, c.heightOffset);
        // The height offset belongs to the zoom 1 end alone, so zoom scales its effect. In the
        // third case z is -73.41 at zoom 0 and -60 - 27.7 = -87.7 at zoom 1, and zoom 0.5 gives
        // about -80.55.
        const glm::vec3 low = target - 109.18f * d - glm::vec3(0, 0, 13.405627f);
        const glm::vec3 expectedEye = glm::mix(low, high, c.zoom);
        EXPECT_NEAR(eye.x, expectedEye.x, 2e-3f);
        EXPECT_NEAR(eye.y, expectedEye.y, 2e-3f);
        EXPECT_NEAR(eye.z, expectedEye.z, 2e-3f);

        // The look-at is written to a pushed entry, so the pop leaves the shared view stack as it
        // was for other tests. The matrix is copied out by value before that pop.
        GrTransformPush(GR_TRANSFORM_VIEW);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformLookAt(GR_TRANSFORM_VIEW, eye, c.lookAt, {0, 0, -1});
        const GrMatrix view = *GrTransformGetMatrix(GR_TRANSFORM_VIEW);
        GrTransformPop(GR_TRANSFORM_VIEW, 1);
        const glm::mat4 expected = glm::lookAtLH(glm::vec3(eye.x, eye.y, eye.z), target, glm::vec3(0, 0, -1));
        // GrMatrix is indexed by row and then column, GLM by column and then row, hence the
        // swapped indices. The three rows compared hold the rotation and the translation.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                EXPECT_NEAR(view.m[row][col], expected[col][row], 1e-3f)
                    << "yaw " << c.yaw << " zoom " << c.zoom << " [" << row << "][" << col << "]";
    }
}

TEST(GmDollCamera, LightDirectionsMatchGlmRotations) {
    const float kYaws[] = {kPi / 2, 0, 1.1f, -3.0f};
    for (float yaw : kYaws)
        for (uint32_t light = 0; light < 2; ++light) {
            const GmDollLightRow& row = GmDollLightRowGet(light);
            const glm::vec3 up(0, 0, -1);
            const glm::vec3 d(-std::cos(yaw), -std::sin(yaw), 0);
            // The order of the two turns matters, since the second axis is built from the result
            // of the first. The view direction is horizontal and stays so when turned about the
            // vertical, so the cross product with up has length 1 and can be normalized at any
            // yaw.
            const glm::vec3 turned = glm::rotate(d, row.angle1, up);
            const glm::vec3 expected = glm::rotate(turned, row.angle2, glm::normalize(glm::cross(turned, up)));
            const MathVec3 got = GmDollLightDirection(yaw, row.angle1, row.angle2);
            EXPECT_NEAR(got.x, expected.x, 1e-5f) << "yaw " << yaw << " light " << light;
            EXPECT_NEAR(got.y, expected.y, 1e-5f) << "yaw " << yaw << " light " << light;
            EXPECT_NEAR(got.z, expected.z, 1e-5f) << "yaw " << yaw << " light " << light;
        }
}

TEST(GmDollCamera, ADragOf500UnitsTurnsByOneRadian) {
    GmDollCamera camera;
    // 500 units at 0.002 radians each are 1 radian, taken off the yaw. Value and target must both
    // move: if the target stayed behind, the spring would turn the figure back.
    GmDollCameraDrag(&camera, 500, 0, nullptr);
    EXPECT_NEAR(camera.yaw.value, kPi / 2 - 1, 1e-5f);
    EXPECT_NEAR(camera.yaw.target, kPi / 2 - 1, 1e-5f);
    EXPECT_FLOAT_EQ(camera.zoom.value, 0);
}

TEST(GmDollCamera, WheelZoomsOnlyWithAFocusAndStaysWithinZeroToOne) {
    GmDollCamera camera;
    const GmDollFocus focus = {{0, 0, -60}, 0.22f, 0, false, 0};
    // A focus is passed here, yet the camera's inputFocus is still 14 (none), and that alone must
    // stop the zoom.
    GmDollCameraWheel(&camera, 120, &focus);
    EXPECT_FLOAT_EQ(camera.zoom.value, 0) << "focus 14 does not zoom";
    camera.inputFocus = 0;
    // More steps than the range needs, so the later ones push against the end. The bounds are
    // checked after each step to catch an overshoot that a final check would miss.
    for (int i = 0; i < 10; ++i) {
        GmDollCameraWheel(&camera, 120, &focus);
        EXPECT_GE(camera.zoom.value, 0);
        EXPECT_LE(camera.zoom.value, 1);
    }
    EXPECT_FLOAT_EQ(camera.zoom.value, 1);
    EXPECT_NEAR(camera.lookAt.value[2], -60, 1e-4f) << "at zoom 1 the camera looks at the focus";
    EXPECT_NEAR(camera.fov.value, 0.22f, 1e-6f);
    for (int i = 0; i < 10; ++i)
        GmDollCameraWheel(&camera, -120, &focus);
    EXPECT_FLOAT_EQ(camera.zoom.value, 0);
    // Zoomed out again, the camera looks at the whole-body point. Its z is -40.12 because
    // fitHeight is left false.
    EXPECT_NEAR(camera.lookAt.value[2], -40.12f, 1e-4f);
    EXPECT_NEAR(camera.fov.value, GM_DOLL_FOV, 1e-6f);
}

TEST(GmDollCamera, FocusPresetsDriveTheZoom) {
    GmDollCamera camera;
    camera.inputFocus = 2;
    const GmDollFocus head = {{0, 0, -62}, 0.53f, 0, false, 0};
    GmDollCameraSetFocus(&camera, 2, head, false);
    EXPECT_FLOAT_EQ(camera.zoom.target, 1) << "the input focus zooms in";
    EXPECT_FLOAT_EQ(camera.zoom.value, 0) << "without snap the spring moves there";
    // 200 steps of 1/60 make about 3.3 seconds. The test asks for 0.9 and not 1, since a damped
    // spring approaches its target gradually.
    for (int i = 0; i < 200; ++i)
        GmDollCameraStep(&camera, 1.0f / 60);
    EXPECT_GT(camera.zoom.value, 0.9f);
    // The whole body while another focus is set backs out of the close-up.
    const GmDollFocus body = {{0, 0, -6.12f}, GM_DOLL_FOV, 0, false, 0};
    GmDollCameraSetFocus(&camera, GM_DOLL_FOCUS_WHOLE_BODY, body, false);
    EXPECT_FLOAT_EQ(camera.zoom.target, 0);
    EXPECT_FLOAT_EQ(camera.lookAt.target[2], -62) << "only the zoom changes";
    // Snap jumps every spring; a focus that is not the input focus zooms out.
    GmDollCameraSetFocus(&camera, 4, {{1, 2, -50}, 0.09f, 0, true, 2.0f}, true);
    EXPECT_FLOAT_EQ(camera.zoom.value, 0);
    EXPECT_FLOAT_EQ(camera.lookAt.value[0], 1);
    EXPECT_FLOAT_EQ(camera.fov.value, 0.09f);
    EXPECT_FLOAT_EQ(camera.yaw.value, 2.0f);
    camera.narrow = true;
    GmDollCameraSetFocus(&camera, 2, head, true);
    EXPECT_FLOAT_EQ(camera.fov.value, GM_DOLL_FOV_NARROW) << "the narrow view frames at 10 degrees";
}

TEST(GmDollCamera, FocusFromTheModelsPoints) {
    GmDollModelInfo info;
    info.attachmentPosition = {1, 2, -50};
    // Without the model's own point: the attachment less the row's z offset.
    GmDollFocus f = GmDollFocusCompute(0, info, 0);
    // The offset is subtracted and a smaller z is higher, so the focus lies 8.7 above the
    // attachment, at -58.7.
    EXPECT_FLOAT_EQ(f.point.z, -50 - 8.7f);
    EXPECT_FLOAT_EQ(f.fov, 0.22f);
    EXPECT_FALSE(f.hasYaw);
    // Row 1 takes the yaw from the attachment, the nearer way round.
    info.attachmentDirection = {1, 0, 0};
    // The view direction (-cos yaw, -sin yaw) equals (1, 0) at pi and at -pi alike. From 0.1, pi
    // is 3.04 away and -pi 3.24, so pi wins; from -3.0, -pi is just 0.14 away.
    f = GmDollFocusCompute(1, info, 0.1f);
    ASSERT_TRUE(f.hasYaw);
    EXPECT_NEAR(f.yaw, kPi, 1e-5f);
    f = GmDollFocusCompute(1, info, -3.0f);
    EXPECT_NEAR(f.yaw, -kPi, 1e-5f);
    // Row 3's field of view comes from the height: own point and size ...
    info.hasOwnPoint = true;
    info.ownPoint = {0, 0, -30};
    info.ownSize = 40;
    info.scale = 2;
    // The own size times the scale is 40 * 2 = 80, seen from a distance of 110: 2 * atan(80 / 110)
    // is about 1.26 radians, or 72 degrees.
    f = GmDollFocusCompute(3, info, 0);
    EXPECT_FLOAT_EQ(f.point.z, -30);
    EXPECT_NEAR(f.fov, 2 * std::atan2(80.0f, 110.0f), 1e-6f);
    // ... or the bounds' top, never narrower than 10 degrees.
    info.hasOwnPoint = false;
    info.attachmentPosition = {0, 0, -70};
    info.top = 35;
    info.scale = 2;
    // The top at this scale is 35 * 2 = 70, as far from zero as the attachment at -70, and the
    // result is held at the 10 degree floor. With top 0 below, 0.7 * 70.1 = 49.07 gives about 48
    // degrees.
    f = GmDollFocusCompute(3, info, 0);
    EXPECT_NEAR(f.fov, GM_DOLL_FOV_NARROW, 1e-6f);
    info.top = 0;
    f = GmDollFocusCompute(3, info, 0);
    EXPECT_NEAR(f.fov, 2 * std::atan2(0.7f * 70.1f, 110.0f), 1e-5f);
    EXPECT_FLOAT_EQ(GmDollFocusCompute(5, info, 0).heightOffset, -27.7f);
}

}  // namespace
