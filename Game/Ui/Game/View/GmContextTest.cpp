// The game-UI context: a reset clears every field without reallocating, the
// map zoom is clamped, commanders stay sorted by key, and the companions'
// contexts are made, reset and dropped with it in their order.
#include "Game/Ui/Game/View/GmContext.h"

#include "Game/Ui/UiContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the context's life cycle, clearing, zoom range and commander order. The fixture makes a
// fresh context for each of its tests and drops it afterwards if the test has not done so.
// Callbacks append short tags to the shared s_calls string, so their order can be compared as
// text. Tests that register companions or hooks take them out again, because those registrations
// outlive the context.
std::string s_calls;

class GmContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_calls.clear();
        GmContextCreate();
    }
    void TearDown() override {
        if (GmContextExists())
            GmContextDestroy();
    }
};

TEST_F(GmContextTest, AResetLeavesTheStartValues) {
    GmContext* c = GmContextGet();
    c->deckBuilderState[3] = 9;
    c->heroCommanderSlot[6] = 4;
    c->mapZoom = 2.5f;
    c->battleGuideListSel = 2;
    c->battleGuideNameA = u"Marsh run";
    c->battleGuideNameB = u"Cinder";
    c->partySearchTab = 2;
    GmContextAddCommander(40);
    GmContextReset();
    EXPECT_EQ(GmContextGet(), c) << "cleared in place";
    EXPECT_EQ(c->deckBuilderState[3], 0u);
    EXPECT_EQ(c->heroCommanderSlot[6], 0u);
    EXPECT_TRUE(c->heroCommanderTable.empty());
    EXPECT_FLOAT_EQ(c->mapZoom, 1.0f);
    EXPECT_EQ(c->battleGuideListSel, 11u);
    EXPECT_EQ(c->battleGuideNameA, u"");
    EXPECT_EQ(c->battleGuideNameB, u"");
    EXPECT_EQ(c->partySearchTab, 0u);
}

TEST_F(GmContextTest, TheMapZoomIsClamped) {
    struct Case {
        float set, stored;
    };
    // The last case leaves the zoom at 1.0, which is the value the NaN call below must keep.
    for (const Case& c : {Case{0.5f, 1.0f}, Case{5.0f, 3.5f}, Case{2.0f, 2.0f}, Case{-1e30f, 1.0f}}) {
        GmContextSetMapZoom(c.set);
        EXPECT_FLOAT_EQ(GmContextGet()->mapZoom, c.stored) << c.set;
    }
    GmContextSetMapZoom(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(GmContextGet()->mapZoom, 1.0f) << "not a number keeps the zoom";
}

TEST_F(GmContextTest, CommandersStaySortedByKey) {
    // The second 10 finds the existing row and writes 11 into it again, so four calls leave three
    // rows.
    for (uint32_t key : {30u, 10u, 20u, 10u})
        GmContextAddCommander(key)->a = key + 1;
    const auto& table = GmContextGet()->heroCommanderTable;
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].key, 10u);
    EXPECT_EQ(table[1].key, 20u);
    EXPECT_EQ(table[2].key, 30u);
    ASSERT_TRUE(GmContextFindCommander(20));
    EXPECT_EQ(GmContextFindCommander(20)->a, 21u);
    EXPECT_FALSE(GmContextFindCommander(25));
}

TEST_F(GmContextTest, CompanionsFollowInTheirOrder) {
    // The fixture's context goes first, so that the create calls of the companions registered here
    // are recorded too.
    GmContextDestroy();
    static const GmContextCompanion a = {[] { s_calls += "Ca"; }, [] { s_calls += "Ra"; }, [] { s_calls += "Da"; }};
    static const GmContextCompanion b = {[] { s_calls += "Cb"; }, [] { s_calls += "Rb"; }, [] { s_calls += "Db"; }};
    GmContextAddCompanion(&a);
    GmContextAddCompanion(&b);
    GmContextAddCompanion(&a);
    GmContextSetSkillListReset([] { s_calls += "S"; });
    GmContextCreate();
    GmContextReset();
    GmContextDestroy();
    // Each phase runs a before b. a was added twice yet appears once, and S follows the
    // companions' resets.
    EXPECT_EQ(s_calls, "CaCbRaRbSDaDb");
    GmContextRemoveCompanion(&a);
    GmContextRemoveCompanion(&b);
    GmContextSetSkillListReset(nullptr);
}

TEST_F(GmContextTest, TheUiContextCarriesIt) {
    // UiContextCreate makes the context through the hooks, and GmContextCreate asserts if one is
    // already there.
    GmContextDestroy();
    GmContextInstall();
    UiContextCreate();
    ASSERT_TRUE(GmContextExists());
    GmContextGet()->partySearchTab = 2;
    const uint32_t key[4] = {1, 2, 3, 4};
    UiContextSetKey(key);
    EXPECT_EQ(GmContextGet()->partySearchTab, 0u) << "a new account resets";
    GmContextGet()->partySearchTab = 1;
    UiContextSetKey(key);
    EXPECT_EQ(GmContextGet()->partySearchTab, 1u) << "the same account keeps";
    UiContextDestroy();
    EXPECT_FALSE(GmContextExists());
    UiContextSetGameViewHooks(nullptr);
}

// Without the fixture, the first create is this test's own. EXPECT_DEATH runs its statement in a
// child process, so the parent's context is still there to destroy.
TEST(GmContextDeathTest, ASecondContextIsAProgrammingError) {
    GmContextCreate();
    EXPECT_DEATH(GmContextCreate(), "s_context");
    GmContextDestroy();
    EXPECT_DEATH(GmContextGet(), "s_context");
}

}  // namespace
