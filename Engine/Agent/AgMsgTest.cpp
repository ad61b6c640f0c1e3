// The server's agent messages: clocks, creation, the handlers' effects on
// both worlds, and every malformed message logged and dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Engine/Agent/AgAgent.h"
#include "Engine/Agent/AgContext.h"
#include "Engine/Agent/AgTestUtil.h"
#include "Net/Msg/MsgDef.h"

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Handlers write the synchronised world at once, while the predicted world may follow later or on
// its own clock. Most tests therefore look up the same id in both worlds and compare the two.
class AgMsgTest : public AgentTestBase {
protected:
    AgAgent* Sync(AgentId id) { return AgFind(WORLD_SYNC, id); }
    AgAgent* Client(AgentId id) { return AgFind(WORLD_ASYNC, id); }
    // Writes the predicted world's timer directly, with no message, so a test can open a gap of a
    // chosen size between the two clocks.
    void SetClientTime(uint32_t t) { AgCtx().world[WORLD_ASYNC].timer.SetTime(t); }
    bool LogHas(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// The row has 24 fields but the decoded struct has 29 words, because the five float pairs
// (position, direction, velocity, target, segment) take one field each: 29 - 5 = 24.
TEST_F(AgMsgTest, RowsMatchTheWireSizes) {
    // 0x20 is 99 bytes on the wire: a 2-byte id and 97 bytes of fields.
    const MsgRecvDef* add = AgentProtoRecvRow(MSG_AGENT_ADD);
    ASSERT_TRUE(add);
    EXPECT_EQ(add->count, 24u);
    EXPECT_EQ(MsgDefGetBytes(add->def, add->count, MSG_LARGE_FIELD_BYTES), sizeof(AgentMsgAdd));
    unsigned wire = 2;
    // Starts at 1 because field 0 is the id, whose 2 wire bytes are already in the sum although it
    // decodes to a full word.
    for (unsigned i = 1; i < add->count; ++i) {
        const uint32_t code = add->def[i];
        const unsigned type = MSG_FIELD_TYPE_GET(code);
        // For an integer field the count is its size in bytes on the wire. For the other types
        // used here the type number is the number of 4-byte floats, so a pair adds 8.
        wire += type == MSG_FIELD_INT ? MSG_FIELD_COUNT_GET(code) : 4 * type;
    }
    EXPECT_EQ(wire, 99u);
    for (uint32_t id = 0x1e; id <= 0x2f; ++id)
        EXPECT_TRUE(AgentProtoRecvRow(id)) << id;
    EXPECT_TRUE(AgentProtoSendRow(0xc));
    EXPECT_TRUE(AgentProtoSendRow(0xd));
    EXPECT_EQ(AgentCliModule()->recvCount, 18u);
}

// The predicted clock tolerates a lag of exactly 1000 ms and is left alone; at 1001 ms it jumps to
// the server's time and the lag becomes 0.
TEST_F(AgMsgTest, LagDecidesWhetherTheClientWorldJumps) {
    struct Case {
        uint32_t advance;
        uint32_t expectClient;
    };
    for (const Case c : {Case{1000, 0}, Case{1001, 1001}}) {
        // A time set moves both clocks, so the second case doesn't inherit the 1000 ms lag of the
        // first.
        Send({MSG_AGENT_TIME_SET, 0});
        Advance(c.advance);
        EXPECT_EQ(AgentGetSyncTime(), c.advance);
        EXPECT_EQ(AgentGetClientTime(), c.expectClient) << c.advance;
        EXPECT_EQ(AgCtx().lag, int32_t(c.advance - c.expectClient));
    }
}

// A client more than 10 s ahead is thrown forward by 0x7fffffff instead of being set back. Seen
// through signed wrapping arithmetic, it is then behind: 5000 - (15001 + 0x7fffffff) wraps to
// +2147473648. The next time message therefore finds a huge lag and jumps the client to the
// server's time.
TEST_F(AgMsgTest, AClientFarAheadJumpsAndTheNextTimeMessageCatchesUp) {
    Send({MSG_AGENT_TIME_SET, 5000});
    SetClientTime(5000 + 10001);
    Advance(0);
    EXPECT_EQ(AgentGetClientTime(), 5000u + 10001u + 0x7fffffffu);
    EXPECT_EQ(AgCtx().lag, 0);
    Advance(0);
    EXPECT_EQ(AgentGetClientTime(), AgentGetSyncTime());
}

// The clock starts 4096 ms before the 32-bit wrap. Agent 2 ends 3096 ms before the wrap and agent
// 1 ends 1904 ms after it, at time 0x770. A plain unsigned comparison would sort agent 1's end
// first, so times have to be compared by their wrapped difference.
TEST_F(AgMsgTest, ARunNearTheWrapKeepsItsOrder) {
    Send({MSG_AGENT_TIME_SET, 0xFFFFF000u});
    Add({.id = 1, .x = 1000, .y = 1000, .maxSpeed = 100});
    Add({.id = 2, .x = 1000, .y = 5000, .maxSpeed = 100});
    Move(1, 1600, 1000);  // 6 s: ends after the wrap
    Move(2, 1100, 5000);  // 1 s: ends before it
    // Eighty steps of 100 ms make 8 s, enough for the 6 s move to finish; the clock ends at 8000 -
    // 4096 = 3904.
    for (int i = 0; i < 80; ++i) {
        Advance(100);
        AgentTick(100);
    }
    // A small value proves that the clock did wrap, without which the rest of the test would show
    // nothing.
    EXPECT_LT(AgentGetSyncTime(), 0x10000u);
    EXPECT_FLOAT_EQ(SyncPos(1).x, 1600);
    EXPECT_FLOAT_EQ(Pos(1).x, 1600);
    EXPECT_FLOAT_EQ(Pos(2).x, 1100);
    const auto done = Notes(AGENT_NOTIFY_MOVE_STOPPED);
    EXPECT_TRUE(done.empty());
}

// End times are shifted by the lag when they enter the predicted world, and the shift can land on
// 0. Zero is also what an add without movement carries as its end time, so the result is moved to
// 1 to keep the agent's movement.
TEST_F(AgMsgTest, AnEndTimeWrappingToZeroBecomesOne) {
    Send({MSG_AGENT_TIME_SET, 1000});
    SetClientTime(0xFFFFFF00u);  // 1256 ms behind the server
    AgentMsgAdd m = AddMsg({.id = 3, .x = 1000, .y = 1000, .maxSpeed = 100});
    m.segmentEnd = 1256;  // in the client's time: 1256 - 1256 = 0
    m.pointTime = 1000;
    // 100 units a second from 1000 to 1256 ms covers 25.6 units, which is why target and segment
    // end at 1025.6. The fields have to agree with each other as in a real message.
    m.velocity[0] = 100;
    m.target[0] = m.segment[0] = 1025.6f;
    m.target[1] = m.segment[1] = 1000;
    AgentProtoDispatch(&m);
    ASSERT_TRUE(Client(3));
    EXPECT_EQ(Sync(3)->GetStopTime(), 1256u);
    EXPECT_EQ(Client(3)->GetStopTime(), 1u);
}

TEST_F(AgMsgTest, ValueForAnUnknownAgentDoesNothing) {
    Add({.id = 4, .x = 100, .y = 100});
    ClearNotes();
    // An unknown agent is ignored here without a log line, unlike in a remove or a stop, where it
    // counts as malformed.
    Send({MSG_AGENT_VALUE, 9, 55});
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(TakeLog().empty());
    Send({MSG_AGENT_VALUE, 4, 55});
    ASSERT_EQ(Notes(AGENT_NOTIFY_VALUE).size(), 1u);
    const AgentNotifyArgs n = Notes(AGENT_NOTIFY_VALUE)[0];
    EXPECT_EQ(n.agent, 4u);
    // A value message has no second agent, so the notification names the agent itself as the other
    // party.
    EXPECT_EQ(n.other, 4u);
    EXPECT_EQ(n.value, 55u);
    EXPECT_EQ(n.userData, 1004u);
}

// The checksum is the XOR of the bit patterns of the position and the plane with two further
// words. Those are F(0) here, all zero bits, so they leave the sum unchanged.
TEST_F(AgMsgTest, AChecksumMismatchLogsOncePerMessage) {
    Add({.id = 6, .x = 100, .y = 200, .plane = 3});
    const uint32_t sum = F(100) ^ F(200) ^ 3u ^ F(0) ^ F(0);
    Send({MSG_AGENT_CHECKSUM, 6, sum});
    EXPECT_TRUE(TakeLog().empty());
    Send({MSG_AGENT_CHECKSUM, 6, sum ^ 1});
    // A second wrong sum for the same agent is logged again: the report isn't limited to one per
    // agent.
    Send({MSG_AGENT_CHECKSUM, 6, sum ^ 2});
    const auto lines = TakeLog();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Agent 6 position out of sync with server");
    // Once the path data is known to differ, positions are expected to drift, so the same wrong
    // sum is no longer reported.
    AgentSetPathDataMismatch();
    Send({MSG_AGENT_CHECKSUM, 6, sum ^ 1});
    EXPECT_TRUE(TakeLog().empty());
}

// A move order changes only the synchronised world; the predicted agent starts at the next tick.
// Stop, place and class show in the predicted world as soon as the message has been sent, with no
// tick between.
TEST_F(AgMsgTest, MovementOrdersReachTheSyncWorldAndTheTrackerCarriesThem) {
    Send({MSG_AGENT_TIME_SET, 100});
    Add({.id = 1, .x = 1000, .y = 1000, .maxSpeed = 100});
    Move(1, 1500, 1000);
    EXPECT_TRUE(Sync(1)->IsMoving());
    EXPECT_FALSE(Client(1)->IsMoving());
    AgentTick(16);
    EXPECT_TRUE(Client(1)->IsMoving());
    for (int i = 0; i < 30; ++i) {
        Advance(100);
        AgentTick(100);
    }
    // After 3 s at 100 units a second the synchronised agent is near 1300, still short of 1500, so
    // the stop below catches it in motion. The tolerance of 25 units is a quarter of a second of
    // travel.
    EXPECT_NEAR(Pos(1).x, SyncPos(1).x, 25);
    Send({MSG_AGENT_STOP, 1});
    EXPECT_FALSE(Sync(1)->IsMoving());
    EXPECT_FALSE(Client(1)->IsMoving());
    Send({MSG_AGENT_PLACE, 1, F(7000), F(7000), 2});
    EXPECT_FLOAT_EQ(Pos(1).x, 7000);
    EXPECT_EQ(Client(1)->GetPoint().plane, 2u);
    Send({MSG_AGENT_TEAM, 1, 77});
    EXPECT_EQ(AgentGetTeamToken(1), 77u);
    ASSERT_EQ(Notes(AGENT_NOTIFY_TEAM).size(), 1u);
    Send({MSG_AGENT_CLASS, 1, 0x30000001});
    EXPECT_EQ(Client(1)->GetClassValue(), 0x30000001u);
    Send({MSG_AGENT_REMOVE, 1});
    EXPECT_FALSE(AgentExists(1));
    EXPECT_EQ(Notes(AGENT_NOTIFY_DESTROYED).size(), 1u);
}

// Agent 1 gets a local direction first, and agent 2 serves as the control. Server facing orders
// then pass over agent 1 in the predicted world, so they can't fight the player's input, but still
// reach its synchronised copy.
TEST_F(AgMsgTest, FacingOrdersSpareTheAgentThePlayerDrives) {
    Add({.id = 1, .x = 1000, .y = 1000});
    Add({.id = 2, .x = 3000, .y = 1000});
    AgentSetDirection(1, AgentVec2{0, 1}, 1);
    Send({MSG_AGENT_DIRECTION, 1, F(-1), F(0), 1});
    Send({MSG_AGENT_DIRECTION, 2, F(-1), F(0), 1});
    AgentVec2 d;
    AgentGetDirection(&d, 1);
    EXPECT_FLOAT_EQ(d.y, 1);
    AgentGetDirection(&d, 2);
    EXPECT_FLOAT_EQ(d.x, -1);
    Send({MSG_AGENT_ROTATE, 1, F(1.0f), F(1.0f)});
    Send({MSG_AGENT_ROTATE, 2, F(1.0f), F(1.0f)});
    EXPECT_FALSE(Client(1)->IsRotating());
    EXPECT_TRUE(Client(2)->IsRotating());
    EXPECT_TRUE(Sync(1)->IsRotating());
    Send({MSG_AGENT_ROTATE_STOP, 2});
    EXPECT_FALSE(Client(2)->IsRotating());
}

// Each malformed message leaves the worlds as they were, with one log line.
TEST_F(AgMsgTest, MalformedMessagesAreLoggedAndDropped) {
    Add({.id = 1, .x = 1000, .y = 1000, .maxSpeed = 100});
    // Discards what the setup logged, since each case below must account for exactly one line.
    TakeLog();
    struct Case {
        const char* what;
        std::vector<uint32_t> words;
        const char* log;
    };
    const Case cases[] = {
        {"remove of an unknown agent", {MSG_AGENT_REMOVE, 77}, "names agent 77, which does not exist"},
        {"id past the cap", {MSG_AGENT_STOP, AGENT_ID_CAP + 5}, "which does not exist"},
        {"agent 0", {MSG_AGENT_FLAGS, 0, 1}, "names agent 0"},
        {"move outside the world", {MSG_AGENT_MOVE, 1, F(1e7f), F(0), 0, 0}, "outside the world"},
        {"move to NaN", {MSG_AGENT_MOVE, 1, F(NaN), F(0), 0, 0}, "outside the world"},
        {"place at infinity", {MSG_AGENT_PLACE, 1, F(INF), F(INF), 0}, "outside the world"},
        {"move speed 0", {MSG_AGENT_MOVE_SPEED, 1, F(0), 1}, "move speed 0"},
        {"move speed past 1", {MSG_AGENT_MOVE_SPEED, 1, F(1.5f), 1}, "move speed 1.5"},
        {"facing 16", {MSG_AGENT_MOVE_SPEED, 1, F(0.5f), 16}, "facing mode 16"},
        {"direction NaN", {MSG_AGENT_DIRECTION, 1, F(NaN), F(0), 1}, "not finite"},
        {"negative max speed", {MSG_AGENT_MAX_SPEED, 1, F(-1)}, "maximum speed -1"},
        {"max speed NaN", {MSG_AGENT_MAX_SPEED, 1, F(NaN)}, "maximum speed"},
        {"rotation rate 0", {MSG_AGENT_ROTATE, 1, F(1), F(0)}, "refused"},
        {"rotation rate negative", {MSG_AGENT_ROTATE, 1, F(1), F(-2)}, "refused"},
        {"rotation to infinity", {MSG_AGENT_ROTATE, 1, F(INF), F(1)}, "refused"},
        {"negative elapsed", {MSG_AGENT_TIME_ADVANCE, 0xfffffff0u}, "is negative"},
        {"elapsed past the longest", {MSG_AGENT_TIME_ADVANCE, AGENT_TIME_ADVANCE_MAX_MS + 1}, "too long"},
        {"elapsed of 24 days", {MSG_AGENT_TIME_ADVANCE, 0x7fffffffu}, "too long"},
    };
    const uint32_t syncBefore = AgentGetSyncTime();
    for (const Case& c : cases) {
        // The dispatcher gets a bare pointer with no length, and the rows hold only a few words.
        // The zeroed buffer keeps a handler's reads of later fields inside valid memory.
        uint32_t buffer[32] = {};
        std::copy(c.words.begin(), c.words.end(), buffer);
        AgentProtoDispatch(buffer);
        const auto lines = TakeLog();
        // Must be fatal, because the next line indexes the first log entry.
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find(c.log), std::string::npos) << c.what << ": " << lines[0];
        // Agent 1 is checked after every case rather than once at the end, so a message that
        // slipped through is reported under its own name.
        EXPECT_FALSE(Sync(1)->IsMoving()) << c.what;
        EXPECT_FALSE(Sync(1)->IsRotating()) << c.what;
        EXPECT_FLOAT_EQ(SyncPos(1).x, 1000) << c.what;
        EXPECT_EQ(Sync(1)->GetMaxSpeed(), 100) << c.what;
    }
    EXPECT_EQ(AgentGetSyncTime(), syncBefore);
}

TEST_F(AgMsgTest, MalformedAddsAreLoggedAndDropped) {
    Add({.id = 1, .x = 1000, .y = 1000});
    // The id 8 is now known but has no factory. An add that uses it must be refused just like one
    // with an id that was not registered.
    AgentRegisterDef(8, nullptr);
    TakeLog();
    struct Case {
        const char* what;
        AgentMsgAdd msg;
        const char* log;
    };
    // Starts from a message that is valid as it stands and lets the row spoil it, so the refusal
    // can be traced to that one edit.
    auto add = [](auto edit) {
        AgentMsgAdd m = AddMsg({.id = 2, .x = 2000, .y = 2000, .boundingRadius = 20, .teamRadius = 10});
        edit(m);
        return m;
    };
    const Case cases[] = {
        {"team radius above bounding", add([](AgentMsgAdd& m) { m.teamRadius = 30; }), "team radius"},
        {"definition 0", add([](AgentMsgAdd& m) { m.agentDef = 0; }), "definition not registered"},
        {"definition 9", add([](AgentMsgAdd& m) { m.agentDef = 9; }), "definition not registered"},
        {"definition without factory", add([](AgentMsgAdd& m) { m.agentDef = 8; }), "definition not registered"},
        {"taken slot", add([](AgentMsgAdd& m) { m.agent = 1; }), "the agent exists"},
        {"id past the cap", add([](AgentMsgAdd& m) { m.agent = AGENT_ID_CAP; }), "id out of range"},
        {"id 0", add([](AgentMsgAdd& m) { m.agent = 0; }), "id out of range"},
        {"invalid position", add([](AgentMsgAdd& m) { m.pos[0] = m.pos[1] = INF; }), "not a finite"},
        {"outside the world", add([](AgentMsgAdd& m) { m.pos[0] = -5000; }), "outside the world"},
        {"NaN radius", add([](AgentMsgAdd& m) { m.boundingRadius = NaN; }), "not a finite"},
        {"NaN velocity", add([](AgentMsgAdd& m) { m.velocity[1] = NaN; }), "not a finite"},
        {"move speed 0", add([](AgentMsgAdd& m) { m.moveSpeed = 0; }), "move speed"},
        {"facing 200", add([](AgentMsgAdd& m) { m.facing = 200; }), "facing mode"},
        {"segment outside", add([](AgentMsgAdd& m) {
             m.segmentEnd = 50;
             // Large but finite, so it gets past the finiteness check and reaches the test against
             // the world's bounds.
             m.segment[0] = 1e9f;
         }),
         "movement outside"},
    };
    for (const Case& c : cases) {
        // Also drops the creation notice of agent 1 from the setup, which would otherwise fail the
        // first case.
        ClearNotes();
        AgentProtoDispatch(&c.msg);
        const auto lines = TakeLog();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find(c.log), std::string::npos) << c.what << ": " << lines[0];
        EXPECT_FALSE(AgentExists(2)) << c.what;
        EXPECT_TRUE(Notes().empty()) << c.what;
    }
    // No array was sized by the refused large id.
    EXPECT_LT(AgCtx().world[WORLD_SYNC].agents.size(), 100u);
}

