#include "Game/AgentView/AvTestUtil.h"
#include "Game/AgentView/AvTrigger.h"

#include <algorithm>
#include <limits>
#include <random>

namespace {

std::vector<uint32_t> s_fired;
AvTrigger* s_cancelInside = nullptr;

void Record(const AvTrigger* t) {
    s_fired.push_back(t->code);
    if (s_cancelInside == t)
        AvTriggerCancel(s_cancelInside);
}

class AvTriggerTest : public AvFixture {
protected:
    void SetUp() override {
        AvFixture::SetUp();
        s_fired.clear();
        s_cancelInside = nullptr;
    }
};

TEST_F(AvTriggerTest, DueOrder) {
    AvTriggerAddCallback(1, 0, 0, 0, Record);
    AvTriggerAddCallback(2, 0.5f, 0, 0, Record);
    AvTriggerAddCallback(3, 0.5f, 0, 0, Record);
    AvTriggerAddCallback(4, 0.2f, 0, 0, Record);
    AvUpdate(0.01f);
    EXPECT_EQ(s_fired, (std::vector<uint32_t>{1}));
    AvUpdate(0.6f);
    EXPECT_EQ(s_fired, (std::vector<uint32_t>{1, 4, 2, 3}));
    EXPECT_EQ(AvTriggerQueued(), 0u);
}

TEST_F(AvTriggerTest, NonFiniteDelays) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_NE(AvTriggerAddCallback(1, nan, 0, 0, Record), nullptr);
    EXPECT_NE(AvTriggerAddCallback(2, -5, 0, 0, Record), nullptr);
    EXPECT_EQ(AvTriggerAddCallback(3, inf, 0, 0, Record), nullptr);
    EXPECT_NE(AvTriggerAddCallback(4, -inf, 0, 0, Record), nullptr);  // negative: at once
    AvTriggerAddCallback(5, 1, 0, 0, Record);
    AvUpdate(0.01f);
    AvUpdate(2);
    EXPECT_EQ(s_fired.back(), 5u);
    EXPECT_EQ(AvTriggerQueued(), 0u);
}

TEST_F(AvTriggerTest, CancelInsideFreesOnce) {
    s_cancelInside = AvTriggerAddCallback(7, 0, 0, 0, Record);
    AvTrigger* other = AvTriggerAddCallback(8, 1, 0, 0, Record);
    AvUpdate(0.01f);
    EXPECT_EQ(s_fired, (std::vector<uint32_t>{7}));
    AvTriggerCancel(other);
    AvUpdate(2);
    EXPECT_EQ(s_fired, (std::vector<uint32_t>{7}));
}

TEST_F(AvTriggerTest, AgentTriggersNeedTheView) {
    AddAgent(5, 0, 0);
    AvTriggerAddForAgent(1, 0, 0, 0, 5);
    AvTriggerAddForAgent(2, 0, 0, 0, 6);  // no view: dropped
    AvUpdate(0.01f);
    EXPECT_EQ(AvTriggerQueued(), 0u);
}

TEST_F(AvTriggerTest, ResetRestartsClock) {
    AvUpdate(3);
    EXPECT_DOUBLE_EQ(AvTriggerClock(), 3.0);
    AvTriggerAddCallback(1, 10, 0, 0, Record);
    AvShutdown();
    EXPECT_EQ(AvTriggerQueued(), 0u);
    AvInit();
    EXPECT_DOUBLE_EQ(AvTriggerClock(), 0.0);
    AvUpdate(0);  // nothing at all, not even the clock
    EXPECT_DOUBLE_EQ(AvTriggerClock(), 0.0);
}

// Many triggers with repeated due times, cancelled at random places in the
// queue (its head, its end, inside) before a pass and between two passes,
// with more added in between: the survivors fire by due time, then by
// creation, each once, and the cancelled never.
TEST_F(AvTriggerTest, CancelsAnywhereKeepTheDueOrder) {
    struct Planned {
        float due;
        AvTrigger* trigger;
        bool cancelled;
    };
    std::mt19937 rng(3);
    std::vector<Planned> planned;
    auto add = [&](uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) {
            const float delay = 0.05f * float(1 + rng() % 40);  // many alike
            const uint32_t code = uint32_t(planned.size());
            planned.push_back({delay, AvTriggerAddCallback(code, delay, 0, 0, Record), false});
        }
    };
    auto cancelSome = [&](float after) {
        for (Planned& p : planned)
            if (!p.cancelled && p.due > after && rng() % 3 == 0) {
                AvTriggerCancel(p.trigger);
                p.cancelled = true;
            }
    };
    add(500);
    cancelSome(0);
    add(200);
    cancelSome(0);
    AvUpdate(0.5f);
    cancelSome(0.5f);
    AvUpdate(3);
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i < planned.size(); ++i)
        if (!planned[i].cancelled)
            expected.push_back(i);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](uint32_t a, uint32_t b) { return planned[a].due < planned[b].due; });
    EXPECT_EQ(s_fired, expected);
    EXPECT_EQ(AvTriggerQueued(), 0u);
}

}  // namespace
