// The agent object: creation, positions and angles over time, segments,
// stops, placement, rotation, facing, synchronisation from the twin, the
// timer callback and destruction.
#include "Engine/Agent/AgAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Agent/AgContext.h"
#include "Engine/Agent/AgPath.h"

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
// Has two uses: in m_angle it means the angle must be recomputed from m_direction, and as a target
// angle it means a rotation without a goal.
constexpr float INF = std::numeric_limits<float>::infinity();

float WrapAngle(float a) {
    if (a > PI)
        a -= TWO_PI;
    else if (a < -PI)
        a += TWO_PI;
    return a;
}

// The signed difference stays right when the millisecond clock wraps: t = 5 against an event at
// 0xFFFFFFFE gives 7, so it is reached. The two times must be less than 2^31 ms apart.
bool Reached(uint32_t t, uint32_t eventTime) {
    return int32_t(t - eventTime) >= 0;
}

// A stored time of 0 means "no event", so a time that happens to be 0 is moved to 1.
uint32_t NonZero(uint32_t t) {
    return t ? t : 1;
}

// Milliseconds for a distance at a speed, held below "never".
uint32_t DurationMs(double distance, double speed) {
    // 100 units at 300 per second give 333 ms.
    const double ms = std::floor(distance * 1000.0 / speed);
    return ms < double(AG_NEVER_MS) ? uint32_t(ms) : AG_NEVER_MS;
}

AgentPoint InvalidPoint() {
    return AgentPoint{};
}

}  // namespace

// Enters the agent in its world's table and the tracker, sets up notifications in the sync world,
// takes over any movement or rotation already under way, then runs the first checks and schedules
// the timer.
AgAgent::AgAgent(const AgAgentInit& init)
    : m_flags(init.flags & ~INTERNAL_FLAG_MASK),
      m_agentDef(init.agentDef),
      m_teamToken(init.teamToken),
      m_boundingRadius(init.boundingRadius),
      m_id(init.id),
      m_teamRadius(init.teamRadius),
      m_ctx(&AgCtx()),  // the agent lives and dies with this context
      m_createValue(init.createValue),
      m_classValue(init.classValue),
      m_world(init.world),
      m_maxSpeed(init.maxSpeed),
      m_moveSpeed(init.moveSpeed),
      m_angle(INF),
      m_direction(init.direction),
      m_facingMode(init.facingMode & AGENT_FACING_MASK) {
    AgentContext& c = *m_ctx;
    ASSERTMSG(m_world < AGENT_WORLDS, "world < WORLD_COUNT");
    ASSERTMSG(m_id && m_id < AGENT_ID_CAP, "agent");
    ASSERTMSG(m_teamRadius <= m_boundingRadius, "m_teamRadius <= m_boundingRadius");
    AgentWorld& w = c.world[m_world];
    // The table is indexed by id and grows as needed. Each world has its own, so an id must be
    // unique within one world only.
    if (w.agents.size() <= m_id)
        w.agents.resize(size_t(m_id) + 1, nullptr);
    ASSERTMSG(!w.agents[m_id], "!array[agent]");
    w.agents[m_id] = this;
    c.track.AddAgent(m_id);

    if (m_world == WORLD_SYNC) {
        ASSERTMSG(m_agentDef < AGENT_MAX_DEF_COUNT, "agentDef < AGENT_MAX_DEF_COUNT");
        ASSERTMSG(c.def[m_agentDef].factory, "context->def[agentDef].classFactoryFunc");
        AgentFactoryOut out;
        c.def[m_agentDef].factory(m_id, m_classValue, 0, &out);
        ASSERTMSG(!out.visibilityRadius[2], "!visibilityRadius[2]");
        // The client keeps no visibility radii: every agent sees every other.
        ASSERTMSG(!out.visibilityRadius[0], "context->contextType.IsServer() || !visibilityRadius[0]");
        ASSERTMSG(out.notify, "func");
        // Registration comes before the first notification is queued for this agent.
        c.notify.Register(m_id, out.notify, out.userData);
        c.notify.Queue(AGENT_NOTIFY_CREATED, AsParty(), nullptr, m_createValue);
    }

    // Without a valid point the agent exists but is not in the world, and calls such as MoveTo and
    // Rotate assert.
    if (AgentPointIsValid(init.point)) {
        m_flags |= INTERNAL_FLAG_IN_WORLD;
        m_point = init.point;
        m_point.surface = nullptr;
        m_lastValidPoint = m_point;
        m_pointTime = init.pointTime;
        // A stop time means the agent is created in the middle of a move, so the move's state is
        // copied instead of being worked out by SetSegment.
        if (init.stopTime) {
            m_obstacleRetries = init.obstacleRetries;
            m_velocity = init.velocity;
            m_segmentPoint = init.segmentPoint;
            m_targetPoint = init.targetPoint;
            m_moveTargetAgent = init.moveTargetAgent;
            m_timeStopMovement = init.stopTime;
            // A segment that ends short of the target has another after it; the flag tells OnTimer
            // to go on instead of stopping.
            if (m_segmentPoint.x != m_targetPoint.x || m_segmentPoint.y != m_targetPoint.y ||
                m_segmentPoint.plane != m_targetPoint.plane)
                m_flags |= INTERNAL_FLAG_MULTI_SEGMENT;
        }
        if (init.rotationEnd) {
            // The creation carries no rate or target: the facing holds until
            // the rotation's end, which keeps it.
            m_timeStopRotation = init.rotationEnd;
            m_targetAngle = std::atan2(m_direction.y, m_direction.x);
        }
    }

    const uint32_t t = Now();
    const AgentPoint p = PointAt(t);
    GridCheck(t, p);
    // The obstacle and radius checks are not run here but marked as due now, for the timer to pick
    // up.
    m_timeObstacleEvent = t ? t : 1;
    m_timeRadiusEvent = t ? t : 1;
    VisibilityCheck(t, p, true, false);
    Reschedule(t);
}

