// The camera's small arithmetic: angle wrapping and easing, the point
// smoothers that carry the eye and look-at point from frame to frame, and
// three-component vector helpers. Used by the rig and the controllers.
#pragma once

#include <cmath>
#include <limits>

#include "Base/Rtl/Math.h"

// "Unset" values hold +infinity.
constexpr float CAM_UNSET = std::numeric_limits<float>::infinity();
constexpr float CAM_PI = 3.14159265358979f;
constexpr float CAM_TWO_PI = 6.28318530717959f;

inline bool CamIsUnset(float value) {
    return value == CAM_UNSET;
}

inline float MathMaxF(const float* a, const float* b) {
    return *b < *a ? *a : *b;
}
inline float MathMinF(const float* a, const float* b) {
    return *b > *a ? *a : *b;
}
// value clamped to [0, 1]; NaN gives 0.
inline float CamClamp01(float value) {
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

inline MathVec3* Vec3Sub(MathVec3* out, const MathVec3* a, const MathVec3* b) {
    *out = {a->x - b->x, a->y - b->y, a->z - b->z};
    return out;
}
inline MathVec3* Vec3Add(MathVec3* out, const MathVec3* a, const MathVec3* b) {
    *out = {a->x + b->x, a->y + b->y, a->z + b->z};
    return out;
}
inline float Vec3Dot(const MathVec3& a, const MathVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline MathVec3 Vec3Scale(const MathVec3& a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
inline float Vec3LengthSq(const MathVec3& a) {
    return Vec3Dot(a, a);
}
void Vec3ReplaceNaN(MathVec3* v, float value);
bool Vec3IsFinite(const MathVec3& v);

// Outside [-3 pi, 3 pi] first reduced by fmod 2 pi; then brought into
// [-pi, pi] by one step of 2 pi.
float CamAngleWrap(float angle);
// One step of 2 pi into [-pi, pi] (the targets the rig stores).
float CamAngleWrapOnce(float angle);
// From current toward target the short way round by clamp(rate dt, 0, 1).
float CamAngleLerp(float current, float target, float rate, float dt);
float CamLerp(float current, float target, float rate, float dt);

struct CamPointSmoother {
    MathVec3 current = {CAM_UNSET, CAM_UNSET, CAM_UNSET};
    MathVec3 target = {CAM_UNSET, CAM_UNSET, CAM_UNSET};
};
void CamSmootherUnset(CamPointSmoother* smoother);
// Moves current toward target by clamp(rate dt, 0, 1) of the way, at most
// speedLimit dt; with snap a jump of the target by 500 or more moves current
// there at once.
void CamSmootherUpdate(CamPointSmoother* smoother, float dt, float speedLimit, float rate, const MathVec3& target,
                       bool snap);
// Moves current toward target in spherical coordinates about centre
// (radius, azimuth and elevation each by clamp(10 dt, 0, 1)).
void CamSmootherOrbit(CamPointSmoother* smoother, float dt, const MathVec3& target, const MathVec3& centre);
