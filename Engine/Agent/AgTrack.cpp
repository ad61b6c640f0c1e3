// The tracker: clock rate control, histories of the agents' movements, the
// predicted copies following them, and the reconciliation of the agent the
// player drives.
#include "Engine/Agent/AgTrack.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Agent/AgAgent.h"
#include "Engine/Agent/AgContext.h"
#include "Engine/Agent/AgPath.h"
#include "Net/Msg/MsgConn.h"

namespace {

AgentSendTap s_sendTap = nullptr;

// How many agents ahead the tracker's walk fetches an agent's state,
// history and predicted copy.
constexpr size_t TRACK_PREFETCH_AHEAD = 4;

// Both components zero, of either sign: read from the bits, a float is
// zero exactly when all but its sign bit are.
bool VelocityZero(AgentVec2 v) {
    return ((std::bit_cast<uint32_t>(v.x) | std::bit_cast<uint32_t>(v.y)) << 1) == 0;
}

bool SamePoint(const AgentPoint& a, const AgentPoint& b) {
    // Exact equality is meant: the points compared are copies of stored ones. The surface is left
    // out, since history entries keep none.
    return a.x == b.x && a.y == b.y && a.plane == b.plane;
}

float Dist2(const AgentPoint& a, const AgentPoint& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    // Squared, so callers compare with a squared limit and need no root. The plane plays no part.
    return dx * dx + dy * dy;
}

// Whether an entry matches better than the best so far. An older entry must
// be strictly closer: where two segments meet, the point at their joint lies
// on both, and the newer movement is the one to follow.
bool Closer(float d2, float best, bool matched) {
    // Before the first match, a point at exactly the starting limit still counts.
    return matched ? d2 < best : d2 <= best;
}

}  // namespace

void AgentSetSendTap(AgentSendTap tap) {
    // A null tap hands the messages back to the connection.
    s_sendTap = tap;
}

AgTrack::~AgTrack() {
    // The nodes own the entries. The older links and the states' history pointers only refer into
    // them.
    for (Node* node : m_nodes)
        delete node;
}

void AgTrack::Reset() {
    // Every history pointer dies with its node, so the states are emptied in the same call. The
    // connection is kept.
    for (Node* node : m_nodes)
        delete node;
    m_nodes.clear();
    m_states.clear();
    m_states.shrink_to_fit();
    m_live.clear();
    m_walk.clear();
    m_rateRemainder = 0;
    m_controlled = 0;
    m_previousSilence = 0;
}

bool AgTrack::Send(uint32_t id) {
    if (s_sendTap)
        return s_sendTap(id);
    // False tells RateControl that nothing went out, so it can tell a stall later.
    if (!m_connection || MsgConnGetMode(m_connection) != MSGCONN_MODE_ENCRYPTED)
        return false;
    MsgConnSend(m_connection, 4, &id);
    return true;
}

void AgTrack::RateControl(uint32_t* elapsed, uint32_t silence, int32_t lag) {
    uint32_t rate;
    if (silence >= AG_TRACK_STOP_MS) {
        // Silence is judged before lag: once the server has gone quiet, the lag no longer steers
        // the clock.
        rate = 0;
    } else if (silence >= AG_TRACK_STALL_MS) {
        // The part taken off is 0 at a silence of 1250 ms and 16 at 2250 ms. The arithmetic is
        // unsigned, so a silence below 1250 would wrap, which the assertion below catches.
        rate = AG_TRACK_RATE_DENOM - (silence * 32 - 40000) / 2000;
        ASSERTMSG(rate <= AG_TRACK_RATE_DENOM + 1, "rate <= RATE_DENOM + 1");
    } else if (lag > 250) {
        rate = AG_TRACK_RATE_DENOM + 1;
    } else if (lag < -50) {
        rate = AG_TRACK_RATE_DENOM - 1;
    } else {
        rate = AG_TRACK_RATE_DENOM;
    }
    m_lastRate = rate;
    // The step is scaled by rate/32 and the remainder is carried, so no time is lost to rounding.
    // At rate 31, two steps of 10 ms give 310, which is 9 ms with 22 left, then 332, which is 10
    // ms with 12 left.
    const uint64_t acc = uint64_t(*elapsed) * rate + m_rateRemainder;
    *elapsed = uint32_t(acc >> 5);
    m_rateRemainder = uint32_t(acc & 31);
    // A stall not yet told is told on a later tick; a resume follows only a
    // stall that was told.
    if (silence >= AG_TRACK_STALL_MS && m_previousSilence < AG_TRACK_STALL_MS) {
        // Returning here leaves m_previousSilence below the limit, so the next tick sees the stall
        // as new again.
        if (!Send(MSG_AGENT_TIME_STALLED))
            return;
    } else if (silence < AG_TRACK_STALL_MS && m_previousSilence >= AG_TRACK_STALL_MS) {
        Send(MSG_AGENT_TIME_RESUMED);
    }
    m_previousSilence = silence;
}

