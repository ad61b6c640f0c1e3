// The character client's vitals and status messages, sent as the server
// sends them, reach the agent views' records that the health and energy
// bars read; the relayed attack timing reaches the character's view.
#include "Game/Main/Program/MainCharView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "Game/AgentView/AvCharApi.h"
#include "Game/AgentView/AvCharFuzzTestUtil.h"
#include "Game/AgentView/AvCharTestUtil.h"
#include "Game/AgentView/AvWorldTestUtil.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharEvent.h"
#include "Game/Char/CharModTestUtil.h"
#include "Game/Char/CharMsgRead.h"
#include "Game/Char/CharRelay.h"
#include "Tools/TestRealm/TestCharMsg.h"

namespace {

constexpr uint32_t kWolf = 200;

class MainCharViewTest : public CharClientTest {
protected:
    void SetUp() override {
        CharClientTest::SetUp();
        m_world.maxAgentId = 1000;
        m_world.Install();
        AvCharDataClear();
        CharCliWorld world;
        world.view = MainCharViewCall;
        CharCliSetWorld(world);
    }
    void TearDown() override {
        CharCliSetWorld(CharCliWorld{});
        AvCharDataClear();
        CharClientTest::TearDown();
    }
    static void Value(uint32_t type, uint32_t agent, float x) { TestCharMsg(0xa1).U(type).U(agent).F(x).Send(); }

