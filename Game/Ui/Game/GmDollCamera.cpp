// The character doll's camera (see GmDollCamera.h).
#include "Game/Ui/Game/GmDollCamera.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// In the focus table this marks a field of view that GmDollFocusCompute works out from the model's
// size.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kPi = 3.14159265f;

// Attachment keys are identifiers of the model data.
const GmDollFocusRow kFocus[GM_DOLL_FOCUS_ROWS] = {
    {0x8ebf, 8.7f, 0.22f, 0, false},        {0x8ebf, -13.5f, 0.51f, 0, true},
    {0x9a20, -9.5f, 0.53f, 0, false},       {0x9a20, 0.1f, kInf, 0, false},
    {0x9a20, 0.0f, 0.09f, 0, false},        {0x9a20, 0.1f, 0.18f, -27.7f, false},
    {0x2483cc, 34.0f, GM_DOLL_FOV, 0, false}, {0x5f19ea9b, 3.7f, 0.42f, 0, false},
    {0x932b878, 3.7f, 0.42f, 0, false},     {0x8ebf, 0.0f, 0.33f, 0, false},
    {0x8ebf, -20.0f, 0.5f, 0, false},       {0x9a20, 0.0f, 0.22f, 0, false},
    {0x932a411, 12.0f, 0.4f, 0, false},     {0x932b878, 0.0f, 0.25f, 0, false},
};

// The second light has both angles 0, so its direction is exactly the camera's horizontal view
// direction.
const GmDollLightRow kLights[2] = {
    {0xffd1a486, 0.347f, 0xff626270, 1.0f, 0.2538660f, 0.5077320f},
    {0xff7dcdff, 0.323232f, 0, 0, 0, 0},
};

// Up is negative z: points higher on the body have smaller z values.
const MathVec3 kUp = {0, 0, -1};

