// The agent API and the movement of one agent: lookups, rotation rates,
// world rectangle, segments, positions over time, rotation and facing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Engine/Agent/AgAgent.h"
#include "Engine/Agent/AgContext.h"
#include "Engine/Agent/AgTestUtil.h"

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

class AgentTest : public AgentTestBase {
protected:
    void SetUp() override {
        AgentTestBase::SetUp();
        Send({MSG_AGENT_TIME_SET, 10000});
    }
    // The lookup result is dereferenced unchecked, so the id must already exist in WORLD_ASYNC.
    AgAgent& Client(AgentId id) { return *AgFind(WORLD_ASYNC, id); }
    uint32_t Now() const { return AgentGetClientTime(); }
};

// Slot 5 is filled, which leaves 0 and 4 as empty slots below it, while 6 and 1 << 30 ask for ids
// beyond any that was added.
TEST_F(AgentTest, GetDefAnswersZeroPastTheArrayAndOnEmptySlots) {
    Add({.id = 5, .x = 100, .y = 100, .agentDef = 3});
    struct Case {
        AgentId id;
        bool found;
        uint32_t def;
        uintptr_t data;
    };
    for (const Case c : {Case{5, true, 3, 1005}, Case{4, false, 0, 0}, Case{6, false, 0, 0},
                         Case{1u << 30, false, 0, 0}, Case{0, false, 0, 0}}) {
        // Both outputs start at 99, so the zeros expected on a failed lookup prove that the call
        // wrote them.
        uint32_t def = 99;
        uintptr_t data = 99;
        EXPECT_EQ(AgentGetDef(c.id, &def, &data), c.found) << c.id;
        EXPECT_EQ(def, c.def) << c.id;
        EXPECT_EQ(data, c.data) << c.id;
    }
}

// Destruction has two stages. The clear message already makes AgentIsValid false, but the agent
// exists and keeps its position until the next tick, which removes it and sends the one destroyed
// note.
TEST_F(AgentTest, IsValidTurnsFalseWhileThePointStillAnswers) {
    Add({.id = 2, .x = 300, .y = 400});
    EXPECT_TRUE(AgentIsValid(2));
    // The server's clear without a flush: destruction started, not told.
    Send({MSG_AGENT_VALUE, 0, 0});
    EXPECT_FALSE(AgentIsValid(2));
    ASSERT_TRUE(AgentExists(2));
    EXPECT_FLOAT_EQ(Pos(2).x, 300);
    EXPECT_TRUE(Notes(AGENT_NOTIFY_DESTROYED).empty());
    AgentTick(0);
    EXPECT_FALSE(AgentExists(2));
    ASSERT_EQ(Notes(AGENT_NOTIFY_DESTROYED).size(), 1u);
    EXPECT_EQ(Notes(AGENT_NOTIFY_DESTROYED)[0].agent, 2u);
}

// The limits seen here are 20 pi (62.83) and pi / 100 (0.0314) rad/s. An infinite angle of either
// sign keeps the rate of 2 and gets the fixed duration 0x1fffffff in place of a computed one.
TEST_F(AgentTest, RotationRatesAreClampedAndInfinityTurnsWithoutEnd) {
    Add({.id = 1, .x = 100, .y = 100});
    struct Case {
        float angle;
        float rate;
        float expectRate;
        uint32_t expectDuration;  // 0: not checked
    };
    for (const Case c : {Case{1.0f, 100.0f, 62.831856f, 0}, Case{1.0f, 0.001f, 0.031415928f, 0},
                         Case{INF, 2.0f, 2.0f, 0x1fffffff}, Case{-INF, 2.0f, 2.0f, 0x1fffffff}}) {
        AgentRotate(1, c.angle, c.rate, 0);
        EXPECT_FLOAT_EQ(Client(1).GetRotationRate(), c.expectRate);
        if (c.expectDuration) {
            EXPECT_EQ(Client(1).GetRotationEnd() - Now(), c.expectDuration);
        }
    }
    // An endless turn keeps turning.
    AgentRotate(1, INF, 1.0f, 0);
    const float before = AgentGetAngle(1);
    AgentTick(500);
    float turned = AgentGetAngle(1) - before;
    // Angles wrap at pi, so a turn across it gives a negative difference. From 3.0 to -2.7832 that
    // is -5.7832, and adding 2 pi gives back the 0.5 rad turned in 500 ms.
    if (turned < 0)
        turned += 6.2831855f;
    EXPECT_NEAR(turned, 0.5f, 0.02f);
    EXPECT_TRUE(Client(1).IsRotating());
}

