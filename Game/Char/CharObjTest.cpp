// The character object against a fake agent system with a fake clock:
// control, equipment, walking by direction and to a point, path steps,
// turning and the facing timers.
#include "Game/Char/CharObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharModTestUtil.h"

namespace {

// Runs the character object against a table of lambdas that stand in for the agent system. The
// fixture points s_fake at its own FakeAgents and installs the table and the object hooks; a test
// then sets positions, velocities, the plan and the clock, calls the character functions, and
// reads back the recorded moves, turns and stops. Time stands still unless a test writes fake.now,
// and a wake-up is merely noted, so tests fire due timers themselves through CharObjTimer. The
// lambdas dereference s_fake, so they may run only between SetUp and TearDown.
constexpr uint32_t OWN_PLAYER = 4;
constexpr uint32_t OWN_AGENT = 50;

struct FakeAgent {
    CharPoint pos{};
    float angle = 0;
    float velocity[2] = {};
    uint32_t team = 0;
};

struct MoveCall {
    CharPoint knot;
    float speed;
    uint32_t serial;
};

// Half input, half record: tests write now, agents, plan and itemKinds, and the lambdas fill in
// the rest. The counters are not reset within a test, so a test that needs a fresh count clears
// the vector or compares against an earlier size.
struct FakeAgents {
    uint32_t now = 1000;
    std::map<uint32_t, FakeAgent> agents;
    std::vector<MoveCall> moves;
    std::vector<std::pair<float, float>> turns;  // angle, rate
    unsigned halts = 0, stops = 0, stopTurns = 0;
    uint32_t wake = 0;
    bool timerRemoved = false;
    std::vector<CharPoint> plan;  // what the path planner answers
    std::map<uint32_t, uint32_t> itemKinds;
};
// The lambdas capture nothing and reach the running test's data through this pointer.
FakeAgents* s_fake = nullptr;

CharAgentApi FakeApi() {
    CharAgentApi api;
    api.syncTime = [] { return s_fake->now; };
    // Validity and position answer false for an id missing from the map. The angle, velocity and
    // team lambdas below index the map instead, which adds a default agent for such an id.
    api.isValid = [](uint32_t a) { return s_fake->agents.count(a) > 0; };
    api.getPos = [](uint32_t a, CharPoint* p) {
        auto it = s_fake->agents.find(a);
        if (it == s_fake->agents.end())
            return false;
        *p = it->second.pos;
        return true;
    };
    api.getAngle = [](uint32_t a) { return s_fake->agents[a].angle; };
    api.getVelocity = [](uint32_t a, float v[2]) {
        v[0] = s_fake->agents[a].velocity[0];
        v[1] = s_fake->agents[a].velocity[1];
        return true;
    };
    api.teamToken = [](uint32_t a) { return s_fake->agents[a].team; };
    api.halt = [](uint32_t) { ++s_fake->halts; };
    api.stopMove = [](uint32_t) { ++s_fake->stops; };
    api.stopTurn = [](uint32_t) { ++s_fake->stopTurns; };
    api.turnTo = [](uint32_t, float angle, float rate) { s_fake->turns.emplace_back(angle, rate); };
    api.moveTo = [](uint32_t, const CharPoint& knot, float speed, uint32_t serial, uint32_t) {
        s_fake->moves.push_back(MoveCall{knot, speed, serial});
    };
    // Keeps just the latest wake time. Arming clears timerRemoved, so the flag tells whether the
    // last thing done to the timer was its removal.
    api.wakeAt = [](uint32_t, uint32_t time) {
        s_fake->wake = time;
        s_fake->timerRemoved = false;
    };
    api.timerRemove = [](uint32_t) { s_fake->timerRemoved = true; };
    // Ignores start, direction and length and answers the plan as the test wrote it. The knots are
    // copied without a limit, so a plan must fit the array the caller passes.
    api.planPath = [](const CharPoint&, float, float, CharPoint knots[]) {
        for (size_t i = 0; i < s_fake->plan.size(); ++i)
            knots[i] = s_fake->plan[i];
        return unsigned(s_fake->plan.size());
    };
    api.planPathTo = [](const CharPoint&, const CharPoint&, CharPoint knots[]) {
        for (size_t i = 0; i < s_fake->plan.size(); ++i)
            knots[i] = s_fake->plan[i];
        return unsigned(s_fake->plan.size());
    };
    // Straight-line distance that ignores the third argument: from (0, 0) to (3, 4) it answers 5.
    api.pathDistance = [](const CharPoint& a, const CharPoint& b, float) {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
    };
    // An item the test did not list gets kind 0, which is neither CHAR_ITEM_KIND_NONE nor
    // CHAR_ITEM_KIND_BUNDLE.
    api.itemKind = [](uint32_t item) { return s_fake->itemKinds[item]; };
    return api;
}

class CharObjFixture : public CharModTest {
protected:
    void SetUp() override {
        CharModTest::SetUp();
        s_fake = &fake;
        CharObjSetAgentApi(FakeApi());
        CharCliSetObjectHooks(CharObjCreated, CharObjDestroyed);
        CharCliCtx().ownPlayer = OWN_PLAYER;
        fake.agents[OWN_AGENT].pos = CharPoint{0, 0, 0, 0};
        Listen(CHAR_MSG_CONTROLLED_PLAYER, 0);
        Listen(CHAR_MSG_CONTROL_CHANGED, 0);
        Listen(CHAR_MSG_BUNDLE_TAKEN, 2);
        Listen(CHAR_MSG_BUNDLE_DROPPED, 1);
    }
    // CharCliStop comes first, while the hooks and the fake are still in place for whatever it
    // calls. s_fake is cleared only after the table that uses it has been replaced.
    void TearDown() override {
        CharCliStop();
        CharCliSetObjectHooks(nullptr, nullptr);
        CharObjSetAgentApi(CharAgentApi{});
        s_fake = nullptr;
        CharModTest::TearDown();
    }
    // Creates the character whose class number equals the context's own player, which is what
    // makes it the controlled one. The turning flag is set by hand here, so tests about facing
    // need not go through setControlledValue first.
    CharObject* Own() {
        CharObject* o = CharCliAgentCreate(OWN_AGENT, CHAR_CLASS_PLAYER_BASE + OWN_PLAYER);
        o->m_flags |= CHAR_OBJ_FLAG_TURNING;
        return o;
    }
    // In these requests word 1 holds the angle and word 2 the keyboard turn value, both as float
    // bits to be read with CharBitsFloat.
    std::vector<std::vector<uint32_t>> Facings() { return Sent(0x40); }

