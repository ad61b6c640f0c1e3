// The agent module's per-thread state: two worlds with the same agents in
// each, the definitions, the notification queue, the world rectangle, the
// clock bookkeeping of the time messages and the tracker. Kept in the agent
// slot of the thread's property context.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Engine/Agent/AgMap.h"
#include "Engine/Agent/AgNotify.h"
#include "Engine/Agent/AgTimer.h"
#include "Engine/Agent/AgTrack.h"
#include "Engine/Agent/Agent.h"

class AgAgent;

// Another module's timer in the synchronised world's queue.
class AgSyncTimerNode final : public AgTimerNode {
public:
    AgSyncTimerNode(uint32_t key, void (*fire)(uint32_t key)) : m_key(key), m_fire(fire) {}
    // The callback may schedule this timer again or remove it.
    void OnTimer() override {
        if (m_fire)
            m_fire(m_key);
    }
    uint32_t m_key;
    void (*m_fire)(uint32_t key);
};

struct AgentDefEntry {
    AgentClassFactoryFunc factory = nullptr;
    float radius = AGENT_DEF_RADIUS;
};

struct AgentWorld {
    std::vector<AgAgent*> agents;  // by id; owned
    AgMap map;
    AgTimer timer;
};

// The neighbours a proximity check found under its rectangle, in ascending
// id order: each one's agent and where it stands at the check's time
// relative to the checking agent (the offset d, the relative velocity w and
// their dot product, at most 0 while the two close in). "kept" lists the
// places of those the check goes on to test.
struct AgNeighbour {
    AgAgent* agent;
    AgentId id;
    AgentVec2 qp;
    float dx, dy;
    float wx, wy;
    float dw;
};

struct AgNeighbourSet {
    std::vector<AgentId> ids;
    // The first count entries are this gathering's; the storage only grows,
    // so that a gathering writes only what it finds.
    std::vector<AgNeighbour> near;
    size_t count = 0;
    std::vector<uint32_t> kept;
    // Counts the gatherings into the set: a check that finds it unchanged
    // knows nothing else gathered into it meanwhile.
    uint64_t gatherings = 0;
};

struct AgentContext {
    AgentContext();
    ~AgentContext();
    AgentContext(const AgentContext&) = delete;
    AgentContext& operator=(const AgentContext&) = delete;

    std::vector<AgentId> scratchA;  // clearance queries
    AgNeighbourSet radiusNear;      // radius checks (and the visibility check that follows one)
    AgNeighbourSet visibilityNear;  // visibility checks
    uint32_t apiClearing = 0;
    AgentDefEntry def[AGENT_MAX_DEF_COUNT];
    AgNotify notify;
    AgentWorld world[AGENT_WORLDS];
    AgentRect worldDims = {0, 0, 0, 0};
    int32_t lag = 0;
    uint32_t silence = 0;
    bool pathDataMismatch = false;
    AgTrack track;
    // Other modules' timers on the sync clock, by owner and key.
    std::map<uint64_t, std::unique_ptr<AgSyncTimerNode>> syncTimers;
};

AgentContext& AgCtx();
// The agent of a world, or null for an id out of range or an empty slot.
AgAgent* AgFind(unsigned world, AgentId id);
// Flushes the notification queue (deleting the objects of delivered
// destructions).
void AgFlush();
// Deletes both objects of an agent whose destruction was delivered.
void AgDeleteAgent(AgentId id);
// Clamps a point into the world rectangle.
void AgClampToWorld(float* x, float* y);
bool AgInsideWorld(float x, float y);
