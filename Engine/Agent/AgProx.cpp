// Proximity: the grid check, contacts with map obstacles and with other
// agents (stop, arrive or slide past), the visibility check that brings
// other agents' contact events forward, and the clearance test.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Math.h"
#include "Engine/Agent/AgAgent.h"
#include "Engine/Agent/AgContext.h"
#include "Engine/Agent/AgPath.h"

// Inline: the proximity checks call it for every neighbour they test.
[[gnu::always_inline]] inline AgentVec2 AgAgent::PosAt(uint32_t t, const AgentRect& d) const {
    if (IsMoving() && int32_t(t - m_timeStopMovement) >= 0)
        return AgentVec2{m_segmentPoint.x, m_segmentPoint.y};
    if (!AgentPointIsValid(m_point))
        return AgentVec2{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    float x = m_point.x, y = m_point.y;
    if (((std::bit_cast<uint32_t>(m_velocity.x) | std::bit_cast<uint32_t>(m_velocity.y)) << 1) != 0) {
        const float sf = float(double(int32_t(t - m_pointTime)) * 0.001);
        x = m_point.x + m_velocity.x * sf;
        y = m_point.y + m_velocity.y * sf;
    }
    x = x < d.x0 ? d.x0 : x > d.x1 ? d.x1 : x;
    y = y < d.y0 ? d.y0 : y > d.y1 ? d.y1 : y;
    return AgentVec2{x, y};
}

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr uint32_t CONTACT_CAP_MS = 60000;

uint32_t NonZero(uint32_t t) {
    return t ? t : 1;
}

// Milliseconds until a contact that lies tc seconds ahead: rounded up,
// capped at a minute, at least 1.
uint32_t ContactDelayMs(float tc) {
    const double ms = std::ceil(std::min(double(tc) * 1000.0, double(CONTACT_CAP_MS)));
    return ms < 1.0 ? 1u : uint32_t(ms);
}

AgentRect CellRectInUnits(const AgCellRect& r) {
    return AgentRect{r.x0 * AGENT_CELL_SIZE, r.y0 * AGENT_CELL_SIZE, r.x1 * AGENT_CELL_SIZE, r.y1 * AGENT_CELL_SIZE};
}

bool HasCollide(const AgAgent& a) {
    return a.GetFlags() & AGENT_FLAG_COLLIDE;
}

// Where another agent stands at time t and how it moves, seen from an agent
// at p moving with velocity v. Inlined into the gathering of neighbours.
[[gnu::always_inline]] inline AgNeighbour RelativeMotion(AgAgent& q, AgentId id, uint32_t t, const AgentRect& dims,
                                                          const AgentPoint& p, const AgentVec2& v) {
    AgNeighbour m;
    m.agent = &q;
    m.id = id;
    m.qp = q.PosAt(t, dims);
    m.dx = m.qp.x - p.x;
    m.dy = m.qp.y - p.y;
    const AgentVec2 qv = q.GetVelocity();
    m.wx = qv.x - v.x;
    m.wy = qv.y - v.y;
    m.dw = m.dx * m.wx + m.dy * m.wy;
    return m;
}

// The neighbours a check walks are scattered objects, each read once: the
// objects some ids ahead are fetched while the current one is read.
constexpr size_t PREFETCH_AHEAD = 8;

// A world's agents by id, read once per gathering.
struct AgPeers {
    AgAgent* const* agents;
    size_t count;
    explicit AgPeers(const std::vector<AgAgent*>& v) : agents(v.data()), count(v.size()) {}
    AgAgent* operator[](AgentId id) const { return id < count ? agents[id] : nullptr; }
    void Prefetch(AgentId id) const {
        if (const AgAgent* q = (*this)[id]) {
            // The two cache lines that hold what the gathering reads.
            const char* at = reinterpret_cast<const char*>(q);
            __builtin_prefetch(at);
            __builtin_prefetch(at + 64);
        }
    }
};

// Writes, in order, the places of the gathered neighbours that keep (the
// neighbour's entry) passes to set->kept, without a branch on the test;
// returns how many were kept.
template <class Keep>
[[gnu::always_inline]] inline size_t NarrowPeers(AgNeighbourSet* set, const Keep& keep) {
    const size_t count = set->count;
    if (set->kept.size() < count)
        set->kept.resize(count);
    uint32_t* kept = set->kept.data();
    const AgNeighbour* near = set->near.data();
    size_t n = 0;
    for (size_t i = 0; i < count; ++i) {
        kept[n] = uint32_t(i);
        n += keep(near[i]);
    }
    return n;
}

// AgentCombinedRadiusSq, inlined into the checks, with the radius that the
// agents' definition adds when both share it (defRadius, the checking
// agent's) passed in rather than read through the neighbour.
[[gnu::always_inline]] inline float CombinedRadiusSq(const AgAgent& a, const AgAgent& b, float defRadius) {
    float r;
    if (a.GetAgentDef() == b.GetAgentDef()) {
        if (a.GetTeamToken() && a.GetTeamToken() == b.GetTeamToken() && a.GetMoveTargetAgent() != b.GetId() &&
            b.GetMoveTargetAgent() != a.GetId())
            r = 2 * std::min(a.GetTeamRadius(), b.GetTeamRadius());
        else
            r = a.GetBoundingRadius() + b.GetBoundingRadius() + defRadius;
    } else {
        r = a.GetBoundingRadius() + b.GetBoundingRadius();
    }
    return r * r;
}

// Whether along / sqrt(prod) > 0.5 (a neighbour within 60 degrees of the
// course, with along = v . d and prod = |v|^2 |d|^2). Where 4 along^2 and
// prod lie clearly apart they decide it as the quotient does, without the
// root and the division; only where they lie within rounding of each other
// is the quotient itself taken, so the answer is always the quotient's.
[[gnu::always_inline]] inline bool WithinCone(float along, float prod) {
    const double a4 = 4.0 * double(along) * double(along);
    const double p = double(prod);
    const bool inside = a4 > p * (1.0 + 1e-5);
    const bool outside = a4 < p * (1.0 - 1e-5);
    if (__builtin_expect(!(inside | outside), 0))
        return along / std::sqrt(prod) > 0.5f;
    return inside;
}

// Whether a neighbour stands apart from the checking agent: not both
// offsets zero (of either sign). Read from the bits, the two comparisons
// are one test: a float is zero exactly when all but its sign bit are.
[[gnu::always_inline]] inline bool Apart(float dx, float dy) {
    uint32_t bx, by;
    memcpy(&bx, &dx, 4);
    memcpy(&by, &dy, 4);
    return ((bx | by) << 1) != 0;
}

// The neighbours the radius check of an agent (id self, velocity v) tests:
// other visible colliders that close in (or all with force), within the
// cone of 60 degrees around the course.
struct AheadTest {
    AgentId self;
    AgentVec2 v;
    float v2;
    bool force;
    AheadTest(AgentId id, AgentVec2 velocity, bool f)
        : self(id), v(velocity), v2(velocity.x * velocity.x + velocity.y * velocity.y), force(f) {}
    [[gnu::always_inline]] bool operator()(const AgNeighbour& rel) const {
        const AgAgent& q = *rel.agent;
        const float d2 = rel.dx * rel.dx + rel.dy * rel.dy;
        const float along = v.x * rel.dx + v.y * rel.dy;
        const bool other = rel.id != self;
        // Visible and colliding, read together.
        const bool visibleCollider =
            (q.GetFlags() & (AGENT_FLAG_INVISIBLE | AGENT_FLAG_COLLIDE)) == AGENT_FLAG_COLLIDE;
        const bool closing = ((rel.dw <= 0) | force) & Apart(rel.dx, rel.dy);
        const bool ahead = (along > 0) & WithinCone(along, v2 * d2);
        return other & visibleCollider & closing & ahead;
    }
};

// The neighbours the visibility check of an agent (id self) tests: other
// colliding movers that close in (or all with force).
struct ClosingTest {
    AgentId self;
    bool force;
    [[gnu::always_inline]] bool operator()(const AgNeighbour& rel) const {
        const AgAgent& q = *rel.agent;
        const bool other = rel.id != self;
        const bool live = !q.IsDestroying();
        const bool moving = q.IsMoving();
        const bool collides = HasCollide(q);
        const bool closing = ((rel.dw <= 0) | force) & Apart(rel.dx, rel.dy);
        return other & live & moving & collides & closing;
    }
};

// The fast reciprocal square root, 0 for a zero length.
float FastInvLength(float len2) {
    if (!(len2 > 0))
        return 0;
    float v = len2;
    MathFastRsqrt(&v);
    return v;
}

}  // namespace