    FakeAgents fake;
};

TEST_F(CharObjFixture, TheOwnPlayersCharacterIsControlledWithoutABroadcastAndControlBroadcastsTheNumber) {
    CharObject* own = Own();
    EXPECT_EQ(CharCliCtx().playerControlledChar, own);
    EXPECT_TRUE(own->m_flags & CHAR_OBJ_FLAG_CONTROLLED);
    EXPECT_TRUE(Heard().empty());
    fake.agents[60] = FakeAgent{};
    CharObject* other = CharCliAgentCreate(60, CHAR_CLASS_PLAYER_BASE + 9);
    // Notification 2 with value 1 hands control to this character. The own player number follows
    // its class id: CHAR_CLASS_PLAYER_BASE + 9 gives 9 in place of 4.
    CharObjNotify(other, 2, 1);
    EXPECT_EQ(CharCliCtx().playerControlledChar, other);
    EXPECT_EQ(CharCliGetOwnPlayer(), 9u);
    ASSERT_EQ(Heard(CHAR_MSG_CONTROLLED_PLAYER).size(), 1u);
    EXPECT_EQ(Heard(CHAR_MSG_CONTROLLED_PLAYER)[0].words[0], 9u);
    // A non-player cannot be controlled.
    CharObject* monster = CharCliAgentCreate(61, CHAR_CLASS_MONSTER_BASE + 1);
    CharObjNotify(monster, 2, 1);
    EXPECT_EQ(CharCliCtx().playerControlledChar, other);
    // Destroying the controlled character leaves no one controlled; control does not fall back to
    // the first character, although that one still exists.
    CharCliAgentDestroy(60);
    EXPECT_EQ(CharCliCtx().playerControlledChar, nullptr);
}

TEST_F(CharObjFixture, SlotZeroTracksBundles) {
    fake.itemKinds = {{700, CHAR_ITEM_KIND_BUNDLE}, {701, 2}};
    CharObject* own = Own();
    CharObjSetEquip(OWN_AGENT, 0, 700);
    EXPECT_EQ(own->itemKind, CHAR_ITEM_KIND_BUNDLE);
    // Replacing the bundle with an item of another kind is what reports the drop. Emptying the
    // slot afterwards resets the kind but sends no second drop, because the item leaving was no
    // bundle.
    CharObjSetEquip(OWN_AGENT, 0, 701);
    CharObjSetEquip(OWN_AGENT, 0, 0);
    EXPECT_EQ(own->itemKind, CHAR_ITEM_KIND_NONE);
    EXPECT_EQ(Heard(CHAR_MSG_BUNDLE_TAKEN)[0].words, (std::vector<uint32_t>{OWN_AGENT, 700}));
    EXPECT_EQ(Heard(CHAR_MSG_BUNDLE_DROPPED).size(), 1u);
    // A slot beyond the visible ones and an agent that is no character are dropped.
    CharObjSetEquip(OWN_AGENT, 9, 5);
    CharObjSetEquip(999, 0, 700);
    // One taken and one dropped message are the whole count, so the two rejected calls above
    // broadcast nothing.
    EXPECT_EQ(Heard().size(), 2u);
    // Slot 8 is the last of the CHAR_EQUIP_VISIBLE = 9 slots, the highest index that equip can
    // hold.
    CharObjSetEquip(OWN_AGENT, 8, 5);
    EXPECT_EQ(own->equip[8], 5u);
}

TEST_F(CharObjFixture, WalkingByDirectionUsesTheTypesFactorAndKeepsTheRestOfThePath) {
    CharObject* own = Own();
    // Nine knots at x = 1 to 9: the first goes straight to moveTo and the other eight exactly fill
    // m_path.
    for (uint32_t i = 0; i < 9; ++i)
        fake.plan.push_back(CharPoint{float(i + 1), 0, 0, 0});
    struct Case {
        uint32_t type;
        float factor;
    };
    for (const Case c : {Case{1, 1.0f}, Case{5, 0.66f}, Case{8, 0.75f}}) {
        fake.moves.clear();
        ASSERT_TRUE(CharObjWalkDirection(CharPoint{}, 1, 0, c.type));
        ASSERT_EQ(fake.moves.size(), 1u);
        EXPECT_NEAR(fake.moves[0].speed, c.factor, 1e-6) << c.type;
        EXPECT_EQ(fake.moves[0].knot.x, 1.0f);
        EXPECT_EQ(fake.moves[0].serial, own->pathSerial);
    }
    // Entry i holds the knot at x = i + 2, so m_path[0] is 2 and m_path[7] is 9.
    for (unsigned i = 0; i < CHAR_PATH_KNOTS; ++i)
        EXPECT_EQ(own->m_path[i].x, float(i + 2));
    // Path steps walk the kept knots one at a time, then the path is done.
    const uint32_t serial = own->pathSerial;
    CharObjNotify(own, 5, serial + 1);  // a stale step: the path ends
    EXPECT_TRUE(CharPointIsNone(own->m_path[0]));
    // The stale step cleared the path, so a new walk has to fill it before a valid step can be
    // tried.
    ASSERT_TRUE(CharObjWalkDirection(CharPoint{}, 1, 0, 1));
    fake.moves.clear();
    // A step with the current serial sends the knot at x = 2 and shifts the rest down, which puts
    // x = 3 in front.
    CharObjNotify(own, 5, own->pathSerial);
    ASSERT_EQ(fake.moves.size(), 1u);
    EXPECT_EQ(fake.moves[0].knot.x, 2.0f);
    EXPECT_EQ(own->m_path[0].x, 3.0f);
}

TEST_F(CharObjFixture, AWalkThatLeadsNowhereFailsAndALockedOneOnlyStops) {
    CharObject* own = Own();
    fake.plan = {CharPoint{0, 0, 0, 0}};  // only the agent's own place
    EXPECT_FALSE(CharObjWalkDirection(CharPoint{}, 1, 0, 1));
    fake.plan.clear();
    EXPECT_FALSE(CharObjWalkDirection(CharPoint{}, 1, 0, 1));
    // Event 8 with value 1 locks walking. The call still answers true but issues stopMove in place
    // of a move; the two failed walks before it must not have stopped anything, or the count would
    // exceed 1.
    CharObjEvent(own, 8, 1, 0);
    EXPECT_TRUE(CharObjWalkDirection(CharPoint{}, 1, 0, 1));
    EXPECT_EQ(fake.stops, 1u);
    EXPECT_TRUE(fake.moves.empty());
}

TEST_F(CharObjFixture, WalkingToAPointFacesItAndWalksTheFirstKnotAtFullSpeed) {
    CharObject* own = Own();
    // The first knot is the agent's own place and is skipped. The walk goes to (3, 4), (6, 8) is
    // kept, and a none point marks the end. The facing is (6, 8) divided by its length 10, hence
    // (0.6, 0.8).
    fake.plan = {CharPoint{0, 0, 0, 0}, CharPoint{3, 4, 0, 0}, CharPoint{6, 8, 0, 0}};
    ASSERT_TRUE(CharObjWalkToPoint(CharPoint{6, 8, 0, 0}));
    EXPECT_NEAR(own->facing[0], 0.6f, 1e-6);
    EXPECT_NEAR(own->facing[1], 0.8f, 1e-6);
    ASSERT_EQ(fake.moves.size(), 1u);
    EXPECT_EQ(fake.moves[0].knot.x, 3.0f);
    EXPECT_EQ(fake.moves[0].speed, 1.0f);
    EXPECT_EQ(own->m_path[0].x, 6.0f);
    EXPECT_TRUE(CharPointIsNone(own->m_path[1]));
    // Already there: nothing more to walk.
    fake.moves.clear();
    // The fake never moves the agent, so it still stands at the origin, 0.5 from this target. That
    // is close enough to count as arrived: success without a move.
    ASSERT_TRUE(CharObjWalkToPoint(CharPoint{0.5f, 0, 0, 0}));
    EXPECT_TRUE(fake.moves.empty());
}

TEST_F(CharObjFixture, ThePointTestPlansWithoutMovingAndTheControlledValueAllowsTurning) {
    EXPECT_FALSE(CharObjTestPoint(CharPoint{6, 8, 0, 0}));  // no controlled character
    CharObject* own = Own();
    // The plan is still empty here, so the true answer comes from the distance alone and not from
    // the planner.
    EXPECT_TRUE(CharObjTestPoint(CharPoint{0.5f, 0, 0, 0}));  // it stands there
    fake.plan = {CharPoint{0, 0, 0, 0}};                     // only its own place
    EXPECT_FALSE(CharObjTestPoint(CharPoint{6, 8, 0, 0}));
    fake.plan = {CharPoint{0, 0, 0, 0}, CharPoint{3, 4, 0, 0}, CharPoint{6, 8, 0, 0}};
    EXPECT_TRUE(CharObjTestPoint(CharPoint{6, 8, 0, 0}));
    EXPECT_TRUE(fake.moves.empty());
    EXPECT_TRUE(CharPointIsNone(own->m_path[0]));

    CharReqWorld world;
    CharObjFillReqWorld(&world);
    // Value 0 takes away the turning flag that Own() set, and 5 gives it back.
    world.setControlledValue(0);
    EXPECT_FALSE(own->m_flags & CHAR_OBJ_FLAG_TURNING);
    world.setControlledValue(5);
    EXPECT_TRUE(own->m_flags & CHAR_OBJ_FLAG_TURNING);
}

TEST_F(CharObjFixture, TheTurnRefreshTurnsTowardTheFacingAtARateByTheDifference) {
    struct Case {
        float difference;
        bool turns;
        float rate;
    };
    // The agent's angle is 0, so the facing angle is itself the difference. A difference of 0.1 is
    // too small to turn for, 0.2 turns at twice its size, 0.4, and 2.0 turns at CHAR_TURN_RATE.
    const Case cases[] = {{0.2f, true, 0.4f}, {0.1f, false, 0}, {2.0f, true, CHAR_TURN_RATE}};
    for (const Case& c : cases) {
        CharObject* own = Own();
        fake.turns.clear();
        sent.clear();
        fake.now = 1000;
        CharObjSetFacing(std::cos(c.difference), std::sin(c.difference));
        EXPECT_EQ(fake.wake, 1000u + CHAR_TURN_REFRESH_MS);
        CharObjTimer(own, 1100);  // not yet due
        EXPECT_TRUE(fake.turns.empty());
        fake.now = 1250;
        CharObjTimer(own, 1250);
        // The refresh runs once: with no other timer pending the wake-up is removed, whether or
        // not a turn followed.
        EXPECT_TRUE(fake.timerRemoved);
        if (!c.turns) {
            EXPECT_TRUE(fake.turns.empty()) << c.difference;
            EXPECT_TRUE(Facings().empty());
        } else {
            ASSERT_EQ(fake.turns.size(), 1u) << c.difference;
            EXPECT_NEAR(fake.turns[0].first, c.difference, 1e-5);
            EXPECT_NEAR(fake.turns[0].second, c.rate, 0.01);
            ASSERT_EQ(Facings().size(), 1u);
            EXPECT_NEAR(CharBitsFloat(Facings()[0][1]), c.difference, 1e-5);
        }
        // Each case needs a new object, since the facing and timer state of the previous one would
        // carry over.
        CharCliAgentDestroy(OWN_AGENT);
    }
}

TEST_F(CharObjFixture, TheFacingSyncFollowsTheWalkForTwoSeconds) {
    CharObject* own = Own();
    fake.plan = {CharPoint{10, 0, 0, 0}};
    fake.now = 1000;
    ASSERT_TRUE(CharObjWalkDirection(CharPoint{}, 1, 0, 1));
    EXPECT_TRUE(own->timerBits & CHAR_OBJ_TIMER_FACING);
    fake.agents[OWN_AGENT].velocity[1] = 2;  // walking north
    fake.now = 1100;
    CharObjTimer(own, 1100);
    // The velocity (0, 2) is reduced to unit length, so the facing becomes (0, 1). That change of
    // facing also arms the turn refresh checked below.
    EXPECT_NEAR(own->facing[1], 1.0f, 1e-6);
    EXPECT_EQ(own->lastMoveTime, 1100u);
    EXPECT_TRUE(own->timerBits & CHAR_OBJ_TIMER_FACING);
    EXPECT_TRUE(own->timerBits & CHAR_OBJ_TIMER_TURN);
    // Standing still: the sync stops 2000 ms after the last movement.
    fake.agents[OWN_AGENT].velocity[1] = 0;
    // The last movement was at 1100, so the 2000 ms run out at 3100; the loop goes one step of 100
    // ms beyond that.
    for (uint32_t t = 1200; t <= 3200; t += 100) {
        fake.now = t;
        CharObjTimer(own, t);
    }
    EXPECT_FALSE(own->timerBits & CHAR_OBJ_TIMER_FACING);
    EXPECT_TRUE(fake.timerRemoved);
}

TEST_F(CharObjFixture, KeyboardTurningSendsTheTurnValueOnceAndDeathEndsIt) {
    CharObject* own = Own();
    CharObjTurn(0.5f);
    CharObjTurn(0.5f);  // the same: not sent again
    ASSERT_EQ(Facings().size(), 1u);
    EXPECT_EQ(CharBitsFloat(Facings()[0][2]), 0.5f);
    // Keyboard turning has no target angle, so turnTo gets an infinite one and the turn goes on
    // until it is stopped.
    EXPECT_TRUE(std::isinf(fake.turns.back().first));
    CharObjTurn(0);
    EXPECT_EQ(fake.stopTurns, 1u);
    // The request that ends a turn carries 1.0 in the turn word, not the 0 that was passed in.
    EXPECT_EQ(CharBitsFloat(Facings().back()[2]), 1.0f);
    // Gives turnRate a value other than 0, so that the check after death shows it was cleared.
    CharObjTurn(-1);
    CharObjSetStatus(own, CHAR_STATUS_DEAD);
    EXPECT_EQ(own->turnRate, 0.0f);
    EXPECT_EQ(fake.halts, 1u);
    // Counted after the death, so a request sent by the death itself would not disturb the
    // comparison.
    const size_t before = Facings().size();
    CharObjTurn(1);  // dead: nothing turns
    EXPECT_EQ(Facings().size(), before);
}

TEST_F(CharObjFixture, ClassOverrideTakesClassNumbersOnly) {
    CharObject* own = Own();
    CharObjSetClassOverride(OWN_AGENT, 12);
    EXPECT_EQ(own->overrideClassId, CHAR_CLASS_MONSTER_BASE + 12);
    // A value that is more than a plain class number leaves the earlier override in place. Passing
    // 0 below is valid and ends the override, after which CharObjectLookClass falls back to
    // classId.
    CharObjSetClassOverride(OWN_AGENT, 0x30000001);  // dropped
    EXPECT_EQ(own->overrideClassId, CHAR_CLASS_MONSTER_BASE + 12);
    CharObjSetClassOverride(OWN_AGENT, 0);
    EXPECT_EQ(own->overrideClassId, 0u);
    CharObjSetClassOverride(777, 3);  // no character: dropped
}

TEST_F(CharObjFixture, EventsStoreTheSourcePointAndTurnTowardIt) {
    CharObject* own = Own();
    fake.agents[70].pos = CharPoint{0, 5, 0, 0};
    // At clock 0 the stored time becomes 1, because 0 in lastPointTime means that no point was
    // taken yet.
    fake.now = 0;
    CharObjEvent(own, 4, 0, 70);
    EXPECT_EQ(own->lastPoint.y, 5.0f);
    EXPECT_EQ(own->lastPointTime, 1u);  // never 0
    ASSERT_EQ(fake.turns.size(), 1u);
    // The source lies at (0, 5) seen from the origin, straight along y, which is an angle of pi /
    // 2.
    EXPECT_NEAR(fake.turns[0].first, 3.14159265f / 2, 1e-5);
    CharObjValueEvent(own, 51, 2.5f);
    EXPECT_EQ(own->eventValue, 2.5f);
    CharObjEvent(own, 60, 0, 0);
    EXPECT_EQ(own->eventValue, 0.0f);
    CharObjEvent(own, 13, 99, 0);
    EXPECT_EQ(own->value13, 99u);
}

}  // namespace