void AgTrack::AddAgent(AgentId id) {
    // Ids index the states directly. Growing the vector moves them, so no reference to a state may
    // be held across this call.
    if (m_states.size() <= id)
        m_states.resize(size_t(id) + 1);
    // Counts every call, while the state and the entry in m_live are made only once for a live id.
    // RemoveAgent must be called equally often, because the count reaching zero is what resets the
    // tracker.
    ++m_agentCount;
    if (!m_states[id].live) {
        m_states[id] = AgTrackState{};
        m_states[id].live = true;
        m_live.push_back(id);
    }
    if (id == m_controlled)
        m_controlled = 0;
}

void AgTrack::RemoveAgent(AgentId id) {
    ASSERTMSG(m_agentCount, "m_agentCount");
    // The first removal drops the state. A further one for the same id only lowers the count.
    if (id < m_states.size() && m_states[id].live) {
        m_states[id] = AgTrackState{};
        auto at = std::find(m_live.begin(), m_live.end(), id);
        if (at != m_live.end()) {
            *at = m_live.back();
            // The last id has taken the removed one's place, so m_live is in no particular order.
            m_live.pop_back();
        }
    }
    if (--m_agentCount == 0)
        Reset();
}

void AgTrack::SetControlled(AgentId id) {
    // The agent must have been added before it can be controlled.
    ASSERT(id < m_states.size());
    AgTrackState& s = m_states[id];
    if (s.clientControlled)
        return;
    m_controlled = id;
    s.clientControlled = true;
    // The entries so far follow the server's copy. From now on OnChanged records the client's
    // copy, and the two must not be joined in one chain.
    s.history = nullptr;
}

void AgTrack::ReleaseControl(AgentId id) {
    if (id >= m_states.size())
        return;
    AgTrackState& s = m_states[id];
    if (!s.clientControlled)
        return;
    // m_controlled stays set, and ResyncAll still uses it to tell the player's agent apart.
    s.clientControlled = false;
    s.history = nullptr;
}

AgTrackEntry* AgTrack::AllocEntry(uint32_t time) {
    // New entries go into the front node, so the back one holds the oldest. That one is reused
    // only if it is not also the front node and its last entry has passed the recycling age;
    // otherwise the pool grows.
    if (m_nodes.empty() || m_nodes.front()->used >= AG_TRACK_NODE_ENTRIES) {
        Node* oldest = m_nodes.empty() ? nullptr : m_nodes.back();
        const bool recycle =
            oldest && m_nodes.size() > 1 &&
            (!oldest->used || int32_t(time - oldest->entries[oldest->used - 1].time) > int32_t(AG_TRACK_RECYCLE_MS));
        Node* node;
        if (recycle) {
            // Nothing may point into the node once it is reused.
            const AgTrackEntry* begin = oldest->entries;
            const AgTrackEntry* end = oldest->entries + AG_TRACK_NODE_ENTRIES;
            auto inside = [&](const AgTrackEntry* e) { return e >= begin && e < end; };
            for (Node* n : m_nodes) {
                if (n == oldest)
                    continue;
                // Cutting these links shortens the histories that reached into the node. Links
                // within the node itself need no care, as each entry is cleared when handed out.
                for (uint32_t i = 0; i < n->used; ++i)
                    if (inside(n->entries[i].older))
                        n->entries[i].older = nullptr;
            }
            // Only live ids need a look, since RemoveAgent clears the history pointer of the
            // others.
            for (AgentId id : m_live)
                if (inside(m_states[id].history))
                    m_states[id].history = nullptr;
            m_nodes.pop_back();
            node = oldest;
            node->used = 0;
        } else {
            node = new Node;
        }
        // Only the pointer moves in the list. The entries stay where they are, so pointers to them
        // hold.
        m_nodes.push_front(node);
    }
    Node* node = m_nodes.front();
    AgTrackEntry* e = &node->entries[node->used++];
    *e = AgTrackEntry{};
    e->time = time;
    return e;
}

