// The character client's vitals and status messages, sent as the server
// sends them, reach the agent views' records that the health and energy
// bars read; the relayed attack timing reaches the character's view.
#include "Game/Main/Program/MainCharView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Game/AgentView/AvCharApi.h"
#include "Game/AgentView/AvCharFuzzTestUtil.h"
#include "Game/AgentView/AvCharTestUtil.h"
#include "Game/AgentView/AvGadget.h"
#include "Game/AgentView/AvGhost.h"
#include "Game/AgentView/AvProj.h"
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

// Each relayed message reaches its view entry with the server's values;
// agent 0, an agent without a view and values out of range are dropped with
// a log line.
class MainCharViewRelayTableTest : public MainCharViewRelayTest {
protected:
    static constexpr uint32_t kWolfView = 41, kHero = 42, kOwn = 43, kGadget = 44, kNoView = 77;
    static constexpr uint32_t kFigureFile = 0x1a0001;  // the test figure's own file
    void SetUp() override {
        MainCharViewRelayTest::SetUp();
        wolf = Add(kWolfView, kAvTestWolfClass, 0);
        hero = Add(kHero, kAvTestPlayerClass, 7);
        Frame();
    }
    static void Relay(uint32_t id, std::vector<uint32_t> fields) {
        fields.insert(fields.begin(), id);
        fields.resize(16);
        EXPECT_TRUE(MainCharViewRelay(id, fields.data())) << id;
    }
    static uint32_t Bits(float f) { return CharFloatBits(f); }
    AvChar* wolf = nullptr;
    AvChar* hero = nullptr;
};

TEST_F(MainCharViewRelayTableTest, EachRelayReachesItsEntryOrIsDroppedWithALine) {
    ASSERT_TRUE(AvCreateGadget(kGadget));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        uint32_t id;
        std::vector<uint32_t> fields;
        std::string logged;  // empty: nothing logged
    };
    const Case kCases[] = {
        {"a posture", 0x47, {kWolfView, 3}, ""},
        {"a posture past the last", 0x47, {kWolfView, 6}, "posture 6 of agent 41 dropped"},
        {"a posture of agent 0", 0x47, {0, 2}, "posture of agent 0 dropped"},
        {"a marker", 0x5b, {kOwn, kWolfView, 7}, ""},
        {"a marker past a byte", 0x5b, {kOwn, kWolfView, 300}, "marker 300 of agent 41 dropped"},
        {"a marker without a view", 0x5b, {kOwn, kNoView, 1}, "marker of agent 77 without a character view"},
        {"a look", 0xa5, {kWolfView, 0x12, 0x34}, ""},
        {"a look before the view", 0xa5, {90, 0x56, 0x78}, ""},
        {"a look of agent 0", 0xa5, {0, 1, 1}, "look of agent 0 dropped"},
        {"a sound", 0xa8, {kWolfView, 0x5544}, ""},
        {"a sound without a file", 0xa8, {kWolfView, 0}, "sound of agent 41 names no file"},
        {"a sound without a view", 0xa8, {kNoView, 0x5545}, "sound of agent 77 without a character view"},
        {"a sound of agent 0", 0xa8, {0, 0x5546}, "sound of agent 0 without a character view"},
        {"a ground effect at no point", 0xa0, {Bits(nan), 0, 0, kWolfView, 5, 2, 0}, "not finite dropped"},
        {"a ground effect without a view",
         0xa0,
         {Bits(10), 0, 0, kNoView, 5, 2, 0},
         "ground effect of agent 77"},
        {"a missile at no point",
         0xa3,
         {kWolfView, Bits(10), Bits(nan), 0, Bits(0.5f), 9, 5, 0},
         "not finite"},
        {"a missile without a view",
         0xa3,
         {kNoView, Bits(10), 0, 0, Bits(0.5f), 9, 5, 0},
         "missile of agent 77"},
        {"a completion without a view", 0xa6, {kNoView, 9, 0}, "completion 9 of agent 77"},
        {"a completion of agent 0", 0xa6, {0, 9, 0}, "completion 9 of agent 0"},
        {"a gadget's missile", 0xa3, {kGadget, Bits(10), 0, 0, Bits(0.5f), 9, 5, 0}, ""},
        {"a gadget's completion", 0xa6, {kGadget, 9, 0}, ""},
    };
    for (const Case& c : kCases) {
        Relay(c.id, c.fields);
        Frame();
        if (c.logged.empty())
            EXPECT_FALSE(Logged("dropped")) << c.what;
        else
            EXPECT_TRUE(Logged(c.logged)) << c.what;
    }
    // What the kept values did.
    EXPECT_EQ(AvCharDataFind(kWolfView)->m_posture, 3u);
    EXPECT_EQ(wolf->Marker(), 7u);
    const std::vector<AvFakeBroadcast> markers = world.Broadcasts(0x1000000a);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].words, (std::vector<uint32_t>{kWolfView, 7}));
    EXPECT_EQ(AvCharDataFind(kWolfView)->m_look[0], 0x12u);
    EXPECT_EQ(AvCharDataFind(kWolfView)->m_look[1], 0x34u);
    ASSERT_NE(AvCharDataFind(90), nullptr);
    EXPECT_EQ(AvCharDataFind(90)->m_look[1], 0x78u);
    ASSERT_EQ(world.sounds.size(), 1u);
    EXPECT_EQ(world.sounds[0].first, 0x5544u);
    EXPECT_EQ(world.sounds[0].second.x, wolf->Pos().x);
    EXPECT_EQ(AvGhostLiveCount(), 0u);
    EXPECT_EQ(AvProjLiveCount(), 0u);
}

