// The client's agents against the realm's world script in one process: the
// entry's agents arrive, ten seconds of the script's clock, checksums and
// the wolf's wander orders bring no line of a position out of sync, a wrong
// checksum brings exactly one, and a pause in the clock brings the realm
// one stall report and one resume report.
#include "Tools/TestRealm/TestWorldScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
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
    static void Deliver(const std::vector<std::vector<uint8_t>>& msgs) {
        for (const std::vector<uint8_t>& m : msgs) {
            uint32_t id = 0;
            memcpy(&id, m.data(), 4);
            if (id < MSG_AGENT_TIME_ADVANCE || id > MSG_AGENT_TEAM)
                continue;
            std::vector<uint32_t> words(m.size() / 4 + 4, 0);  // room a row may read past the fields given
            memcpy(words.data(), m.data(), m.size());
            AgentProtoDispatch(words.data());
        }
    }
    // Ticks of the script's clock, each followed by the client's frames
    // over as long; the client's reports go back to the realm.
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
        }
    }
    void Enter(const TestWorldFacts& facts) {
        m_world = std::make_unique<TestWorldScript>(facts);
        const float* r = facts.mapRect;
        AgentSetWorldDims(AgentRect{r[0], r[1], r[2], r[3]});
        Deliver(m_world->Enter(kClient));
    }
    unsigned OutOfSyncLines() {
        unsigned n = 0;
        for (const std::string& line : TakeLog())
            n += line.find("position out of sync with server") != std::string::npos;
        return n;
    }

    std::unique_ptr<TestWorldScript> m_world;
};

TEST_F(WorldAgents, TheEntrysAgentsArriveAndTenSecondsOfWanderingStayInSync) {
    TestWorldFacts facts;
    facts.checksumTicks = 10;
    Enter(facts);
    for (AgentId id : {facts.ownAgent, facts.otherAgent, facts.wolfAgent})
        EXPECT_TRUE(AgentIsValid(id)) << id;
    const AgentVec2 wolfAtEntry = Pos(facts.wolfAgent);
    Run(100);
    EXPECT_EQ(OutOfSyncLines(), 0u);
    // The wolf walked its square meanwhile.
    const AgentVec2 wolf = Pos(facts.wolfAgent);
    EXPECT_GT(std::hypot(wolf.x - wolfAtEntry.x, wolf.y - wolfAtEntry.y), 100.0f);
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
