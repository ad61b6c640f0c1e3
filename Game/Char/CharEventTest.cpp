// Character events and vitals, driven by hand-built messages with an agent
// view that records what it is asked to show.
#include "Game/Char/CharEvent.h"

#include <gtest/gtest.h>

#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharModTestUtil.h"
#include "Tools/TestRealm/TestCharMsg.h"
#include "Game/Net/Cli/GcNetTestUtil.h"

namespace {

// Sends hand-built server messages through the character client and checks both what it keeps
// (pools, status, pending values, visual records) and what it calls out to. The fixture installs a
// recording view, a hand-moved clock and the object hooks before each test. A test then sends
// messages and compares s_view, s_objectEvents or the client's own context with what is expected.
// The recordings are globals because the hooks are plain function pointers, whose lambdas cannot
// capture the fixture.
std::vector<CharViewCall> s_view;
// The client reads this as its sync time, so time stands still and pool reads are exact unless a
// test moves it.
uint32_t s_now;
// Types the object hooks received. Value events carry an extra 0x100, so value event 5 is recorded
// as 0x105 and cannot be taken for event 5.
std::vector<uint32_t> s_objectEvents;

class CharEvents : public CharClientTest {
protected:
    void SetUp() override {
        CharClientTest::SetUp();
        Listen(CHAR_MSG_EVENT_48, 2);
        s_view.clear();
        s_objectEvents.clear();
        s_now = 1000;
        CharCliWorld world;
        world.view = [](const CharViewCall& call) { s_view.push_back(call); };
        world.syncTime = [] { return s_now; };
        CharCliSetWorld(world);
        CharEventHooks hooks;
        hooks.objectEvent = [](CharObject*, uint32_t type, uint32_t, uint32_t) { s_objectEvents.push_back(type); };
        hooks.objectValue = [](CharObject*, uint32_t type, float) { s_objectEvents.push_back(type | 0x100); };
        CharCliSetEventHooks(hooks);
    }
    void TearDown() override {
        // A default set has null hooks, so this fixture's lambdas do not stay installed for a
        // later test.
        CharCliSetEventHooks(CharEventHooks{});
        CharClientTest::TearDown();
    }
    static void Value(uint32_t type, uint32_t agent, float x) { TestCharMsg(0xa1).U(type).U(agent).F(x).Send(); }
    // Reaches the client's own record, so a test can put a pool into a state directly. The
    // reference is fetched anew for each use and not kept across messages that may grow the table.
    static CharPool& Pool(uint32_t agent, unsigned pool) { return CharCliCtx().vitals.Grow(agent, "test")->pools[pool]; }
};

TEST_F(CharEvents, PendingParametersFireOnceAndAreThenCleared) {
    TestCharSend(0x9e, {23, 5, 77});
    // Type 23 only parks its value; type 22 is what makes the view call.
    EXPECT_TRUE(s_view.empty());
    TestCharSend(0x9e, {22, 5, 9});
    ASSERT_EQ(s_view.size(), 1u);
    EXPECT_EQ(s_view[0].op, uint32_t(CHAR_VIEW_D));
    EXPECT_EQ(s_view[0].args[0], 9u);
    EXPECT_EQ(s_view[0].args[1], 0u);   // p24
    EXPECT_EQ(s_view[0].args[2], 77u);  // p23
    uint32_t pending[5];
    CharCliGetPendingEffectValues(pending);
    // Slot 0 reads 0 because firing consumed the parked 77.
    EXPECT_EQ(pending[0], 0u);
    // p26 wins over the others; 28 marks p23.
    TestCharSend(0x9e, {26, 5, 6});
    TestCharSend(0x9e, {25, 5, 4});
    TestCharSend(0x9e, {22, 5, 1});
    EXPECT_EQ(s_view.back().op, uint32_t(CHAR_VIEW_A));
    EXPECT_EQ(s_view.back().args[1], 6u);
    TestCharSend(0x9e, {23, 5, 1});
    TestCharSend(0x9e, {28, 5, 2});
    // The parked 1 together with the mark 0x10 from type 28.
    EXPECT_EQ(s_view.back().args[2], 0x11u);
}

TEST_F(CharEvents, APoolMaximumMovesTheValueAlongUnlessTheAgentIsDead) {
    TestCharSend(0x9e, {41, 3, 400});
    CharPoolSetValue(&Pool(3, 0), s_now, 300);
    TestCharSend(0x9e, {41, 3, 480});
    // The maximum rose by 480 - 400 = 80, so the value went from 300 to 380.
    EXPECT_EQ(CharCliVitalsGetPool(3, 0), 380.0f);
    TestCharSend(0x9e, {41, 4, 400});
    CharPoolSetValue(&Pool(4, 0), s_now, 300);
    TestCharSend(0xef, {4, CHAR_STATUS_DEAD});
    // The status message has just emptied the pool, so 300 is set again; otherwise the check below
    // would start from 0.
    CharPoolSetValue(&Pool(4, 0), s_now, 300);
    TestCharSend(0x9e, {41, 4, 480});
    EXPECT_EQ(CharCliVitalsGetPool(4, 0), 300.0f);
}

TEST_F(CharEvents, DeathEmptiesEveryPoolAndStopsItsRegeneration) {
    TestCharSend(0x9e, {42, 6, 100});
    Value(44, 6, 0.5f);
    TestCharMsg(0x9c).U(6).F(0.5f).F(0.1f).Send();
    // Shows that regeneration was really running, so the zeros after death prove something.
    EXPECT_GT(Pool(6, 1).regen, 0.0f);
    CharObject* object = CharCliAgentCreate(6, 0x20000001);
    // The extra bit 1 shows that the whole status word is kept, not just the dead flag.
    TestCharSend(0xef, {6, CHAR_STATUS_DEAD | 1});
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(Pool(6, i).value, 0.0f);
        EXPECT_EQ(Pool(6, i).regen, 0.0f);
    }
    // Any regeneration left in pool 2 would show up as a value above 0 after this step.
    s_now += 5000;
    EXPECT_EQ(CharCliVitalsGetPool(6, 2), 0.0f);
    EXPECT_EQ(object->status, CHAR_STATUS_DEAD | 1);
    EXPECT_EQ(s_view.back().op, uint32_t(CHAR_VIEW_STATUS));
    TestCharSend(0xf0, {6, 0});
    EXPECT_EQ(s_view.back().op, uint32_t(CHAR_VIEW_STATUS_ALT));
    // A character object created later starts with its vitals' status.
    TestCharSend(0xef, {7, CHAR_STATUS_DEAD});
    EXPECT_EQ(CharCliAgentCreate(7, 0x20000001)->status, CHAR_STATUS_DEAD);
}