void AgTrack::Record(AgTrackState& state, const AgAgent& agent) {
    const uint32_t now = agent.Now();
    // Without a valid point there is nothing to record, and the history stays as it was.
    if (!AgentPointIsValid(agent.GetPoint()))
        return;
    AgentPoint base;
    uint32_t baseTime;
    // The base is where and when the newest entry ends: the segment's end and stop time for a
    // moving agent, here and now for a still one. Match reads it as the end of the first segment.
    if (agent.IsMoving()) {
        base = agent.GetSegmentPoint();
        baseTime = agent.GetStopTime();
    } else {
        base = agent.GetPoint();
        baseTime = now;
    }
    const AgTrackEntry* h = state.history;
    // An unchanged movement adds no entry for 2500 ms. Update asks again only after 3333 ms, so
    // its refresh passes this test and gets a new entry.
    if (h && int32_t(now - h->time) <= 2500 && SamePoint(base, state.basePoint) &&
        h->velocity.x == agent.GetVelocity().x && h->velocity.y == agent.GetVelocity().y &&
        h->maxSpeed == agent.GetMaxSpeed() && h->moveSpeed == agent.GetMoveSpeed() &&
        h->facingMode == agent.GetFacingMode()) {
        if (agent.IsMoving())
            return;
        ASSERTMSG(!h->velocity.x, "!state->history->velocity.x");
        ASSERTMSG(!h->velocity.y, "!state->history->velocity.y");
        // A still agent needs no new entry, but its base time moves up to now, so Match does not
        // take the rest for a path that ended long ago.
        state.basePoint = base;
        state.baseTime = baseTime;
        return;
    }
    state.basePoint = base;
    state.baseTime = baseTime;
    AgTrackEntry* e = AllocEntry(now);
    // Read after AllocEntry, which may have cleared the state's history while recycling a node.
    e->older = state.history;
    // The position now, not the agent's last stored point: a refresh of a
    // long movement records where the agent has got to by now.
    e->point = agent.PointAt(now);
    e->point.surface = nullptr;
    e->velocity = agent.GetVelocity();
    e->maxSpeed = agent.GetMaxSpeed();
    e->moveSpeed = agent.GetMoveSpeed();
    e->facingMode = agent.GetFacingMode();
    state.history = e;
}