float AgentCombinedRadiusSq(const AgAgent& a, const AgAgent& b) {
    return CombinedRadiusSq(a, b, a.DefRadius());
}

float AgentTimeToContact(float d2, float w2, float dw, float r2) {
    if (w2 == 0)
        return INF;
    const float c = d2 - r2;
    if (c < 0)
        return 0;  // already touching
    const float disc = dw * dw - w2 * c;
    if (disc <= 0)
        return INF;
    const float t = (-dw - std::sqrt(disc)) / w2;
    return t < 0 ? INF : t;
}

bool AgAgent::GridCheck(uint32_t t, const AgentPoint& p) {
    AgMap& map = (*m_ctx).world[m_world].map;
    m_timeMapEvent = 0;
    AgCellRect r0, r1;
    const bool placed = AgentPointIsValid(p) && IsInWorld();
    if (placed) {
        if (!IsInvisible())
            r0 = AgMap::CellRect(p.x, p.y, GridRadius(0));
        r1 = AgMap::CellRect(p.x, p.y, GridRadius(1));
    }
    const bool moved0 = map.Move(0, m_id, &m_rect[0], r0);
    const bool moved1 = map.Move(1, m_id, &m_rect[1], r1);
    if (placed && (m_velocity.x != 0 || m_velocity.y != 0)) {
        uint32_t best = AG_NEVER_MS;
        const float v[2] = {m_velocity.x, m_velocity.y};
        const float at[2] = {p.x, p.y};
        for (unsigned axis = 0; axis < 2; ++axis) {
            if (v[axis] == 0)
                continue;
            for (unsigned layer = 0; layer < AG_MAP_LINKS; ++layer) {
                const AgCellRect& rect = m_rect[layer];
                if (rect.IsEmpty())
                    continue;
                const float r = GridRadius(layer);
                const float lower = (axis ? rect.y0 : rect.x0) * AGENT_CELL_SIZE;
                const float upper = (axis ? rect.y1 : rect.x1) * AGENT_CELL_SIZE;
                const float dist = v[axis] > 0 ? upper - (at[axis] + r) : (at[axis] - r) - lower;
                best = std::min(best, ContactDelayMs(dist / std::fabs(v[axis])));
            }
        }
        if (best < AG_NEVER_MS)
            m_timeMapEvent = NonZero(t + best);
    }
    return moved0 || moved1;
}

