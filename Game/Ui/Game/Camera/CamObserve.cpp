// The observer cameras: one circles a point above the observed agent or a
// map marker, the other frames the fight around the observed agent itself.
#include "Base/Rtl/Log.h"
#include "Game/Ui/Game/Camera/CamController.h"
#include "Game/Ui/Game/Camera/CamWorld.h"

namespace {

// One degree in radians, so the pitches below can be written in degrees.
constexpr float CAM_DEG = 0.017453292f;
constexpr float CAM_OBSERVE_LIFT = 100.0f;

}  // namespace

CCamObserve::CCamObserve(CCamRig* rig, uint32_t agent, uint32_t marker)
    : CCamObserve(rig, agent, marker, {150.0f, 1400.0f, 15.0f * CAM_DEG, 36.0f * CAM_DEG, 700.0f}) {}

CCamObserve::CCamObserve(CCamRig* rig, uint32_t agent, uint32_t marker, const Entry& entry) : m_agent(agent) {
    CamWorld* world = CamGetWorld();
    // The direction of the view on arrival. It becomes the observer's yaw below, so the switch
    // does not turn the camera.
    MathVec3 v = CamRigViewDirection(rig);
    rig->minDistance = entry.minDistance;
    rig->flags |= CAM_FLAG_NO_OBSTRUCTION | CAM_FLAG_ABOVE_GROUND;
    rig->maxDistance = entry.maxDistance;
    // The flag shows that a controller with a persistent view was active before. Otherwise, as
    // when changing from one observer to another, the pitch curve, yaw and distance already in the
    // rig are kept and only the limits change.
    if (rig->flags & CAM_FLAG_PERSIST) {
        rig->nearPitch = entry.nearPitch;
        rig->farPitch = entry.farPitch;
        rig->pitchMode = 0;
        rig->nearDistance = entry.minDistance;
        // Clearing the flag keeps later turns and zooms of the observer out of the persistent yaw
        // and distance, which the follow camera restores.
        rig->flags &= ~CAM_FLAG_PERSIST;
        rig->farDistance = entry.maxDistance;
        rig->targetHeight = 0.0f;
        rig->targetYaw = std::atan2(v.y, v.x);
        rig->targetDistance = entry.targetDistance;
        CamRigUnwrapYaw(rig);
    }

    MathVec3 start;
    MathVec2 point;
    // An agent id takes precedence. The marker is looked up only when the id is 0; an id that is
    // not valid goes to the fallback.
    if (agent && world->AgentIsValid(agent)) {
        start = world->AgentGetPos(agent);
        start.z -= CAM_OBSERVE_LIFT;
    } else if (!agent && world->GetMarker(marker, &point)) {
        float z = 0.0f;
        // Without a known altitude the marker is taken to lie at height 0.
        if (!world->GetAltitude(point.x, point.y, &z))
            z = 0.0f;
        start = {point.x, point.y, z - CAM_OBSERVE_LIFT};
    } else {
        // The marker comes from the server: a missing one starts the
        // observer where the camera looks now.
        LogWrite(LOG_ERROR, "Camera: observing %s %u, which is not there; the view stays where it is",
                 agent ? "agent" : "map marker", unsigned(agent ? agent : marker));
        start = Vec3IsFinite(rig->lookAt.current) ? rig->lookAt.current : MathVec3{0.0f, 0.0f, CAM_GROUND_CEILING};
    }
    // The target starts at the new subject but the current point where the camera looks now, so
    // the first updates glide over instead of cutting.
    m_smoother.target = start;
    m_smoother.current = Vec3IsFinite(rig->lookAt.current) ? rig->lookAt.current : start;
}

int CCamObserve::Update(CCamRig* rig, float dt, uint32_t agent) {
    ASSERTMSG(agent == m_agent, "agent == m_agent");
    CamWorld* world = CamGetWorld();
    // If the agent is gone or there was none, the old target stays and the camera settles on the
    // last known point.
    MathVec3 p = m_smoother.target;
    if (agent && world->AgentIsValid(agent)) {
        p = world->AgentGetPos(agent);
        p.z -= CAM_OBSERVE_LIFT;
    }
    // No speed limit and no snapping: even a long jump of the agent is followed smoothly, by 2.5
    // dt of the remaining way per frame.
    CamSmootherUpdate(&m_smoother, dt, CAM_UNSET, 2.5f, p, false);
    // The fixed facing matters only while the rig's yaw is unset. After that it has no effect on
    // the view.
    CamRigUpdate(rig, dt, 6.0f, m_smoother.current, {0.0f, 1.0f}, CamGetFovSetting());
    return 1;
}