TEST_F(CharEvents, AValueEventAddsAFractionOfTheMaximumWithinTheLimits) {
    TestCharSend(0x9e, {42, 2, 100});
    CharPoolSetValue(&Pool(2, 2), s_now, 20);
    TestCharSend(0x9e, {10, 2, 55});  // the pending value for the view
    Value(16, 2, 0.5f);
    // 20 + 0.5 x 100 = 70.
    EXPECT_EQ(CharCliVitalsGetPool(2, 2), 70.0f);
    ASSERT_EQ(s_view.back().op, uint32_t(CHAR_VIEW_E));
    EXPECT_EQ(s_view.back().args[1], 55u);
    EXPECT_EQ(CharCliGetPendingEffectValue(), 0u);
    Value(16, 2, 2.0f);
    // 70 + 2 x 100 = 270 is held at the maximum of 100; the next event, 100 - 300, is held at 0.
    EXPECT_EQ(CharCliVitalsGetPool(2, 2), 100.0f);
    Value(16, 2, -3.0f);
    EXPECT_EQ(CharCliVitalsGetPool(2, 2), 0.0f);
    // 52: the lesser of pools 0 and 1, plus the fraction of pool 0's maximum.
    TestCharSend(0x9e, {41, 2, 200});
    CharPoolSetValue(&Pool(2, 0), s_now, 150);
    CharPoolSetValue(&Pool(2, 1), s_now, 50);
    Value(52, 2, 0.25f);
    // The lesser of 150 and 50 is 50, and 0.25 x 200 adds another 50.
    EXPECT_EQ(CharCliVitalsGetPool(2, 0), 100.0f);
}

