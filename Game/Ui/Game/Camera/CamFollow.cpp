// The controllers that frame the player's own character: the follow camera
// and the three walking variants, with first person.
#include "Game/Ui/Game/Camera/CamController.h"
#include "Game/Ui/Game/Camera/CamWorld.h"

namespace {

// Kept at file scope, not in a controller, so first person outlives a change of controller: the
// next one built finds it still set. FirstPersonWheel sets it, FirstPersonTick and
// CamFirstPersonRestart clear it, and SetDistanceLimits turns it into the narrow range of 1 to 2.
bool s_firstPerson = false;
// The sum of outward wheel amounts turned in first person, draining by half a unit per second. Two
// quick notches of 1 reach just 2.0, which is not above the threshold, so it takes a third to
// leave.
float s_firstPersonExit = 0.0f;

// Fractions of the agent's height by which the look-at point is raised. Up is negative z here, so
// LookAtPoint subtracts them.
constexpr float CAM_HEIGHT_FACTOR = 0.92f;
constexpr float CAM_HEIGHT_FACTOR_LOW = 0.33f;

// The movement controller's camera direction follows the rig's target yaw.
void StoreDirection(const CCamRig* rig) {
    // Before the first update there is no yaw to pass on.
    if (CamIsUnset(rig->targetYaw))
        return;
    // The yaw goes out as a unit vector. The cosine of the infinite unset yaw would be NaN, hence
    // the early return.
    CamGetWorld()->SetCameraDirection({std::cos(rig->targetYaw), std::sin(rig->targetYaw)});
}

// The persistent yaw and distance come back.
void RestorePersistentView(CCamRig* rig) {
    // With this flag set, CamRigSetTargetYaw and the zoom functions write each new yaw and
    // distance back to the persistent values. After a rig reset the persistent angle is unset, so
    // the target yaw becomes unset too and the next CamRigUpdate fills both from the facing.
    rig->flags |= CAM_FLAG_PERSIST;
    rig->targetYaw = rig->m_persistentAngle;
    rig->targetDistance = rig->persistentDistance;
    CamRigUnwrapYaw(rig);
}

// Leaves first person when enough outward notches gathered; returns true
// when the controller must take its outward notch now.
bool FirstPersonTick(float dt) {
    // Tested before the drain below, so notches that came since the last frame count in full. Both
    // values are cleared before returning, which gives the caller a single outward notch per exit.
    if (s_firstPerson && s_firstPersonExit > 2.0f) {
        s_firstPerson = false;
        s_firstPersonExit = 0.0f;
        return true;
    }
    if (s_firstPersonExit > 0.0f) {
        s_firstPersonExit -= dt / 2.0f;
        if (s_firstPersonExit < 0.0f)
            s_firstPersonExit = 0.0f;
    }
    return false;
}

// A minute without interaction or movement pulls the camera in toward 275,
// unless the player has ever zoomed.
void SlowZoomIn(CCamRig* rig, float dt) {
    // zoomIdle starts to count from 0 at the first wheel or zoom input. Until then adding dt
    // leaves it infinite, so the unset test reads as "has not zoomed yet".
    if (rig->interactIdle > 60.0f && rig->moveIdle >= 60.0f && CamIsUnset(rig->zoomIdle) &&
        rig->targetDistance > 275.0f) {
        // Both numbers are negative and the larger is the shorter move, so the camera stops at 275
        // without passing it. At 275.1 with dt 0.1 the step is -0.5 and the rest -0.1, so it moves
        // by -0.1.
        float step = -5.0f * dt;
        float rest = 275.0f - rig->targetDistance;
        CamRigZoom(rig, step > rest ? step : rest, false);
    }
}

// The wheel in or near first person (outward notches gather while in it).
void FirstPersonWheel(CCamRig* rig, float amount, bool mayEnter) {
    // A positive amount zooms in. The exact comparison with 25 works because the clamp assigns the
    // lower limit itself to targetDistance; under the 400 to 550 limits that value is not reached
    // and first person does not begin.
    if (!s_firstPerson) {
        CamRigOnWheel(rig, amount);
        if (mayEnter) {
            StoreDirection(rig);
            if (rig->targetDistance == 25.0f)
                s_firstPerson = true;
        }
    } else if (amount < 0.0f) {
        // The amount is negative here, so subtracting it raises the sum. Inward notches in first
        // person change nothing.
        s_firstPersonExit -= amount;
    }
}

}  // namespace

