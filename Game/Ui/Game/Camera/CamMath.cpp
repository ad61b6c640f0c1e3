// The camera's angle, easing and smoother arithmetic.
#include "Game/Ui/Game/Camera/CamMath.h"

// Each component is replaced on its own, so the valid ones survive. CamRigViewDirection needs it
// because the difference of two unset points is NaN.
void Vec3ReplaceNaN(MathVec3* v, float value) {
    if (std::isnan(v->x))
        v->x = value;
    if (std::isnan(v->y))
        v->y = value;
    if (std::isnan(v->z))
        v->z = value;
}

bool Vec3IsFinite(const MathVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Within three half turns a single step of 2 pi is enough, so fmod runs only beyond that. 10.0 is
// above 9.42, so fmod gives 3.717 and the step gives -2.566.
float CamAngleWrap(float angle) {
    if (angle > 3.0f * CAM_PI || angle < -3.0f * CAM_PI)
        angle = std::fmod(angle, CAM_TWO_PI);
    return CamAngleWrapOnce(angle);
}

float CamAngleWrapOnce(float angle) {
    if (angle > CAM_PI)
        return angle - CAM_TWO_PI;
    if (angle < -CAM_PI)
        return angle + CAM_TWO_PI;
    return angle;
}

float CamAngleLerp(float current, float target, float rate, float dt) {
    // The clamp keeps a long frame from overshooting: at rate 10 and dt 0.2 the move ends exactly
    // on the target.
    float f = CamClamp01(rate * dt);
    float a = CamAngleWrap(current);
    float b = CamAngleWrap(target);
    // The smaller angle is raised by a full turn when the gap exceeds half a turn. From 3.0 to
    // -3.0 the target becomes 3.283, so the result may lie above pi; the next call wraps it again.
    if (b - a > CAM_PI)
        a += CAM_TWO_PI;
    else if (a - b > CAM_PI)
        b += CAM_TWO_PI;
    return a + (b - a) * f;
}

float CamLerp(float current, float target, float rate, float dt) {
    return current + (target - current) * CamClamp01(rate * dt);
}

void CamSmootherUnset(CamPointSmoother* smoother) {
    smoother->current = smoother->target = {CAM_UNSET, CAM_UNSET, CAM_UNSET};
}

void CamSmootherUpdate(CamPointSmoother* smoother, float dt, float speedLimit, float rate, const MathVec3& target,
                       bool snap) {
    MathVec3 jump;
    Vec3Sub(&jump, &target, &smoother->target);
    // An unset target (infinite) always snaps; inf - inf is NaN, so test
    // the stored target itself too.
    if (snap && (!Vec3IsFinite(smoother->target) || !Vec3IsFinite(smoother->current) ||
                 Vec3LengthSq(jump) >= 250000.0f)) {
        // The jump limit is squared: 250000 is 500 times 500.
        smoother->current = smoother->target = target;
        return;
    }
    smoother->target = target;
    MathVec3 step;
    Vec3Sub(&step, &target, &smoother->current);
    step = Vec3Scale(step, CamClamp01(rate * dt));
    // An infinite speedLimit makes this infinite, or NaN when dt is 0. The comparison below is
    // false in both cases, so the step is not capped.
    float limit = speedLimit * dt;
    if (Vec3LengthSq(step) > limit * limit) {
        MathNormalize3(&step);
        step = Vec3Scale(step, limit);
    }
    Vec3Add(&smoother->current, &smoother->current, &step);
}

void CamSmootherOrbit(CamPointSmoother* smoother, float dt, const MathVec3& target, const MathVec3& centre) {
    // Saved before the target is overwritten, since the jump is measured from target to target and
    // not from the current point.
    MathVec3 previous = smoother->target;
    smoother->target = target;
    MathVec3 jump;
    Vec3Sub(&jump, &target, &previous);
    if (!Vec3IsFinite(previous) || !Vec3IsFinite(smoother->current) || Vec3LengthSq(jump) >= 250000.0f) {
        smoother->current = target;
        return;
    }
    MathVec3 a, b;
    Vec3Sub(&a, &smoother->current, &centre);
    Vec3Sub(&b, &target, &centre);
    float ra = std::sqrt(Vec3LengthSq(a));
    float rb = std::sqrt(Vec3LengthSq(b));
    float azA = std::atan2(a.y, a.x);
    float azB = std::atan2(b.y, b.x);
    // Rounding can push the ratio slightly past 1, where asin gives NaN. A zero radius has no
    // elevation and takes 0.
    float elA = ra > 0.0f ? std::asin(std::fmax(-1.0f, std::fmin(1.0f, a.z / ra))) : 0.0f;
    float elB = rb > 0.0f ? std::asin(std::fmax(-1.0f, std::fmin(1.0f, b.z / rb))) : 0.0f;
    if (azB - azA > CAM_PI)
        azB -= CAM_TWO_PI;
    else if (azA - azB > CAM_PI)
        azB += CAM_TWO_PI;
    float f = CamClamp01(10.0f * dt);
    // Easing the radius and angles moves the point around the centre. Between opposite sides at
    // radius 100 it keeps the distance 100, where a straight line would pass through the centre.
    float r = ra + (rb - ra) * f;
    float az = azA + (azB - azA) * f;
    float el = elA + (elB - elA) * f;
    smoother->current = {centre.x + r * std::cos(el) * std::cos(az), centre.y + r * std::cos(el) * std::sin(az),
                         centre.z + r * std::sin(el)};
}
