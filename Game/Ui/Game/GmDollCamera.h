// The character doll's camera: an orbit around the figure on critically
// damped springs (yaw, field of view, zoom and the look-at point), the
// focus presets that frame parts of the body, the player's turning and
// zooming, and the two lights that turn with the camera. The doll frame
// (GmDoll.h) drives it; it holds no renderer objects, so it is tested on
// its own. World axes: z is vertical and a smaller z is higher.
#pragma once

#include "Base/Rtl/Math.h"
#include "Base/Rtl/SmoothDamp.h"

#include <cstdint>

constexpr uint32_t GM_DOLL_FOCUS_ROWS = 14;
constexpr uint32_t GM_DOLL_FOCUS_NONE = 14;
constexpr uint32_t GM_DOLL_FOCUS_WHOLE_BODY = 6;
constexpr float GM_DOLL_FOV = 0.90757126f;         // 52 degrees
constexpr float GM_DOLL_FOV_NARROW = 0.17453294f;  // 10 degrees
constexpr float GM_DOLL_DISTANCE = 110.0f;
constexpr float GM_DOLL_YAW_PER_UNIT = 0.002f;
constexpr float GM_DOLL_ZOOM_PER_UNIT = 0.001f;
constexpr float GM_DOLL_YAW_PER_STICK = 0.005f;

struct GmDollFocusRow {
    uint32_t key;       // attachment key of the model
    float zOffset;
    float fov;          // infinity: derived from the model's height
    float heightOffset;
    bool yawFromAttachment;
};
const GmDollFocusRow& GmDollFocusRowGet(uint32_t row);

struct GmDollLightRow {
    uint32_t color;      // ARGB
    float intensity;
    uint32_t secondary;  // ARGB
    float secondaryIntensity;
    float angle1, angle2;
};
const GmDollLightRow& GmDollLightRowGet(uint32_t light);

// What the model tells about a focus row: its own focus point (kind 2) with
// a size, the first attachment of the row's key (position and direction,
// when it has one), its scale and the top of its bounds.
struct GmDollModelInfo {
    bool hasOwnPoint = false;
    MathVec3 ownPoint = {0, 0, 0};
    float ownSize = 0;
    MathVec3 attachmentPosition = {0, 0, 0};   // (0, 0, 0) when missing
    MathVec3 attachmentDirection = {0, 1, 0};  // (0, 1, 0) when missing
    float scale = 1;
    float top = 0;
};

struct GmDollFocus {
    MathVec3 point;
    float fov;
    float heightOffset;
    bool hasYaw;
    float yaw;
};
// The focus of a row for a model: its point, field of view and, for rows
// that take the yaw from the attachment, the yaw nearest the current one.
GmDollFocus GmDollFocusCompute(uint32_t row, const GmDollModelInfo& info, float currentYaw);

// The eye for a look-at point, yaw, zoom (0 low and wide, 1 level with the
// focus) and height offset.
MathVec3 GmDollEye(MathVec3 lookAt, float yaw, float zoom, float heightOffset);
// A light's direction: the view direction (-cos yaw, -sin yaw, 0) turned
// about the up axis (0, 0, -1) by angle1, then about the axis across it by
// angle2.
MathVec3 GmDollLightDirection(float yaw, float angle1, float angle2);
// Rodrigues' rotation of v about a unit axis.
MathVec3 GmDollRotate(MathVec3 v, MathVec3 axis, float angle);

// The camera's state.
struct GmDollCamera {
    SmoothDamp3 lookAt = {0.25f, {0, 0, -34}, {0, 0, -34}, {0, 0, 0}};
    SmoothDamp fov = {0.25f, GM_DOLL_FOV, GM_DOLL_FOV, 0};
    SmoothDamp zoom = {0.5f, 0, 0, 0};
    SmoothDamp yaw = {0.25f, 1.5707964f, 1.5707964f, 0};
    float heightOffset = 0;
    uint32_t inputFocus = GM_DOLL_FOCUS_NONE;  // the focus that input zooms towards
    uint32_t lastFocus = GM_DOLL_FOCUS_NONE;
    bool fitHeight = false;                    // whole-body point at z -34 instead of -40.12
    bool narrow = false;                       // focus field of view 10 degrees
};

MathVec3 GmDollWholeBodyPoint(const GmDollCamera& camera);
void GmDollCameraStep(GmDollCamera* camera, float dt);
// Turning by the player: current and target yaw move together.
void GmDollCameraTurn(GmDollCamera* camera, float radians);
// Zooms by z (the zoom moves 2z, within 0..1); with a focus (may be null),
// the look-at point and field of view follow the zoom between the whole
// body and the focus.
void GmDollCameraZoom(GmDollCamera* camera, float z, const GmDollFocus* focus);
// Places look-at and field of view for the current zoom between the whole
// body and the focus, current and target, leaving the zoom alone.
void GmDollCameraFollowZoom(GmDollCamera* camera, const GmDollFocus& focus);
// A focus preset (index with its computed focus); snap jumps the springs.
void GmDollCameraSetFocus(GmDollCamera* camera, uint32_t index, const GmDollFocus& focus, bool snap);
// The mouse: a drag of dx, dy units (without the right button) turns, and
// with an input focus zooms; the wheel (120 a step) zooms with a focus.
void GmDollCameraDrag(GmDollCamera* camera, float dx, float dy, const GmDollFocus* focus);
void GmDollCameraWheel(GmDollCamera* camera, float amount, const GmDollFocus* focus);