bool CamIsFirstPerson() {
    return s_firstPerson;
}
float CamFirstPersonExit() {
    return s_firstPersonExit;
}
void CamFirstPersonRestart() {
    s_firstPerson = false;
    s_firstPersonExit = 0.0f;
}

// On false the two outputs are left unwritten, so a caller must test the result or check the agent
// beforehand.
bool CCamEffectFlags::LookAtPoint(uint32_t agent, float heightFactor, MathVec3* point, MathVec2* facing) const {
    CamWorld* world = CamGetWorld();
    if (!agent || !world->AgentIsValid(agent))
        return false;
    MathVec3 p = world->AgentGetPos(agent);
    MathVec2 f = world->AgentGetFacing(agent);
    // has2504 wins when both flags are set. It looks at a point 150 ahead of the agent along its
    // facing and 180 up, and like has3401 it ignores heightFactor.
    if (has2504) {
        p.x += 150.0f * f.x;
        p.y += 150.0f * f.y;
        p.z -= 180.0f;
    } else if (has3401) {
        p.z -= 80.0f;
    } else {
        // An agent 100 tall with the factor 0.92 is looked at 92 above its position.
        p.z -= heightFactor * world->AgentGetHeight(agent);
    }
    *point = p;
    *facing = f;
    return true;
}

void CCamEffectFlags::SetEffectLimits(CCamRig* rig) const {
    if (has2504)
        CamRigSetLimits(rig, 400.0f, 550.0f);
    else
        CamRigSetLimits(rig, 25.0f, 900.0f);
}

// First person takes precedence over the effect limits, so its 1 to 2 range holds even under
// has2504.
void CCamEffectFlags::SetDistanceLimits(CCamRig* rig) const {
    if (s_firstPerson)
        CamRigSetLimits(rig, 1.0f, 2.0f);
    else
        SetEffectLimits(rig);
}

// CCamFollow -------------------------------------------------------------------

CCamFollow::CCamFollow(CCamRig* rig, uint32_t targetAgent) : m_targetAgent(targetAgent) {
    // The persistent view comes first and may then be replaced. If neither look input nor a reset
    // happened in the last quarter second, the yaw is taken from the movement's camera direction,
    // and since the persist flag is already set, that yaw is stored as the persistent one too.
    RestorePersistentView(rig);
    if (rig->lookIdle >= 0.25f && rig->resetAge >= 0.25f) {
        MathVec2 v = CamGetWorld()->GetCameraDirection();
        CamRigSetTargetYaw(rig, std::atan2(v.y, v.x));
        CamRigUnwrapYaw(rig);
    }
}

