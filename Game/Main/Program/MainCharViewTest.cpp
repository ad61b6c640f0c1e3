// The character client's vitals and status messages, sent as the server
// sends them, reach the agent views' records that the health and energy
// bars read.
#include "Game/Main/Program/MainCharView.h"

#include <gtest/gtest.h>

#include <limits>

#include "Game/AgentView/AvCharApi.h"
#include "Game/AgentView/AvWorldTestUtil.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharEvent.h"
#include "Game/Char/CharModTestUtil.h"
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

}  // namespace