namespace {

TEST_F(CharObjFixture, TheMovementControllerKeepsTheCameraDirectionAndTheOrderTime) {
    // Filled with 9 so that the 0 read back proves the getter writes its output even without a
    // controlled character.
    float dir[2] = {9, 9};
    CharCliGetCameraDirection(dir);
    EXPECT_EQ(dir[0], 0.0f);  // no controlled character
    const float north[2] = {0, 1};
    CharCliSetCameraDirection(north);
    EXPECT_FALSE(CharCliMoveOrderIsRecentAt(0));

    CharObject* own = Own();
    CharCliSetCameraDirection(north);
    CharCliGetCameraDirection(dir);
    EXPECT_EQ(dir[1], 1.0f);
    // While the camera hides the player the direction stays.
    CharCliSetCameraHidesPlayer(true);
    EXPECT_EQ(own->controllerState & CHAR_CONTROLLER_CAMERA_HIDES_PLAYER, CHAR_CONTROLLER_CAMERA_HIDES_PLAYER);
    const float east[2] = {1, 0};
    CharCliSetCameraDirection(east);
    CharCliGetCameraDirection(dir);
    EXPECT_EQ(dir[1], 1.0f);
    CharCliSetCameraHidesPlayer(false);
    CharCliSetCameraDirection(east);
    CharCliGetCameraDirection(dir);
    EXPECT_EQ(dir[0], 1.0f);

    fake.plan = {CharPoint{0, 0, 0, 0}, CharPoint{3, 4, 0, 0}};
    ASSERT_TRUE(CharObjWalkToPoint(CharPoint{3, 4, 0, 0}));
    // orderTime 0 means no order was ever taken, so the window is measured from a real time. It is
    // half open: 2499 ms after the order still counts as recent, 2500 no longer does.
    ASSERT_NE(own->orderTime, 0u);
    EXPECT_TRUE(CharCliMoveOrderIsRecentAt(own->orderTime + 2499));
    EXPECT_FALSE(CharCliMoveOrderIsRecentAt(own->orderTime + 2500));
}

}  // namespace