int CCamFollow::Update(CCamRig* rig, float dt, uint32_t agent) {
    CamWorld* world = CamGetWorld();
    if (!agent || !world->AgentIsValid(agent))
        return 0;
    if (FirstPersonTick(dt)) {
        // Back to the ordinary limits first, so that the notch lands one
        // notch out from where first person began.
        SetDistanceLimits(rig);
        OnWheel(rig, -1.0f);
    }
    float k = (world->AgentGetCharFlags(agent) & CAM_CHAR_FLAG_LOW) ? CAM_HEIGHT_FACTOR_LOW : CAM_HEIGHT_FACTOR;
    MathVec3 point;
    MathVec2 f;
    // The result can be ignored because the agent was checked above; point and f are then filled.
    LookAtPoint(agent, k, &point, &f);

    // 6.0 is the value CamRigUpdate treats as the default and eases into. A valid target agent
    // lowers it to 3.0 and skips the alignment logic below.
    float tension = 6.0f;
    if (!CamRigAimAtAgent(rig, agent, m_targetAgent, &tension)) {
        // A smaller idle time means a more recent event. While looking or moving is as recent as
        // walking, the alignment is measured afresh each frame.
        if (rig->lookIdle <= rig->walkIdle || rig->moveIdle <= rig->walkIdle) {
            m_aligned = CamRigYawAligned(rig);
        } else {
            // Once aligned it stays so while walking is the latest event. The line below changes
            // the direction that CamRigYawAligned compares with, so a fresh test could fail as
            // soon as the character turns.
            m_aligned = m_aligned || CamRigYawAligned(rig);
            if (m_aligned) {
                world->SetCameraDirection(f);
                if (world->MoveOrderIsRecent())
                    CamRigFaceDirection(rig, f);
            }
        }
    }
    // Comes after the aiming, so following the player replaces the yaw toward a target agent.
    if (world->CameraFollowsPlayer())
        CamRigFaceDirection(rig, f);
    // The limits must be in place before CamRigUpdate, which clamps the target distance to them
    // when the pitch follows the distance.
    SetDistanceLimits(rig);
    CamRigUpdate(rig, dt, tension, point, f, CamGetFovSetting());
    return 1;
}

// Replaces the first-person range by the wider limits for the next controller, but leaves
// s_firstPerson as it is.
void CCamFollow::OnLeave(CCamRig* rig) {
    SetEffectLimits(rig);
}

void CCamFollow::OnInput(CCamRig* rig, uint32_t flags, const MathVec2& delta) {
    CamRigInput(rig, flags, delta);
    // In free look the view turns while the movement keeps its old direction.
    if (!(rig->flags & CAM_FLAG_FREE_LOOK))
        StoreDirection(rig);
}

void CCamFollow::OnWheel(CCamRig* rig, float amount) {
    FirstPersonWheel(rig, amount, true);
}

// CCamWalkFace -----------------------------------------------------------------

CCamWalkFace::CCamWalkFace(CCamRig* rig) {
    RestorePersistentView(rig);
}

int CCamWalkFace::Update(CCamRig* rig, float dt, uint32_t agent) {
    MathVec3 point;
    MathVec2 f;
    if (!LookAtPoint(agent, CAM_HEIGHT_FACTOR, &point, &f))
        return 0;
    // The facing takes over a quarter second after the last look input or reset, so a player's own
    // turn is not pulled back at once.
    if (rig->lookIdle > 0.25f && rig->resetAge > 0.25f)
        CamRigFaceDirection(rig, f);
    SlowZoomIn(rig, dt);
    SetDistanceLimits(rig);
    CamRigUpdate(rig, dt, 0.8f, point, f, CamGetFovSetting());
    return 1;
}

void CCamWalkFace::OnLeave(CCamRig* rig) {
    // The view stays where the walk left it.
    MathVec3 d = CamRigViewDirection(rig);
    // Taken from the eye and look-at point as they are now, which may lag behind the target yaw.
    // Setting both target and current yaw leaves nothing to ease, so the view does not swing on
    // after the walk.
    CamRigSetTargetYaw(rig, std::atan2(d.y, d.x));
    rig->yaw = rig->targetYaw;
    SetEffectLimits(rig);
}

// CCamWalkSteer ----------------------------------------------------------------

CCamWalkSteer::CCamWalkSteer(CCamRig* rig, uint32_t targetAgent)
    : CCamWalkFace(rig), m_targetAgent(targetAgent), m_holding(rig->lookIdle < 1.0f || rig->resetAge < 1.0f) {}

void CCamWalkSteer::SetWalkDirection(const MathVec2& direction) {
    float lengthSq = direction.x * direction.x + direction.y * direction.y;
    // The negated test also catches NaN. Such input, zero and overflow all give a zero direction
    // instead of a division by zero.
    if (!(lengthSq > 0.0f) || !std::isfinite(lengthSq)) {
        m_direction = {0.0f, 0.0f};
        return;
    }
    // Turns the squared length into its inverse root in place: (3, 4) has 25, which becomes about
    // 0.2 and gives (0.6, 0.8).
    MathFastRsqrt(&lengthSq);
    m_direction = {direction.x * lengthSq, direction.y * lengthSq};
}

