// The pre-game orbit camera (see UiPregameCamera.h).
#include "Game/Ui/PreGame/UiPregameCamera.h"

#include <cmath>

namespace {

constexpr float PI = 3.14159265f;
// Taken off or added once to bring a yaw that passed an end of -pi..pi back into range.
constexpr float TWO_PI = 6.2831853f;
// 0.08 degrees of turn or tilt per unit of mouse movement.
constexpr float DRAG_RADIANS_PER_UNIT = 0.0013962634f;
// At this rate a full turn lasts about 628 seconds.
constexpr float LOGIN_TURN_PER_SECOND = 0.01f;
constexpr float SELECT_PITCH = 0.0190058f;
// The wide mode stands a hair further than 120: kept, as the eye is placed by it.
constexpr float WIDE_DISTANCE = 120.00001f;

// Leaves value and velocity alone, so the camera glides to the target over the following steps.
void SetTarget(SmoothDamp* channel, float target) {
    channel->target = target;
}

// Moves value and target together, so the next step has no gap to close and the change shows at
// once. Velocity is left as it is.
void SetNow(SmoothDamp* channel, float value) {
    channel->value = value;
    channel->target = value;
}

// A channel at rest: smooth time 1, value equal to target, no velocity.
SmoothDamp Channel(float value) {
    return {1.0f, value, value, 0.0f};
}

}  // namespace

// Zeroes the whole camera first, so the pivot, its forward and the wind clock start at 0. The
// channels then start at rest in the login pose, with nothing to glide.
void UiPregameCameraInit(UiPregameCamera* camera) {
    *camera = {};
    camera->pitch = Channel(0.0f);
    camera->mode = UI_PREGAME_CAMERA_LOGIN;
    camera->offset = {1.0f, {-50.0f, 75.0f}, {-50.0f, 75.0f}, {0.0f, 0.0f}};
    camera->distance = Channel(100.0f);
    camera->fov = Channel(UI_PREGAME_FOV);
    camera->height = camera->ref1 = camera->ref2 = UI_PREGAME_DEFAULT_HEIGHT;
    camera->yaw = Channel(0.0f);
}

// Drag and zoom both ask here, so a mode's permissions are changed in one place. An unknown mode
// gets no controls, like the login mode.
unsigned UiPregameCameraControls(uint32_t mode) {
    switch (mode) {
    case UI_PREGAME_CAMERA_WIDE:
        return UI_PREGAME_CONTROL_YAW;
    case UI_PREGAME_CAMERA_CLOSE:
    case UI_PREGAME_CAMERA_SELECT:
        return UI_PREGAME_CONTROL_PITCH | UI_PREGAME_CONTROL_YAW | UI_PREGAME_CONTROL_DISTANCE;
    default:
        return 0;
    }
}

// The targets show where the camera will come to rest, the values where it is now. Offset x runs
// along the same horizontal direction as the eye, so it is depth and not a sideways shift: at yaw
// 0 and pitch 0, offset (-50, 75) with distance 100 puts the look-at point 50 behind the pivot and
// the eye 50 in front of it, both 75 up.
void UiPregameCameraGetEye(const UiPregameCamera* camera, bool useTargets, MathVec3* eye, MathVec3* lookAt) {
    float p = useTargets ? camera->pitch.target : camera->pitch.value;
    float w = useTargets ? camera->yaw.target : camera->yaw.value;
    float d = useTargets ? camera->distance.target : camera->distance.value;
    float x = useTargets ? camera->offset.target[0] : camera->offset.value[0];
    float y = useTargets ? camera->offset.target[1] : camera->offset.value[1];
    float sw = std::sin(w), cw = std::cos(w);
    // Up is -z, so the height is subtracted.
    MathVec3 l = {camera->pivot.x + x * sw, camera->pivot.y + x * cw, camera->pivot.z - y};
    // The cosine shortens the horizontal reach as the sine adds height, which keeps the eye
    // exactly d from the look-at point at any pitch.
    float cp = std::cos(p);
    *lookAt = l;
    *eye = {l.x + d * cp * sw, l.y + d * cp * cw, l.z - d * std::sin(p)};
}

