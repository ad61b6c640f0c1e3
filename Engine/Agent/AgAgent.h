// One agent in one world: a straight movement toward a segment point at a
// fixed speed, a facing direction, an optional rotation toward a target
// angle, and the times of its next events. The agent is its own node in its
// world's timer queue: the queue calls it at the earliest of its event
// times, and it then finishes segments and rotations, runs its proximity
// checks and queues itself again. Positions between events are computed on
// demand from the last point, the velocity and the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Base/Rtl/Assert.h"
#include "Engine/Agent/AgMap.h"
#include "Engine/Agent/AgNotify.h"
#include "Engine/Agent/AgTimer.h"
#include "Engine/Agent/Agent.h"

// Internal bits of the flag word.
enum : uint32_t {
    INTERNAL_FLAG_DESTROYING = 0x10000,
    INTERNAL_FLAG_IN_WORLD = 0x20000,
    INTERNAL_FLAG_MULTI_SEGMENT = 0x40000,
    INTERNAL_FLAG_MOVEMENT_STALE = 0x80000,
    INTERNAL_FLAG_MASK = 0x3f0000,
};

// Delays beyond this mean "never" (about six days).
constexpr uint32_t AG_NEVER_MS = 0x1fffffff;

struct AgAgentInit {
    unsigned world = WORLD_SYNC;
    AgentId id = 0;
    uint32_t createValue = 0;
    uint32_t agentDef = 0;
    uint32_t classValue = 0;
    uint32_t flags = 0;  // server bits
    AgentPoint point;
    AgentVec2 direction;
    uint32_t facingMode = 0;
    float maxSpeed = 0;
    float moveSpeed = AGENT_MAX_MOVE_SPEED;
    float boundingRadius = 0;
    uint32_t teamToken = 0;
    float teamRadius = 0;
    uint32_t stopTime = 0;      // segment end in this world's time; 0 not moving
    uint32_t rotationEnd = 0;   // 0 not rotating
    uint32_t pointTime = 0;
    uint32_t obstacleRetries = 0;
    AgentVec2 velocity;
    AgentPoint targetPoint;
    AgentId moveTargetAgent = 0;
    AgentPoint segmentPoint;
};

struct AgentContext;
struct AgNeighbourSet;

// What a radius check's gathering holds for the visibility check that
// follows it (see RadiusCheck).
enum class AgGathered {
    None,   // not the visibility check's neighbours, or no longer as found
    Fresh,  // as found, with this agent's present motion
    Moved,  // at the places found, but this agent has moved differently since
};

class alignas(64) AgAgent final : public AgTimerNode {
public:
    // Registers the agent in its world (the slot must be free) and, in the
    // synchronised world, calls its definition's class factory.
    explicit AgAgent(const AgAgentInit& init);
    ~AgAgent() override;

    void OnTimer() override;

    AgentId GetId() const { return m_id; }
    unsigned GetWorld() const { return m_world; }
    uint32_t GetFlags() const { return m_flags; }
    uint32_t GetAgentDef() const { return m_agentDef; }
    uint32_t GetClassValue() const { return m_classValue; }
    void SetClassValue(uint32_t value) { m_classValue = value; }
    bool IsMoving() const { return m_timeStopMovement != 0; }
    bool IsRotating() const { return m_timeStopRotation != 0; }
    bool IsInWorld() const { return m_flags & INTERNAL_FLAG_IN_WORLD; }
    bool IsDestroying() const { return m_flags & INTERNAL_FLAG_DESTROYING; }
    bool IsInvisible() const { return m_flags & AGENT_FLAG_INVISIBLE; }
    uint32_t GetTeamToken() const { return m_teamToken; }
    AgentVec2 GetVelocity() const { return m_velocity; }
    float GetMaxSpeed() const { return m_maxSpeed; }
    float GetMoveSpeed() const { return m_moveSpeed; }
    uint32_t GetFacingMode() const { return m_facingMode; }
    const AgentPoint& GetPoint() const { return m_point; }
    const AgentPoint& GetSegmentPoint() const { return m_segmentPoint; }
    const AgentPoint& GetTargetPoint() const { return m_targetPoint; }
    const AgentPoint& GetLastValidPoint() const { return m_lastValidPoint; }
    AgentId GetMoveTargetAgent() const { return m_moveTargetAgent; }
    uint32_t GetStopTime() const { return m_timeStopMovement; }
    uint32_t GetRotationEnd() const { return m_timeStopRotation; }
    uint32_t GetPointTime() const { return m_pointTime; }
    float GetRotationRate() const { return m_rotationRate; }
    float GetTargetAngle() const { return m_targetAngle; }
    float GetBoundingRadius() const { return m_boundingRadius; }
    float GetTeamRadius() const { return m_teamRadius; }
    uint32_t GetObstacleRetries() const { return m_obstacleRetries; }
    uint32_t GetRadiusEventTime() const { return m_timeRadiusEvent; }
    uint32_t GetMapEventTime() const { return m_timeMapEvent; }
    const AgCellRect& GetCellRect(unsigned layer) const { return m_rect[layer]; }
    // The radius the agent's definition adds when two of its agents meet.
    float DefRadius() const;
    // Contact and visibility circles of the grid's two layers.
    float GridRadius(unsigned layer) const;
    AgNotify::Party AsParty() const { return AgNotify::Party{m_id, m_agentDef, IsDestroying()}; }
    uint32_t Now() const;

