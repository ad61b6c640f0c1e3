// The camera rig: easing toward the targets, placing and clearing the eyes,
// and the rig's input handlers.
#include "Game/Ui/Game/Camera/CamRig.h"

#include "Base/Rtl/Assert.h"
#include "Game/Ui/Game/Camera/CamClear.h"
#include "Game/Ui/Game/Camera/CamWorld.h"

namespace {

// Shared by all rigs. A new field of view reaches the picture by easing, except on a reset, which
// takes it at once.
float s_fovSetting = CAM_DEFAULT_FOV;
float s_rotateSpeed = 1.0f;

// Flags of the map's sight test: the camera's obstacles.
constexpr unsigned CAM_SIGHT_FLAGS = 4;

void ClampTargetDistance(CCamRig* rig) {
    if (rig->targetDistance > rig->maxDistance)
        rig->targetDistance = rig->maxDistance;
    else if (rig->targetDistance < rig->minDistance)
        rig->targetDistance = rig->minDistance;
    // The clamped value is stored, so a persistent distance written here lies within the limits of
    // that moment.
    if (rig->flags & CAM_FLAG_PERSIST)
        rig->persistentDistance = rig->targetDistance;
}

}  // namespace

float CamGetFovSetting() {
    return s_fovSetting;
}
void CamSetFovSetting(float radians) {
    s_fovSetting = radians;
}
float CamGetRotateSpeed() {
    return s_rotateSpeed;
}
void CamSetRotateSpeed(float factor) {
    s_rotateSpeed = factor;
}

float CamRigPitchForDistance(const CCamRig* rig, float distance) {
    // Adding 1 makes the power exactly 1 at nearDistance, which gives t = 0. A distance more than
    // 1 below it makes the base negative and the power NaN, and the negated test below turns that
    // into 0 as well.
    float a = std::pow(distance + 1.0f - rig->nearDistance, 0.35f);
    float hi = std::pow(rig->farDistance + 1.0f - rig->nearDistance, 0.35f);
    float t;
    if (!(a > 1.0f))
        t = 0.0f;
    else if (a >= hi)
        t = 1.0f;
    else
        t = (a - 1.0f) / (hi - 1.0f);
    // The curve rises fast at first. With 15 to 45 degrees over 150 to 700, the middle distance of
    // 425 gives t of about 0.76 and thus about 38 degrees.
    return rig->nearPitch + (rig->farPitch - rig->nearPitch) * t;
}

// Use this instead of writing targetYaw directly when the change should also reach the persistent
// angle.
void CamRigSetTargetYaw(CCamRig* rig, float yaw) {
    rig->targetYaw = yaw;
    if (rig->flags & CAM_FLAG_PERSIST)
        rig->m_persistentAngle = yaw;
}

void CamRigUnwrapYaw(CCamRig* rig) {
    if (CamIsUnset(rig->yaw) || CamIsUnset(rig->targetYaw))
        return;
    // Moves the current yaw by a full turn, which leaves the view unchanged but puts it within
    // half a turn of the target. A yaw of 3.0 with the target -3.0 becomes -3.283.
    if (rig->yaw - rig->targetYaw > CAM_PI)
        rig->yaw -= CAM_TWO_PI;
    else if (rig->targetYaw - rig->yaw > CAM_PI)
        rig->yaw += CAM_TWO_PI;
}

void CamRigRotateYaw(CCamRig* rig, float delta, bool immediate) {
    // Before the first update there is no yaw to turn: the facing sets it.
    if (CamIsUnset(rig->targetYaw))
        return;
    CamRigSetTargetYaw(rig, CamAngleWrap(rig->targetYaw + delta));
    if (immediate)
        rig->yaw = rig->targetYaw;
    else
        CamRigUnwrapYaw(rig);
}

