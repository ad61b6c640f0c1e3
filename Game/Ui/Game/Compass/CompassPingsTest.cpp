// The compass's pings: at most eight, three seconds each, an agent's ping
// following its agent and ending with it, and the pulsing alphas.
#include "Game/Ui/Game/Compass/CompassPings.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Exercises the ping list through its public calls, with ages on both sides of the time limits.
// AgentAt plays the agent lookup and s_agentThere switches it off; the flag outlives a test, so
// whoever clears it sets it again.
bool s_agentThere = true;

bool AgentAt(uint32_t agent, MathVec2* out) {
    if (!s_agentThere)
        return false;
    *out = {float(agent) * 10, 0};
    return true;
}

TEST(CompassPingsTest, NinthPingIsIgnored) {
    CompassPings pings;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(pings.Add({float(i), 0}, 0xFF00FF00));
    EXPECT_FALSE(pings.Add({9, 0}, 0xFF00FF00));
    // An agent's ping counts towards the same limit.
    EXPECT_FALSE(pings.AddAgent(3, {0, 0}));
    EXPECT_EQ(pings.Pings().size(), 8u);
}

TEST(CompassPingsTest, PingsEndAfterThreeSeconds) {
    CompassPings pings;
    pings.Add({0, 0}, 0xFF00FF00);
    pings.Update(1.5f, AgentAt);
    pings.Add({1, 0}, 0xFF0000FF);
    // 1.5 + 1.5 is exact in float, and only an age above the limit ends a ping.
    EXPECT_FALSE(pings.Update(1.5f, AgentAt));  // exactly 3 s: still shown
    ASSERT_EQ(pings.Pings().size(), 2u);
    EXPECT_TRUE(pings.Update(0.01f, AgentAt));
    ASSERT_EQ(pings.Pings().size(), 1u);
    // The younger ping, aged 1.51 s, has moved from slot 1 to slot 0.
    EXPECT_EQ(pings.Pings()[0].argb, 0xFF0000FFu);
}

TEST(CompassPingsTest, AgentPingFollowsAndEndsWithItsAgent) {
    CompassPings pings;
    s_agentThere = true;
    ASSERT_TRUE(pings.AddAgent(7, {0, 0}));
    EXPECT_EQ(pings.Pings()[0].argb, COMPASS_AGENT_PING_COLOR);
    pings.Update(0.1f, AgentAt);
    // AgentAt puts agent 7 at x = 70, replacing the 0 given when adding.
    EXPECT_FLOAT_EQ(pings.Pings()[0].point.x, 70);
    s_agentThere = false;
    EXPECT_TRUE(pings.Update(0.1f, AgentAt));
    EXPECT_TRUE(pings.Pings().empty());
    s_agentThere = true;
}

TEST(CompassPingsTest, PointsThatAreNotFiniteAreRefused) {
    CompassPings pings;
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(pings.Add({inf, 0}, 0xFFFFFFFF));
    EXPECT_FALSE(pings.Add({0, std::numeric_limits<float>::quiet_NaN()}, 0xFFFFFFFF));
    // The point is finite here; agent 0 is refused because it marks a fixed point.
    EXPECT_FALSE(pings.AddAgent(0, {0, 0}));
}

TEST(CompassPingsTest, AlphasPulse) {
    struct Case {
        float age;
        uint32_t ring, icon;
    };
    // 0xC8 is 200. At 0.5 s the ring has 200 * (1 - 0.25) = 150 while the icon holds 200; at 2.5 s
    // both pulse.
    const Case kCases[] = {
        {0.0f, 200, 200}, {0.5f, 150, 200}, {1.0f, 200, 200}, {2.5f, 150, 150}, {2.0f, 200, 200},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(CompassPings::RingAlpha(0xC8FFFFFF, c.age), c.ring) << c.age;
        EXPECT_EQ(CompassPings::IconAlpha(0xC8FFFFFF, c.age), c.icon) << c.age;
    }
}

}  // namespace