AgAgent::~AgAgent() {
    AgentContext& c = *m_ctx;
    // Destroy must have run first: it takes the agent out of the world and sets the flag tested
    // here.
    ASSERTMSG(IsDestroying(), "m_flags & INTERNAL_FLAG_DESTROYING");
    ASSERTMSG(!IsInWorld(), "!(m_flags & INTERNAL_FLAG_IN_WORLD)");
    AgentWorld& w = c.world[m_world];
    ASSERTMSG(m_id < w.agents.size() && w.agents[m_id] == this, "array[agent] == this");
    w.agents[m_id] = nullptr;
    c.track.RemoveAgent(m_id);
    c.notify.Unregister(m_id);
    // Leaving the timer queue is the node's own destructor's work.
}

// Gives null for an id that is out of range or whose agent is gone, so an agent held by id has to
// be looked up again and tested.
AgAgent* AgAgent::Peer(AgentId id) const {
    const AgentWorld& w = m_ctx->world[m_world];
    return id < w.agents.size() ? w.agents[id] : nullptr;
}

// Each world has its own clock, so times from two worlds may differ; SyncFrom has to allow for
// that.
uint32_t AgAgent::Now() const {
    return (*m_ctx).world[m_world].timer.GetTime();
}

float AgAgent::DefRadius() const {
    // An index outside the table falls back to entry 0. The constructor checks the index in the
    // sync world only.
    return m_ctx->def[m_agentDef < AGENT_MAX_DEF_COUNT ? m_agentDef : 0].radius;
}

float AgAgent::GridRadius(unsigned) const {
    // Without visibility radii the visibility circle is the contact circle.
    return (*m_ctx).def[m_agentDef < AGENT_MAX_DEF_COUNT ? m_agentDef : 0].radius * 0.5f + m_boundingRadius;
}

AgentPoint AgAgent::PointAt(uint32_t t) const {
    return PointAt(t, m_ctx->worldDims);
}