TEST_F(CharEvents, SyntheticModeKeepsTheStateButShowsNothing) {
    TestCharSend(0x5a, {CHAR_CLIENT_FLAG_SYNTH});
    CharCliAgentCreate(8, 0x20000001);
    TestCharSend(0x9e, {42, 8, 50});
    TestCharSend(0x9e, {10, 8, 4});
    TestCharSend(0x9e, {64, 8, 0});
    TestCharSend(0x9e, {23, 8, 4});
    TestCharSend(0x9e, {0, 8, 99});
    TestCharSend(0x9f, {4, 8, 9, 0});
    Value(5, 8, 1.0f);
    EXPECT_TRUE(s_view.empty());
    EXPECT_EQ(Pool(8, 2).max, 50.0f);
    EXPECT_EQ(CharCliGetPendingEffectValue(), 4u);
    EXPECT_EQ(CharCliGetEvent64Agent(), 8u);
    uint32_t pending[5];
    CharCliGetPendingEffectValues(pending);
    EXPECT_EQ(pending[0], 0u);
    EXPECT_EQ(CharCliCtx().visuals.Find(8), nullptr);
    // The hooks still run in this mode: only the view is silent. The second entry is the value
    // event.
    EXPECT_EQ(s_objectEvents, (std::vector<uint32_t>{4, 5 | 0x100}));
}

TEST_F(CharEvents, AppearanceEventsFillTheVisualRecord) {
    TestCharSend(0x9e, {0, 9, 1234});
    // For types 14 and 15 the source word carries the slot, so this puts 55 into slot 4.
    TestCharSend(0x9f, {14, 9, 4, 55});
    TestCharSend(0x9f, {15, 9, 2, 66});
    TestCharSend(0x9e, {36, 9, 77});
    const CharVisual* v = CharCliCtx().visuals.Find(9);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->model, 1234u);
    EXPECT_EQ(v->equipModel[4], 55u);
    EXPECT_EQ(v->equipDye[2], 66u);
    EXPECT_EQ(v->word7, 77u);
    TestCharSend(0x9e, {48, 9, 3});
    ASSERT_EQ(Heard(CHAR_MSG_EVENT_48).size(), 1u);
    EXPECT_EQ(Heard(CHAR_MSG_EVENT_48)[0].words, (std::vector<uint32_t>{9, 3}));
    // 21 is 20's view with the agent as its own source.
    TestCharSend(0x9e, {21, 9, 5});
    EXPECT_EQ(s_view.back().op, 20u);
    EXPECT_EQ(s_view.back().args[0], 9u);
}

TEST_F(CharEvents, EventsThatBreakTheirPreconditionsAreLoggedAndDropped) {
    GcTestLogCapture log;
    TestCharSend(0x9f, {14, 9, 5, 55});
    TestCharSend(0x9e, {41, 9, 0});
    Value(33, 9, 1.5f);
    Value(16, 9, std::numeric_limits<float>::quiet_NaN());
    TestCharMsg(0x9c).U(9).F(2.0f).F(0).Send();
    // Growing the table to reach such an agent number would be enormous, so the number has to be
    // refused before any growth.
    TestCharSend(0x9e, {0, 0x7FFFFFFF, 1});
    TestCharSend(0xef, {0xFFFFFFFF, CHAR_STATUS_DEAD});
    TestCharSend(0x9e, {200, 9, 1});  // an unknown type only touches the vitals
    EXPECT_TRUE(s_view.empty());
    EXPECT_TRUE(log.Contains(u"equipment slot 5"));
    EXPECT_TRUE(log.Contains(u"pool maximum of 0"));
    EXPECT_TRUE(log.Contains(u"value event 33"));
    EXPECT_TRUE(log.Contains(u"vitals table's bound"));
    // The table is indexed by agent: agent 9 needs entries 0 to 9, and the two huge numbers added
    // none.
    EXPECT_EQ(CharCliCtx().vitals.Count(), 10u);
    EXPECT_EQ(CharCliCtx().visuals.Count(), 0u);
}

}  // namespace