    AgentPoint PointAt(uint32_t t) const;
    // PointAt with the world rectangle at hand, inline: the tracker asks it
    // of every agent on every tick.
    AgentPoint PointAt(uint32_t t, const AgentRect& worldDims) const;
    // PointAt's x and y alone, as the proximity checks ask them of every
    // neighbour (the same arithmetic without the point's other fields),
    // clamped into the world rectangle the caller passes. Defined inline
    // beside those checks (AgProx.cpp), their only caller.
    AgentVec2 PosAt(uint32_t t, const AgentRect& worldDims) const;
    float AngleAt(uint32_t t);
    AgentVec2 DirectionAt(uint32_t t);
    void UpdateToNow();
    void SetSegment(const AgentPoint& point, bool multiSegment, bool setDirection);
    void MoveTo(const AgentPoint& point, AgentId moveTargetAgent, uint32_t plane);
    void StopAt(const AgentPoint& point);
    void Place(const AgentPoint& point);
    void StopMovement();
    void StopRotation();
    void Rotate(float targetAngle, float rate);
    void SetDirection(AgentVec2 direction, uint32_t facingMode);
    void SetMoveSpeed(float speed, uint32_t facingMode);
    void SetMaxSpeed(float speed);
    void SetFlags(uint32_t flags);
    void SetTeamToken(uint32_t token);
    void SyncFrom(AgAgent& twin, bool rotate);
    void Reschedule(uint32_t t);
    void Destroy();
    void SetMoveNotifyValue(uint32_t value) { m_moveNotifyValue = value; }
    void SetRotateNotifyValue(uint32_t value) { m_rotateNotifyValue = value; }

    // Proximity (AgProx.cpp).
    bool GridCheck(uint32_t t, const AgentPoint& p);
    bool ObstacleCheck(uint32_t t, const AgentPoint& p);
    // A radius check reports in *gathered whether the neighbours it last
    // gathered are the ones a visibility check of this agent would gather,
    // and how they stand: as found (it changed nothing after gathering them),
    // or at the same places while this agent's own motion changed since (a
    // slide or a stop). The visibility check that follows it at once, with
    // nothing in between, may then take them (reuse) instead of gathering
    // them again.
    bool RadiusCheck(uint32_t t, const AgentPoint& p, bool recalcAll, bool force,
                     AgGathered* gathered = nullptr);
    void VisibilityCheck(uint32_t t, const AgentPoint& p, bool recalcAll, bool force,
                         AgGathered reuse = AgGathered::None);
    // With near, this agent's neighbours as a radius check gathered them a
    // moment ago from layer 1 under its rectangle, at the present time and
    // at p, the clearance test reads them instead of querying the grid.
    AgentPoint Deflect(const AgentPoint& p, AgentVec2 centre, float combinedRadiusSq,
                       const AgNeighbourSet* near = nullptr);
    bool ClearanceTest(const AgentPoint& p, const AgentPoint& d, const AgNeighbourSet* near = nullptr);
    // Lets the agent be deleted by its context's teardown without a
    // destruction (its grid cells and timer go with the context).
    void ForgetForTeardown() { m_flags = (m_flags | INTERNAL_FLAG_DESTROYING) & ~INTERNAL_FLAG_IN_WORLD; }
    // Drops the stored grid rectangles (the grid was sized anew) and enters
    // the grid again.
    void Regrid();

private:
    AgentPoint Extrapolate(uint32_t t, const AgentRect& worldDims) const;
    // Fills *set with the agents under rect in one layer of the grid and
    // their motion at t relative to this agent at p, and writes to
    // set->kept, in order, the places of those that keep passes (the radius
    // or the visibility check's test); returns how many passed. Defined
    // beside the checks (AgProx.cpp), its only callers.
    template <class Keep>
    size_t Gather(AgNeighbourSet* set, uint32_t t, const AgentPoint& p, unsigned layer, const AgCellRect& rect,
                  const Keep& keep) const;
    // A gathering of this agent that still stands (the same neighbours at the
    // same places, at t and p) worked out again for this agent's present
    // motion, and narrowed by keep as Gather does.
    template <class Keep>
    size_t Refresh(AgNeighbourSet* set, uint32_t t, const AgentPoint& p, const Keep& keep) const;
    // Another agent of this agent's world, or null.
    AgAgent* Peer(AgentId id) const;
    // Queues a notification from the predicted copy (the synchronised copy's
    // movement and rotation news is not told).
    void NotifyClient(uint32_t code, const AgAgent* other, uint32_t* value);
    void SetPointChecked(const AgentPoint& point);