// Not a pure read: it fills in m_angle when SetDirection has left it unset. It does not stop at
// the target, so a caller must hold t to the end of the rotation.
float AgAgent::AngleAt(uint32_t t) {
    if (m_angle == INF)
        m_angle = std::atan2(m_direction.y, m_direction.x);
    if (!IsRotating())
        return m_angle;
    // The sign picks the shorter way round: from 3.0 to -3.0 the difference -6.0 wraps to about
    // 0.28, so the angle increases. With an infinite target the sign of the infinity gives the
    // sense.
    const float diff = WrapAngle(m_targetAngle - m_angle);
    // The rate is in radians per second: 2 over 500 ms gives 1 radian. The signed difference lets
    // t lie before m_pointTime.
    const float step = m_rotationRate * 0.001f * float(int32_t(t - m_pointTime));
    float a = diff >= 0 ? m_angle + step : m_angle - step;
    // A long rotation may have made many turns; fmod brings it within one, where a single step of
    // WrapAngle is enough.
    a = std::fmod(a, TWO_PI);
    return WrapAngle(a);
}

AgentVec2 AgAgent::DirectionAt(uint32_t t) {
    if (!IsRotating())
        return m_direction;
    // Past its end the rotation is read at the end, as AngleAt would turn on beyond the target.
    const uint32_t at = Reached(t, m_timeStopRotation) ? m_timeStopRotation : t;
    const float a = AngleAt(at);
    return AgentVec2{std::cos(a), std::sin(a)};
}

// Makes now the base from which position and angle are worked out. Both count from m_pointTime, so
// both are brought forward before it changes; moving the time alone would lose the part already
// covered.
void AgAgent::UpdateToNow() {
    const uint32_t t = Now();
    if (IsMoving()) {
        m_point = Extrapolate(t, m_ctx->worldDims);
        ASSERTMSG((*m_ctx).world[m_world].map.InBounds(m_point.x, m_point.y), "point.position.x >= m_dims.x0 * CELL_SIZE");
    }
    if (IsRotating()) {
        m_angle = AngleAt(t);
        m_direction = AgentVec2{std::cos(m_angle), std::sin(m_angle)};
    }
    m_pointTime = t;
}

void AgAgent::SetPointChecked(const AgentPoint& point) {
    m_point = point;
    m_point.surface = nullptr;
    // m_lastValidPoint follows only while the path code accepts the point, so it keeps the last
    // good position when the agent is put elsewhere.
    if (AgPathPointOn(m_point))
        m_lastValidPoint = m_point;
}

// Starts a straight run from the present position to s, deriving velocity and stop time. It sets
// movement state only; MoveTo and OnTimer run the checks and the rescheduling afterwards.
void AgAgent::SetSegment(const AgentPoint& s, bool multiSegment, bool setDirection) {
    ASSERTMSG(AgentPointIsValid(s), "point.position != AGENT_INVALID_POSITION");
    ASSERTMSG(AgentPointIsValid(m_point), "m_point.position != AGENT_INVALID_POSITION");
    ASSERTMSG((*m_ctx).world[m_world].map.InBounds(s.x, s.y), "point.position.x >= m_dims.x0 * CELL_SIZE");
    // Comes first, so that the distance below is measured from where the agent is now.
    UpdateToNow();
    if (AgPathPointOn(m_point))
        m_lastValidPoint = m_point;
    // Unless the agent may turn while moving, a new segment ends its rotation.
    if (!(m_flags & AGENT_FLAG_ROTATE_WHILE_MOVING)) {
        m_rotationRate = 0;
        m_targetAngle = 0;
        m_timeStopRotation = 0;
    }
    if (multiSegment) {
        m_flags |= INTERNAL_FLAG_MULTI_SEGMENT;
    } else {
        m_flags &= ~INTERNAL_FLAG_MULTI_SEGMENT;
        m_obstacleRetries = 0;
    }
    const float dx = s.x - m_point.x;
    const float dy = s.y - m_point.y;
    const float d2 = dx * dx + dy * dy;
    // m_moveSpeed is a factor applied to m_maxSpeed, so either being 0 means no movement.
    const double speed = double(m_moveSpeed) * double(m_maxSpeed);
    m_segmentPoint = s;
    m_segmentPoint.surface = nullptr;
    // Within one unit the agent is put on the end point at once, which also avoids dividing by a
    // distance near 0. The stop time lies 1 ms ahead, so arrival still goes through OnTimer with
    // its notification.
    if (d2 <= 1.0f) {
        m_point = s;
        m_point.surface = nullptr;
        m_velocity = AgentVec2{};
        m_timeStopMovement = NonZero(m_pointTime + 1);
    } else if (!(speed > 0)) {
        // An agent that may not move at all stops where it is.
        LogWriteOnce(LOG_ERROR, __FILE__, __LINE__, "Agent %u told to move with no speed; it stops in place", m_id);
        // StopAt reports the change to the tracker itself, hence the early return.
        StopAt(m_point);
        return;
    } else {
        const float d = std::sqrt(d2);
        // For a step of (30, 40) at speed 100 the distance is 50, the time 500 ms, the velocity
        // (60, 80) and the direction (0.6, 0.8).
        m_timeStopMovement = NonZero(m_pointTime + DurationMs(d, speed));
        m_velocity = AgentVec2{float(dx / d * speed), float(dy / d * speed)};
        if (setDirection)
            SetDirection(AgentVec2{dx / d, dy / d}, m_facingMode);
    }
    (*m_ctx).track.OnChanged(*this);
}