// No case here touches the offset, and the login and wide modes leave yaw where it is. An unknown
// mode is stored but moves no target.
void UiPregameCameraSetMode(UiPregameCamera* camera, uint32_t mode) {
    // Read before the mode is overwritten, as the selection case depends on it.
    uint32_t previous = camera->mode;
    camera->mode = mode;
    switch (mode) {
    case UI_PREGAME_CAMERA_LOGIN:
        SetTarget(&camera->pitch, 0.0f);
        SetTarget(&camera->distance, 100.0f);
        SetTarget(&camera->fov, UI_PREGAME_FOV);
        break;
    case UI_PREGAME_CAMERA_WIDE:
        SetTarget(&camera->pitch, SELECT_PITCH);
        SetTarget(&camera->distance, WIDE_DISTANCE);
        SetTarget(&camera->fov, UI_PREGAME_FOV);
        break;
    case UI_PREGAME_CAMERA_CLOSE:
        SetTarget(&camera->pitch, SELECT_PITCH);
        SetTarget(&camera->distance, 85.0f);
        SetTarget(&camera->fov, UI_PREGAME_FOV_CLOSE);
        // With yaw within -pi..pi, the glide back to 0 is at most half a turn.
        SetTarget(&camera->yaw, 0.0f);
        break;
    case UI_PREGAME_CAMERA_SELECT:
        // Selection keeps the angle the player left it at, except when it
        // comes from the login mode's slow turn.
        if (previous == UI_PREGAME_CAMERA_LOGIN) {
            SetTarget(&camera->pitch, SELECT_PITCH);
            SetTarget(&camera->distance, 100.0f);
            SetTarget(&camera->yaw, 0.0f);
        }
        // Set even when the angles are kept, since the close mode leaves a narrower field of view
        // behind.
        SetTarget(&camera->fov, UI_PREGAME_FOV);
        break;
    default:
        break;
    }
}

// The login case of UiPregameCameraSetMode plus the offset, which that function leaves to the
// framing. Yaw keeps its target.
void UiPregameCameraApplyLoginTargets(UiPregameCamera* camera) {
    SetTarget(&camera->pitch, 0.0f);
    SetTarget(&camera->distance, 100.0f);
    SetTarget(&camera->fov, UI_PREGAME_FOV);
    camera->offset.target[0] = -50.0f;
    camera->offset.target[1] = 75.0f;
}

void UiPregameCameraZoom(UiPregameCamera* camera, float delta) {
    if (!(UiPregameCameraControls(camera->mode) & UI_PREGAME_CONTROL_DISTANCE))
        return;
    // Starts from the value on screen, not the target, so zooming during a glide ends the glide
    // there instead of jumping ahead.
    float d = camera->distance.value + delta;
    d = std::fmax(UI_PREGAME_DISTANCE_MIN, std::fmin(d, UI_PREGAME_DISTANCE_MAX));
    SetNow(&camera->distance, d);
}

// Button 2 turns and tilts, button 1 zooms; with both held, button 2 wins.
void UiPregameCameraDrag(UiPregameCamera* camera, float x, float y, uint32_t heldButtons) {
    unsigned controls = UiPregameCameraControls(camera->mode);
    if (heldButtons & UI_PREGAME_BUTTON2_HELD) {
        if (x != 0.0f && (controls & UI_PREGAME_CONTROL_YAW)) {
            // One correction is enough for a move of up to a full turn, which is 4500 units.
            float w = camera->yaw.value + x * DRAG_RADIANS_PER_UNIT;
            if (w > PI)
                w -= TWO_PI;
            else if (w < -PI)
                w += TWO_PI;
            SetNow(&camera->yaw, w);
        }
        if (y != 0.0f && (controls & UI_PREGAME_CONTROL_PITCH)) {
            float p = camera->pitch.value - y * DRAG_RADIANS_PER_UNIT;
            p = std::fmax(UI_PREGAME_PITCH_MIN, std::fmin(p, UI_PREGAME_PITCH_MAX));
            SetNow(&camera->pitch, p);
        }
    } else if (heldButtons & UI_PREGAME_BUTTON1_HELD) {
        // Zoom checks the mode itself, so controls is not consulted here. A y of 0.02 brings the
        // camera 15 units nearer.
        if (y != 0.0f)
            UiPregameCameraZoom(camera, -y * 750.0f);
    }
}

