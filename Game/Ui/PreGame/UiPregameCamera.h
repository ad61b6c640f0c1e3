// The orbit camera of the pre-game backdrop: smoothed pitch, yaw, distance,
// field of view and look-at offset around the pivot where the characters
// stand, the camera modes of the login, selection and creation screens, the
// mouse controls each mode allows, and the framing rule that keeps the
// focused character on screen. The scene feeds it elapsed time, mouse input
// and the visible height it measured with the renderer; nothing here touches
// the renderer, so every rule can be tested by itself.
#pragma once

#include <cstdint>

#include "Base/Rtl/Math.h"
#include "Base/Rtl/SmoothDamp.h"

constexpr uint32_t UI_PREGAME_CAMERA_LOGIN = 0;
constexpr uint32_t UI_PREGAME_CAMERA_WIDE = 1;
constexpr uint32_t UI_PREGAME_CAMERA_CLOSE = 2;
constexpr uint32_t UI_PREGAME_CAMERA_SELECT = 3;

// Which mouse controls a mode allows.
constexpr unsigned UI_PREGAME_CONTROL_PITCH = 1;
constexpr unsigned UI_PREGAME_CONTROL_YAW = 2;
constexpr unsigned UI_PREGAME_CONTROL_DISTANCE = 4;

constexpr float UI_PREGAME_PITCH_MIN = -0.24504423f;
constexpr float UI_PREGAME_PITCH_MAX = 0.9424779f;
constexpr float UI_PREGAME_DISTANCE_MIN = 85.0f;
constexpr float UI_PREGAME_DISTANCE_MAX = 250.0f;
constexpr float UI_PREGAME_FOV = 1.308997f;        // 75 degrees
constexpr float UI_PREGAME_FOV_CLOSE = 0.8726647f; // 50 degrees
constexpr float UI_PREGAME_FAR = 48000.0f;
// Heights assumed while the framed model has not loaded.
constexpr float UI_PREGAME_DEFAULT_HEIGHT = 70.0f;
// Held-button bits of the mouse records: 1 shifted left by the button number.
constexpr uint32_t UI_PREGAME_BUTTON1_HELD = 1u << 1;
constexpr uint32_t UI_PREGAME_BUTTON2_HELD = 1u << 2;

struct UiPregameCamera {
    SmoothDamp pitch;   // radians; positive raises the eye
    uint32_t mode;
    MathVec3 eye;       // as last computed for rendering
    MathVec3 lookAt;
    SmoothDamp2 offset; // x along the view's horizontal, y height above the pivot
    SmoothDamp distance;
    SmoothDamp fov;     // vertical, radians
    float height;       // H, R1 and R2 of the framed character
    float ref1;
    float ref2;
    SmoothDamp yaw;     // radians, within -pi..pi
    float windTime;
    MathVec3 pivot;
    MathVec3 pivotForward;
};

void UiPregameCameraInit(UiPregameCamera* camera);
// The way characters and the selection effect face where they stand: the
// pivot forward, or +y while the backdrop gives none (a zero forward would
// give whatever is placed with it no orientation at all).
MathVec3 UiPregameStandForward(const UiPregameCamera* camera);
unsigned UiPregameCameraControls(uint32_t mode);

// Eye and look-at point from the channels' values, or their targets.
void UiPregameCameraGetEye(const UiPregameCamera* camera, bool useTargets, MathVec3* eye, MathVec3* lookAt);

// Stores the mode and moves the targets it names; the caller then frames again.
void UiPregameCameraSetMode(UiPregameCamera* camera, uint32_t mode);
// Returning to login or beginning creation: mode 0's targets and the default
// look-at offset, without changing the stored mode.
void UiPregameCameraApplyLoginTargets(UiPregameCamera* camera);

// Zoom by delta units when the mode allows it; distance stays within 85..250.
void UiPregameCameraZoom(UiPregameCamera* camera, float delta);
// A drag by (x, y) with the held-button bits of the record.
void UiPregameCameraDrag(UiPregameCamera* camera, float x, float y, uint32_t heldButtons);
// A wheel turn (120 a notch); ignored in mode 0 and for a zero amount.
void UiPregameCameraWheel(UiPregameCamera* camera, float amount);

// The framed character's heights: reference heights of 0 mean the model has
// not loaded, and all three become the default.
void UiPregameCameraSetHeights(UiPregameCamera* camera, float height, float ref1, float ref2);
// The look-at height that frames the stored character when S units are
// visible at the pivot: half its height when it fits, else its top at the
// top edge (mode 1 frames on the second reference height in 80% of S).
float UiPregameFramingOffsetY(const UiPregameCamera* camera, float visibleHeight);
// First half of framing: the login mode sets its fixed offset and returns
// false; the others set the offset the visible height is measured with, and
// the scene then measures it from the target camera and calls
// UiPregameCameraFrame.
bool UiPregameCameraBeginFraming(UiPregameCamera* camera);
void UiPregameCameraFrame(UiPregameCamera* camera, float visibleHeight);

// One step of fitting the close-up into a part of the screen (the area
// creation leaves the figure between its pickers and below its title), in
// device coordinates (-1..1, y up): from the figure's box on screen as the
// target camera shows it and its height in world units, the camera stands
// back from the close distance as far as the figure's width needs to fit
// the area on either side of the screen's middle (within 85..250), and the
// look-at height puts the figure's top at the area's top, or its middle at
// the area's middle when it fits whole. A few steps, each with the box
// measured again, settle the fit (the box shrinks with the depth, not with
// the distance). False, with nothing changed, when the area does not
// straddle the middle or the box is empty.
bool UiPregameCameraFitStep(UiPregameCamera* camera, const MathRect& box, const MathRect& area, float height);

// One prepare pass: the login mode's slow turn, then every channel's step.
void UiPregameCameraStep(UiPregameCamera* camera, float seconds);
// Whether a channel still glides towards its target (by less than a
// thousandth of a radian or a twentieth of a unit counts as arrived). The
// login mode's slow turn goes on for as long as that mode lasts and is not
// counted.
bool UiPregameCameraIsMoving(const UiPregameCamera* camera);
// Advances the wind clock and returns the wind vector for the models.
MathVec3 UiPregameCameraWind(UiPregameCamera* camera, float seconds);

// out = in scaled by the approximate reciprocal square root of its squared
// length; a zero vector stays zero.
MathVec3* Vec3Normalize(MathVec3* out, const MathVec3* in);