// Each side moves out by 1024, so 5000 becomes 6024 and 0 becomes -1024. Cells are 2048 wide: the
// low edge is floor(-1024 / 2048) = -1, and the high edges lie one past the last cell, for y
// floor(4024 / 2048) + 1 = 2.
TEST_F(AgentTest, WorldDimsWidenTheMapAndGridTheCells) {
    ASSERT_TRUE(AgentSetWorldDims(AgentRect{0, 0, 5000, 3000}));
    const AgentRect d = AgentGetWorldDims();
    EXPECT_EQ(d.x0, -1024);
    EXPECT_EQ(d.y0, -1024);
    EXPECT_EQ(d.x1, 6024);
    EXPECT_EQ(d.y1, 4024);
    const AgCellRect cells = AgCtx().world[WORLD_SYNC].map.GetDims();
    EXPECT_EQ(cells.x0, -1);
    EXPECT_EQ(cells.y0, -1);
    EXPECT_EQ(cells.x1, 3);  // floor(6024 / 2048) + 1
    EXPECT_EQ(cells.y1, 2);
}

// Refused are sides too far out, NaN, infinity and a rectangle whose x0 lies right of its x1. Each
// refusal leaves the dimensions as they were and writes one log entry, hence the five at the end.
TEST_F(AgentTest, WorldDimsBeyondTheGridRangeAreRefused) {
    struct Case {
        AgentRect r;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case c : {Case{{0, 0, 300000, 100}}, Case{{-300000, 0, 100, 100}}, Case{{nan, 0, 100, 100}},
                         Case{{0, 0, INF, 100}}, Case{{100, 0, 0, 100}}}) {
        EXPECT_FALSE(AgentSetWorldDims(c.r));
        EXPECT_EQ(AgentGetWorldDims().x1, 21024) << "the old rectangle stays";
    }
    EXPECT_EQ(TakeLog().size(), 5u);
}

// The distance is sqrt(0.5), about 0.71. So short a move gets no velocity, yet it still takes one
// tick to finish, and its done note carries the 77 passed to AgentMove.
TEST_F(AgentTest, AMoveWithinOneUnitEndsAtTheNextMillisecond) {
    Add({.id = 1, .x = 1000, .y = 1000});
    AgentMove(1, AgentPointMake(1000.5f, 1000.5f), 1.0f, 1, 77);
    EXPECT_EQ(Client(1).GetStopTime(), Now() + 1);
    EXPECT_EQ(Client(1).GetVelocity().x, 0);
    EXPECT_EQ(Client(1).GetVelocity().y, 0);
    AgentTick(1);
    EXPECT_FALSE(Client(1).IsMoving());
    const auto done = Notes(AGENT_NOTIFY_MOVE_DONE);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].value, 77u);
    EXPECT_FLOAT_EQ(Pos(1).x, 1000.5f);
}

// The speed is 200 * 0.5 = 100 units a second, so 100 units take 1000 ms.
TEST_F(AgentTest, AHundredUnitsAtHalfOfTwoHundredTakeASecond) {
    Add({.id = 1, .x = 1000, .y = 1000, .maxSpeed = 200});
    const uint32_t start = Now();
    AgentMove(1, AgentPointMake(1100, 1000), 0.5f, 1, 0);
    AgAgent& a = Client(1);
    EXPECT_EQ(a.GetStopTime(), start + 1000);
    // PointAt answers for times still to come without moving the clock, so the path can be checked
    // before the first tick.
    EXPECT_FLOAT_EQ(a.PointAt(start + 500).x, 1050);
    EXPECT_FLOAT_EQ(a.PointAt(start + 1000).x, 1100);
    AgentVec2 v;
    AgentGetVelocity(&v, 1);
    EXPECT_FLOAT_EQ(v.x, 100);
    AgentTick(500);
    EXPECT_FLOAT_EQ(Pos(1).x, 1050);
    AgentTick(500);
    EXPECT_FLOAT_EQ(Pos(1).x, 1100);
    EXPECT_FALSE(a.IsMoving());
    AgentGetVelocity(&v, 1);
    EXPECT_EQ(v.x, 0);
}