void AgAgent::Regrid() {
    m_rect[0] = AgCellRect{};
    m_rect[1] = AgCellRect{};
    GridCheck(Now(), PointAt(Now()));
    Reschedule(Now());
}

bool AgAgent::ObstacleCheck(uint32_t t, const AgentPoint& p) {
    bool changed = false;
    for (;;) {
        if (!IsMoving() || !HasCollide(*this)) {
            m_timeObstacleEvent = 0;
            return changed;
        }
        AgentVec2 centre;
        float obstacleRadius = 0;
        const float time =
            AgPathObstacleTime(p, m_velocity, m_boundingRadius, CellRectInUnits(m_rect[0]), &centre, &obstacleRadius);
        const uint32_t ms = time > 536870.9375f ? AG_NEVER_MS : uint32_t(std::lround(double(time) * 1000.0));
        if (ms) {
            m_timeObstacleEvent = ms == AG_NEVER_MS ? 0 : NonZero(t + ms);
            return changed;
        }
        changed = true;
        const float r = m_boundingRadius + obstacleRadius;
        const float r2 = r * r;
        const float tx = m_targetPoint.x - centre.x;
        const float ty = m_targetPoint.y - centre.y;
        if (!(m_flags & AGENT_FLAG_NO_STOP_AT_OBSTACLE) && tx * tx + ty * ty < r2) {
            // The target lies inside the obstacle: it cannot be reached.
            NotifyClient(AGENT_NOTIFY_MOVE_STOPPED, nullptr, &m_moveNotifyValue);
            StopAt(p);
            continue;
        }
        if (m_obstacleRetries++ >= 6) {
            m_timeObstacleEvent = 0;
            return changed;
        }
        const AgentPoint d = Deflect(p, centre, r2);
        if (!AgentPointIsValid(d)) {
            m_timeObstacleEvent = 0;
            return changed;
        }
        SetSegment(d, true, false);
        GridCheck(t, p);
    }
}