void AgAgent::MoveTo(const AgentPoint& point, AgentId moveTargetAgent, uint32_t plane) {
    ASSERTMSG(IsInWorld(), "m_flags & INTERNAL_FLAG_IN_WORLD");
    // The order below uses the current speed, so a change made by SetMoveSpeed is now taken up.
    m_flags &= ~INTERNAL_FLAG_MOVEMENT_STALE;
    // The value 0xffffffff means the agent keeps its plane.
    if (plane != 0xffffffffu)
        m_point.plane = plane;
    // The target is stored before SetSegment, which may stop an agent without speed; StopAt then
    // clears the target, and it must stay cleared.
    m_segmentPoint = m_targetPoint = point;
    m_segmentPoint.surface = m_targetPoint.surface = nullptr;
    m_moveTargetAgent = moveTargetAgent;
    SetSegment(point, false, true);
    // SetSegment has brought m_pointTime to now.
    const uint32_t t = m_pointTime;
    const AgentPoint p = PointAt(t);
    GridCheck(t, p);
    ObstacleCheck(t, p);
    AgGathered gathered = AgGathered::None;
    RadiusCheck(t, p, true, false, &gathered);
    VisibilityCheck(t, p, true, false, gathered);
    Reschedule(t);
}

void AgAgent::StopAt(const AgentPoint& point) {
    ASSERTMSG(AgentPointIsValid(point), "point.position != AGENT_INVALID_POSITION");
    // Must precede the clearing of velocity and stop time, since it works out the present position
    // and facing from the motion still under way.
    UpdateToNow();
    m_velocity = AgentVec2{};
    SetPointChecked(point);
    m_segmentPoint = InvalidPoint();
    m_targetPoint = InvalidPoint();
    m_moveTargetAgent = 0;
    m_flags &= ~INTERNAL_FLAG_MULTI_SEGMENT;
    // Zero removes these events from what Reschedule considers. Rotation and the radius event are
    // left as they are.
    m_timeMapEvent = 0;
    m_timeObstacleEvent = 0;
    m_timeStopMovement = 0;
    (*m_ctx).track.OnChanged(*this);
}

void AgAgent::Place(const AgentPoint& point) {
    const uint32_t t = Now();
    // A moving agent is stopped at the new point, as its old velocity and target would otherwise
    // carry it on from there.
    if (IsMoving()) {
        StopAt(point);
    } else {
        SetPointChecked(point);
        (*m_ctx).track.OnChanged(*this);
    }
    // Unlike MoveTo, this runs no obstacle check and clears that event: the agent is at rest.
    const AgentPoint p = PointAt(t);
    GridCheck(t, p);
    m_timeObstacleEvent = 0;
    AgGathered gathered = AgGathered::None;
    RadiusCheck(t, p, true, true, &gathered);
    VisibilityCheck(t, p, true, true, gathered);
    Reschedule(t);
}

