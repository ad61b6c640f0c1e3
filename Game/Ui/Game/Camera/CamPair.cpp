// The pair camera, which frames the player with a partner during the special
// effects of a few maps, and the slow orbit around the controlled character.
#include "Game/Ui/Game/Camera/CamController.h"
#include "Game/Ui/Game/Camera/CamWorld.h"

namespace {

// The team token of the partner the pair camera frames.
constexpr uint32_t CAM_PAIR_TEAM_TOKEN = 0x6E6F6E63;
constexpr float CAM_PAIR_TURN = -0.20071286f;  // -11.5 degrees

// Looks for the team token first and falls back to the first agent of the wider filter. 0 means
// that there is no partner.
uint32_t FindPartner(CamWorld* world) {
    TArray<uint32_t> agents{16};
    world->AgentEnum(CAM_AGENT_FILTER_PARTNER, &agents);
    for (uint32_t id : agents)
        if (world->AgentGetTeamToken(id) == CAM_PAIR_TEAM_TOKEN)
            return id;
    // Emptied so that agents[0] below comes from the second query and not from the first.
    agents.SetCount(0);
    world->AgentEnum(CAM_AGENT_FILTER_OTHERS, &agents);
    return agents.Count() ? agents[0] : 0;
}

}  // namespace

// CCamPair ---------------------------------------------------------------------

CCamPair::CCamPair(CCamRig* rig) {
    // Set before the rest so that later turns and zooms are stored as the persistent view, as in
    // the follow camera.
    rig->flags |= CAM_FLAG_PERSIST;
    rig->targetYaw = rig->m_persistentAngle;
    rig->targetDistance = rig->persistentDistance;
    CamRigUnwrapYaw(rig);
    CamRigSetLimits(rig, 25.0f, 900.0f);
}

int CCamPair::Update(CCamRig* rig, float dt, uint32_t agent) {
    CamWorld* world = CamGetWorld();
    if (!agent || !world->AgentIsValid(agent))
        return 0;
    MathVec3 p = world->AgentGetPos(agent);
    MathVec2 f = world->AgentGetFacing(agent);
    float height = world->AgentGetHeight(agent);
    MathVec3 own = {p.x, p.y, p.z - 0.92f * height};
    uint32_t partner = FindPartner(world);
    if (partner && !world->AgentIsValid(partner))
        partner = 0;

    // True when walking is more recent than both look and move input.
    bool idle = !(rig->lookIdle <= rig->walkIdle || rig->moveIdle <= rig->walkIdle);
    // While idle holds, an alignment once reached is kept; otherwise it is measured anew each
    // frame.
    m_aligned = idle ? (m_aligned || CamRigYawAligned(rig)) : CamRigYawAligned(rig);

    MathVec3 point = own;
    MathVec2 facing = f;
    if (!partner) {
        if (idle && m_aligned)
            world->SetCameraDirection(f);
        CamRigSetLimits(rig, 25.0f, 900.0f);
    } else {
        // The narrow range holds the camera far enough back for two characters. It is set again
        // every frame because the partner may come or go.
        CamRigSetLimits(rig, 600.0f, 800.0f);
        MathVec3 q = world->AgentGetPos(partner);
        q.z -= 0.92f * height;
        // Halfway between the two raised points, so both stay equally far from the centre of the
        // view.
        point = {(own.x + q.x) * 0.5f, (own.y + q.y) * 0.5f, (own.z + q.z) * 0.5f};
        float dx = q.x - own.x, dy = q.y - own.y;
        float c = std::cos(CAM_PAIR_TURN), s = std::sin(CAM_PAIR_TURN);
        // Turns the line from player to partner by -11.5 degrees, so that one does not stand
        // straight behind the other. A partner at (100, 0) gives about (98, -20).
        facing = {dx * c - dy * s, dx * s + dy * c};
        if (idle && rig->lookIdle > 0.25f && rig->resetAge > 0.25f)
            CamRigFaceDirection(rig, facing);
    }
    CamRigUpdate(rig, dt, 6.0f, point, facing, CamGetFovSetting());
    return 1;
}