// Zero is a valid maximum speed, while a negative one is refused. The mover stops where it has got
// to, 1000 + 100 * 0.5 = 1050, and a further second leaves it there.
TEST_F(AgMsgTest, ZeroMaxSpeedStopsAMoverInPlace) {
    Add({.id = 1, .x = 1000, .y = 1000, .maxSpeed = 100});
    Move(1, 2000, 1000);
    Advance(500);
    Send({MSG_AGENT_MAX_SPEED, 1, F(0)});
    EXPECT_FALSE(Sync(1)->IsMoving());
    EXPECT_FLOAT_EQ(SyncPos(1).x, 1050);
    Advance(1000);
    EXPECT_FLOAT_EQ(SyncPos(1).x, 1050);
}

// A speed change is expected to be followed by a move order. When none comes, the agent's next
// event notices it, logs it and issues the old move again at the new speed, 100 * 0.5 = 50.
TEST_F(AgMsgTest, ASpeedChangeWithoutAMoveIsIssuedAgain) {
    Add({.id = 1, .x = 1000, .y = 1000, .maxSpeed = 100});
    Move(1, 9000, 1000, 1.0f);
    TakeLog();
    Send({MSG_AGENT_MOVE_SPEED, 1, F(0.5f), 1});  // no move order follows
    // At 100 units a second this covers about 1010 of the 8000 units, so the agent is still under
    // way when the checks run.
    Advance(10100);  // past the agent's next event (its next grid cell)
    const auto lines = TakeLog();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("speed changed without a move order"), std::string::npos);
    EXPECT_TRUE(Sync(1)->IsMoving());
    EXPECT_FLOAT_EQ(Sync(1)->GetVelocity().x, 50);
}

