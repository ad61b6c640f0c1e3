/*
 * Tests the timer queue on its own and then the module timers built on it. In the first part small
 * nodes append their id to a shared vector when they fire, so each test can compare both which
 * nodes fired and in what order; the fixture empties that vector before each test. The second part
 * runs on the agent fixture and drives the synchronised world's clock with dispatched time
 * messages, recording keys in a vector of its own.
 */
#include "Engine/Agent/AgTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::vector<uint32_t> g_fired;

class Node : public AgTimerNode {
public:
    explicit Node(uint32_t id) : m_id(id) {}
    void OnTimer() override {
        g_fired.push_back(m_id);
        // This m_timer is the test node's own member, separate from the private one in the base.
        // Left null, the node fires once and does not requeue. The count drops before Schedule, so
        // requeueing ends at zero.
        if (m_requeue && m_timer) {
            --m_requeue;
            m_timer->Schedule(this, m_timer->GetTime() + m_requeueDelay, m_id);
        }
    }
    uint32_t m_id;
    uint32_t m_requeue = 0;
    uint32_t m_requeueDelay = 0;
    AgTimer* m_timer = nullptr;
};

class AgTimerTest : public ::testing::Test {
protected:
    void SetUp() override { g_fired.clear(); }
};

TEST_F(AgTimerTest, TiesFireByIdAndTimesAcrossTheWrapKeepTheirOrder) {
    struct Case {
        uint32_t start;
    };
    // From 0xFFFFF000 the first due time wraps to exactly 0, and from 0x7FFFFFF0 it crosses the
    // sign bit. A plain unsigned or signed comparison would misorder one of them.
    for (const Case c : {Case{0}, Case{0xFFFFF000u}, Case{0x7FFFFFF0u}}) {
        g_fired.clear();
        AgTimer timer;
        timer.SetTime(c.start);
        Node a(7), b(3), d(5), late(1);
        timer.Schedule(&a, c.start + 0x1000, 7);
        timer.Schedule(&b, c.start + 0x1000, 3);
        timer.Schedule(&d, c.start + 0x1000, 5);
        timer.Schedule(&late, c.start + 0x2000, 1);
        EXPECT_EQ(timer.Advance(0x1000), 0x1000) << c.start;
        EXPECT_EQ(g_fired, (std::vector<uint32_t>{3, 5, 7})) << c.start;
        EXPECT_EQ(timer.GetTime(), c.start + 0x1000);
        // The late node is 0x1000 away, so it fires and the remaining 0x800 still moves the clock,
        // to start + 0x2800.
        EXPECT_EQ(timer.Advance(0x1800), -1);
        EXPECT_EQ(g_fired.back(), 1u);
        EXPECT_EQ(timer.GetTime(), c.start + 0x2800);
    }
}

TEST_F(AgTimerTest, AdvanceZeroFiresWhatIsDueAndReturnsTheNextDelay) {
    AgTimer timer;
    timer.SetTime(100);
    Node now(1), later(2);
    timer.Schedule(&now, 100, 1);
    timer.Schedule(&later, 130, 2);
    EXPECT_EQ(timer.Advance(0), 30);
    EXPECT_EQ(g_fired, std::vector<uint32_t>{1});
    EXPECT_EQ(timer.GetTime(), 100u);
    // A larger step fires the node, then moves the clock by the rest.
    EXPECT_EQ(timer.Advance(50), -1);
    EXPECT_EQ(timer.GetTime(), 150u);
}

TEST_F(AgTimerTest, SetTimeKeepsEveryDistance) {
    AgTimer timer;
    timer.SetTime(1000);
    Node a(1), b(2);
    timer.Schedule(&a, 1010, 1);
    timer.Schedule(&b, 1500, 2);
    timer.SetTime(0xFFFFFFF0u);
    // The sums wrap like the queue's own times: the second is 0x1E4. After 20 ms the node 10 ms
    // away has fired and the other is 480 ms off.
    EXPECT_EQ(a.GetTargetTime(), 0xFFFFFFF0u + 10);
    EXPECT_EQ(b.GetTargetTime(), 0xFFFFFFF0u + 500);
    EXPECT_EQ(timer.Advance(20), 480);
    EXPECT_EQ(g_fired, std::vector<uint32_t>{1});
}