// Queues a notification in the async world only. The value is used up: it is set to 0 once queued,
// so it goes out with one notification, and in the sync world it is left alone.
void AgAgent::NotifyClient(uint32_t code, const AgAgent* other, uint32_t* value) {
    if (m_world != WORLD_ASYNC)
        return;
    AgentContext& c = (*m_ctx);
    if (other) {
        const AgNotify::Party party = other->AsParty();
        c.notify.Queue(code, AsParty(), &party, *value);
    } else {
        c.notify.Queue(code, AsParty(), nullptr, *value);
    }
    *value = 0;
}

void AgAgent::StopMovement() {
    if (!IsInWorld())
        return;
    // Queued before the stop, while the agent still has its moving state.
    NotifyClient(AGENT_NOTIFY_MOVE_STOPPED, nullptr, &m_moveNotifyValue);
    UpdateToNow();
    StopAt(m_point);
    const uint32_t t = Now();
    // StopAt has just set m_pointTime from the same clock, so the two must agree.
    ASSERTMSG(t == m_pointTime, "time == context->world[m_world].timerQueue.GetTime()");
    VisibilityCheck(t, m_point, false, false);
    Reschedule(t);
}

void AgAgent::StopRotation() {
    if (!IsInWorld())
        return;
    NotifyClient(AGENT_NOTIFY_ROTATE_STOPPED, nullptr, &m_rotateNotifyValue);
    // Fixes the facing reached so far; clearing the rate first would lose the turn since
    // m_pointTime.
    UpdateToNow();
    m_rotationRate = 0;
    m_targetAngle = 0;
    m_timeStopRotation = 0;
}

void AgAgent::Rotate(float targetAngle, float rate) {
    ASSERTMSG(IsInWorld(), "m_flags & INTERNAL_FLAG_IN_WORLD");
    ASSERTMSG(rate > 0, "rotationRate > 0");
    // The request is dropped, not held back until the move ends.
    if (IsMoving() && !(m_flags & AGENT_FLAG_ROTATE_WHILE_MOVING))
        return;
    // The rotation under way is brought to now before the new one replaces
    // it, so the facing does not jump.
    UpdateToNow();
    const uint32_t t = m_pointTime;
    const float from = AngleAt(t);
    m_targetAngle = targetAngle;
    m_rotationRate = rate;
    uint32_t end;
    // A rotation without a goal gets the longest allowed duration and normally runs until
    // something stops it.
    if (std::isinf(targetAngle)) {
        end = t + AG_NEVER_MS;
    } else {
        // Uses the shorter way, as AngleAt does: from 3.0 to -3.0 is about 0.283 radians, so a
        // rate of 1 takes 283 ms.
        const float diff = WrapAngle(targetAngle - from);
        end = t + DurationMs(std::fabs(diff), rate);
    }
    m_timeStopRotation = NonZero(end);
    Reschedule(t);
}

// Derives the facing from the direction of movement v, which must have unit length because modes
// 1, 4, 7 and 8 use it without normalising.
void AgAgent::SetDirection(AgentVec2 v, uint32_t mode) {
    const AgentVec2 right{v.y, -v.x};
    const AgentVec2 left{-v.y, v.x};
    auto normalize = [](float x, float y) {
        const float len = std::sqrt(x * x + y * y);
        // A zero vector is returned unchanged, avoiding a division by 0.
        return len > 0 ? AgentVec2{x / len, y / len} : AgentVec2{x, y};
    };
    // Modes 2 and 3 lean about 27 degrees to the right or left of v, 5 and 6 point diagonally
    // backwards. For v = (1, 0), mode 2 gives (2, -1) normalised, about (0.89, -0.45). Another
    // mode, such as 0, keeps the facing and the angle.
    switch (mode) {
        case 1: m_direction = v; break;
        case 2: m_direction = normalize(2 * v.x + right.x, 2 * v.y + right.y); break;
        case 3: m_direction = normalize(2 * v.x + left.x, 2 * v.y + left.y); break;
        case 4: m_direction = AgentVec2{-v.x, -v.y}; break;
        case 5: m_direction = normalize(-v.x + right.x, -v.y + right.y); break;
        case 6: m_direction = normalize(-v.x + left.x, -v.y + left.y); break;
        case 7: m_direction = right; break;
        case 8: m_direction = left; break;
        default: return;
    }
    // The stored angle no longer fits the direction; AngleAt recomputes it on demand.
    m_angle = INF;
}