AgentPoint AgAgent::Deflect(const AgentPoint& p, AgentVec2 c, float r2, const AgNeighbourSet* near) {
    if (!AgentPointIsValid(m_targetPoint) || AgentPointSamePos(m_targetPoint, p))
        return AgentPoint{};
    const float tcx = m_targetPoint.x - c.x;
    const float tcy = m_targetPoint.y - c.y;
    if (tcx * tcx + tcy * tcy < r2)
        return AgentPoint{};
    float nx = m_targetPoint.y - p.y;
    float ny = p.x - m_targetPoint.x;
    const float nlen = std::sqrt(nx * nx + ny * ny);
    nx /= nlen;
    ny /= nlen;
    const float dist = (nx * c.x + ny * c.y) - (nx * p.x + ny * p.y);
    const float r = std::sqrt(r2);
    if (std::fabs(dist) > r + 1.0f)
        return AgentPoint{};  // the obstacle is beside the course, not on it
    const float side = r + 10.0f - std::fabs(dist);
    float sx = dist >= 0 ? -m_velocity.y : m_velocity.y;
    float sy = dist >= 0 ? m_velocity.x : -m_velocity.x;
    const float slen = std::sqrt(sx * sx + sy * sy);
    if (!(slen > 0))
        return AgentPoint{};
    sx /= slen;
    sy /= slen;
    AgentPoint d = AgentPointMake(p.x + side * sx, p.y + side * sy, p.plane);
    if (!AgInsideWorld(d.x, d.y) || !AgPathPointOn(d) || !ClearanceTest(p, d, near))
        return AgentPoint{};
    AgentPoint trace[4];
    const unsigned n = AgPathTraceLine(p, AgentVec2{d.x - p.x, d.y - p.y}, true, 4, trace);
    for (unsigned i = 0; i < n; ++i)
        if (trace[i].plane != p.plane)
            return AgentPoint{};
    return d;
}