MathVec3 Add(MathVec3 a, MathVec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
MathVec3 Scale(MathVec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
MathVec3 Cross(MathVec3 a, MathVec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(MathVec3 a, MathVec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
MathVec3 Lerp(MathVec3 a, MathVec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Writes the current value, the target or both, and leaves the velocity alone. Target only lets
// the spring glide there; both moves it at once.
void SetPoint(SmoothDamp3* spring, MathVec3 p, bool current, bool target) {
    const float v[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
        if (current)
            spring->value[i] = v[i];
        if (target)
            spring->target[i] = v[i];
    }
}

// A narrow camera overrides the field of view of every focus.
float FocusFov(const GmDollCamera& camera, const GmDollFocus& focus) {
    return camera.narrow ? GM_DOLL_FOV_NARROW : focus.fov;
}

}  // namespace

const GmDollFocusRow& GmDollFocusRowGet(uint32_t row) {
    ASSERTMSG(row < GM_DOLL_FOCUS_ROWS, "index < DOLL_FOCUS_COUNT");
    return kFocus[row];
}

const GmDollLightRow& GmDollLightRowGet(uint32_t light) {
    ASSERTMSG(light < 2, "light < DOLL_LIGHTS");
    return kLights[light];
}

GmDollFocus GmDollFocusCompute(uint32_t row, const GmDollModelInfo& info, float currentYaw) {
    const GmDollFocusRow& r = GmDollFocusRowGet(row);
    GmDollFocus focus = {info.ownPoint, r.fov, r.heightOffset, false, currentYaw};
    if (!info.hasOwnPoint) {
        focus.point = info.attachmentPosition;
        // Subtracting raises the point, as up is negative z: an offset of 8 moves z from -60 to
        // -68.
        focus.point.z -= r.zOffset;
    }
    if (r.yawFromAttachment) {
        const MathVec3 dir = info.attachmentDirection;
        // The eye looks along (-cos yaw, -sin yaw), so negating both parts yields the yaw that
        // looks along the attachment's direction. With a current yaw of 3, a result of -3 is
        // turned into 3.28 below, the same direction reached by a short turn.
        float yaw = std::atan2(-dir.y, -dir.x);
        // The way round that turns least.
        if (yaw - currentYaw >= kPi)
            yaw -= 2 * kPi;
        else if (currentYaw - yaw >= kPi)
            yaw += 2 * kPi;
        focus.hasYaw = true;
        focus.yaw = yaw;
    }
    // Sized from the model: its own size times scale, or else 0.7 of the distance from the point
    // to the top. Scale 1, top 80 and point z -60 give 0.7 x 20 = 14. The angle is then twice the
    // one that spans this at the camera distance, and not below the narrow view.
    if (std::isinf(focus.fov)) {
        const float h = info.hasOwnPoint ? info.scale * info.ownSize
                                         : 0.7f * std::fabs(-info.scale * info.top - focus.point.z);
        focus.fov = std::max(2 * std::atan2(h, GM_DOLL_DISTANCE), GM_DOLL_FOV_NARROW);
    }
    return focus;
}

// Blends two eye positions by zoom. At 1 the eye stands at full distance, shifted by heightOffset;
// at 0 it is slightly nearer, shifted by -13.4 in z, and heightOffset has no effect.
MathVec3 GmDollEye(MathVec3 lookAt, float yaw, float zoom, float heightOffset) {
    const MathVec3 d = {-std::cos(yaw), -std::sin(yaw), 0};
    const MathVec3 high = Add(Add(lookAt, Scale(d, -GM_DOLL_DISTANCE)), {0, 0, heightOffset});
    // Lower and a little nearer: the eye rises as the zoom goes in.
    const MathVec3 low = Add(Add(lookAt, Scale(d, -GM_DOLL_DISTANCE * 0.99254614f)), {0, 0, -13.405627f});
    return Lerp(low, high, zoom);
}

// Rodrigues' rotation formula; the axis must have unit length and the angle is in radians. Turning
// (1, 0, 0) by a quarter about (0, 0, -1) gives (0, -1, 0).
MathVec3 GmDollRotate(MathVec3 v, MathVec3 axis, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return Add(Add(Scale(v, c), Scale(Cross(axis, v), s)), Scale(axis, Dot(axis, v) * (1 - c)));
}

// Starts from the horizontal view direction, turns it about the vertical by angle1, then tilts it
// by angle2. The turned vector stays horizontal, so its cross product with the vertical cannot
// vanish.
MathVec3 GmDollLightDirection(float yaw, float angle1, float angle2) {
    const MathVec3 d = {-std::cos(yaw), -std::sin(yaw), 0};
    const MathVec3 turned = GmDollRotate(d, kUp, angle1);
    MathVec3 across = Cross(turned, kUp);
    MathNormalize3(&across);
    return GmDollRotate(turned, across, angle2);
}

// The fitted figure is scaled to a fixed height, so it has its own centre.
MathVec3 GmDollWholeBodyPoint(const GmDollCamera& camera) {
    return {0, 0, camera.fitHeight ? -34.0f : -40.12f};
}

void GmDollCameraStep(GmDollCamera* camera, float dt) {
    SmoothDampStep(&camera->fov, dt);
    SmoothDampStep(&camera->yaw, dt);
    SmoothDampStep(&camera->zoom, dt);
    SmoothDamp3Step(&camera->lookAt, dt);
}

// Moving value and target together turns the camera at once and leaves a running spring the same
// distance to go.
void GmDollCameraTurn(GmDollCamera* camera, float radians) {
    camera->yaw.value += radians;
    camera->yaw.target += radians;
}

// Ties look-at point and field of view to the zoom: at 0.5, with a focus at z -68, the look-at z
// is midway from -40.12, at -54.06. Values and targets are both set, so nothing lags behind the
// zoom.
void GmDollCameraFollowZoom(GmDollCamera* camera, const GmDollFocus& focus) {
    const float zoom = camera->zoom.value;
    SetPoint(&camera->lookAt, Lerp(GmDollWholeBodyPoint(*camera), focus.point, zoom), true, true);
    const float fov = GM_DOLL_FOV + zoom * (FocusFov(*camera, focus) - GM_DOLL_FOV);
    camera->fov.value = camera->fov.target = fov;
}

// Works from the current zoom, not the target, so the player's input takes over from a running
// glide. The step counts double: 0.4 with z 0.1 gives 0.6.
void GmDollCameraZoom(GmDollCamera* camera, float z, const GmDollFocus* focus) {
    const float zoom = std::clamp(camera->zoom.value + 2 * z, 0.0f, 1.0f);
    camera->zoom.value = camera->zoom.target = zoom;
    if (focus)
        GmDollCameraFollowZoom(camera, *focus);
}

// Sets spring targets that GmDollCameraStep then approaches. lastFocus and heightOffset change at
// once.
void GmDollCameraSetFocus(GmDollCamera* camera, uint32_t index, const GmDollFocus& focus, bool snap) {
    camera->lastFocus = index;
    camera->heightOffset = focus.heightOffset;
    const uint32_t input = camera->inputFocus;
    if (index == GM_DOLL_FOCUS_WHOLE_BODY && input != GM_DOLL_FOCUS_NONE && input != GM_DOLL_FOCUS_WHOLE_BODY) {
        // Back out of a close-up; a wide view stays as it is.
        if (camera->zoom.target > 0.9f)
            camera->zoom.target = 0;
    } else {
        // Zooms in fully only when the focus is also the one the player's zoom works on.
        camera->zoom.target = index == input ? 1.0f : 0.0f;
        SetPoint(&camera->lookAt, focus.point, false, true);
        camera->fov.target = FocusFov(*camera, focus);
        // The yaw jumps even without snap.
        if (focus.hasYaw)
            camera->yaw.value = camera->yaw.target = focus.yaw;
    }
    // Velocities are cleared as well, or the springs would drift off the target on the next step.
    if (snap) {
        camera->fov.value = camera->fov.target;
        camera->yaw.value = camera->yaw.target;
        camera->zoom.value = camera->zoom.target;
        for (int i = 0; i < 3; ++i) {
            camera->lookAt.value[i] = camera->lookAt.target[i];
            camera->lookAt.velocity[i] = 0;
        }
        camera->fov.velocity = camera->yaw.velocity = camera->zoom.velocity = 0;
    }
}

// Sideways movement turns the camera in any case; vertical movement zooms only with an input
// focus.
void GmDollCameraDrag(GmDollCamera* camera, float dx, float dy, const GmDollFocus* focus) {
    GmDollCameraTurn(camera, -dx * GM_DOLL_YAW_PER_UNIT);
    if (camera->inputFocus != GM_DOLL_FOCUS_NONE)
        GmDollCameraZoom(camera, dy * GM_DOLL_ZOOM_PER_UNIT, focus);
}

void GmDollCameraWheel(GmDollCamera* camera, float amount, const GmDollFocus* focus) {
    if (camera->inputFocus != GM_DOLL_FOCUS_NONE)
        GmDollCameraZoom(camera, amount * GM_DOLL_ZOOM_PER_UNIT, focus);
}