void AgAgent::SetMoveSpeed(float speed, uint32_t mode) {
    ASSERTMSG(speed >= AGENT_MIN_MOVE_SPEED, "moveSpeed >= AGENT_MIN_MOVE_SPEED");
    ASSERTMSG(speed <= AGENT_MAX_MOVE_SPEED, "moveSpeed <= AGENT_MAX_MOVE_SPEED");
    ASSERTMSG(!(mode & ~AGENT_FACING_MASK), "!(facing & ~AGENT_FACING_MASK)");
    ASSERTMSG(IsInWorld(), "m_flags & INTERNAL_FLAG_IN_WORLD");
    // Velocity and stop time still belong to the old speed. The caller is expected to follow with
    // MoveTo, which clears this flag; otherwise OnTimer issues the move again.
    m_flags |= INTERNAL_FLAG_MOVEMENT_STALE;
    m_facingMode = mode;
    m_moveSpeed = speed;
}

void AgAgent::SetMaxSpeed(float speed) {
    ASSERTMSG(speed >= 0, "maxSpeed >= 0");
    UpdateToNow();
    m_maxSpeed = speed;
    // The target is valid only during a move, which is issued again to get a new velocity and stop
    // time. With a speed of 0 this stops the agent and drops the target, so raising the speed
    // later does not resume the move.
    if (IsInWorld() && AgentPointIsValid(m_targetPoint))
        MoveTo(m_targetPoint, m_moveTargetAgent, 0xffffffffu);
}

void AgAgent::SetFlags(uint32_t flags) {
    ASSERTMSG(IsInWorld(), "m_flags & INTERNAL_FLAG_IN_WORLD");
    const uint32_t old = m_flags;
    // The caller can neither set nor clear the internal bits.
    m_flags = (flags & ~INTERNAL_FLAG_MASK) | (old & INTERNAL_FLAG_MASK);
    if ((old ^ m_flags) & AGENT_FLAG_INVISIBLE) {
        // The grid keeps a moving agent under cells it computed for its old
        // visibility; stop it first so placing it regrids it from rest.
        if (IsMoving())
            StopMovement();
        Place(m_point);
    }
}

void AgAgent::SetTeamToken(uint32_t token) {
    m_teamToken = token;
    // A copy is passed because NotifyClient zeroes the value it is given.
    uint32_t value = token;
    NotifyClient(AGENT_NOTIFY_TEAM, nullptr, &value);
}