// The checks below gather their neighbours with their relative motion, once
// each, narrowing them as they go, in order, to those that close in (or all
// with force) and that they may meet: without a branch on each neighbour's
// motion, whose direction is as likely one way as the other, so that a
// branch on it would be mispredicted half the time. What they keep they then
// test one by one. Gathering and narrowing read only the neighbours' state
// and leave it as it is.
template <class Keep>
size_t AgAgent::Gather(AgNeighbourSet* set, uint32_t t, const AgentPoint& p, unsigned layer, const AgCellRect& rect,
                       const Keep& keep) const {
    const AgentWorld& w = m_ctx->world[m_world];
    const AgentRect dims = m_ctx->worldDims;
    // A rectangle of one cell (most are) is read in place.
    size_t count = 0;
    const AgentId* ids = w.map.SingleCell(layer, rect, &count);
    if (!ids) {
        w.map.Query(&set->ids, layer, rect);
        ids = set->ids.data();
        count = set->ids.size();
    }
    if (set->near.size() < count)
        set->near.resize(count);
    if (set->kept.size() < count)
        set->kept.resize(count);
    AgNeighbour* near = set->near.data();
    uint32_t* kept = set->kept.data();
    size_t n = 0;
    size_t k = 0;
    const AgPeers peers(w.agents);
    // The first few are fetched together before the walk starts; from then
    // on each step fetches the one that many places ahead.
    for (size_t i = 0; i < PREFETCH_AHEAD && i < count; ++i)
        peers.Prefetch(ids[i]);
    for (size_t i = 0; i < count; ++i) {
        if (i + PREFETCH_AHEAD < count)
            peers.Prefetch(ids[i + PREFETCH_AHEAD]);
        const AgentId qid = ids[i];
        ASSERTMSG(qid, "otherAgent");
        AgAgent* q = peers[qid];
        if (!q)
            continue;
        near[n] = RelativeMotion(*q, qid, t, dims, p, m_velocity);
        kept[k] = uint32_t(n);
        k += keep(near[n]);
        ++n;
    }
    set->count = n;
    ++set->gatherings;
    return k;
}

template <class Keep>
size_t AgAgent::Refresh(AgNeighbourSet* set, uint32_t t, const AgentPoint& p, const Keep& keep) const {
    const AgentRect dims = m_ctx->worldDims;
    AgNeighbour* near = set->near.data();
    uint32_t* kept = set->kept.data();
    size_t k = 0;
    for (size_t i = 0; i < set->count; ++i) {
        AgNeighbour& m = near[i];
        if (m.id == m_id) {
            // This agent's own entry: its place may have been set anew.
            m = RelativeMotion(*m.agent, m.id, t, dims, p, m_velocity);
        } else {
            const AgentVec2 qv = m.agent->GetVelocity();
            m.wx = qv.x - m_velocity.x;
            m.wy = qv.y - m_velocity.y;
            m.dw = m.dx * m.wx + m.dy * m.wy;
        }
        kept[k] = uint32_t(i);
        k += keep(m);
    }
    return k;
}