void CCamPair::OnInput(CCamRig* rig, uint32_t flags, const MathVec2& delta) {
    // Any look input hands the pitch to the player; in mode 0 the next update would compute it
    // from the distance again.
    rig->pitchMode = 1;
    CamRigInput(rig, flags, delta);
}

void CCamPair::OnWheel(CCamRig* rig, float amount) {
    rig->pitchMode = 1;
    CamRigOnWheel(rig, amount);
}

// CCamOrbit --------------------------------------------------------------------

CCamOrbit::CCamOrbit(CCamRig* rig, uint32_t agent) {
    // Must come before the yaw and distance change, or the orbit's own values would replace the
    // player's persistent view.
    rig->flags &= ~CAM_FLAG_PERSIST;
    rig->farPitch = 0.7853982f;   // 45 degrees
    rig->nearPitch = 0.2617994f;  // 15 degrees
    // The pitch follows the distance, so at the target distance of 700, the far end of the curve,
    // it is 45 degrees.
    rig->pitchMode = 0;
    rig->nearDistance = 150.0f;
    rig->farDistance = 700.0f;
    rig->minDistance = 150.0f;
    rig->targetHeight = 0.0f;
    MathVec3 d = CamRigViewDirection(rig);
    float v = std::atan2(d.y, d.x);
    CamWorld* world = CamGetWorld();
    MathVec2 facing = world->AgentIsValid(agent) ? world->AgentGetFacing(agent) : MathVec2{1.0f, 0.0f};
    // With the view at 0 and the front at 1 both comparisons below are true and the sign is +1.
    // With -3 and 3 the gap of 6 exceeds pi, the comparisons differ, and the sign is -1, across
    // the half turn.
    m_facingYaw = std::atan2(facing.y, facing.x);
    // The short way round toward the agent's front.
    m_turnSign = ((v < m_facingYaw) == (std::fabs(m_facingYaw - v) < CAM_PI)) ? 1.0f : -1.0f;
    rig->targetYaw = v;
    rig->targetDistance = 700.0f;
    CamRigUnwrapYaw(rig);
}

int CCamOrbit::Update(CCamRig* rig, float dt, uint32_t agent) {
    CamWorld* world = CamGetWorld();
    if (!agent || !world->AgentIsValid(agent))
        return 0;
    MathVec3 p = world->AgentGetPos(agent);
    MathVec2 f = world->AgentGetFacing(agent);
    // 0.04 radians per second, about 2.3 degrees, until the first look or wheel input stops the
    // turn.
    if (m_turning)
        CamRigRotateYaw(rig, 0.04f * dt * m_turnSign, false);
    // A dead character is looked at on the ground, a living one near its head.
    float wanted = (world->AgentGetStatus(agent) & CAM_AGENT_STATUS_DEAD) ? 0.0f : -0.92f * world->AgentGetHeight(agent);
    // The offset moves by at most 100 per second and lands exactly on the wanted value. When a
    // character 100 tall dies, the view sinks by 92 in 0.92 s.
    float step = 100.0f * dt;
    if (wanted > m_heightOffset + step)
        m_heightOffset += step;
    else if (wanted < m_heightOffset - step)
        m_heightOffset -= step;
    else
        m_heightOffset = wanted;
    rig->targetHeight = m_heightOffset;
    // The height is passed through targetHeight and not added to p, so the rig eases it once more
    // at the low tension 0.2.
    CamRigUpdate(rig, dt, 0.2f, p, f, CamGetFovSetting());
    return 1;
}

void CCamOrbit::OnLeave(CCamRig* rig) {
    // The constructor raised this to 150; the next controller gets the ordinary lower limit back.
    rig->minDistance = 25.0f;
}

void CCamOrbit::OnInput(CCamRig* rig, uint32_t flags, const MathVec2& delta) {
    m_turning = false;
    rig->pitchMode = 1;
    CamRigInput(rig, flags, delta);
}

void CCamOrbit::OnWheel(CCamRig* rig, float amount) {
    m_turning = false;
    rig->pitchMode = 1;
    CamRigOnWheel(rig, amount);
}