namespace {

// AgTrackEntryPointAt with the world rectangle at hand, inline: the tracker
// asks it of every agent on every tick.
[[gnu::always_inline]] inline AgentPoint EntryPointAt(const AgTrackEntry& entry, const AgentPoint& next,
                                                      uint32_t nextTime, uint32_t t, const AgentRect& d) {
    // A time before the entry gives its starting point.
    if (int32_t(t - entry.time) < 0)
        t = entry.time;
    // A nextTime of 0 means the end is not known. From the end time on the answer is exactly the
    // next point, so the agent never runs past it.
    if (nextTime && AgentPointIsValid(next) && int32_t(t - nextTime) >= 0)
        return next;
    // Milliseconds become seconds: a velocity of 200 over 150 ms covers 30 units.
    const float s = float(int32_t(t - entry.time)) * 0.001f;
    AgentPoint p = AgentPointMake(entry.point.x + entry.velocity.x * s, entry.point.y + entry.velocity.y * s,
                                  entry.point.plane);
    p.x = p.x < d.x0 ? d.x0 : p.x > d.x1 ? d.x1 : p.x;
    p.y = p.y < d.y0 ? d.y0 : p.y > d.y1 ? d.y1 : p.y;
    return p;
}

// std::llround for the tracker's times: half away from zero. Within 2^52 the
// truncation and the remainder are exact, so this is llround's answer
// without the library call; anything else (never a time) goes to llround.
[[gnu::always_inline]] inline int64_t RoundHalfAway(double x) {
    // Written as a negation so that NaN, for which every comparison is false, goes to llround too.
    if (!(std::fabs(x) < 4503599627370496.0))
        return std::llround(x);
    const int64_t i = int64_t(x);
    // The remainder has the sign of x, so 2.5 gives 3 and -2.5 gives -3.
    const double rest = x - double(i);
    return i + int64_t(rest >= 0.5) - int64_t(rest <= -0.5);
}

}  // namespace

AgentPoint AgTrackEntryPointAt(const AgTrackEntry& entry, const AgentPoint& next, uint32_t nextTime, uint32_t t) {
    return EntryPointAt(entry, next, nextTime, t, AgCtx().worldDims);
}

AgTrack::MatchResult AgTrack::Match(uint32_t now, const AgentPoint& p, AgentVec2 velocity, AgTrackState& state) {
    return Match(now, p, velocity, state, AgCtx().worldDims);
}