void CamRigRotatePitch(CCamRig* rig, float delta, bool immediate) {
    // From here on the pitch no longer depends on the distance, until a controller sets mode 0
    // again.
    rig->pitchMode = 1;
    float pitch = rig->targetPitch + delta;
    if (pitch > CAM_PITCH_LIMIT)
        pitch = CAM_PITCH_LIMIT;
    else if (pitch < -CAM_PITCH_LIMIT)
        pitch = -CAM_PITCH_LIMIT;
    rig->targetPitch = pitch;
    if (immediate)
        rig->pitch = rig->targetPitch;
}

void CamRigFaceDirection(CCamRig* rig, const MathVec2& direction) {
    CamRigSetTargetYaw(rig, std::atan2(direction.y, direction.x));
    CamRigUnwrapYaw(rig);
}

void CamRigZoom(CCamRig* rig, float delta, bool immediate) {
    // zoomIdle is left alone so that automatic zooms don't count as the player's. Input handlers
    // clear it themselves.
    rig->targetDistance += delta;
    ClampTargetDistance(rig);
    if (immediate)
        rig->distance = rig->targetDistance;
}

void CamRigOnWheel(CCamRig* rig, float amount) {
    if (amount == 0.0f)
        return;
    rig->targetDistance -= amount * CAM_WHEEL_NOTCH;
    ClampTargetDistance(rig);
    // The rig's distance jumps at once; the eye smoother in CamRigUpdate still softens the
    // movement on screen.
    rig->distance = rig->targetDistance;
    rig->zoomIdle = 0.0f;
}

void CamRigInput(CCamRig* rig, uint32_t flags, const MathVec2& delta) {
    // Rotation wins when both flags are set, and the zoom is then skipped.
    if (flags & CAM_INPUT_ROTATE) {
        if (delta.x != 0.0f)
            CamRigRotateYaw(rig, -delta.x * CAM_INPUT_ANGLE * s_rotateSpeed, true);
        if (delta.y != 0.0f)
            CamRigRotatePitch(rig, -delta.y * CAM_INPUT_ANGLE * s_rotateSpeed, true);
    } else if ((flags & CAM_INPUT_ZOOM) && delta.y != 0.0f) {
        float scale = 1.0f;
        if (delta.y > 0.0f) {
            float lo = 0.2f, one = 1.0f;
            // Only zooming in is slowed near the character: full speed from 400 out, half at
            // 212.5, and no less than a fifth, so that the near limit can still be reached.
            float t = (rig->targetDistance - 25.0f) / 375.0f;
            float capped = MathMinF(&one, &t);
            scale = MathMaxF(&lo, &capped);
        }
        CamRigZoom(rig, -delta.y * 750.0f * scale, true);
        rig->zoomIdle = 0.0f;
    }
}

// Returns false without touching the rig or the tension when either agent is missing, so the
// caller's own tension stays in force.
bool CamRigAimAtAgent(CCamRig* rig, uint32_t agent, uint32_t targetAgent, float* tension) {
    ASSERTMSG(tension != nullptr, "tension != NULL");
    if (!agent || !targetAgent)
        return false;
    CamWorld* world = CamGetWorld();
    if (!world->AgentIsValid(agent) || !world->AgentIsValid(targetAgent))
        return false;
    MathVec3 from = world->AgentGetPos(agent);
    MathVec3 to = world->AgentGetPos(targetAgent);
    CamRigSetTargetYaw(rig, std::atan2(to.y - from.y, to.x - from.x));
    CamRigUnwrapYaw(rig);
    *tension = 3.0f;
    return true;
}

bool CamRigYawAligned(const CCamRig* rig) {
    MathVec2 v = CamGetWorld()->GetCameraDirection();
    // Compares the target yaw, not the eased one, within one degree. An unset yaw leaves the
    // difference infinite and counts as not aligned.
    float diff = CamAngleWrapOnce(rig->targetYaw - std::atan2(v.y, v.x));
    return std::fabs(diff) <= 0.017453292f;
}

void CamFovSmoother(CCamRig* rig, float dt, float fov) {
    rig->fovTarget = fov;
    rig->fov += CamClamp01(10.0f * dt) * (fov - rig->fov);
}