// Only x and y are looked at, so a forward pointing straight up or down also gives +y.
MathVec3 UiPregameStandForward(const UiPregameCamera* camera) {
    const MathVec3& f = camera->pivotForward;
    return f.x == 0.0f && f.y == 0.0f ? MathVec3{0.0f, 1.0f, 0.0f} : f;
}

void UiPregameCameraWheel(UiPregameCamera* camera, float amount) {
    if (amount == 0.0f || camera->mode == UI_PREGAME_CAMERA_LOGIN)
        return;
    // A positive turn brings the camera nearer, 13.75 units a notch. The wide mode gets this far
    // but is turned away by the zoom's own check.
    UiPregameCameraZoom(camera, -amount / 120.0f * 13.75f);
}

void UiPregameCameraSetHeights(UiPregameCamera* camera, float height, float ref1, float ref2) {
    if (ref1 == 0.0f && ref2 == 0.0f)
        height = ref1 = ref2 = UI_PREGAME_DEFAULT_HEIGHT;
    camera->height = height;
    camera->ref1 = ref1;
    camera->ref2 = ref2;
}

// For a height of 180 with 100 visible the result is 130, so the view spans 80 to 180 and the feet
// are cut off, not the head.
float UiPregameFramingOffsetY(const UiPregameCamera* camera, float visibleHeight) {
    if (camera->mode == UI_PREGAME_CAMERA_WIDE) {
        float s = 0.8f * visibleHeight;
        return s < camera->ref2 ? camera->ref2 - s / 2.0f : camera->ref2 / 2.0f;
    }
    float h = camera->height;
    return h > visibleHeight ? h - visibleHeight / 2.0f : h / 2.0f;
}

bool UiPregameCameraBeginFraming(UiPregameCamera* camera) {
    if (camera->mode == UI_PREGAME_CAMERA_LOGIN) {
        camera->offset.target[0] = -50.0f;
        camera->offset.target[1] = 75.0f;
        return false;
    }
    // A fixed starting offset keeps the result of an earlier framing out of the measurement.
    camera->offset.target[0] = 0.0f;
    camera->offset.target[1] = 35.0f;
    return true;
}

void UiPregameCameraFrame(UiPregameCamera* camera, float visibleHeight) {
    if (camera->mode == UI_PREGAME_CAMERA_LOGIN)
        return;
    camera->offset.target[0] = 0.0f;
    camera->offset.target[1] = UiPregameFramingOffsetY(camera, visibleHeight);
}

bool UiPregameCameraFitStep(UiPregameCamera* camera, const MathRect& box, const MathRect& area, float height) {
    const float left = -area.x0, right = area.x1;
    const float boxHeight = box.y1 - box.y0, areaHeight = area.y1 - area.y0;
    // Written as a negated test so that a NaN is refused too, before anything is divided or
    // stored.
    if (!(left > 0.0f && right > 0.0f && areaHeight > 0.0f && boxHeight > 0.0f && box.x1 > box.x0 &&
          height > 0.0f))
        return false;
    // The figure stands about the middle: the side it overhangs more sets
    // how far back the camera stands.
    const float overhang = std::fmax(std::fmax(-box.x0 / left, box.x1 / right), 0.0f);
    // Size on screen goes roughly as one over distance: at 100, a box reaching 0.3 in an area
    // reaching 0.2 gives 1.5, so the camera moves to 150.
    float d = camera->distance.target * std::fmax(overhang, 1e-3f);
    d = std::fmax(UI_PREGAME_DISTANCE_MIN, std::fmin(d, UI_PREGAME_DISTANCE_MAX));
    // The box's height on screen against its height in the world gives how
    // far the picture moves for a change of the look-at height (raising it
    // moves the figure down), scaled for the new distance.
    const float perUnit = boxHeight / height * camera->distance.target / d;
    // Where the box's edges are expected at the new distance: a top of 0.9 seen from 100 is taken
    // as 0.6 from 150.
    const float top = box.y1 * camera->distance.target / d, bottom = box.y0 * camera->distance.target / d;
    const float shift = top - bottom <= areaHeight ? (top + bottom) / 2.0f - (area.y1 + area.y0) / 2.0f
                                                   : top - area.y1;
    // Stored only now, because the scaling above needs the old distance.
    camera->distance.target = d;
    camera->offset.target[1] += shift / perUnit;
    return true;
}