namespace {

// The body of AgTrack::Match, inline: the tracker's walk asks it of every
// agent on every tick.
[[gnu::always_inline]] inline AgTrack::MatchResult MatchHistory(uint32_t now, const AgentPoint& p, AgentVec2 velocity,
                                                                AgTrackState& state, const AgentRect& dims) {
    using MatchResult = AgTrack::MatchResult;
    ASSERTMSG(state.history, "historyState->history");
    MatchResult result;
    // Going from newest to oldest, f and newer hold the time and point at which the current
    // entry's segment ends. The state's base ends the newest one, and each entry's start then ends
    // the one before it.
    uint32_t f = state.baseTime;
    AgentPoint newer = state.basePoint;
    // The recorded path ended longer ago than the tolerance, so the agent belongs at its end. The
    // result has no entry, so Update starts no move.
    if (int32_t(now - f) > AG_TRACK_TOLERANCE_MS) {
        result.history = AgentPointIsValid(state.basePoint) ? state.basePoint : state.history->point;
        return result;
    }
    AgTrackEntry* e = state.history;
    AgTrackEntry* last = nullptr;
    // Passes over entries that start further ahead of the client's clock than the tolerance
    // allows.
    while (e && int32_t(e->time - now) > AG_TRACK_TOLERANCE_MS) {
        newer = e->point;
        f = e->time;
        last = e;
        e = e->older;
    }
    // Every entry lies ahead, so the oldest one's start is the nearest in time. It is set because
    // the history was not empty.
    if (!e) {
        result.entry = last;
        result.history = last->point;
        return result;
    }
    // The search starts at the snap distance, so a path further away than that is no match.
    float best = AG_TRACK_SNAP_DISTANCE * AG_TRACK_SNAP_DISTANCE;
    bool matched = false;
    bool first = true;
    AgTrackEntry* chosen = nullptr;
    // Until an entry matches, the entry to fall back on, with the point and
    // time after it and the time to take it at; its point is worked out only
    // if nothing matches (mostly something does).
    AgentPoint fallbackNewer;
    uint32_t fallbackF = 0;
    uint32_t fallbackW = 0;
    for (; e; e = e->older) {
        uint32_t w;
        // Limits now to the segment's own span: for one from 1000 to 1400, a now of 900 gives 1000
        // and 1600 gives 1400.
        if (int32_t(e->time - now) > 0)
            w = e->time;
        else if (f && int32_t(f - now) < 0)
            w = f;
        else
            w = now;
        const bool moving = !VelocityZero(e->velocity);
        // The newest entry is always the first fallback. An older one replaces it only if its
        // limited time is not before now.
        if (!matched && (first || int32_t(w - now) >= 0)) {
            chosen = e;
            fallbackNewer = newer;
            fallbackF = f;
            fallbackW = w;
        }
        first = false;
        if (moving) {
            if (f && AgentPointIsValid(newer)) {
                // Projects p onto the segment as a fraction u from 0 to 1. Below one unit of
                // length the fraction stays 0, which also avoids dividing by almost nothing.
                const float sx = newer.x - e->point.x;
                const float sy = newer.y - e->point.y;
                const float len2 = sx * sx + sy * sy;
                float u = 0;
                if (len2 >= 1.0f)
                    u = std::clamp(((p.x - e->point.x) * sx + (p.y - e->point.y) * sy) / len2, 0.0f, 1.0f);
                // The fraction becomes the time the server's copy was at that place: a quarter
                // along a segment from 1000 to 1400 gives 1100. It is then held within the
                // tolerance of now, so the client may run only that far ahead or behind.
                int64_t l = int64_t(e->time) + RoundHalfAway(double(u) * double(int32_t(f - e->time)));
                uint32_t lt = uint32_t(l);
                if (int32_t(lt - now) > AG_TRACK_TOLERANCE_MS)
                    lt = now + AG_TRACK_TOLERANCE_MS;
                else if (int32_t(lt - now) < -AG_TRACK_TOLERANCE_MS)
                    lt = now - AG_TRACK_TOLERANCE_MS;
                // Holding the time near now can push it out of the segment, and then this segment
                // is no match.
                if (int32_t(lt - e->time) >= 0 && int32_t(f - lt) >= 0) {
                    const AgentPoint q = EntryPointAt(*e, newer, f, lt, dims);
                    const float d2 = Dist2(p, q);
                    if (Closer(d2, best, matched)) {
                        matched = true;
                        chosen = e;
                        result.history = q;
                        result.segment = newer;
                        best = d2;
                    }
                }
            }
        } else {
            const float d2 = Dist2(p, e->point);
            if (Closer(d2, best, matched)) {
                matched = true;
                chosen = e;
                result.history = e->point;
                // An empty segment tells Update that there is nowhere to walk on to.
                result.segment = AgentPoint{};
                best = d2;
            }
        }
        // A still client takes the newest match. A moving one looks on for a closer entry, up to
        // and including the first that began longer ago than the tolerance.
        if ((VelocityZero(velocity) && matched) || int32_t(now - e->time) > AG_TRACK_TOLERANCE_MS)
            break;
        newer = e->point;
        f = e->time;
    }
    ASSERTMSG(chosen, "returnedSegment");
    if (!matched) {
        // Nothing was near enough, so the answer is where the fallback entry puts the agent. It
        // may be far from p, and Update then snaps the copy there.
        result.history = AgentPointIsValid(fallbackNewer)
                             ? EntryPointAt(*chosen, fallbackNewer, fallbackF, fallbackW, dims)
                             : chosen->point;
        result.segment = !VelocityZero(chosen->velocity) ? fallbackNewer : AgentPoint{};
    }
    // Matching changes the history: everything before the chosen entry is cut off, so later ticks
    // cannot match an older movement again. The entries themselves stay in their nodes until
    // recycled.
    chosen->older = nullptr;
    result.entry = chosen;
    return result;
}

}  // namespace

AgTrack::MatchResult AgTrack::Match(uint32_t now, const AgentPoint& p, AgentVec2 velocity,
                                    AgTrackState& state, const AgentRect& dims) {
    return MatchHistory(now, p, velocity, state, dims);
}