    // What the proximity checks read of every neighbour (its motion, flags
    // and contact distance) comes first, so that a neighbour costs the
    // object's first two cache lines: the timer link and these.
    uint32_t m_flags;
    uint32_t m_timeStopMovement = 0;
    uint32_t m_pointTime = 0;
    uint32_t m_agentDef;
    AgentPoint m_point;
    AgentPoint m_segmentPoint;
    AgentVec2 m_velocity;
    uint32_t m_teamToken;
    float m_boundingRadius;
    AgentId m_id;
    AgentId m_moveTargetAgent = 0;
    float m_teamRadius;
    uint32_t m_timeRadiusEvent = 0;
    AgentContext* m_ctx;
    uint32_t m_createValue;
    uint32_t m_classValue;
    unsigned m_world;
    uint32_t m_timeMapEvent = 0;
    uint32_t m_timeObstacleEvent = 0;
    uint32_t m_timeStopRotation = 0;
    uint32_t m_moveNotifyValue = 0;
    uint32_t m_rotateNotifyValue = 0;
    float m_maxSpeed;
    float m_moveSpeed;
    uint32_t m_obstacleRetries = 0;
    AgentPoint m_lastValidPoint;
    AgentPoint m_targetPoint;
    float m_angle;
    AgentVec2 m_direction;
    uint32_t m_facingMode;
    float m_rotationRate = 0;
    float m_targetAngle = 0;
    AgCellRect m_rect[AG_MAP_LINKS];
};

inline AgentPoint AgAgent::Extrapolate(uint32_t t, const AgentRect& d) const {
    ASSERTMSG(AgentPointIsValid(m_point), "m_point.position != AGENT_INVALID_POSITION");
    // A moving agent's line ends at its stop time.
    if (IsMoving() && int32_t(t - m_timeStopMovement) >= 0)
        t = m_timeStopMovement;
    const double s = double(int32_t(t - m_pointTime)) * 0.001;
    const float sf = float(s);
    AgentPoint p = m_point;
    p.surface = nullptr;
    if (m_velocity.x != 0.0f || m_velocity.y != 0.0f) {
        p.x = m_point.x + m_velocity.x * sf;
        p.y = m_point.y + m_velocity.y * sf;
    }
    p.x = p.x < d.x0 ? d.x0 : p.x > d.x1 ? d.x1 : p.x;
    p.y = p.y < d.y0 ? d.y0 : p.y > d.y1 ? d.y1 : p.y;
    return p;
}

inline AgentPoint AgAgent::PointAt(uint32_t t, const AgentRect& worldDims) const {
    if (IsMoving() && int32_t(t - m_timeStopMovement) >= 0)
        return m_segmentPoint;
    if (!AgentPointIsValid(m_point))
        return AgentPoint{};
    return Extrapolate(t, worldDims);
}

// Geometry shared by the proximity checks and the tracker.
float AgentCombinedRadiusSq(const AgAgent& a, const AgAgent& b);
float AgentTimeToContact(float d2, float w2, float dw, float r2);
