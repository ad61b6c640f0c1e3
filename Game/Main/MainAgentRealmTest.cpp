// The realm's world script in process through the program's agent
// connections and the real character and item clients: the entry's five
// agents become the character client's objects (the player's own taken
// under control, as the server's value order says), an item lying by the
// pack's den becomes the item client's, and ten seconds of the script's
// clock (wander orders, every other agent order, the second wolf's removal
// and return) keep them so without a refused message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Agent/AgMsg.h"
#include "Engine/Agent/AgTrack.h"
#include "Engine/Agent/Agent.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharObject.h"
#include "Game/Char/CharProto.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemProto.h"
#include "Game/Main/MainCli.h"
#include "Game/Main/Program/MainAgent.h"
#include "Net/Msg/MsgDef.h"
#include "Tools/TestRealm/TestWorldScript.h"

namespace {

const std::vector<uint8_t> kClient = {1, 2, 3, 4};
constexpr uint32_t kGroundItem = 600;

std::vector<uint32_t>* s_reports = nullptr;
std::map<uint32_t, uint32_t>* s_itemViews = nullptr;  // agent -> item shown

class MainAgentRealmTest : public ::testing::Test {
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
        m_log = LogQueueCreate(0);
        s_reports = &m_reports;
        s_itemViews = &m_itemViews;
        AgentSetSendTap([](uint32_t id) {
            s_reports->push_back(id);
            return true;
        });
        // What the clients send goes nowhere: the script answers only the
        // agents' clock reports here.
        CharProtoSetSendTap([](const void*, unsigned) {});
        ItemProtoSetSendTap([](const void*, unsigned) {});
        CharCliStart();
        ItemCliReset();
        m_itemWorld = ItemCliGetWorld();
        ItemCliWorld items = m_itemWorld;
        items.viewCreate = [](uint32_t agent, uint32_t item) { (*s_itemViews)[agent] = item; };
        items.viewRemove = [](uint32_t agent) { s_itemViews->erase(agent); };
        ItemCliSetWorld(items);
    }
    void TearDown() override {
        AgentClear(true);
        ItemCliReset();
        ItemCliSetWorld(m_itemWorld);
        CharCliStop();
        ItemProtoSetSendTap(nullptr);
        CharProtoSetSendTap(nullptr);
        AgentSetSendTap(nullptr);
        LogQueueDestroy(m_log);
        PropContextSet(m_previous);
        PropContextDestroy(m_context);
        s_reports = nullptr;
        s_itemViews = nullptr;
    }
    // The script's messages of the agent, character and item modules go to
    // their receive rows, as the game connection hands on a decoded message
    // (the other modules' clients are not running here).
    static void Deliver(const std::vector<std::vector<uint8_t>>& msgs) {
        const GcProtoModule* modules[] = {AgentCliModule(), CharProtoModule(), ItemCliModule()};
        for (const std::vector<uint8_t>& m : msgs) {
            uint32_t id;
            memcpy(&id, m.data(), 4);
            for (const GcProtoModule* module : modules)
                for (unsigned r = 0; r < module->recvCount; ++r) {
                    const MsgRecvDef& row = module->recvs[r];
                    if (row.def[0] != id)
                        continue;
                    std::vector<uint8_t> room(MsgDefGetBytes(row.def, row.count, MSG_LARGE_FIELD_BYTES), 0);
                    memcpy(room.data(), m.data(), std::min(m.size(), room.size()));
                    row.dispatch(room.data(), nullptr);
                }
        }
    }
    void Enter() {
        m_facts.groundItem = kGroundItem;
        m_world = std::make_unique<TestWorldScript>(m_facts);
        const float* r = m_facts.mapRect;
        AgentSetWorldDims(AgentRect{r[0], r[1], r[2], r[3]});
        Deliver(m_world->Enter(kClient, m_facts.packMap));
        AgentTick(0);
    }
    // One tick of the script's clock and the client's frames over as long;
    // the client's clock reports go back to the script.
    void Tick() {
        Deliver(m_world->Tick(kClient));
        for (unsigned ms = 0; ms < m_facts.tickMs; ms += 20)
            AgentTick(20);
        for (uint32_t id : m_reports) {
            std::vector<uint8_t> report(4);
            memcpy(report.data(), &id, 4);
            m_world->Answer(id, report, kClient);
        }
        m_reports.clear();
    }
    // Log lines of a refused, dropped or unknown message.
    std::vector<std::string> Complaints() {
        std::vector<std::string> out;
        for (const std::string& line : TestLogTake(m_log))
            for (const char* word : {"refused", "dropped", "not known", "ignored", "exists already"})
                if (line.find(word) != std::string::npos) {
                    out.push_back(line);
                    break;
                }
        return out;
    }