// The agent is stopped at its current position, 1000 + 100 * 0.3 = 1030, before its cells change.
// Invisibility empties cell rect 0 but leaves rect 1, and clearing the flag fills rect 0 again.
TEST_F(AgMsgTest, InvisibilityWhileMovingStopsThenPlaces) {
    Add({.id = 1, .x = 1000, .y = 1000, .maxSpeed = 100});
    Move(1, 2000, 1000);
    Advance(300);
    Send({MSG_AGENT_FLAGS, 1, AGENT_FLAG_COLLIDE | AGENT_FLAG_INVISIBLE});
    EXPECT_FALSE(Sync(1)->IsMoving());
    EXPECT_FLOAT_EQ(SyncPos(1).x, 1030);
    EXPECT_TRUE(Sync(1)->GetCellRect(0).IsEmpty());
    EXPECT_FALSE(Sync(1)->GetCellRect(1).IsEmpty());
    Send({MSG_AGENT_FLAGS, 1, AGENT_FLAG_COLLIDE});
    EXPECT_FALSE(Sync(1)->GetCellRect(0).IsEmpty());
}

// A value message for agent 0 clears the world, and the deletion completes only when the
// destruction notice is delivered. That delivery identifies the agent by id alone, so it must
// happen before the id is used again, or it would delete the new agent.
TEST_F(AgMsgTest, AClearThenAReusedIdThenATimeSetInOneBatch) {
    Add({.id = 5, .x = 1000, .y = 1000});
    ClearNotes();
    Send({MSG_AGENT_VALUE, 0, 0});           // clear, not yet told
    Add({.id = 5, .x = 3000, .y = 3000});    // the id again
    Send({MSG_AGENT_TIME_SET, 777});         // with nothing pending
    ASSERT_TRUE(AgentIsValid(5));
    EXPECT_FLOAT_EQ(Pos(5).x, 3000);
    EXPECT_EQ(AgentGetSyncTime(), 777u);
    const auto notes = Notes();
    // Exactly two notices, destruction first: the old agent is told off before the new one is
    // announced.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].code, AGENT_NOTIFY_DESTROYED);
    EXPECT_EQ(notes[1].code, AGENT_NOTIFY_CREATED);
    // The other order: a time set right after a clear delivers it first.
    Send({MSG_AGENT_VALUE, 0, 0});
    Send({MSG_AGENT_TIME_SET, 900});
    EXPECT_FALSE(AgentExists(5));
    EXPECT_EQ(AgentGetClientTime(), 900u);
}

// The target is brought into the half-turn range either side of zero: 10 - 4 * pi is about -2.566.
TEST_F(AgMsgTest, RotationAnglesAreWrapped) {
    Add({.id = 1, .x = 1000, .y = 1000});
    Send({MSG_AGENT_ROTATE, 1, F(10.0f), F(100.0f)});
    EXPECT_NEAR(Sync(1)->GetTargetAngle(), 10.0f - 4 * 3.14159265f, 1e-5f);
}

}  // namespace
