// Other modules' timers in the synchronised world's timer queue.
#include "Engine/Agent/AgSyncTimer.h"

#include <memory>

#include "Engine/Agent/AgContext.h"

namespace {

uint64_t Key(uint32_t owner, uint32_t key) {
    return uint64_t(owner) << 32 | key;
}

}  // namespace

void AgentSyncTimerSchedule(uint32_t owner, uint32_t key, uint32_t due, AgentSyncTimerFunc fire) {
    AgentContext& c = AgCtx();
    std::unique_ptr<AgSyncTimerNode>& node = c.syncTimers[Key(owner, key)];
    if (!node)
        node = std::make_unique<AgSyncTimerNode>(key, fire);
    node->m_fire = fire;
    AgTimer& timer = c.world[WORLD_SYNC].timer;
    if (int32_t(due - timer.GetTime()) < 0)
        due = timer.GetTime();
    // Past every agent id, so agents due at the same time go first.
    timer.Schedule(node.get(), due, AGENT_ID_CAP + (key & 0x7fffffff));
}

void AgentSyncTimerRemove(uint32_t owner, uint32_t key) {
    AgentContext& c = AgCtx();
    auto it = c.syncTimers.find(Key(owner, key));
    if (it == c.syncTimers.end())
        return;
    // Removed later when called from its own callback: the node is not
    // queued then, and a reschedule in the same callback keeps it.
    if (it->second->IsQueued())
        it->second->GetTimer()->Remove(it->second.get());
}

bool AgentSyncTimerIsScheduled(uint32_t owner, uint32_t key) {
    AgentContext& c = AgCtx();
    auto it = c.syncTimers.find(Key(owner, key));
    return it != c.syncTimers.end() && it->second->IsQueued();
}