TEST_F(MainCharViewRelayTableTest, AGroundEffectStandsAtItsPoint) {
    fw.effectFile = kFigureFile;
    Relay(0xa0, {Bits(150), Bits(40), 0, kWolfView, 5, 2, 0});
    Frame();
    EXPECT_EQ(AvGhostLiveCount(), 1u);
    // Its two seconds over, it is gone.
    Run(2.5f);
    EXPECT_EQ(AvGhostLiveCount(), 0u);
}

// The wolf's ranged attack: the missile leaves at the swing's hit and the
// damage sent after the completion shows when it lands, half a second
// later. A flight time that is no positive finite number shows no missile
// and the results at the hit.
TEST_F(MainCharViewRelayTableTest, AMissileLeavesAtTheHitAndItsDamageShowsWhenItLands) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float flight;
        size_t missiles;
        float landsAt;
    } kCases[] = {{0.5f, 1, 0.665f + 0.5f}, {nan, 0, 0.665f}, {-1.0f, 0, 0.665f}, {1e9f, 0, 0.665f}};
    for (const auto& c : kCases) {
        fw.effectFile = kFigureFile;
        EXPECT_TRUE(RelayTiming(kWolfView, 1.33f, 1.0f));
        const size_t before = world.Broadcasts(AV_MSG_FLOAT_NUMBER).size();
        AvCharAttack(kWolfView, kHero, 0);
        Relay(0xa3, {kWolfView, Bits(200), Bits(0), 0, Bits(c.flight), 9, 5, 0});
        Relay(0xa6, {kWolfView, 9, 0});
        AvCharDamage(kHero, kWolfView, -0.05f, 0, 0);
        float shownAt = -1;
        size_t missiles = 0;
        for (float t = 0.01f; t < 2.0f; t += 0.01f) {
            Frame(0.01f);
            missiles = std::max<size_t>(missiles, AvProjLiveCount());
            if (shownAt < 0 && world.Broadcasts(AV_MSG_FLOAT_NUMBER).size() > before)
                shownAt = t;
        }
        // The swing starts in the first frame (0.01), its hit 0.665 later.
        EXPECT_NEAR(shownAt, 0.01f + c.landsAt, 0.025f) << c.flight;
        EXPECT_EQ(missiles, c.missiles) << c.flight;
        EXPECT_EQ(AvProjLiveCount(), 0u) << c.flight;
        EXPECT_EQ(wolf->QueuedActions() + wolf->SidelinedActions(), 0u) << c.flight;
    }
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