void AgTrack::Update() {
    AgentContext& c = AgCtx();
    // The first walk brings the client's copies onto the recorded paths, and the second renews
    // histories that are growing old.
    const std::vector<AgAgent*>& client = c.world[WORLD_ASYNC].agents;
    const uint32_t now = c.world[WORLD_ASYNC].timer.GetTime();
    const AgentRect dims = c.worldDims;
    // The list may change under the moves below (an agent's copy is never
    // created or deleted here, but be safe and walk a copy, kept from tick
    // to tick so that the walk does not allocate).
    m_walk.assign(m_live.begin(), m_live.end());
    const size_t count = m_walk.size();
    for (size_t i = 0; i < count; ++i) {
        // The states, histories and agents are read once each, in no
        // order: those a few agents ahead are fetched meanwhile.
        if (i + TRACK_PREFETCH_AHEAD < count) {
            const AgentId ahead = m_walk[i + TRACK_PREFETCH_AHEAD];
            if (ahead < client.size() && client[ahead]) {
                __builtin_prefetch(client[ahead]);
                __builtin_prefetch(reinterpret_cast<const char*>(client[ahead]) + 64);
            }
            if (ahead < m_states.size() && m_states[ahead].history)
                __builtin_prefetch(m_states[ahead].history);
        }
        const AgentId id = m_walk[i];
        if (id >= m_states.size())
            continue;
        AgTrackState& s = m_states[id];
        // The player's agent has its own path as history, so following it would mean following
        // itself.
        if (!s.history || s.clientControlled)
            continue;
        AgAgent* a = id < client.size() ? client[id] : nullptr;
        if (!a || a->IsDestroying() || !a->IsInWorld())
            continue;
        const AgentPoint p = a->PointAt(now, dims);
        if (!AgentPointIsValid(p))
            continue;
        const MatchResult m = MatchHistory(now, p, a->GetVelocity(), s, dims);
        if (!AgentPointIsValid(m.history))
            continue;
        // There is a way to go only if the segment's end differs from the matched point and the
        // recorded speed is one an agent may have.
        const bool follow = AgentPointIsValid(m.segment) && !SamePoint(m.segment, m.history) && m.entry &&
                            m.entry->moveSpeed >= AGENT_MIN_MOVE_SPEED && m.entry->moveSpeed <= AGENT_MAX_MOVE_SPEED;
        // Measured by path here, where Match used the straight line, so a copy close by but a long
        // walk away is snapped too.
        if (AgPathDistance(m.history, p, AG_TRACK_SNAP_DISTANCE, 0) > AG_TRACK_SNAP_DISTANCE) {
            // Placed first, so that the move below starts from the matched point.
            a->Place(m.history);
            if (follow) {
                a->SetMoveSpeed(m.entry->moveSpeed, m.entry->facingMode);
                a->MoveTo(m.segment, 0, 0xffffffffu);
            }
        } else if (follow && !SamePoint(m.segment, a->GetTargetPoint())) {
            a->SetMoveSpeed(m.entry->moveSpeed, m.entry->facingMode);
            a->MoveTo(m.segment, 0, 0xffffffffu);
        }
    }
    for (AgentId id : m_live) {
        AgTrackState& s = m_states[id];
        // Signed difference, so an entry time slightly ahead of the client's clock does not look
        // old.
        if (!s.history || int32_t(now - s.history->time) <= 3333)
            continue;
        // The same copy that OnChanged records: the client's for a controlled agent, the server's
        // for any other.
        const AgAgent* a = AgFind(s.clientControlled ? WORLD_ASYNC : WORLD_SYNC, id);
        if (a && !a->IsDestroying())
            Record(s, *a);
    }
}

void AgTrack::ResyncAll() {
    AgentContext& c = AgCtx();
    AgentWorld& w = c.world[WORLD_ASYNC];
    for (size_t id = 1; id < w.agents.size(); ++id) {
        AgAgent* a = w.agents[id];
        if (!a || a->IsDestroying())
            continue;
        AgAgent* twin = AgFind(WORLD_SYNC, AgentId(id));
        // Without a valid server copy there is nothing to sync from, and the client's copy stays
        // as it is.
        if (!twin || !AgentPointIsValid(twin->GetPoint()))
            continue;
        if (id < m_states.size()) {
            // Cleared before SyncFrom, so that a change reported for the client's copy meanwhile
            // is ignored by OnChanged.
            m_states[id].clientControlled = false;
            m_states[id].history = nullptr;
        }
        a->SyncFrom(*twin, AgentId(id) != m_controlled);
    }
}