TEST_F(AgTimerTest, ANodeThatKeepsFiringAtOneTimeIsMovedOn) {
    AgTimer timer;
    Node loop(9), other(4);
    loop.m_timer = &timer;
    // Requeued with delay 0, far more often than the limit of 4096, the node would hold the clock
    // at time 0 for all 100000 firings if it were not moved on.
    loop.m_requeue = 100000;
    timer.Schedule(&loop, 0, 9);
    timer.Schedule(&other, 1, 4);
    timer.Advance(1);
    // The loop fired its limit at time 0, then went to time 1 with the
    // other node; the clock moved on.
    EXPECT_EQ(timer.GetTime(), 1u);
    EXPECT_GE(timer.GetMovedOnCount(), 1u);
    EXPECT_NE(std::find(g_fired.begin(), g_fired.end(), 4u), g_fired.end());
    EXPECT_EQ(std::count(g_fired.begin(), g_fired.end(), 9u) >= int(AG_TIMER_REPS_LIMIT), true);
}

TEST_F(AgTimerTest, ManyNodesAtOneTimeAllFire) {
    // Thousands of agents due at one time are not a loop.
    AgTimer timer;
    std::vector<std::unique_ptr<Node>> nodes;
    // 6000 is above the limit on purpose: repeats are counted per node, and each of these fires
    // once.
    for (uint32_t i = 0; i < 6000; ++i) {
        nodes.push_back(std::make_unique<Node>(i));
        timer.Schedule(nodes.back().get(), 5, i);
    }
    timer.Advance(5);
    EXPECT_EQ(g_fired.size(), 6000u);
    EXPECT_EQ(timer.GetMovedOnCount(), 0u);
    EXPECT_TRUE(std::is_sorted(g_fired.begin(), g_fired.end()));
}

TEST_F(AgTimerTest, ADestroyedNodeLeavesItsQueue) {
    AgTimer timer;
    {
        // Destroyed at the closing brace while still queued; the timer was declared earlier and
        // outlives it.
        Node gone(1);
        timer.Schedule(&gone, 10, 1);
        EXPECT_EQ(timer.Count(), 1u);
    }
    EXPECT_EQ(timer.Count(), 0u);
    EXPECT_EQ(timer.Advance(20), -1);
}

}  // namespace

#include "Engine/Agent/AgSyncTimer.h"
#include "Engine/Agent/AgTestUtil.h"

namespace {

std::vector<uint32_t> g_syncFired;

class AgSyncTimerTest : public AgentTestBase {};

TEST_F(AgSyncTimerTest, ModuleTimersFireOnTheServersClock) {
    // The base fixture knows nothing of this vector, so it is emptied here.
    g_syncFired.clear();
    Send({MSG_AGENT_TIME_SET, 500});
    auto fire = [](uint32_t key) { g_syncFired.push_back(key); };
    AgentSyncTimerSchedule(16, 7, 700, fire);
    AgentSyncTimerSchedule(16, 3, 600, fire);
    // Key 7 of owner 11 is a separate timer from key 7 of owner 16. Its due time is raised from
    // 400 to the present 500, which is why Advance(0) fires it.
    AgentSyncTimerSchedule(11, 7, 400, fire);  // already past: at the next advance
    // Reuses the node queued for 600, so key 3 fires once. Advance(160) takes the clock to 660,
    // past 650 but short of 700.
    AgentSyncTimerSchedule(16, 3, 650, fire);  // moved
    AgentTick(1000);                           // the client's frames do not drive it
    EXPECT_TRUE(g_syncFired.empty());
    Advance(0);
    EXPECT_EQ(g_syncFired, std::vector<uint32_t>{7});
    Advance(160);
    EXPECT_EQ(g_syncFired, (std::vector<uint32_t>{7, 3}));
    AgentSyncTimerRemove(16, 7);
    EXPECT_FALSE(AgentSyncTimerIsScheduled(16, 7));
    Advance(1000);
    EXPECT_EQ(g_syncFired.size(), 2u);
}

}  // namespace