bool AgAgent::RadiusCheck(uint32_t t, const AgentPoint& p, bool recalcAll, bool force, AgGathered* gathered) {
    AgentContext& c = (*m_ctx);
    // An event already due counts as a full recalculation.
    if (!recalcAll && m_timeRadiusEvent && int32_t(m_timeRadiusEvent - t) <= 0)
        recalcAll = true;
    const uint32_t window = (m_timeRadiusEvent && !recalcAll) ? m_timeRadiusEvent - t : AG_NEVER_MS;
    float best = float(window) * 0.001f;
    uint32_t delay = AG_NEVER_MS;
    bool changed = false;
    bool fresh = false;
    AgNeighbourSet& set = c.radiusNear;
    const AgMap& map = c.world[m_world].map;
    const float defRadius = DefRadius();
    // The last gathering of this check stands while nothing else gathered
    // into the set and neither the grid nor this agent's rectangles changed:
    // what follows a contact below moves this agent alone, so its neighbours
    // are where they were found, and only the relative motion is new.
    bool haveGathering = false;
    uint64_t gatheringId = 0;
    uint64_t gridChanges = 0;
    AgCellRect rect0, rect1;
    auto stands = [&] {
        return haveGathering && set.gatherings == gatheringId && map.GetChanges() == gridChanges &&
               m_rect[0] == rect0 && m_rect[1] == rect1;
    };
    bool restart = true;
    while (restart) {
        restart = false;
        fresh = false;
        // Only a colliding mover meets others; a stop below ends the search.
        if (!IsMoving() || !HasCollide(*this))
            break;
        // The contact circles (layer 0) under the visibility rectangle. Both
        // of a visible agent's circles have one radius, so it stands under
        // the same cells in both layers, and layer 1 holds layer 0's agents
        // and the invisible ones, which this check passes over. Where this
        // agent's two rectangles agree, layer 1 gives this check the same
        // agents in the same order and the visibility check all it needs.
        const bool gatheredLayer1 = m_rect[0] == m_rect[1];
        const AheadTest ahead(m_id, m_velocity, force);
        size_t kept;
        if (stands()) {
            kept = Refresh(&set, t, p, ahead);
        } else {
            kept = Gather(&set, t, p, gatheredLayer1 ? 1 : 0, m_rect[1], ahead);
            haveGathering = true;
            gatheringId = set.gatherings;
            gridChanges = map.GetChanges();
            rect0 = m_rect[0];
            rect1 = m_rect[1];
        }
        fresh = gatheredLayer1;
        for (size_t k = 0; k < kept; ++k) {
            const AgNeighbour& rel = set.near[set.kept[k]];
            AgAgent* q = rel.agent;
            const AgentId qid = rel.id;
            const AgentVec2 qp = rel.qp;
            const float dx = rel.dx, dy = rel.dy, wx = rel.wx, wy = rel.wy, dw = rel.dw;
            const float d2 = dx * dx + dy * dy;
            const float r2 = CombinedRadiusSq(*q, *this, defRadius);
            if (r2 >= d2) {
                // What follows moves this agent (and may run other checks
                // over the set): the scan starts again, from the gathering
                // where it still stands.
                fresh = false;
                if (qid == m_moveTargetAgent) {
                    NotifyClient(AGENT_NOTIFY_MOVE_DONE, q, &m_moveNotifyValue);
                    StopAt(p);
                } else {
                    // The clearance test of the slide reads the gathering
                    // when it holds what it would query: this agent's
                    // contact rectangle in layer 0, at the present time.
                    const AgNeighbourSet* near = gatheredLayer1 && t == Now() ? &set : nullptr;
                    AgentPoint d;
                    const bool giveUp = AgentPointSamePos(m_targetPoint, m_point) || m_obstacleRetries++ > 5 ||
                                        !AgentPointIsValid(d = Deflect(p, AgentVec2{qp.x, qp.y}, r2, near));
                    if (giveUp) {
                        NotifyClient(AGENT_NOTIFY_MOVE_STOPPED, nullptr, &m_moveNotifyValue);
                        StopAt(p);
                    } else {
                        SetSegment(d, true, false);
                        ObstacleCheck(t, p);
                        GridCheck(t, p);
                    }
                }
                changed = true;
                restart = true;
                break;
            }
            const float tc = AgentTimeToContact(d2, wx * wx + wy * wy, dw, r2);
            if (tc < best) {
                best = tc;
                delay = ContactDelayMs(tc);
            }
        }
    }
    m_timeRadiusEvent = delay < AG_NEVER_MS ? NonZero(t + delay) : 0;
    if (gathered) {
        if (fresh)
            *gathered = AgGathered::Fresh;
        else
            *gathered = stands() && rect0 == rect1 ? AgGathered::Moved : AgGathered::None;
    }
    return changed;
}

