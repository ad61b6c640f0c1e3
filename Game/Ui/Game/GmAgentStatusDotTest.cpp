// The agent status dots over fake agent views: what a character and a
// non-character show, broadcasts of state flags and combo states, and the
// right-to-left row.
#include "Game/Ui/Game/GmAgentStatusDot.h"

#include <gtest/gtest.h>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <map>

namespace {

// Runs real rows against fake agent views and reads back which children show, which image the
// combo icon has and where the icons stand. The views matter when a row is made or given another
// agent; after that the tests send broadcasts, whose words carry the new state. The fakes reach
// the fixture's maps through s_views, which SetUp sets before a row exists.
constexpr uint32_t HERO = 21, OTHER = 22, CHEST = 40;

// State flags and combo state by agent id. The fakes read with operator[], so an agent without an
// entry gets 0.
struct FakeViews {
    std::map<uint32_t, uint32_t> flags, combo;
};
FakeViews* s_views = nullptr;

class GmAgentStatusDotTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_views = &m_views;
        m_world = GmSkWorldDefault();
        m_world.avValidate = [](uint32_t agent) { return agent == HERO || agent == OTHER || agent == CHEST; };
        // Only CHEST is not a character. Unknown ids would also answer 219, so it is avValidate
        // that turns them away.
        m_world.avGetKind = [](uint32_t agent) { return agent == CHEST ? 512u : 219u; };
        m_world.avGetCharFlags = [](uint32_t agent) { return s_views->flags[agent]; };
        m_world.avGetCharState = [](uint32_t agent) { return s_views->combo[agent]; };
        GmSkWorldSet(&m_world);
        m_parent = MakeParent({0, 0}, {400, 100});
    }
    // Destroys the rows while the fake views are still installed, then restores the defaults.
    void TearDown() override {
        FrameDestroy(m_parent);
        GmSkWorldSet(nullptr);
        s_views = nullptr;
        CtlTest::TearDown();
    }
    // Passes the agent as the creation parameter, so the row shows its state without a set-agent
    // message.
    FrameId MakeDots(uint32_t agent) {
        return Make(m_parent, GmAgentStatusDotProc, 0, m_nextCode++, {0, 0}, {100, 20}, agent);
    }
    static void Mark(uint32_t agent, uint32_t flags, uint32_t changed) {
        uint32_t words[3] = {agent, flags, changed};
        FrameBroadcast(UI_MSG_AGENT_MARK, words, nullptr);
    }
    static void Combo(uint32_t agent, uint32_t state) {
        uint32_t words[2] = {agent, state};
        FrameBroadcast(UI_MSG_AGENT_STATE_CHANGED, words, nullptr);
    }
    // Meaningful only after a layout pass, as icons get their places from the layout message.
    static float Left(FrameId dots, uint32_t child) { return FrameGetOuterRect(FrameGetChild(dots, child)).x0; }

    TestDefaultArchive m_archive;
    FakeViews m_views;
    GmSkWorld m_world = {};
    FrameId m_parent = 0;
};

// CHEST has flags and a combo state that would light icons, so its kind alone keeps the row empty.
// Agent 0 stands for none and 999 has no view.
TEST_F(GmAgentStatusDotTest, NonCharacterShowsNothingAndMeasuresZero) {
    m_views.flags[CHEST] = 0x8882;
    m_views.combo[CHEST] = 2;
    for (uint32_t agent : {CHEST, 0u, 999u}) {
        const FrameId dots = MakeDots(agent);
        EXPECT_EQ(GmAgentStatusDotShown(dots), 0u) << agent;
        EXPECT_EQ(FrameMeasure(dots, {100, 20}).x, 0.0f) << agent;
    }
}

// The row is 100 wide and 20 high: the first icon stands at 100 - 16 = 84, each further one 16 to
// the left, and the top is (20 - 16) / 2 = 2.
TEST_F(GmAgentStatusDotTest, FlagsShowDotsRightToLeftAfterTheComboIcon) {
    m_views.flags[HERO] = 0x882;
    m_views.combo[HERO] = 1;
    const FrameId dots = MakeDots(HERO);
    EXPECT_EQ(GmAgentStatusDotShown(dots), 0b01111u);
    EXPECT_EQ(FrameMeasure(dots, {100, 20}).x, 64.0f);
    Pass();
    EXPECT_EQ(Left(dots, 0), 84.0f) << "the combo icon is rightmost";
    EXPECT_EQ(Left(dots, 1), 68.0f);
    EXPECT_EQ(Left(dots, 2), 52.0f);
    EXPECT_EQ(Left(dots, 3), 36.0f);
    EXPECT_EQ(FrameGetOuterRect(FrameGetChild(dots, 1)).y0, 2.0f) << "centred vertically";
}

// HERO's fake flags stay 0 throughout, so the dot that shows at the end comes from the message's
// own flags word.
TEST_F(GmAgentStatusDotTest, FlagsBroadcastNeedsAWatchedBitAndThisAgent) {
    const FrameId dots = MakeDots(HERO);
    Mark(HERO, 0x8000, 0x1);
    EXPECT_EQ(GmAgentStatusDotShown(dots), 0u) << "a mask without 0x8882 changes nothing";
    Mark(OTHER, 0x8000, 0x8000);
    EXPECT_EQ(GmAgentStatusDotShown(dots), 0u) << "another agent's flags";
    Mark(HERO, 0x8000, 0x8000);
    EXPECT_EQ(GmAgentStatusDotShown(dots), 0b10000u);
}

TEST_F(GmAgentStatusDotTest, ComboBroadcasts) {
    const FrameId dots = MakeDots(HERO);
    Combo(HERO, 3);
    EXPECT_EQ(GmAgentStatusDotShown(dots), 1u);
    // State 3 shows image 2, as images count from 0 and state 0 has none.
    EXPECT_EQ(CtlImageListGetIndex(FrameGetChild(dots, 0)), 2);
    Combo(OTHER, 2);
    EXPECT_EQ(GmAgentStatusDotShown(dots), 0u) << "another agent's combo hides this row's";
    // The row must come back after another agent's combo hid it, now with the image of the new
    // state.
    Combo(HERO, 2);
    EXPECT_EQ(CtlImageListGetIndex(FrameGetChild(dots, 0)), 1);
    Combo(HERO, 4);
    EXPECT_EQ(GmAgentStatusDotShown(dots), 0u) << "an unknown state from the server hides the icon";
    Combo(HERO, 0);
    EXPECT_EQ(GmAgentStatusDotShown(dots), 0u);
}

// HERO's flag 0x80 lights child 1. OTHER's 0x2 lights child 2 and its combo state child 0, so
// 0b00101 also proves that HERO's dot is gone. CHEST then clears both parts.
TEST_F(GmAgentStatusDotTest, AnotherAgentIsShownAfresh) {
    m_views.flags[HERO] = 0x80;
    m_views.flags[OTHER] = 0x2;
    m_views.combo[OTHER] = 1;
    const FrameId dots = MakeDots(HERO);
    EXPECT_EQ(GmAgentStatusDotShown(dots), 0b00010u);
    GmAgentStatusDotSetAgent(dots, OTHER);
    EXPECT_EQ(GmAgentStatusDotShown(dots), 0b00101u);
    GmAgentStatusDotSetAgent(dots, CHEST);
    EXPECT_EQ(GmAgentStatusDotShown(dots), 0u);
}

}  // namespace