    AvFakeWorld m_world;
};

TEST_F(MainCharViewTest, PoolMaximaAndFractionsFillTheBars) {
    TestCharSend(0x9e, {41, kWolf, 480});
    TestCharSend(0x9e, {42, kWolf, 25});
    Value(33, kWolf, 0.75f);
    Value(34, kWolf, 0.5f);
    Value(44, kWolf, 0.1f);
    const AvBarInfo health = AvGetHealthBar(kWolf), energy = AvGetEnergyBar(kWolf);
    EXPECT_EQ(health.max, 480u);
    EXPECT_FLOAT_EQ(health.fill, 0.75f);
    EXPECT_EQ(energy.max, 25u);
    EXPECT_FLOAT_EQ(energy.fill, 0.5f);
    EXPECT_FLOAT_EQ(energy.rate, 0.1f);
    // The server's own health report (0x9c) lowers what the bar shows.
    TestCharMsg(0x9c).U(kWolf).F(0.25f).F(0.0f).Send();
    EXPECT_FLOAT_EQ(AvGetHealthBar(kWolf).fill, 0.25f);
    EXPECT_FLOAT_EQ(AvGetHealthBar(kWolf).current, 0.25f);
}

TEST_F(MainCharViewTest, AnEnergyRefillFillsTheEnergyBarAndLeavesHealth) {
    TestCharSend(0x9e, {42, kWolf, 20});
    Value(34, kWolf, 0.2f);
    Value(33, kWolf, 0.6f);
    TestCharMsg(0x9c).U(kWolf).F(0.6f).F(0.0f).Send();
    TestCharSend(0x9e, {32, kWolf, 0});
    EXPECT_FLOAT_EQ(AvGetEnergyBar(kWolf).fill, 0.2f);  // the event's fraction still rules
    EXPECT_FLOAT_EQ(AvGetEnergyBar(kWolf).current, 1.0f);
    EXPECT_FLOAT_EQ(AvGetHealthBar(kWolf).fill, 0.6f);
}

TEST_F(MainCharViewTest, StatusDeathAndLevelReachTheRecord) {
    TestCharSend(0x9e, {36, kWolf, 12});
    EXPECT_EQ(AvGetCharLevel(kWolf), 12u);
    TestCharSend(0xef, {kWolf, AV_CHAR_STATUS_DEAD});
    EXPECT_TRUE(AvGetCharFlags(kWolf) & AV_CHAR_STATUS_DEAD);
    EXPECT_EQ(AvGetHealthBar(kWolf).fill, 0.0f);
    TestCharSend(0xf0, {kWolf, 0});
    EXPECT_FALSE(AvGetCharFlags(kWolf) & AV_CHAR_STATUS_DEAD);
}

TEST_F(MainCharViewTest, HostileValuesChangeNothing) {
    TestCharSend(0x9e, {41, kWolf, 100});
    Value(33, kWolf, 0.5f);
    // A maximum of 0, a fraction that is not a number, agent 0 and an agent
    // past the world's ids are dropped.
    TestCharSend(0x9e, {41, kWolf, 0});
    Value(33, kWolf, std::numeric_limits<float>::quiet_NaN());
    Value(33, 0, 0.1f);
    Value(33, 5000, 0.1f);
    EXPECT_EQ(AvGetHealthBar(kWolf).max, 100u);
    EXPECT_FLOAT_EQ(AvGetHealthBar(kWolf).fill, 0.5f);
    EXPECT_FALSE(AvCharDataIsValid(5000));
}

// What the character client relays to the views, as the views' hook takes
// it: the decoded message's first words.
std::vector<uint32_t> s_relayed;

TEST_F(MainCharViewTest, TheAttackTimingIsRelayedWithItsFloats) {
    CharRelayApi api;
    api.agentView = [](uint32_t id, const void* msg) {
        s_relayed = {id, CharMsgWord(msg, 0), CharMsgWord(msg, 1), CharMsgWord(msg, 2), CharMsgWord(msg, 3)};
    };
    CharRelaySetApi(api);
    TestCharMsg(0x35).U(kWolf).F(1.33f).F(0.5f).Send();
    CharRelaySetApi(CharRelayApi{});
    ASSERT_EQ(s_relayed.size(), 5u);
    EXPECT_EQ(s_relayed[0], 0x35u);
    EXPECT_EQ(s_relayed[1], 0x35u);
    EXPECT_EQ(s_relayed[2], kWolf);
    EXPECT_EQ(CharBitsFloat(s_relayed[3]), 1.33f);
    EXPECT_EQ(CharBitsFloat(s_relayed[4]), 0.5f);
}

// The views' relay table over character views: the wolf swings at the
// hero; its swing hits at 0.8 s of 1.6.
class MainCharViewRelayTest : public AvCharTest {
protected:
    std::vector<AvTestSequence> ExtraSequences() const override { return {{AvTestSeqU(41), 160000, {{80000, 1}}}}; }
    // A decoded 0x35 as the relay hands it over.
    static bool RelayTiming(uint32_t agent, float interval, float modifier) {
        uint32_t words[4] = {0x35, agent, CharFloatBits(interval), CharFloatBits(modifier)};
        return MainCharViewRelay(0x35, words);
    }
};

TEST_F(MainCharViewRelayTest, TheAttackTimingTimesTheNextSwing) {
    constexpr uint32_t kWolfView = 41, kHero = 42;
    AvChar* wolf = Add(kWolfView, kAvTestWolfClass, 0);
    Add(kHero, kAvTestPlayerClass, 7);
    Frame();
    EXPECT_TRUE(RelayTiming(kWolfView, 1.33f, 1.0f));
    EXPECT_FLOAT_EQ(wolf->AttackInterval(), 1.33f);
    // Values that are not positive finite numbers keep the last timing;
    // agent 0 and an agent without a view are dropped.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        uint32_t agent;
        float interval, modifier;
    } kBad[] = {{kWolfView, nan, 1}, {kWolfView, 0, 1},  {kWolfView, -1, 1}, {kWolfView, inf, 1},
                {kWolfView, 1, nan}, {kWolfView, 1, 0},  {0, 2, 1},          {77, 2, 1}};
    for (const auto& c : kBad)
        EXPECT_TRUE(RelayTiming(c.agent, c.interval, c.modifier));
    EXPECT_FLOAT_EQ(wolf->AttackInterval(), 1.33f);
    // The swing hits at half the interval.
    AvCharAttack(kWolfView, kHero, 0);
    Frame(0.001f);
    EXPECT_EQ(wolf->Animation(), 41u);
    EXPECT_NEAR(wolf->TriggerDelay(AV_CHAR_TRIGGER_HIT), 0.665f, 1e-4f);
    // Messages the table does not take go on to the world's objects.
    const uint32_t other[4] = {0x86, 0, 0, 0};
    EXPECT_FALSE(MainCharViewRelay(0x86, other));
}

// The character views' fuzz steps with the program's bridge, on seeded
// random inputs, so the sanitizer run of the tests covers the bridge's
// tables under hostile values too.
TEST(MainCharViewFuzzSmoke, RandomEventsThroughTheBridge) {
    AvCharFuzzBridge bridge;
    bridge.viewCall = [](uint32_t op, uint32_t agent, const uint32_t args[4], float x, float y) {
        MainCharViewCall(CharViewCall{op, agent, {args[0], args[1], args[2], args[3]}, x, y});
    };
    bridge.relay = [](uint32_t id, const uint32_t words[], uint32_t) { return MainCharViewRelay(id, words); };
    std::mt19937 rng(92);
    for (int i = 0; i < 1000; ++i) {
        std::vector<uint8_t> input(size_t(rng() % 800));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(AvCharFuzzOneInput(input.data(), input.size(), bridge)) << i;
    }
}

}  // namespace
