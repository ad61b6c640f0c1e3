// The client's agents against the realm's world script in one process: the
// entry's five agents arrive, ten seconds of the script's clock, checksums,
// the wolves' wander orders and every other agent order of the stream
// bring no line of a position out of sync and no refused message, every
// copy the client does not control stays near its server copy, a wrong
// checksum brings exactly one line, and a pause in the clock brings the
// realm one stall report and one resume report.
#include "Tools/TestRealm/TestWorldScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/Agent/AgMsg.h"
#include "Engine/Agent/AgTestUtil.h"

namespace {

const std::vector<uint8_t> kClient = {1, 2, 3, 4};

class WorldAgents : public AgentTestBase {
protected:
    // The script's agent messages (0x1e to 0x2f) go to the client's agent
    // rows, as the game connection hands them on; the rest belong to other
    // modules.
    void Deliver(const std::vector<std::vector<uint8_t>>& msgs) {
        for (const std::vector<uint8_t>& m : msgs) {
            uint32_t id = 0;
            memcpy(&id, m.data(), 4);
            if (id < MSG_AGENT_TIME_ADVANCE || id > MSG_AGENT_TEAM)
                continue;
            m_kinds.insert(id);
            std::vector<uint32_t> words(m.size() / 4 + 4, 0);  // room a row may read past the fields given
            memcpy(words.data(), m.data(), m.size());
            AgentProtoDispatch(words.data());
        }
    }
    // Ticks of the script's clock, each followed by the client's frames
    // over as long; the client's reports go back to the realm. After each
    // that leaves both worlds at the same time, the farthest that a copy
    // the client does not control stood from its server copy is kept.
    void Run(unsigned ticks) {
        TestWorldScript& world = *m_world;
        for (unsigned i = 0; i < ticks; ++i) {
            Deliver(world.Tick(kClient));
            // The client's frames meanwhile, 20 ms each.
            for (unsigned ms = 0; ms < world.Facts().tickMs; ms += 20)
                AgentTick(20);
            AgentTick(0);
            for (uint32_t id : m_sent) {
                std::vector<uint8_t> report(4);
                memcpy(report.data(), &id, 4);
                world.Answer(id, report, kClient);
            }
            m_sent.clear();
            // Around a pause of the clock the client's world runs slower.
            if (AgentGetClientTime() != AgentGetSyncTime())
                continue;
            ++m_sameTime;
            for (AgentId id : m_uncontrolled) {
                if (!AgentIsValid(id))
                    continue;
                const AgentVec2 c = Pos(id), s = SyncPos(id);
                m_farthest = std::max(m_farthest, std::hypot(c.x - s.x, c.y - s.y));
            }
        }
    }
    void Enter(const TestWorldFacts& facts) {
        m_world = std::make_unique<TestWorldScript>(facts);
        const float* r = facts.mapRect;
        AgentSetWorldDims(AgentRect{r[0], r[1], r[2], r[3]});
        Deliver(m_world->Enter(kClient, facts.packMap));
        m_uncontrolled = {facts.otherAgent, facts.wolfAgent, facts.packAgents[0], facts.packAgents[1]};
    }
    // The lines of a position out of sync; a refused or dropped message
    // fails the test.
    unsigned OutOfSyncLines() {
        unsigned n = 0;
        for (const std::string& line : TakeLog()) {
            n += line.find("position out of sync with server") != std::string::npos;
            EXPECT_EQ(line.find("refused"), std::string::npos) << line;
            EXPECT_EQ(line.find("dropped"), std::string::npos) << line;
        }
        return n;
    }

    std::unique_ptr<TestWorldScript> m_world;
    std::set<uint32_t> m_kinds;  // the agent messages delivered
    std::vector<AgentId> m_uncontrolled;
    float m_farthest = 0;
    unsigned m_sameTime = 0;  // ticks after which both worlds stood at the same time
};

TEST_F(WorldAgents, TheEntrysAgentsArriveAndTenSecondsOfWanderingStayInSync) {
    TestWorldFacts facts;
    facts.checksumTicks = 10;
    Enter(facts);
    for (AgentId id : {facts.ownAgent, facts.otherAgent, facts.wolfAgent, facts.packAgents[0], facts.packAgents[1]})
        EXPECT_TRUE(AgentIsValid(id)) << id;
    const AgentVec2 wolfAtEntry = Pos(facts.wolfAgent);
    const AgentVec2 packAtEntry = Pos(facts.packAgents[0]);
    Run(100);
    EXPECT_EQ(OutOfSyncLines(), 0u);
    // The wolves walked their squares meanwhile, and the client's copies
    // kept near the server's.
    for (const auto& [id, entry] : {std::pair{facts.wolfAgent, wolfAtEntry}, std::pair{facts.packAgents[0], packAtEntry}}) {
        const AgentVec2 now = Pos(id);
        EXPECT_GT(std::hypot(now.x - entry.x, now.y - entry.y), 100.0f) << id;
    }
    EXPECT_EQ(m_sameTime, 100u);
    EXPECT_LE(m_farthest, 25.0f);
    // Every agent message of the stream came at least once, and the second
    // wolf of the pack came back after its removal, where it was placed.
    for (uint32_t id = MSG_AGENT_TIME_ADVANCE; id <= MSG_AGENT_TEAM; ++id)
        EXPECT_TRUE(m_kinds.count(id)) << std::hex << id;
    ASSERT_TRUE(AgentIsValid(facts.packAgents[1]));
    const AgentVec2 back = Pos(facts.packAgents[1]);
    EXPECT_FLOAT_EQ(back.x, facts.spawn[0] + facts.packOffset[0]);
    EXPECT_FLOAT_EQ(back.y, facts.spawn[1] + facts.packOffset[1]);
}

// The pack roams only on its own map: on another the entry brings the
// three agents.
TEST_F(WorldAgents, ThePackStaysOffOtherMaps) {
    TestWorldFacts facts;
    m_world = std::make_unique<TestWorldScript>(facts);
    Deliver(m_world->Enter(kClient, facts.packMap + 1));
    for (AgentId id : {facts.ownAgent, facts.otherAgent, facts.wolfAgent})
        EXPECT_TRUE(AgentIsValid(id)) << id;
    for (AgentId id : facts.packAgents)
        EXPECT_FALSE(AgentIsValid(id)) << id;
}

TEST_F(WorldAgents, AWrongChecksumIsReportedOnce) {
    TestWorldFacts facts;
    facts.checksumTicks = 10;
    facts.badSum = true;
    facts.badSumTicks = 50;
    Enter(facts);
    Run(100);
    EXPECT_EQ(OutOfSyncLines(), 1u);
}

TEST_F(WorldAgents, APauseOfTheClockBringsOneStallAndOneResume) {
    TestWorldFacts facts;
    facts.pauseMs = 2000;
    facts.pauseTicks = 20;
    Enter(facts);
    Run(80);
    unsigned stalled = 0, resumed = 0;
    m_world->ClockReports(&stalled, &resumed);
    EXPECT_EQ(stalled, 1u);
    EXPECT_EQ(resumed, 1u);
    EXPECT_EQ(OutOfSyncLines(), 0u);
}

}  // namespace
