// The agent notification queue.
#include "Engine/Agent/AgNotify.h"

#include "Base/Rtl/Assert.h"

void AgNotify::Register(AgentId agent, AgentNotifyFunc func, uintptr_t data) {
    ASSERTMSG(agent, "agent");
    ASSERTMSG(func, "func");
    if (agent >= m_entries.size())
        m_entries.resize(size_t(agent) + 1);
    m_entries[agent] = Entry{func, data};
}

void AgNotify::Unregister(AgentId agent) {
    if (agent < m_entries.size())
        m_entries[agent] = Entry{};
}

void AgNotify::Queue(uint32_t code, const Party& agent, const Party* other, uint32_t value) {
    ASSERTMSG(agent.id, "target");
    if (agent.destroying || (other && other->destroying))
        return;
    const Entry* entry = Find(agent.id);
    ASSERTMSG(entry && entry->func, "entry.func");
    Record r{};
    r.func = entry->func;
    r.args.code = code;
    r.args.agent = agent.id;
    r.args.agentDef = agent.agentDef;
    r.args.userData = entry->data;
    if (other) {
        r.args.other = other->id;
        r.args.otherDef = other->agentDef;
        const Entry* otherEntry = Find(other->id);
        r.args.otherData = otherEntry ? otherEntry->data : 0;
    }
    r.args.value = value;
    m_queues[m_filling].push_back(r);
}

void AgNotify::Flush(void (*onDestroyed)(AgentId agent)) {
    // A notification function that reaches a flush again (through a tick)
    // leaves the records to the flush already running.
    if (m_flushing || m_queues[m_filling].empty())
        return;
    m_flushing = true;
    // The filled queue is delivered; what the functions queue meanwhile goes
    // to the other one and waits for the next flush.
    const unsigned delivering = m_filling;
    m_filling ^= 1;
    std::vector<Record> records;
    records.swap(m_queues[delivering]);
    for (const Record& r : records) {
        r.func(r.args);
        if (r.args.code == AGENT_NOTIFY_DESTROYED && onDestroyed)
            onDestroyed(r.args.agent);
    }
    records.clear();
    m_queues[delivering].swap(records);  // keeps the capacity
    m_flushing = false;
}

void AgNotify::Clear() {
    m_queues[0].clear();
    m_queues[1].clear();
    m_entries.clear();
    m_filling = 0;
}
