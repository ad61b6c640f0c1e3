// The camera rig: the state every camera controller drives. Controllers set
// targets and limits and call CamRigUpdate once per frame with a look-at
// point, a facing and a tension; the rig eases its yaw, pitch, distance and
// height toward the targets, places the eye behind the look-at point and
// the reverse eye in front of it, keeps both clear of the ground and smooths
// the three points the camera outputs. Angles are radians, yaw 0 looks
// along +x, z grows downward and a positive pitch looks down.
#pragma once

#include <cstdint>

#include "Base/Rtl/TArray.h"
#include "Game/Ui/Game/Camera/CamMath.h"

enum : uint32_t {
    CAM_FLAG_FREE_LOOK = 0x1,
    CAM_FLAG_INVERT_Y = 0x2,
    CAM_FLAG_NO_OBSTRUCTION = 0x4,
    CAM_FLAG_ABOVE_GROUND = 0x8,
    CAM_FLAG_FREE_FLIGHT = 0x10,
    CAM_FLAG_PERSIST = 0x20,
};

// Input flags of the rig's input handler.
enum : uint32_t {
    CAM_INPUT_ZOOM = 0x2,
    CAM_INPUT_ROTATE = 0x4,
};

constexpr float CAM_PITCH_LIMIT = 0.9424779f;      // 54 degrees
constexpr float CAM_INPUT_ANGLE = 0.0013962634f;   // 0.08 degrees per input unit
constexpr float CAM_WHEEL_NOTCH = 93.75f;
constexpr float CAM_DEFAULT_FOV = 1.3089970f;      // 75 degrees
constexpr float CAM_MIN_FOV = 0.017453292f;        // 1 degree
constexpr float CAM_MAX_FOV = 3.1241393f;          // 179 degrees
constexpr float CAM_GROUND_CEILING = -20.0f;       // no point of the view lies lower
constexpr float CAM_EYE_RADIUS = 50.0f;

struct CCamRig {
    uint32_t pitchMode = 1;
    float farPitch = 0.5235988f;
    float nearPitch = -0.3926991f;
    float farDistance = 900.0f;
    float nearDistance = 25.0f;
    float yaw = CAM_UNSET;
    float pitch = 0.0f;
    float distance = 400.0f;
    float height = 0.0f;
    uint32_t flags = 0;
    float m_persistentAngle = CAM_UNSET;
    float persistentDistance = 400.0f;
    float lastTension = 6.0f;
    float walkIdle = CAM_UNSET;
    float lookIdle = CAM_UNSET;
    float moveIdle = CAM_UNSET;
    float interactIdle = CAM_UNSET;
    float resetAge = 0.0f;
    float zoomIdle = CAM_UNSET;
    float targetYaw = CAM_UNSET;
    float targetPitch = 0.224f;
    float targetDistance = 400.0f;
    float maxDistance = 900.0f;
    float minDistance = 25.0f;
    float targetHeight = 0.0f;
    CamPointSmoother eye;
    CamPointSmoother reverseEye;
    CamPointSmoother lookAt;
    float fov = CAM_DEFAULT_FOV;
    float fovTarget = CAM_DEFAULT_FOV;
    TArray<MathVec3> m_lineList{21};
};

// The module's settings: field of view (radians) and rotation speed factor.
float CamGetFovSetting();
void CamSetFovSetting(float radians);
float CamGetRotateSpeed();
void CamSetRotateSpeed(float factor);

void CamRigUpdate(CCamRig* rig, float dt, float tension, const MathVec3& point, const MathVec2& facing, float fov);
void CamRigReset(CCamRig* rig);
float CamRigPitchForDistance(const CCamRig* rig, float distance);
void CamRigRotateYaw(CCamRig* rig, float delta, bool immediate);
void CamRigRotatePitch(CCamRig* rig, float delta, bool immediate);
void CamRigFaceDirection(CCamRig* rig, const MathVec2& direction);
void CamRigZoom(CCamRig* rig, float delta, bool immediate);
void CamRigOnWheel(CCamRig* rig, float amount);
void CamRigInput(CCamRig* rig, uint32_t flags, const MathVec2& delta);
void CamRigUnwrapYaw(CCamRig* rig);
// Aims along the line from agent to targetAgent (tension 3); false when
// either is 0 or has no valid view.
bool CamRigAimAtAgent(CCamRig* rig, uint32_t agent, uint32_t targetAgent, float* tension);
// The target yaw lies within 1 degree of the movement controller's camera
// direction.
bool CamRigYawAligned(const CCamRig* rig);
void CamFovSmoother(CCamRig* rig, float dt, float fov);
// Sets targetYaw and, under CAM_FLAG_PERSIST, the remembered yaw.
void CamRigSetTargetYaw(CCamRig* rig, float yaw);
// The direction from the current eye to the current look-at point, NaN
// components replaced by -infinity.
MathVec3 CamRigViewDirection(const CCamRig* rig);
// The distance limits.
inline void CamRigSetLimits(CCamRig* rig, float minDistance, float maxDistance) {
    rig->minDistance = minDistance;
    rig->maxDistance = maxDistance;
}