    TestWorldFacts m_facts;
    std::unique_ptr<TestWorldScript> m_world;
    PropContext* m_previous = nullptr;
    PropContext* m_context = nullptr;
    LogQueue* m_log = nullptr;
    ItemCliWorld m_itemWorld;
    std::vector<uint32_t> m_reports;
    std::map<uint32_t, uint32_t> m_itemViews;
};

TEST_F(MainAgentRealmTest, TheEntrysAgentsReachTheCharacterAndItemClients) {
    Enter();
    const TestWorldFacts& f = m_facts;
    const struct {
        uint32_t agent, classId;
    } kAgents[] = {
        {f.ownAgent, 0x30000000u | f.ownPlayer},   {f.otherAgent, 0x30000000u | f.otherPlayer},
        {f.wolfAgent, 0x20000000u | f.wolfClass},  {f.packAgents[0], 0x20000000u | f.wolfClass},
        {f.packAgents[1], 0x20000000u | f.wolfClass},
    };
    for (const auto& a : kAgents) {
        EXPECT_TRUE(AgentIsValid(a.agent)) << a.agent;
        const CharObject* o = CharCliObjectFind(a.agent);
        ASSERT_NE(o, nullptr) << a.agent;
        EXPECT_EQ(o->classId, a.classId) << a.agent;
    }
    // The server's value order handed the player's own character over.
    EXPECT_EQ(CharCliCtx().playerControlledChar, CharCliObjectFind(f.ownAgent));
    EXPECT_EQ(CharCliCtx().ownPlayer, f.ownPlayer);
    // The item by the den is the item client's, not a character.
    EXPECT_TRUE(AgentIsValid(f.groundItemAgent));
    EXPECT_EQ(ItemCliGetAgentItem(f.groundItemAgent), kGroundItem);
    EXPECT_EQ(m_itemViews, (std::map<uint32_t, uint32_t>{{f.groundItemAgent, kGroundItem}}));
    EXPECT_EQ(CharCliObjectFind(f.groundItemAgent), nullptr);
    EXPECT_EQ(Complaints(), std::vector<std::string>{});

    // Ten seconds: the second wolf of the pack leaves and comes back, and
    // the character client follows.
    const uint32_t returning = f.packAgents[1];
    bool wentAway = false;
    for (unsigned tick = 0; tick < 100; ++tick) {
        Tick();
        wentAway = wentAway || !CharCliObjectFind(returning);
        EXPECT_EQ(!CharCliObjectFind(returning), !AgentExists(returning)) << "tick " << tick;
    }
    EXPECT_TRUE(wentAway);
    for (const auto& a : kAgents)
        EXPECT_NE(CharCliObjectFind(a.agent), nullptr) << a.agent;
    EXPECT_EQ(CharCliCtx().playerControlledChar, CharCliObjectFind(f.ownAgent));
    EXPECT_EQ(ItemCliGetAgentItem(f.groundItemAgent), kGroundItem);
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
    // The item's agent goes, and the item client lets go of it.
    uint32_t remove[2] = {MSG_AGENT_REMOVE, f.groundItemAgent};
    AgentProtoDispatch(remove);
    AgentTick(0);
    EXPECT_EQ(ItemCliGetAgentItem(f.groundItemAgent), 0u);
    EXPECT_TRUE(m_itemViews.empty());
}

}  // namespace