// Takes over the twin's position and, if wanted, its facing, then continues whatever the twin
// still has under way. The twin may run on another clock, so its state is read at this agent's
// time.
void AgAgent::SyncFrom(AgAgent& twin, bool rotate) {
    const uint32_t now = Now();
    if (IsMoving())
        StopMovement();
    const uint32_t twinNow = twin.Now();
    AgentPoint p;
    // The twin's move is over but its timer has not handled that yet; the segment's end is its
    // true place.
    if (twin.IsMoving() && Reached(twinNow, twin.m_timeStopMovement))
        p = twin.m_segmentPoint;
    else
        p = twin.PointAt(now);
    ASSERTMSG(AgentPointIsValid(p), "syncPoint.position != AGENT_INVALID_POSITION");
    Place(p);
    // The move is taken up only when this clock is not behind the twin's and the segment's end
    // still lies ahead.
    if (twin.IsMoving() && int32_t(now - twinNow) >= 0 && !Reached(now, twin.m_timeStopMovement) &&
        AgentPointIsValid(twin.m_targetPoint)) {
        // The speed goes first, because MoveTo computes with it and clears the stale flag it sets.
        SetMoveSpeed(twin.m_moveSpeed, twin.m_facingMode);
        MoveTo(twin.m_targetPoint, twin.m_moveTargetAgent, 0xffffffffu);
    }
    if (!rotate)
        return;
    if (IsRotating() && IsInWorld()) {
        NotifyClient(AGENT_NOTIFY_ROTATE_STOPPED, nullptr, &m_rotateNotifyValue);
        UpdateToNow();
        m_rotationRate = 0;
        m_targetAngle = 0;
        m_timeStopRotation = 0;
    }
    // AngleAt does not stop at the target, so a finished rotation is read at its end time.
    const uint32_t at = twin.IsRotating() && Reached(now, twin.m_timeStopRotation) ? twin.m_timeStopRotation : now;
    m_angle = twin.AngleAt(at);
    m_direction = AgentVec2{std::cos(m_angle), std::sin(m_angle)};
    // The twin's rotation carries on here when it is still under way.
    if (twin.IsRotating() && int32_t(now - twinNow) >= 0 && !Reached(now, twin.m_timeStopRotation) && IsInWorld() &&
        twin.m_rotationRate > 0)
        Rotate(twin.m_targetAngle, twin.m_rotationRate);
}

// Queues one timer callback for the earliest of the agent's events, counted from t; a time of 0 is
// no event.
void AgAgent::Reschedule(uint32_t t) {
    uint32_t delay = AG_NEVER_MS;
    bool any = false;
    if (m_timeStopMovement) {
        delay = std::min(delay, m_timeStopMovement - t);
        any = true;
    }
    if (m_timeStopRotation) {
        delay = std::min(delay, m_timeStopRotation - t);
        any = true;
    }
    // OR with 0x3f rounds up to the end of the slot, so a check may run late but not early: events
    // at 1000 and 1010 both run at 1023.
    for (uint32_t event : {m_timeMapEvent, m_timeObstacleEvent, m_timeRadiusEvent}) {
        if (event) {
            // Proximity events share 64 ms slots so that nearby agents share
            // timer steps.
            delay = std::min(delay, (event | 0x3f) - t);
            any = true;
        }
    }
    AgTimer& timer = (*m_ctx).world[m_world].timer;
    // An agent with nothing pending leaves the queue and costs no timer steps.
    if (!any) {
        if (IsQueued())
            GetTimer()->Remove(this);
        return;
    }
    // An event already due (a step that came late) runs at once.
    if (int32_t(t - timer.GetTime()) < 0)
        t = timer.GetTime();
    timer.Schedule(this, t + delay, m_id);
}