// Undoes the constructor's flags; left set, they would keep the next controller from testing for
// obstacles.
void CCamObserve::OnLeave(CCamRig* rig) {
    rig->flags &= ~(CAM_FLAG_NO_OBSTRUCTION | CAM_FLAG_ABOVE_GROUND);
    CamRigSetLimits(rig, 25.0f, 900.0f);
}

// CCamObserveAuto --------------------------------------------------------------

CCamObserveAuto::CCamObserveAuto(CCamRig* rig, uint32_t agent, uint32_t marker)
    : CCamObserve(rig, agent, marker, {500.0f, 2250.0f, 22.5f * CAM_DEG, 45.0f * CAM_DEG, 500.0f}) {}

MathVec3* CamAverageAgentsInRing(MathVec3* out, const MathVec3& centre, float inner, float outer, uint32_t team,
                                 TArray<uint32_t>* scratch) {
    // The caller lends an array so that its storage can be reused from frame to frame. It must
    // come in empty and is emptied again before the return.
    ASSERTMSG(!scratch->Count(), "!m_reusableAgentArray.Count()");
    CamWorld* world = CamGetWorld();
    // The query takes the square around the ring; the distance test below removes the corners.
    world->AgentEnumInRect({centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer},
                           CAM_AGENT_FILTER_RING, scratch);
    MathVec3 sum = {0.0f, 0.0f, 0.0f};
    unsigned count = 0;
    for (uint32_t id : *scratch) {
        // A team of 0 excludes nobody. Any other value leaves out the agents of that team.
        if (!world->AgentIsValid(id) || (team && world->AgentGetTeamToken(id) == team))
            continue;
        MathVec3 p = world->AgentGetPos(id);
        float dx = p.x - centre.x, dy = p.y - centre.y;
        float d2 = dx * dx + dy * dy;
        // Both edges count as inside, and height plays no part. With radii 0 and 170 an agent at
        // (150, 150) has 45000 against 28900 and is left out.
        if (inner * inner <= d2 && d2 <= outer * outer) {
            Vec3Add(&sum, &sum, &p);
            ++count;
        }
    }
    // With no agent in the ring the result is the centre itself, unchanged to the bit.
    // CCamObserveAuto::Update relies on that.
    scratch->SetCount(0);
    *out = count ? Vec3Scale(sum, 1.0f / float(count)) : centre;
    return out;
}

MathVec3 CCamObserveAuto::AverageAgentsInRing(const MathVec3& centre, float inner, float outer, uint32_t team) {
    MathVec3 out;
    return *CamAverageAgentsInRing(&out, centre, inner, outer, team, &m_reusableAgentArray);
}

