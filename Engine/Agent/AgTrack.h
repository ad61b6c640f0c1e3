// The tracker ties the predicted world to the synchronised one. It keeps a
// short history of every agent's synchronised movements and moves the
// predicted copies of the other agents along it (the server's movement
// orders reach only the synchronised world). For the agent the player
// drives, the roles swap: the predicted copy leads, its own recent path is
// kept, and each change the server makes is checked against that path; a
// change that cannot be matched ends the player's control and copies the
// whole synchronised world onto the predicted one. It also runs the clock
// rate control that keeps the predicted world's time near the server's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "Engine/Agent/Agent.h"

class AgAgent;
struct MsgConn;

constexpr uint32_t AG_TRACK_RATE_DENOM = 32;
constexpr uint32_t AG_TRACK_STALL_MS = 1250;
constexpr uint32_t AG_TRACK_STOP_MS = 3250;
constexpr int32_t AG_TRACK_TOLERANCE_MS = 250;
constexpr unsigned AG_TRACK_NODE_ENTRIES = 256;
constexpr uint32_t AG_TRACK_RECYCLE_MS = 5000;
constexpr float AG_TRACK_SNAP_DISTANCE = 25.0f;
constexpr float AG_TRACK_NEAR_PATH = 100.0f;
constexpr float AG_TRACK_WALK_DISTANCE = 300.0f;

enum : uint32_t {
    MSG_AGENT_TIME_STALLED = 0xc,
    MSG_AGENT_TIME_RESUMED = 0xd,
};

struct AgTrackEntry {
    uint32_t time = 0;
    AgTrackEntry* older = nullptr;
    AgentPoint point;
    AgentVec2 velocity;
    float maxSpeed = 0;
    float moveSpeed = 0;
    uint32_t facingMode = 0;
};

struct AgTrackState {
    bool clientControlled = false;
    bool live = false;
    AgTrackEntry* history = nullptr;
    AgentPoint basePoint;
    uint32_t baseTime = 0;
};

class AgTrack {
public:
    AgTrack() = default;
    ~AgTrack();
    AgTrack(const AgTrack&) = delete;
    AgTrack& operator=(const AgTrack&) = delete;

    // Rewrites the tick's elapsed time by the clock rate; sends the stall
    // and resume messages as the silence crosses its threshold (a stall
    // that cannot be sent yet is sent once the connection can carry it).
    void RateControl(uint32_t* elapsed, uint32_t silence, int32_t lag);
    void Update();
    void OnChanged(AgAgent& agent);
    void AddAgent(AgentId id);
    void RemoveAgent(AgentId id);
    void SetControlled(AgentId id);
    void ReleaseControl(AgentId id);
    bool IsControlled(AgentId id) const { return id < m_states.size() && m_states[id].clientControlled; }
    AgentId GetControlled() const { return m_controlled; }
    void SetConnection(MsgConn* connection) { m_connection = connection; }
    MsgConn* GetConnection() const { return m_connection; }
    // Copies every predicted copy from its synchronised twin and clears the
    // control and history of every agent.
    void ResyncAll();

    // Internals the tests look at.
    uint32_t GetRateRemainder() const { return m_rateRemainder; }
    uint32_t GetLastRate() const { return m_lastRate; }
    uint32_t GetAgentCount() const { return m_agentCount; }
    size_t GetNodeCount() const { return m_nodes.size(); }
    const AgTrackState* GetState(AgentId id) const { return id < m_states.size() ? &m_states[id] : nullptr; }
    void Reset();

    struct MatchResult {
        const AgTrackEntry* entry = nullptr;
        AgentPoint history;  // H
        AgentPoint segment;  // S
    };
    MatchResult Match(uint32_t now, const AgentPoint& p, AgentVec2 velocity, AgTrackState& state);
    // Match with the world rectangle at hand (the tick's walk reads it once).
    MatchResult Match(uint32_t now, const AgentPoint& p, AgentVec2 velocity, AgTrackState& state,
                      const AgentRect& dims);
    void Record(AgTrackState& state, const AgAgent& agent);
    bool Reconcile(AgTrackState& state, AgAgent& sync);

private:
    struct Node {
        uint32_t used = 0;
        AgTrackEntry entries[AG_TRACK_NODE_ENTRIES];
    };
    AgTrackEntry* AllocEntry(uint32_t time);
    // Whether the message went: a connection still agreeing its keys (the
    // entry into a map) cannot carry it yet.
    bool Send(uint32_t id);

    uint32_t m_agentCount = 0;
    uint32_t m_rateRemainder = 0;
    uint32_t m_lastRate = AG_TRACK_RATE_DENOM;
    std::deque<Node*> m_nodes;  // newest first
    AgentId m_controlled = 0;
    uint32_t m_previousSilence = 0;
    MsgConn* m_connection = nullptr;
    std::vector<AgTrackState> m_states;
    std::vector<AgentId> m_live;  // ids with a state, in no order
    std::vector<AgentId> m_walk;  // the copy of m_live that a tick walks
};

// Whether p lies within r walkable units of the segment a..b.
bool AgTrackNearSegment(const AgentPoint& p, const AgentPoint& a, const AgentPoint& b, float r);
// Where an entry's movement stands at t, given the point and time of the
// entry after it.
AgentPoint AgTrackEntryPointAt(const AgTrackEntry& entry, const AgentPoint& next, uint32_t nextTime, uint32_t t);

// The stall and resume messages go here instead of the connection while a
// tap is set (tests); it answers whether the message went.
using AgentSendTap = bool (*)(uint32_t msgId);
void AgentSetSendTap(AgentSendTap tap);