// Handles whatever is due in a fixed order: a stale move, the segment's end, the rotation's end,
// then the checks, and finally queues the next callback.
void AgAgent::OnTimer() {
    const uint32_t t = Now();
    if (m_flags & INTERNAL_FLAG_MOVEMENT_STALE) {
        // A speed change that no move order followed: the move goes on at
        // the new speed toward the target it had.
        LogWrite(LOG_ERROR, "Agent %u: speed changed without a move order; the move is issued again", m_id);
        m_flags &= ~INTERNAL_FLAG_MOVEMENT_STALE;
        if (IsInWorld() && AgentPointIsValid(m_targetPoint)) {
            MoveTo(m_targetPoint, m_moveTargetAgent, 0xffffffffu);
            // MoveTo has run the checks and rescheduled already.
            return;
        }
    }
    const bool moving = IsMoving();
    const uint32_t stop = m_timeStopMovement;
    bool ended = moving && Reached(t, stop);
    // At the end of a segment its exact end point is used, not a position extrapolated past it by
    // a late step.
    AgentPoint p = ended ? m_segmentPoint : PointAt(t);
    if (ended) {
        ASSERTMSG(AgentPointIsValid(m_point) && AgentPointIsValid(m_segmentPoint) && AgentPointIsValid(m_targetPoint),
                  "m_targetPoint.position != AGENT_INVALID_POSITION");
        if (m_flags & INTERNAL_FLAG_MULTI_SEGMENT) {
            // The segment's end is where the next one starts.
            m_point = m_segmentPoint;
            m_pointTime = t;
            // Point, time and stop time are settled by hand, so SetSegment starts from the
            // segment's end and not from the finished motion.
            m_timeStopMovement = 0;
            SetSegment(m_targetPoint, false, false);
        } else {
            // Reaching the target reports "done", whereas StopMovement reports "stopped".
            StopAt(m_targetPoint);
            NotifyClient(AGENT_NOTIFY_MOVE_DONE, nullptr, &m_moveNotifyValue);
        }
        // Both branches may have changed m_point, and the checks below need its new value.
        p = m_point;
    }
    if (IsRotating() && Reached(t, m_timeStopRotation)) {
        // Durations are rounded down to whole milliseconds, so the target is taken exactly instead
        // of the angle reached. An endless rotation keeps its present angle, which must be read
        // before the stop time is cleared.
        const float final = std::isinf(m_targetAngle) ? AngleAt(t) : m_targetAngle;
        m_timeStopRotation = 0;
        UpdateToNow();
        m_angle = final;
        m_direction = AgentVec2{std::cos(final), std::sin(final)};
        m_rotationRate = 0;
        m_targetAngle = 0;
        NotifyClient(AGENT_NOTIFY_ROTATE_DONE, nullptr, &m_rotateNotifyValue);
    }

    bool gridChanged = false;
    bool obstacleChanged = false;
    // Each check can trigger the next: a grid change forces the obstacle check, either of them
    // forces the radius check, and a change in any of the three leads to the visibility check. The
    // end of a segment runs them all.
    if ((m_timeMapEvent && Reached(t, m_timeMapEvent)) || ended)
        gridChanged = GridCheck(t, p);
    if ((m_timeObstacleEvent && Reached(t, m_timeObstacleEvent)) || ended || gridChanged)
        obstacleChanged = ObstacleCheck(t, p);
    bool radiusRan = true;
    bool radiusChanged = false;
    AgGathered gathered = AgGathered::None;
    if ((m_timeRadiusEvent && Reached(t, m_timeRadiusEvent)) || ended)
        radiusChanged = RadiusCheck(t, p, true, false, &gathered);
    else if (gridChanged || obstacleChanged)
        radiusChanged = RadiusCheck(t, p, obstacleChanged, false, &gathered);
    else
        radiusRan = false;
    if (radiusRan) {
        if (ended)
            VisibilityCheck(t, p, true, false, gathered);
        else if (gridChanged || obstacleChanged || radiusChanged)
            VisibilityCheck(t, p, obstacleChanged || radiusChanged, false, gathered);
    }
    Reschedule(t);
}

void AgAgent::Destroy() {
    // A second call does nothing, so the notification is queued once.
    if (IsDestroying())
        return;
    const bool placed = AgentPointIsValid(m_point);
    // The position is taken before the flag is cleared, while the agent still counts as being in
    // the world.
    const AgentPoint p = placed ? PointAt(Now()) : AgentPoint{};
    m_flags &= ~INTERNAL_FLAG_IN_WORLD;
    // Runs the checks with the agent already marked as out of the world.
    if (placed)
        Place(p);
    // Has to follow Place, which ends in Reschedule and may have queued the agent again.
    if (IsQueued())
        GetTimer()->Remove(this);
    if (m_world == WORLD_SYNC)
        (*m_ctx).notify.Queue(AGENT_NOTIFY_DESTROYED, AsParty(), nullptr, 0);
    // Lets the destructor's first assertion pass; the object itself is not freed here.
    m_flags |= INTERNAL_FLAG_DESTROYING;
}
