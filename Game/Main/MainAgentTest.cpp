// The program's connections of the agent simulation: the server's agents
// become character objects, gadget records and the cinematic agent through
// the definitions' factories, and the character objects move their agents.
#include <gtest/gtest.h>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Agent/AgMsg.h"
#include "Engine/Agent/AgSyncTimer.h"
#include "Engine/Agent/Agent.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharObj.h"
#include "Game/Char/CharObject.h"
#include "Game/Cinematic/CiCli.h"
#include "Game/Gadget/GdCli.h"
#include "Game/Item/ItemCli.h"
#include "Game/Main/MainCli.h"
#include "Engine/Map/Map.h"
#include "Game/AgentView/AgentView.h"
#include "Game/Main/Program/MainAgent.h"
#include "Game/Main/Program/MainAgentView.h"
#include "Game/Main/Program/MainMap.h"
#include "Game/Mission/MissionWorld.h"

namespace {

class MainAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        static MainGameHooks s_hooks{};
        static const bool s_installed = [] {
            MainAgentInstallHooks(&s_hooks);
            return true;
        }();
        (void)s_installed;
        m_previous = PropContextGet();
        m_context = PropContextCreate(0);
        PropContextSet(m_context);
        AgentSetWorldDims(AgentRect{0, 0, 10000, 10000});
        m_log = LogQueueCreate(0);
    }
    void TearDown() override {
        AgentClear(true);
        LogQueueDestroy(m_log);
        PropContextSet(m_previous);
        PropContextDestroy(m_context);
    }
    void Add(AgentId id, uint32_t def, uint32_t classValue, float x) {
        AgentMsgAdd m;
        m.agent = id;
        m.agentDef = def;
        m.classValue = classValue;
        m.flags = AGENT_FLAG_COLLIDE;
        m.pos[0] = x;
        m.pos[1] = 1000;
        m.facing = 1;
        m.maxSpeed = 200;
        m.boundingRadius = 20;
        AgentProtoDispatch(&m);
    }
    PropContext* m_previous = nullptr;
    PropContext* m_context = nullptr;
    LogQueue* m_log = nullptr;
};

TEST_F(MainAgentTest, TheServersAgentsReachTheirClients) {
    Add(10, 1, 0x30000007, 1000);  // a player's character
    Add(11, 5, 0, 2000);           // the cinematic agent
    Add(12, 2, 99, 3000);          // a gadget of a type not yet described
    Add(13, 4, 4242, 4000);        // an item that is not known
    ASSERT_TRUE(CharCliObjectFind(10));
    EXPECT_EQ(CharCliObjectFind(10)->classId, 0x30000007u);
    EXPECT_EQ(CinematicCliGetAgentId(), 11u);
    const auto lines = TestLogTake(m_log);
    bool gadget = false, item = false;
    for (const std::string& l : lines) {
        gadget = gadget || l.find("agent 12 of unknown type 99") != std::string::npos;
        item = item || l.find("agent 13 shows item 4242") != std::string::npos;
    }
    EXPECT_TRUE(gadget);
    EXPECT_TRUE(item);
    uint32_t remove[2] = {MSG_AGENT_REMOVE, 10};
    AgentProtoDispatch(remove);
    EXPECT_FALSE(CharCliObjectFind(10));
    remove[1] = 11;
    AgentProtoDispatch(remove);
    EXPECT_EQ(CinematicCliGetAgentId(), 0u);
}

TEST_F(MainAgentTest, ACharacterObjectMovesItsAgent) {
    Add(20, 1, 0x20000003, 1000);
    const CharAgentApi& api = CharObjGetAgentApi();
    CharPoint p{};
    ASSERT_TRUE(api.getPos(20, &p));
    EXPECT_FLOAT_EQ(p.x, 1000);
    api.moveTo(20, CharPoint{1100, 1000, 0, 0}, 0.5f, 7, 1);
    EXPECT_EQ(AgentGetControlled(), 20u);
    AgentTick(1000);
    ASSERT_TRUE(api.getPos(20, &p));
    EXPECT_FLOAT_EQ(p.x, 1100);
    // Hooks with agents that do not exist answer "none".
    EXPECT_FALSE(api.getPos(999, &p));
    api.moveTo(999, CharPoint{1, 1, 0, 0}, 1, 0, 1);
    api.turnTo(20, 1e30f, 1.0f);
    api.turnTo(20, 0.5f, -1.0f);
    EXPECT_EQ(api.teamToken(999), 0u);
    // The hooks of the item client and the mission client are the agents'.
    EXPECT_EQ(ItemCliGetWorld().syncTime, AgentGetSyncTime);
    EXPECT_EQ(MissionCliGetWorld().agentPathOutOfStep, AgentSetPathDataMismatch);
}

// A map load ends the old map's agents and gives the grid the new map's
// rectangle, so the server's agents of the new map are placed.
TEST_F(MainAgentTest, TheAgentsEnterEachLoadedMap) {
    Add(30, 1, 0x20000003, 1000);
    ASSERT_TRUE(AgentExists(30));
    EXPECT_FALSE(MainMapEnterAgents());  // no map yet
    ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0));
    EXPECT_TRUE(MainMapEnterAgents());
    EXPECT_FALSE(AgentExists(30));
    const AgentRect dims = AgentGetWorldDims();
    const MapParams& map = MapGetCurrent()->params;
    // (The grid rounds the rectangle out to whole cells.)
    EXPECT_LE(dims.x0, map.x0);
    EXPECT_LE(dims.y0, map.y0);
    EXPECT_GE(dims.x1, map.x1);
    EXPECT_GE(dims.y1, map.y1);
    EXPECT_LT(dims.x0, 0.0f);
    EXPECT_LT(dims.y0, 0.0f);
    Add(31, 1, 0x20000003, -2000);
    EXPECT_TRUE(AgentExists(31));
    MapDestroy();
}

// The views start on an entered map, each character agent gets one, the
// target keys reach the game server's 0xc1 and a view goes with its agent.
TEST_F(MainAgentTest, TheViewsFollowTheMapsCharacters) {
    MainAgentViewInstall();
    // Rings are ground overlays of the renderer, which this test has not.
    AvWorld world = AvGetWorld();
    world.overlayCreate = nullptr;
    AvSetWorld(world);
    ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0));
    ASSERT_TRUE(MainMapEnterAgents());
    MainAgentViewEnterMap();
    ASSERT_TRUE(AvIsRunning());
    Add(40, 1, 0x20000003, 1000);
    Add(41, 1, 0x20000003, 1300);
    EXPECT_EQ(AvGetKind(40), uint32_t(AV_KIND_CHAR));
    EXPECT_EQ(AvGetKind(41), uint32_t(AV_KIND_CHAR));
    AvFollowAgent(40);
    AvSetCamera({1000, 500, -300}, {1000, 1000, 0});
    AvUpdate(0.1f);
    TestLogTake(m_log);
    // Any allegiance, the camera's own character left out.
    EXPECT_EQ(AvTargetNearest(0x20000DB), 41u);
    auto sent = [this](const std::string& text) {
        for (const std::string& l : TestLogTake(m_log))
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(sent("AgentView: targets 41 0 sent"));
    uint32_t remove[2] = {MSG_AGENT_REMOVE, 41};
    AgentProtoDispatch(remove);
    EXPECT_EQ(AvGetKind(41), 0u);
    EXPECT_EQ(AvSelectGetTarget(), 0u);
    EXPECT_TRUE(sent("AgentView: targets 0 0 sent"));
    MainAgentViewLeaveMap();
    EXPECT_FALSE(AvIsRunning());
    MapDestroy();
}

}  // namespace
