// Agent notifications: each agent's notification function (registered by its
// definition's class factory) and the double queue through which agent work
// tells the rest of the client what happened. Records are queued during
// agent work and delivered by a flush, so client code never runs in the
// middle of an agent update.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Agent/Agent.h"

class AgNotify {
public:
    struct Party {
        AgentId id = 0;
        uint32_t agentDef = 0;
        bool destroying = false;
    };

    void Register(AgentId agent, AgentNotifyFunc func, uintptr_t data);
    void Unregister(AgentId agent);
    uintptr_t GetData(AgentId agent) const {
        const Entry* e = Find(agent);
        return e ? e->data : 0;
    }
    // Nothing is queued when either agent is being destroyed.
    void Queue(uint32_t code, const Party& agent, const Party* other, uint32_t value);
    // Delivers the records queued before the flush, in order; what the
    // functions queue meanwhile waits for the next flush. A delivered
    // destruction calls onDestroyed with the agent, which deletes its
    // objects.
    void Flush(void (*onDestroyed)(AgentId agent));
    bool IsEmpty() const { return m_queues[0].empty() && m_queues[1].empty(); }
    void Clear();

private:
    struct Entry {
        AgentNotifyFunc func = nullptr;
        uintptr_t data = 0;
    };
    struct Record {
        AgentNotifyFunc func;
        AgentNotifyArgs args;
    };
    const Entry* Find(AgentId agent) const {
        return agent < m_entries.size() ? &m_entries[agent] : nullptr;
    }

    unsigned m_filling = 0;
    bool m_flushing = false;
    std::vector<Entry> m_entries;
    std::vector<Record> m_queues[2];
};