void UiPregameCameraStep(UiPregameCamera* camera, float seconds) {
    if (camera->mode == UI_PREGAME_CAMERA_LOGIN) {
        // Turns only upwards, so just the upper end is wrapped. Value and target are set together
        // before the damping below, which therefore has no gap to chase.
        float w = camera->yaw.value + LOGIN_TURN_PER_SECOND * seconds;
        if (w > PI)
            w -= TWO_PI;
        SetNow(&camera->yaw, w);
    }
    SmoothDampStep(&camera->pitch, seconds);
    SmoothDamp2Step(&camera->offset, seconds);
    SmoothDampStep(&camera->distance, seconds);
    SmoothDampStep(&camera->fov, seconds);
    SmoothDampStep(&camera->yaw, seconds);
}

namespace {

// Speed counts as well as the gap: a channel passing through its target has no gap for a moment
// but has not stopped.
bool Gliding(float value, float target, float velocity, float still) {
    return std::fabs(value - target) >= still || std::fabs(velocity) >= still;
}

}  // namespace

bool UiPregameCameraIsMoving(const UiPregameCamera* camera) {
    constexpr float kAngle = 1e-3f, kUnits = 0.05f;
    if (camera->mode != UI_PREGAME_CAMERA_LOGIN &&
        Gliding(camera->yaw.value, camera->yaw.target, camera->yaw.velocity, kAngle))
        return true;
    for (int i = 0; i < 2; ++i)
        if (Gliding(camera->offset.value[i], camera->offset.target[i], camera->offset.velocity[i], kUnits))
            return true;
    return Gliding(camera->pitch.value, camera->pitch.target, camera->pitch.velocity, kAngle) ||
           Gliding(camera->fov.value, camera->fov.target, camera->fov.velocity, kAngle) ||
           Gliding(camera->distance.value, camera->distance.target, camera->distance.velocity, kUnits);
}

// Two sines of different rates give a direction that wanders while the strength stays near 5.6. At
// clock 0 the second sine is 0, so the wind points along +y.
MathVec3 UiPregameCameraWind(UiPregameCamera* camera, float seconds) {
    camera->windTime += seconds;
    float a = std::sin(3.223f * camera->windTime + 0.1243123f);
    float b = std::sin(2.223f * camera->windTime);
    float r = a * a + b * b;
    // With both sines at 0 there is no direction to scale.
    if (!(r > 0.0f))
        return {0.0f, 0.0f, 0.0f};
    // Replaces the squared length in place by its approximate reciprocal root.
    MathFastRsqrt(&r);
    return {5.6f * b * r, 5.6f * a * r, 0.0f};
}

// The result is worked out in full before it is stored, so out and in may be the same vector.
MathVec3* Vec3Normalize(MathVec3* out, const MathVec3* in) {
    float r = in->x * in->x + in->y * in->y + in->z * in->z;
    if (!(r > 0.0f)) {
        *out = {0.0f, 0.0f, 0.0f};
        return out;
    }
    MathFastRsqrt(&r);
    *out = {in->x * r, in->y * r, in->z * r};
    return out;
}