// Subtracting the angles gives -6 rad, but the turn goes up through pi instead. After 100 ms it
// stands at 3.1, and the remaining 183 ms bring it to exactly the target, written as -3.0 and not
// 3.2832.
TEST_F(AgentTest, RotationAcrossPiTakesTheShortWay) {
    Add({.id = 1, .x = 1000, .y = 1000, .direction = {std::cos(3.0f), std::sin(3.0f)}});
    AgentRotate(1, -3.0f, 1.0f, 5);
    const uint32_t start = Now();
    // 2 pi - 6 = 0.2832 rad at 1 rad/s.
    EXPECT_EQ(Client(1).GetRotationEnd(), start + 283);
    AgentTick(100);
    EXPECT_NEAR(AgentGetAngle(1), 3.1f, 1e-4f);
    AgentTick(183);
    EXPECT_NEAR(AgentGetAngle(1), -3.0f, 1e-6f);
    ASSERT_EQ(Notes(AGENT_NOTIFY_ROTATE_DONE).size(), 1u);
    EXPECT_EQ(Notes(AGENT_NOTIFY_ROTATE_DONE)[0].value, 5u);
}

TEST_F(AgentTest, FacingModesTurnTheDirection) {
    Add({.id = 1, .x = 1000, .y = 1000});
    struct Case {
        uint32_t mode;
        float x, y;
    };
    // Scales (1, 2) to unit length for mode 2, whose result lies between straight ahead and the
    // right-hand side.
    const float s = 1 / std::sqrt(5.0f);
    // The direction passed in is always (0, 1). Mode 1 keeps it, 4 reverses it, 7 turns it to +x
    // and 8 to -x; 9 and 15 give the same result as 8.
    for (const Case c : {Case{1, 0, 1}, Case{2, 1 * s, 2 * s}, Case{4, 0, -1}, Case{7, 1, 0}, Case{8, -1, 0},
                         Case{9, -1, 0}, Case{15, -1, 0}}) {
        AgentSetDirection(1, AgentVec2{0, 1}, c.mode);
        AgentVec2 d;
        AgentGetDirection(&d, 1);
        EXPECT_NEAR(d.x, c.x, 1e-6f) << c.mode;
        EXPECT_NEAR(d.y, c.y, 1e-6f) << c.mode;
    }
    EXPECT_EQ(AgentGetControlled(), 1u);
}

// Both agents are under way when the rotation is asked for, so only the ROTATE_WHILE_MOVING flag
// of agent 2 can explain why it turns and agent 1 does not.
TEST_F(AgentTest, AMovingAgentIgnoresRotationUnlessAllowed) {
    Add({.id = 1, .x = 1000, .y = 1000});
    Add({.id = 2, .x = 5000, .y = 1000, .flags = AGENT_FLAG_COLLIDE | AGENT_FLAG_ROTATE_WHILE_MOVING});
    AgentMove(1, AgentPointMake(2000, 1000), 1.0f, 1, 0);
    AgentMove(2, AgentPointMake(6000, 1000), 1.0f, 1, 0);
    AgentRotate(1, 2.0f, 1.0f, 0);
    AgentRotate(2, 2.0f, 1.0f, 0);
    EXPECT_FALSE(Client(1).IsRotating());
    EXPECT_TRUE(Client(2).IsRotating());
}

TEST_F(AgentTest, TickZeroFlushesAndFiresWhatIsDueNow) {
    Add({.id = 1, .x = 1000, .y = 1000});
    EXPECT_EQ(Notes(AGENT_NOTIFY_CREATED).size(), 1u);
    // A move of 0.2 units is over after one tick, so agent 1 stands still again before the notes
    // are counted.
    AgentMove(1, AgentPointMake(1000.2f, 1000), 1.0f, 1, 3);
    AgentTick(1);
    const size_t before = Notes().size();
    AgentStopMove(1, 9);  // a still agent still reports the stop
    AgentTick(0);
    const auto stopped = Notes(AGENT_NOTIFY_MOVE_STOPPED);
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].value, 9u);
    // Exactly one more note than before: the tick of zero delivers the stop and repeats nothing
    // already sent.
    EXPECT_EQ(Notes().size(), before + 1);
}

}  // namespace

namespace {

// Unlike the clear message, entering a map removes the agents and sends their destroyed notes
// without a tick in between. The new rectangle is widened by 1024 as well (-4096 to -5120), and id
// 3 can be used again at once.
TEST_F(AgentTest, EnteringAMapClearsTheOldOnesAgents) {
    Add({.id = 3, .x = 500, .y = 500});
    ClearNotes();
    EXPECT_TRUE(AgentEnterMap(AgentRect{-4096, -4096, 4096, 4096}));
    EXPECT_FALSE(AgentExists(3));
    ASSERT_EQ(Notes(AGENT_NOTIFY_DESTROYED).size(), 1u);
    EXPECT_EQ(AgentGetWorldDims().x0, -5120);
    Add({.id = 3, .x = -3000, .y = 100});
    EXPECT_TRUE(AgentIsValid(3));
}

}  // namespace