MathVec3 CamRigViewDirection(const CCamRig* rig) {
    MathVec3 d;
    // The result is not normalised; callers here take only its angle. With both points unset each
    // component becomes negative infinity, from which atan2 still gives a number.
    Vec3Sub(&d, &rig->lookAt.current, &rig->eye.current);
    Vec3ReplaceNaN(&d, -CAM_UNSET);
    return d;
}

void CamRigReset(CCamRig* rig) {
    rig->flags &= ~CAM_FLAG_FREE_LOOK;
    // The target yaw is not cleared here. A controller that restores the persistent view picks up
    // the unset angle below, and the facing then decides.
    rig->yaw = CAM_UNSET;
    rig->m_persistentAngle = CAM_UNSET;
    rig->lastTension = 6.0f;
    // Controllers compare this age with 0.25 or 1 s and hold back their automatic turns just after
    // a reset.
    rig->resetAge = 0.0f;
    rig->targetHeight = 0.0f;
    rig->fov = rig->fovTarget = s_fovSetting;
    // An unset smoother snaps on its next update, so the view cuts to the new place.
    CamSmootherUnset(&rig->eye);
    CamSmootherUnset(&rig->reverseEye);
    CamSmootherUnset(&rig->lookAt);
}

void CamRigUpdate(CCamRig* rig, float dt, float tension, const MathVec3& point, const MathVec2& facing, float fov) {
    CamWorld* world = CamGetWorld();

    // 1. Values still unset take the facing.
    if (CamIsUnset(rig->targetYaw))
        rig->targetYaw = std::atan2(facing.y, facing.x);
    // Starting on the target avoids a swing on the first frame.
    if (CamIsUnset(rig->yaw))
        rig->yaw = rig->targetYaw;
    if (CamIsUnset(rig->m_persistentAngle))
        rig->m_persistentAngle = rig->targetYaw;
    ASSERTMSG(!CamIsUnset(rig->m_persistentAngle), "m_persistentAngle != (float)HUGE_VAL");

    // 2. The default tension eases in from the last one.
    if (tension == 6.0f)
        tension = rig->lastTension + (6.0f - rig->lastTension) * CamClamp01(dt);
    // Explicit tensions are stored too, so a return to the default starts from them. After 0.7
    // with dt 0.1 the first value is 1.23.
    rig->lastTension = tension;

    // 3. Current values toward the targets.
    if (rig->pitchMode == 0) {
        // Clamped in place, without storing it as the persistent distance, and before the pitch is
        // computed from it.
        if (rig->targetDistance < rig->minDistance)
            rig->targetDistance = rig->minDistance;
        if (rig->targetDistance > rig->maxDistance)
            rig->targetDistance = rig->maxDistance;
        rig->targetPitch = CamRigPitchForDistance(rig, rig->targetDistance);
    }
    rig->yaw = CamAngleLerp(rig->yaw, rig->targetYaw, tension, dt);
    rig->pitch = CamAngleLerp(rig->pitch, rig->targetPitch, tension, dt);
    rig->distance = CamLerp(rig->distance, rig->targetDistance, tension, dt);
    rig->height = CamLerp(rig->height, rig->targetHeight, tension, dt);
    // A negative pitch puts the eye below the look-at point. The shifted cosine is the sine of the
    // angle below the horizon, so at -30 degrees the cap is 60 / 0.5 = 120; the floor of 0.001
    // avoids a division by zero. minDistance wins over the cap.
    if (rig->pitchMode != 0 && rig->pitch < 0.0f) {
        // An eye below the look-at point stays within 60 of its height.
        float c = std::cos(rig->pitch + CAM_PI / 2.0f);
        float cap = 60.0f / (c > 0.001f ? c : 0.001f);
        float d = rig->distance < cap ? rig->distance : cap;
        rig->distance = d > rig->minDistance ? d : rig->minDistance;
    }

    // 4. The look-at point.
    MathVec3 l = {point.x, point.y, point.z + rig->height};
    if (l.z > CAM_GROUND_CEILING)
        l.z = CAM_GROUND_CEILING;

    // 5.-6. The eyes, behind and in front of the look-at point.
    float c = std::cos(rig->yaw);
    float s = std::sin(rig->yaw);
    float pitchA = rig->pitch;
    float pitchB = rig->pitch;
    if (!(rig->flags & (CAM_FLAG_ABOVE_GROUND | CAM_FLAG_FREE_FLIGHT))) {
        // Each eye gets its own limit, since the ground on the two sides may differ.
        pitchA = CamRigLimitPitch(rig, {c, s}, rig->pitch, rig->distance, l);
        pitchB = CamRigLimitPitch(rig, {-c, -s}, rig->pitch, rig->distance, l);
    }
    float d = rig->distance;
    MathVec3 a = {l.x - d * c * std::cos(pitchA), l.y - d * s * std::cos(pitchA), l.z - d * std::sin(pitchA)};
    MathVec3 b = {l.x + d * c * std::cos(pitchB), l.y + d * s * std::cos(pitchB), l.z - d * std::sin(pitchB)};

    // 7. Well above the ground.
    if ((rig->flags & CAM_FLAG_ABOVE_GROUND) && !(rig->flags & CAM_FLAG_FREE_FLIGHT)) {
        float ground;
        // Smaller z is higher, so this keeps the eye at least 100 above the ground. Where no
        // altitude is known the eye stays as it is.
        if (world->GetAltitude(a.x, a.y, &ground) && a.z > ground - 100.0f)
            a.z = ground - 100.0f;
        if (world->GetAltitude(b.x, b.y, &ground) && b.z > ground - 100.0f)
            b.z = ground - 100.0f;
    }

    // 8. Nothing lower than the ceiling: lift all three together.
    float dz = 0.0f;
    // dz is zero or negative, and the larger lift of the two eyes wins. Moving the look-at point
    // along keeps the viewing angle.
    if (a.z > CAM_GROUND_CEILING)
        dz = CAM_GROUND_CEILING - a.z;
    if (b.z > CAM_GROUND_CEILING && CAM_GROUND_CEILING - b.z < dz)
        dz = CAM_GROUND_CEILING - b.z;
    if (dz != 0.0f) {
        a.z += dz;
        b.z += dz;
        l.z += dz;
    }

    // 9. Obstacles and the terrain's vertex heights.
    if (!(rig->flags & CAM_FLAG_NO_OBSTRUCTION) && rig->distance > 55.0f) {
        float t;
        // t is the fraction of the way from the look-at point to the eye: with the eye 400 away
        // and t = 0.25 it is drawn in to 100. The reverse eye is not tested.
        if (world->SightTest(l, a, CAM_SIGHT_FLAGS, &t) && t >= 0.0f && t <= 1.0f)
            a = {l.x + (a.x - l.x) * t, l.y + (a.y - l.y) * t, l.z + (a.z - l.z) * t};
        MathVec3 cleared;
        // Runs after the eye was drawn in, so the height grid is checked at its final place.
        a = *CamClearHeightGrid(&cleared, a, CAM_EYE_RADIUS);
    }

    // 10.-12.
    CamSmootherUpdate(&rig->eye, dt, CAM_UNSET, 10.0f, a, true);
    // All three points share one rate, so they move together. A target that jumps 500 or more cuts
    // instead of gliding.
    CamSmootherUpdate(&rig->reverseEye, dt, CAM_UNSET, 10.0f, b, true);
    CamSmootherUpdate(&rig->lookAt, dt, CAM_UNSET, 10.0f, l, true);
    CamFovSmoother(rig, dt, fov);
    // The counters advance last, so a controller's Update sees the ages as they stood after the
    // previous frame, apart from input since then.
    rig->walkIdle += dt;
    rig->lookIdle += dt;
    rig->moveIdle += dt;
    rig->interactIdle += dt;
    rig->resetAge += dt;
    rig->zoomIdle += dt;
}
