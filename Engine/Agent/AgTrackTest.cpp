// The tracker: clock rate control, the predicted copies following the
// server's history, and the reconciliation of the agent the player drives.
#include "Engine/Agent/AgTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Engine/Agent/AgAgent.h"
#include "Engine/Agent/AgContext.h"
#include "Engine/Agent/AgPath.h"
#include "Engine/Agent/AgTestUtil.h"

namespace {

class AgTrackTest : public AgentTestBase {
protected:
    AgAgent* Sync(AgentId id) { return AgFind(WORLD_SYNC, id); }
    AgAgent* Client(AgentId id) { return AgFind(WORLD_ASYNC, id); }
    AgTrack& Track() { return AgCtx().track; }
};

TEST_F(AgTrackTest, RateFollowsSilenceAndLag) {
    struct Case {
        uint32_t silence;
        int32_t lag;
        uint32_t rate;
    };
    const Case cases[] = {
        {0, 0, 32}, {0, 251, 33}, {0, 250, 32}, {0, -51, 31}, {0, -50, 32}, {1249, 300, 33},
        {1250, 300, 32}, {2000, 0, 20}, {3249, 0, 1}, {3250, 0, 0}, {100000, -400, 0},
    };
    for (const Case& c : cases) {
        AgTrack track;
        uint32_t elapsed = 320;
        track.RateControl(&elapsed, c.silence, c.lag);
        EXPECT_EQ(track.GetLastRate(), c.rate) << c.silence << " " << c.lag;
        EXPECT_EQ(elapsed, 10 * c.rate) << c.silence << " " << c.lag;
    }
}

TEST_F(AgTrackTest, StallAndResumeAreSentOnceEach) {
    AgTrack track;
    uint32_t e = 16;
    track.RateControl(&e, 1249, 0);
    EXPECT_TRUE(m_sent.empty());
    e = 16;
    track.RateControl(&e, 1250, 0);
    e = 16;
    track.RateControl(&e, 2000, 0);
    EXPECT_EQ(m_sent, std::vector<uint32_t>{MSG_AGENT_TIME_STALLED});
    e = 16;
    track.RateControl(&e, 16, 0);  // a time message reset the silence
    EXPECT_EQ(m_sent, (std::vector<uint32_t>{MSG_AGENT_TIME_STALLED, MSG_AGENT_TIME_RESUMED}));
}

// On the entry into a map the clock stalls while the new connection still
// agrees its keys: the stall is told once it can be, and a resume only
// follows a stall that was told.
TEST_F(AgTrackTest, AStallIsToldOnceTheConnectionCanCarryIt) {
    AgTrack track;
    uint32_t e = 16;
    s_sendsHeld = true;
    track.RateControl(&e, 1300, 0);
    EXPECT_TRUE(m_sent.empty());
    s_sendsHeld = false;
    e = 16;
    track.RateControl(&e, 1400, 0);
    EXPECT_EQ(m_sent, std::vector<uint32_t>{MSG_AGENT_TIME_STALLED});
    e = 16;
    track.RateControl(&e, 16, 0);
    EXPECT_EQ(m_sent, (std::vector<uint32_t>{MSG_AGENT_TIME_STALLED, MSG_AGENT_TIME_RESUMED}));
    // A stall that ends before it could be told is never told, nor resumed.
    m_sent.clear();
    s_sendsHeld = true;
    e = 16;
    track.RateControl(&e, 1300, 0);
    s_sendsHeld = false;
    e = 16;
    track.RateControl(&e, 16, 0);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(AgTrackTest, AStoppedClockKeepsItsRemainderAndSlowTicksAccumulate) {
    AgTrack track;
    uint32_t e = 1;
    track.RateControl(&e, 0, -100);  // rate 31: 31 of 32 parts
    EXPECT_EQ(e, 0u);
    EXPECT_EQ(track.GetRateRemainder(), 31u);
    e = 100;
    track.RateControl(&e, 3250, 0);
    EXPECT_EQ(e, 0u);
    EXPECT_EQ(track.GetRateRemainder(), 31u);
    AgTrack slow;
    uint32_t total = 0;
    for (int i = 0; i < 32; ++i) {
        uint32_t one = 1;
        slow.RateControl(&one, 0, -100);
        total += one;
    }
    EXPECT_EQ(total, 31u);
}

TEST_F(AgTrackTest, TheClientWorldStallsThroughTicksAndResumes) {
    Send({MSG_AGENT_TIME_SET, 0});
    for (int i = 0; i < 100; ++i)
        AgentTick(20);  // 2 s of silence
    EXPECT_EQ(m_sent, std::vector<uint32_t>{MSG_AGENT_TIME_STALLED});
    EXPECT_LT(AgentGetClientTime(), 2000u);
    Advance(0);
    AgentTick(20);
    EXPECT_EQ(m_sent, (std::vector<uint32_t>{MSG_AGENT_TIME_STALLED, MSG_AGENT_TIME_RESUMED}));
}

TEST_F(AgTrackTest, ACopyIsSnappedOnlyBeyondTwentyFiveUnits) {
    struct Case {
        float offset;
        bool snapped;
    };
    for (const Case c : {Case{25, false}, Case{26, true}}) {
        Send({MSG_AGENT_TIME_SET, 1000});
        Add({.id = 1, .x = 1000, .y = 1000});
        Send({MSG_AGENT_PLACE, 1, F(1000), F(1000), 0});  // a server change: recorded
        Client(1)->Place(AgentPointMake(1000 + c.offset, 1000));
        AgentTick(1);
        EXPECT_FLOAT_EQ(Pos(1).x, c.snapped ? 1000 : 1000 + c.offset) << c.offset;
        Send({MSG_AGENT_REMOVE, 1});
    }
}

// The walkable distance is straight, but no walk can be traced.
unsigned NoWalk(const AgentPoint&, const AgentPoint&, float, unsigned, AgentPoint[]) {
    return 0;
}

TEST_F(AgTrackTest, AServerChangeNearTheClientsPathIsAcceptedAndAFarOneResyncs) {
    AgentPathQueries queries = AgentPathOpenField();
    queries.traceWalk = NoWalk;
    AgentSetPathQueries(&queries);
    struct Case {
        float off;
        bool accepted;
    };
    for (const Case c : {Case{99, true}, Case{101, false}}) {
        Send({MSG_AGENT_TIME_SET, 1000});
        Add({.id = 1, .x = 1000, .y = 1000 + c.off, .maxSpeed = 100});
        Add({.id = 2, .x = 5000, .y = 5000, .maxSpeed = 100});
        Move(2, 5500, 5000);
        // The player walks from 1000, 1000 along y = 1000.
        Client(1)->Place(AgentPointMake(1000, 1000));
        AgentMove(1, AgentPointMake(2000, 1000), 1.0f, 1, 0);
        AgentTick(0);
        ASSERT_TRUE(Track().IsControlled(1));
        // The server moves the agent from where it stands: c.off off the path.
        Move(1, 1500, 1000 + c.off);
        EXPECT_EQ(Track().IsControlled(1), c.accepted) << c.off;
        if (!c.accepted) {
            // Every predicted copy was copied from the server's.
            EXPECT_FLOAT_EQ(Pos(1).y, 1000 + c.off);
            EXPECT_TRUE(Client(1)->IsMoving());
            EXPECT_TRUE(Client(2)->IsMoving());
        } else {
            EXPECT_FLOAT_EQ(Pos(1).y, 1000);
        }
        Send({MSG_AGENT_VALUE, 0, 0});
        AgentTick(0);
    }
}

TEST_F(AgTrackTest, HistoryNodesAreRecycled) {
    Send({MSG_AGENT_TIME_SET, 1000});
    Add({.id = 1, .x = 1000, .y = 1000, .maxSpeed = 100});
    for (int i = 0; i < 2000; ++i) {
        Send({MSG_AGENT_PLACE, 1, F(1000 + float(i % 7)), F(1000), 0});
        Advance(50);
        AgentTick(50);
    }
    // 2000 entries over 100 s, recycled after 5 s: a few nodes only.
    EXPECT_LE(Track().GetNodeCount(), 4u);
}

// Wanderers that do not collide: the two worlds meet contacts at different
// moments, and the tracker then follows the server's path within 25 units
// of some point of the last quarter second, not of the very position.
TEST_F(AgTrackTest, WanderingCopiesStayNearTheServer) {
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> coord(2000, 8000);
        std::uniform_int_distribution<int> chance(0, 9);
        const uint32_t start = seed % 3 == 0 ? 0xFFFFF000u : rng();
        Send({MSG_AGENT_TIME_SET, start});
        const AgentId ids[] = {1, 2, 3, 200};
        for (AgentId id : ids)
            Add({.id = id, .x = coord(rng), .y = coord(rng), .flags = 0, .maxSpeed = 100 + float(id % 3) * 50});
        for (int step = 0; step < 40; ++step) {
            for (AgentId id : ids)
                if (!chance(rng)) {
                    const float speed = 0.25f + 0.25f * float(chance(rng) % 4);
                    const float tx = coord(rng);
                    const float ty = coord(rng);
                    Move(id, tx, ty, speed);
                }
            Advance(100);
            for (int tick = 0; tick < 6; ++tick)
                AgentTick(tick == 5 ? 0 : 20);
            ASSERT_EQ(AgentGetClientTime(), AgentGetSyncTime()) << seed;
            for (AgentId id : ids) {
                const AgentVec2 c = Pos(id);
                const AgentVec2 s = SyncPos(id);
                ASSERT_LE(std::hypot(c.x - s.x, c.y - s.y), 25.0f)
                    << "seed " << seed << " step " << step << " agent " << id << " client " << c.x << "," << c.y
                    << (Client(id)->IsMoving() ? " moving" : " still") << " sync " << s.x << "," << s.y
                    << (Sync(id)->IsMoving() ? " moving" : " still");
            }
        }
        Send({MSG_AGENT_VALUE, 0, 0});
        AgentTick(0);
    }
}

}  // namespace