void AgTrack::OnChanged(AgAgent& agent) {
    const AgentId id = agent.GetId();
    if (id >= m_states.size())
        return;
    AgTrackState& s = m_states[id];
    if (!s.clientControlled) {
        // Only the server's copy makes history here. Changes to the client's copy, such as those
        // Update makes, would otherwise be recorded as the path to follow.
        if (agent.GetWorld() == WORLD_SYNC)
            Record(s, agent);
        return;
    }
    if (agent.GetWorld() == WORLD_ASYNC) {
        // The player's own path: what the server's changes are checked
        // against.
        Record(s, agent);
        return;
    }
    // The server moved the player's agent. If that fits the path the client took, the client's
    // copy is left undisturbed.
    if (Reconcile(s, agent))
        return;
    LogWrite(LOG_DEBUG, "Agent %u: server position not on the client's path; control released", id);
    ReleaseControl(id);
    Record(s, agent);
    ResyncAll();
}

bool AgTrack::Reconcile(AgTrackState& state, AgAgent& sync) {
    ASSERTMSG(state.clientControlled, "state->clientControlled");
    ASSERTMSG(sync.GetWorld() == WORLD_SYNC, "source.GetWorld() == WORLD_SYNC");
    // An invalid server point cannot be compared with the path, so it does not cost the client its
    // control.
    if ((sync.IsMoving() && sync.GetFacingMode() == 9) || !AgentPointIsValid(sync.GetPoint()))
        return true;
    const AgentPoint& b = sync.GetPoint();
    AgentPoint newer = state.basePoint;
    AgTrackEntry* match = nullptr;
    for (AgTrackEntry* e = state.history; e; e = e->older) {
        // Without a valid newer point the segment shrinks to the entry's own point, and the test
        // becomes one of plain distance.
        const AgentPoint& to = AgentPointIsValid(newer) ? newer : e->point;
        // The loop goes on after a match, so the oldest matching entry wins and the cut below
        // drops only what lies before it.
        if (AgTrackNearSegment(b, e->point, to, AG_TRACK_NEAR_PATH))
            match = e;
        newer = e->point;
    }
    if (match) {
        match->older = nullptr;
        return true;
    }
    AgAgent* client = AgFind(WORLD_ASYNC, sync.GetId());
    if (!client || !AgentPointIsValid(client->GetPoint()))
        return false;
    // Second chance when the point is off the path: the present positions of both copies may still
    // be a short, clear walk apart.
    const AgentPoint bp = sync.PointAt(sync.Now());
    const AgentPoint ap = client->PointAt(client->Now());
    if (AgPathDistance(bp, ap, AG_TRACK_WALK_DISTANCE, 1) > AG_TRACK_WALK_DISTANCE)
        return false;
    AgentPoint walk[4];
    const unsigned n = AgPathTraceWalk(bp, ap, AG_TRACK_WALK_DISTANCE, 4, walk);
    // No traced point means no walk between the two, and control is lost.
    if (!n)
        return false;
    return client->ClearanceTest(bp, walk[n - 1]);
}

bool AgTrackNearSegment(const AgentPoint& p, const AgentPoint& a, const AgentPoint& b, float r) {
    const float r2 = r * r;
    // A segment without length would divide by zero below.
    if (a.x == b.x && a.y == b.y)
        return Dist2(p, a) < r2;
    const float sx = b.x - a.x;
    const float sy = b.y - a.y;
    const float u = std::clamp(((p.x - a.x) * sx + (p.y - a.y) * sy) / (sx * sx + sy * sy), 0.0f, 1.0f);
    // From 0.99 on, the end point itself is taken, and with it its plane; before that the point
    // carries the plane of a.
    const AgentPoint nearest = u >= 0.99f ? b : AgentPointMake(a.x + u * sx, a.y + u * sy, a.plane);
    // The straight distance rules out most points first. Only those inside the radius need the
    // path distance, which must be within it too.
    if (Dist2(p, nearest) >= r2)
        return false;
    return AgPathDistance(p, nearest, r, 0) <= r;
}