int CCamObserveAuto::Update(CCamRig* rig, float dt, uint32_t agent) {
    ASSERTMSG(agent == m_agent, "agent == m_agent");
    CamWorld* world = CamGetWorld();
    bool hasAgent = agent && world->AgentIsValid(agent);
    MathVec3 e = rig->eye.current;

    // The base: the observed agent among its neighbours.
    MathVec3 b = hasAgent ? world->AgentGetPos(agent) : m_smoother.target;
    b = AverageAgentsInRing(b, 0.0f, 170.0f, 0);
    // The stored target is already lifted. If no agent is there and nobody stands near, b is still
    // that target, and lifting it again would raise the view by 100 every frame.
    if (b.x != m_smoother.target.x || b.y != m_smoother.target.y || b.z != m_smoother.target.z)
        b.z -= CAM_OBSERVE_LIFT;

    // A far group of other teams draws the view toward it.
    MathVec3 f = AverageAgentsInRing(b, 1000.0f, 2000.0f, hasAgent ? world->AgentGetTeamToken(agent) : 0);
    float wx = f.x - b.x, wy = f.y - b.y;
    MathVec2 u = {0.0f, 0.0f};
    float lead = 0.0f;
    // With no far group f equals b, so the length is 0 and there is no lead. The average can also
    // fall within 1000 when groups stand on opposite sides; that gives no lead either.
    if (wx * wx + wy * wy > 1000000.0f) {
        // The direction is rounded to eighths of a turn, so small movements of the group don't
        // sway the view: 50 degrees becomes 45.
        float theta = float(MathRoundToInt(std::atan2(wy, wx) / (CAM_PI / 4.0f))) * (CAM_PI / 4.0f);
        u = {std::cos(theta), std::sin(theta)};
        lead = 600.0f;
    }

    // Without a usable eye position the wanted yaw is the present one and no turn results.
    float psi = rig->targetYaw;
    if (Vec3IsFinite(e))
        psi = std::atan2(b.y + lead * u.y - e.y, b.x + lead * u.x - e.x);
    MathVec3 gap;
    Vec3Sub(&gap, &b, &m_smoother.current);
    // When the smoothed point is 2000 or more behind the base, the camera pulls out to 2250 until
    // it has caught up.
    float wanted = Vec3LengthSq(gap) >= 2000.0f * 2000.0f ? 2250.0f : 500.0f;

    float dPsi = CamAngleWrapOnce(psi - rig->targetYaw);
    float dPitch = CamRigPitchForDistance(rig, wanted) - rig->targetPitch;
    float dDistance = wanted - rig->targetDistance;

    // The threshold is 11.25 degrees. Beyond it the turn rate grows by 1 per second up to 2,
    // within it the rate falls the same way, so turns start and end softly.
    if (std::fabs(dPsi) <= 0.19634955f)
        m_turnRate = std::fmax(m_turnRate - dt, 0.0f);
    else
        m_turnRate = std::fmin(m_turnRate + dt, 2.0f);
    // The automatic framing waits 2 s after the last look input and takes
    // full effect after 7 s.
    float ramp = rig->lookIdle >= 7.0f ? 1.0f : std::fmax((rig->lookIdle - 2.0f) * 0.2f, 0.0f);

    // Before the first update the yaw is unset and the rig takes the facing.
    if (!CamIsUnset(rig->targetYaw)) {
        // The fraction is capped at 1, so the turn can't overshoot. Rate 2, full ramp and dt 0.05
        // cover a tenth of the gap.
        CamRigSetTargetYaw(rig, CamAngleWrapOnce(rig->targetYaw + std::fmin(m_turnRate * ramp * dt, 1.0f) * dPsi));
        CamRigUnwrapYaw(rig);
    }
    // In mode 0 CamRigUpdate would derive the pitch from the distance and overwrite the one set
    // here.
    rig->pitchMode = 1;
    float step = std::fmin(ramp * dt, 1.0f);
    rig->targetPitch = std::fmax(-CAM_PITCH_LIMIT, std::fmin(CAM_PITCH_LIMIT, rig->targetPitch + step * dPitch));
    CamRigZoom(rig, step * dDistance, false);

    MathVec3 follow;
    Vec3Sub(&follow, &m_smoother.current, &b);
    // 28224 is 168 squared. The follow rate builds up and decays like the turn rate, so small
    // movements near the centre leave the camera at rest.
    if (Vec3LengthSq(follow) <= 28224.0f)
        m_followRate = std::fmax(m_followRate - dt, 0.0f);
    else
        m_followRate = std::fmin(m_followRate + dt, 2.0f);
    // The speed limit grows with the square of the distance: 300 per second at 500, 1200 at 1000,
    // and 1800 from about 1225 on.
    float scale = rig->targetDistance / 500.0f;
    float limit = 300.0f * std::fmin(scale * scale, 6.0f);
    CamSmootherUpdate(&m_smoother, dt, limit, m_followRate * 0.8f, b, false);
    CamRigUpdate(rig, dt, 6.0f, m_smoother.current, {0.0f, 1.0f}, CamGetFovSetting());
    return 1;
}

// The factory ------------------------------------------------------------------

CCamController* CamControllerCreate(uint32_t kind, CCamRig* rig, uint32_t focusAgent, uint32_t focusMarker,
                                    uint32_t targetAgent) {
    // Each case allocates a new controller that the caller must release. Most constructors change
    // the rig at once, so create one only when it is about to take over. Unlisted kinds get the
    // follow camera.
    switch (kind) {
    case CAM_KIND_CINEMATIC:
        return new CCamCinematic();
    case CAM_KIND_ORBIT:
        return new CCamOrbit(rig, focusAgent);
    case CAM_KIND_FLY:
        return new CCamFly(rig);
    case CAM_KIND_WALK_STEER:
        return new CCamWalkSteer(rig, targetAgent);
    case CAM_KIND_WALK_ALIGN:
        return new CCamWalkAlign(rig);
    case CAM_KIND_WALK_FACE:
        return new CCamWalkFace(rig);
    case CAM_KIND_OBSERVE:
        return new CCamObserve(rig, focusAgent, focusMarker);
    case CAM_KIND_OBSERVE_AUTO:
        return new CCamObserveAuto(rig, focusAgent, focusMarker);
    case CAM_KIND_PAIR:
        return new CCamPair(rig);
    default:
        return new CCamFollow(rig, targetAgent);
    }
}