void AgAgent::VisibilityCheck(uint32_t t, const AgentPoint& p, bool recalcAll, bool force, AgGathered reuse) {
    if (IsInvisible() && !recalcAll)
        return;
    if (!AgentPointIsValid(p))
        return;
    AgentContext& c = (*m_ctx);
    // Only a colliding agent brings others' contacts forward.
    if (!HasCollide(*this))
        return;
    // Agents found here are only rescheduled, which gathers nothing, so the
    // check's set stays as it is while it walks it.
    const ClosingTest closing{m_id, force};
    AgNeighbourSet* set;
    size_t kept;
    if (reuse == AgGathered::Fresh) {
        // The radius check just gathered layer 1 under the same rectangle,
        // at this time and place, with this velocity.
        set = &c.radiusNear;
        kept = NarrowPeers(set, closing);
    } else if (reuse == AgGathered::Moved) {
        // The same gathering, after this agent slid or stopped.
        set = &c.radiusNear;
        kept = Refresh(set, t, p, closing);
    } else {
        set = &c.visibilityNear;
        kept = Gather(set, t, p, 1, m_rect[0], closing);
    }
    const float defRadius = DefRadius();
    for (size_t k = 0; k < kept; ++k) {
        const AgNeighbour& rel = set->near[set->kept[k]];
        AgAgent* q = rel.agent;
        const float dx = rel.dx, dy = rel.dy, wx = rel.wx, wy = rel.wy, dw = rel.dw;
        const float d2 = dx * dx + dy * dy;
        const float r2 = CombinedRadiusSq(*this, *q, defRadius);
        const float tc = r2 >= d2 ? 0.0f : AgentTimeToContact(d2, wx * wx + wy * wy, dw, r2);
        const uint32_t qEvent = q->m_timeRadiusEvent;
        const bool sooner = qEvent ? tc < float(int32_t(qEvent - t)) * 0.001f : std::isfinite(tc);
        if (!sooner)
            continue;
        q->m_timeRadiusEvent = NonZero(t + ContactDelayMs(tc));
        q->Reschedule(t);
    }
}

bool AgAgent::ClearanceTest(const AgentPoint& p, const AgentPoint& d, const AgNeighbourSet* near) {
    const float ux0 = d.x - p.x;
    const float uy0 = d.y - p.y;
    const float uinv = FastInvLength(ux0 * ux0 + uy0 * uy0);
    const float ux = ux0 * uinv;
    const float uy = uy0 * uinv;
    const float defRadius = DefRadius();
    // Whether another agent, at (qx, qy) from p, stands in the step's way:
    // touching and ahead of it. The touch is the rarer of the two, so it is
    // asked first.
    auto blocks = [&](const AgAgent& q, float qx, float qy) {
        const float q2 = qx * qx + qy * qy;
        if (!(CombinedRadiusSq(*this, q, defRadius) >= q2))
            return false;
        const float qinv = FastInvLength(q2);
        return ux * qx * qinv + uy * qy * qinv > 0.5f;
    };
    if (near) {
        // A radius check's gathering at the present time, from p: layer 1
        // under this agent's rectangle, which is layer 0's agents under its
        // contact rectangle and the invisible ones passed over here.
        ASSERTMSG(m_rect[0] == m_rect[1], "m_rect[0] == m_rect[1]");
        for (size_t i = 0; i < near->count; ++i) {
            const AgNeighbour& rel = near->near[i];
            if (rel.id == m_id || rel.agent->IsInvisible())
                continue;
            if (blocks(*rel.agent, rel.dx, rel.dy))
                return false;
        }
    } else {
        AgentContext& c = (*m_ctx);
        AgentWorld& w = c.world[m_world];
        std::vector<AgentId>& found = c.scratchA;
        w.map.Query(&found, 0, m_rect[0]);
        const uint32_t now = Now();
        for (AgentId qid : found) {
            ASSERTMSG(qid, "otherAgent");
            if (qid == m_id)
                continue;
            AgAgent* q = Peer(qid);
            if (!q || q->IsInvisible())
                continue;
            const AgentPoint qp = q->PointAt(now);
            if (blocks(*q, qp.x - p.x, qp.y - p.y))
                return false;
        }
    }
    const float speed = m_moveSpeed * m_maxSpeed;
    AgentVec2 centre;
    float obstacleRadius = 0;
    const float time = AgPathObstacleTime(p, AgentVec2{ux * speed, uy * speed}, m_boundingRadius,
                                          CellRectInUnits(m_rect[0]), &centre, &obstacleRadius);
    return time >= 0.0005f;
}