// For a unit vector, y is the cosine of its angle to the +y axis, so the last two tests let the
// view turn only for walk directions within a band of angles.
bool CCamWalkSteer::HoldTest(const CCamRig* rig) const {
    return rig->lookIdle < 1.0f || rig->resetAge < 1.0f || m_direction.y < m_lowerCos || m_direction.y > m_upperCos;
}

int CCamWalkSteer::Update(CCamRig* rig, float dt, uint32_t agent) {
    MathVec3 point;
    MathVec2 f;
    if (!LookAtPoint(agent, CAM_HEIGHT_FACTOR, &point, &f))
        return 0;
    float tension = 0.7f;
    if (!CamRigAimAtAgent(rig, agent, m_targetAgent, &tension)) {
        bool hold = HoldTest(rig);
        if (!hold) {
            CamRigFaceDirection(rig, f);
            tension = 0.7f;
        } else {
            if (!m_holding) {
                // Freeze the view where it is on the first holding frame.
                MathVec3 d = CamRigViewDirection(rig);
                CamRigSetTargetYaw(rig, std::atan2(d.y, d.x));
                // While following the facing, the yaw trails far behind its target at tension 0.7.
                // Holding uses 8.0, so without moving both values here the view would rush to the
                // old target instead of stopping.
                rig->yaw = rig->targetYaw;
            }
            tension = 8.0f;
        }
        m_holding = hold;
    }
    SetDistanceLimits(rig);
    CamRigUpdate(rig, dt, tension, point, f, CamGetFovSetting());
    return 1;
}

// The flags are ignored, so any movement passed in turns the view. The turn is not immediate: it
// moves the targets and Update eases toward them.
void CCamWalkSteer::OnInput(CCamRig* rig, uint32_t, const MathVec2& delta) {
    if (m_targetAgent)
        return;
    if (delta.x != 0.0f)
        CamRigRotateYaw(rig, -delta.x * CAM_INPUT_ANGLE * CamGetRotateSpeed(), false);
    if (delta.y != 0.0f)
        CamRigRotatePitch(rig, -delta.y * CAM_INPUT_ANGLE * CamGetRotateSpeed(), false);
}

// CCamWalkAlign ----------------------------------------------------------------

CCamWalkAlign::CCamWalkAlign(CCamRig* rig) {
    RestorePersistentView(rig);
}

int CCamWalkAlign::Update(CCamRig* rig, float dt, uint32_t agent) {
    CamWorld* world = CamGetWorld();
    if (!agent || !world->AgentIsValid(agent))
        return 0;
    if (FirstPersonTick(dt)) {
        SetDistanceLimits(rig);
        OnWheel(rig, -1.0f);
    }
    MathVec3 point;
    MathVec2 f;
    LookAtPoint(agent, CAM_HEIGHT_FACTOR, &point, &f);
    MathVec2 c = world->GetCameraDirection();
    // The view follows the movement's camera direction, not the character's facing, and free look
    // suspends that.
    if (rig->lookIdle > 0.25f && rig->resetAge > 0.25f && !(rig->flags & CAM_FLAG_FREE_LOOK))
        CamRigFaceDirection(rig, c);
    SlowZoomIn(rig, dt);
    SetDistanceLimits(rig);
    CamRigUpdate(rig, dt, 8.0f, point, c, CamGetFovSetting());
    return 1;
}

void CCamWalkAlign::OnLeave(CCamRig* rig) {
    SetEffectLimits(rig);
}

void CCamWalkAlign::OnInput(CCamRig* rig, uint32_t flags, const MathVec2& delta) {
    CamRigInput(rig, flags, delta);
    if (!(rig->flags & CAM_FLAG_FREE_LOOK))
        StoreDirection(rig);
}

void CCamWalkAlign::OnWheel(CCamRig* rig, float amount) {
    // With false the wheel can't start first person here. If it was already on, outward notches
    // still gather and Update leaves it.
    FirstPersonWheel(rig, amount, false);
}
