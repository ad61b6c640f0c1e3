// The notification queue: a flush delivers what was queued before it, in
// order; what the notification functions queue meanwhile (the second pass)
// waits for the next flush, and a flush reached from inside one does
// nothing; nothing is queued for or about an agent being destroyed.
#include "Engine/Agent/AgNotify.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct Seen {
    uint32_t code;
    AgentId agent;
    AgentId other;
    uint32_t value;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen>* s_seen = nullptr;
AgNotify* s_queue = nullptr;
std::vector<AgentId>* s_destroyed = nullptr;

void Record(const AgentNotifyArgs& n) {
    s_seen->push_back(Seen{n.code, n.agent, n.other, n.value});
}

void OnDestroyed(AgentId agent) {
    s_destroyed->push_back(agent);
}

// Agent 2's function answers each notification with one of its own, and
// tries a flush from inside the running one.
void Answer(const AgentNotifyArgs& n) {
    Record(n);
    s_queue->Queue(AGENT_NOTIFY_VALUE, AgNotify::Party{2, 1, false}, nullptr, n.value + 100);
    s_queue->Flush(OnDestroyed);
}

class AgNotifyTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_seen = &m_seen;
        s_queue = &m_queue;
        s_destroyed = &m_destroyed;
        m_queue.Register(1, Record, 11);
        m_queue.Register(2, Answer, 22);
    }
    void TearDown() override {
        s_seen = nullptr;
        s_queue = nullptr;
        s_destroyed = nullptr;
    }
    AgNotify m_queue;
    std::vector<Seen> m_seen;
    std::vector<AgentId> m_destroyed;
};

TEST_F(AgNotifyTest, WhatTheFunctionsQueueWaitsForTheNextFlush) {
    m_queue.Queue(AGENT_NOTIFY_MOVE_DONE, AgNotify::Party{1, 1, false}, nullptr, 5);
    m_queue.Queue(AGENT_NOTIFY_TEAM, AgNotify::Party{2, 1, false}, nullptr, 7);
    m_queue.Queue(AGENT_NOTIFY_DESTROYED, AgNotify::Party{1, 1, false}, nullptr, 0);
    m_queue.Flush(OnDestroyed);
    EXPECT_EQ(m_seen, (std::vector<Seen>{{AGENT_NOTIFY_MOVE_DONE, 1, 0, 5},
                                         {AGENT_NOTIFY_TEAM, 2, 0, 7},
                                         {AGENT_NOTIFY_DESTROYED, 1, 0, 0}}));
    EXPECT_EQ(m_destroyed, std::vector<AgentId>{1});
    // Agent 2's answer came in the second pass: it waits.
    EXPECT_FALSE(m_queue.IsEmpty());
    m_seen.clear();
    m_queue.Flush(OnDestroyed);
    EXPECT_EQ(m_seen, (std::vector<Seen>{{AGENT_NOTIFY_VALUE, 2, 0, 107}}));
    // And its answer to that waits for the flush after.
    m_seen.clear();
    m_queue.Flush(OnDestroyed);
    EXPECT_EQ(m_seen, (std::vector<Seen>{{AGENT_NOTIFY_VALUE, 2, 0, 207}}));
}

TEST_F(AgNotifyTest, NothingIsToldOfAnAgentBeingDestroyed) {
    struct Case {
        const char* name;
        bool agentDestroying, otherDestroying;
        bool told;
    };
    const Case kCases[] = {
        {"neither", false, false, true},
        {"the agent", true, false, false},
        {"the other", false, true, false},
        {"both", true, true, false},
    };
    for (const Case& c : kCases) {
        m_seen.clear();
        const AgNotify::Party other{2, 1, c.otherDestroying};
        m_queue.Queue(AGENT_NOTIFY_MOVE_DONE, AgNotify::Party{1, 1, c.agentDestroying}, &other, 3);
        EXPECT_EQ(m_queue.IsEmpty(), !c.told) << c.name;
        m_queue.Flush(OnDestroyed);
        EXPECT_EQ(m_seen.size(), c.told ? 1u : 0u) << c.name;
        if (c.told) {
            EXPECT_EQ(m_seen[0], (Seen{AGENT_NOTIFY_MOVE_DONE, 1, 2, 3})) << c.name;
        }
    }
}

}  // namespace
