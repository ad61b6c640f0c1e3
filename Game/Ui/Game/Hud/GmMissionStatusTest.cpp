// The mission status area on the recording device with the frame clock in
// the test's hands: an item's countdown and its ready button's blinking,
// the clock's text once a second, the score box while no redirect or party
// wait shows, all three items at once, and the leader wait before the
// party's data arrived.
#include "Game/Ui/Game/Hud/GmMissionStatus.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Mission/MissionStores.h"
#include "Game/Mission/MissionTourn.h"
#include "Game/Party/PartyCli.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GmMissionStatusTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        GmStatusWorld world{};
        GmStatusSetWorld(&world);
        m_parent = MakeParent({0, 0}, {1280, 720});
        m_area = Make(m_parent, GmMissionStatusProc, 0, 91, {340, 400}, {600, 300});
        Step();
    }
    void TearDown() override {
        GmStatusSetWorld(nullptr);
        CtlTest::TearDown();
    }
    // Frame time in quarter seconds, as the item's timer runs.
    void Run(float seconds) {
        for (int steps = int(seconds * 4 + 0.5f); steps > 0; --steps) {
            Advance(0.25f);
            Step(0);
        }
    }
    static GmStatusItemState State(FrameId item) {
        GmStatusItemState state{};
        FrameSend(item, GM_STATUS_ITEM_MSG_GET, nullptr, &state);
        return state;
    }
    FrameId Item(uint32_t code) const { return FrameGetChild(m_area, code); }
    bool ScoreShown() const { return FrameIsShown(FrameGetChild(m_area, GM_STATUS_CHILD_SCORE)); }
    void Vote(const std::u16string& text, uint32_t seconds) {
        PartyMsgVote vote{text.empty() ? nullptr : text.c_str(), 1, seconds};
        FrameBroadcast(PARTY_MSG_VOTE, &vote, nullptr);
    }
    void Wait(const std::u16string& text, uint32_t bits, uint32_t seconds) {
        MissionMsgTournNotice notice{text.c_str(), bits, 7, seconds};
        FrameBroadcast(MISSION_MSG_TOURN_NOTICE, &notice, nullptr);
    }
    void Clock(const std::u16string& text) {
        MissionMsgClock clock{0, 1, text.c_str()};
        FrameBroadcast(MISSION_MSG_CLOCK, &clock, nullptr);
    }
    FrameId m_parent = 0, m_area = 0;
};

TEST_F(GmMissionStatusTest, ACountdownOf45BlinksTheReadyButtonFrom30AndNeverShowsBelowZero) {
    const std::u16string text = TextEncodeId(759);
    Wait(text, 1, 45);  // option bit 0: the ready button
    const FrameId item = Item(GM_STATUS_CHILD_PARTY_WAIT);
    ASSERT_NE(item, 0u);
    ASSERT_NE(FrameGetChild(item, GM_STATUS_ITEM_BUTTON_READY), 0u);
    EXPECT_FALSE(State(item).flags & GM_STATUS_FLAG_BLINK);
    Run(14.0f);  // 31 s left
    EXPECT_FALSE(State(item).flags & GM_STATUS_FLAG_BLINK);
    Run(1.5f);  // 29.5 s left
    EXPECT_TRUE(State(item).flags & GM_STATUS_FLAG_BLINK);
    ASSERT_NE(FrameGetChild(item, GM_STATUS_ITEM_BUTTON_READY), 0u) << "the blinking button is made again";
    Run(40.0f);
    EXPECT_EQ(State(item).seconds, 0.0);
    EXPECT_EQ(State(item).shownSeconds, 0);
}

TEST_F(GmMissionStatusTest, TheClockTextChangesOnceASecondThoughTheTimerRunsEveryQuarter) {
    const std::u16string text = TextEncodeId(759);
    Vote(text, 20);
    const FrameId item = Item(GM_STATUS_CHILD_REDIRECT);
    ASSERT_NE(item, 0u);
    const uint32_t first = State(item).clockTexts;
    Run(3.0f);
    EXPECT_EQ(State(item).clockTexts - first, 3u);
    EXPECT_EQ(State(item).shownSeconds, 17);
    EXPECT_NE(FrameGetChild(item, GM_STATUS_ITEM_BUTTON_CANCEL), 0u) << "an active vote can be cancelled";
}

TEST_F(GmMissionStatusTest, TheScoreBoxShowsWhileNeitherTheRedirectNorThePartyWaitDoes) {
    const std::u16string text = TextEncodeId(759);
    EXPECT_TRUE(ScoreShown());
    Clock(text);
    EXPECT_TRUE(ScoreShown()) << "the game clock leaves it";
    Vote(text, 0);
    EXPECT_FALSE(ScoreShown());
    Wait(text, 0, 10);
    Vote(u"", 0);  // the vote's text withdrawn
    EXPECT_EQ(Item(GM_STATUS_CHILD_REDIRECT), 0u);
    EXPECT_FALSE(ScoreShown());
    Wait(u"", 0, 0);  // an empty notice removes the wait though its clock ran
    EXPECT_EQ(Item(GM_STATUS_CHILD_PARTY_WAIT), 0u);
    EXPECT_TRUE(ScoreShown());
}

TEST_F(GmMissionStatusTest, AVoteTextThatIsNoCodedStringShowsTheItemWithoutIt) {
    // The party client hands on the entry state's text as the server sent it.
    Vote(u"ab", 10);
    const FrameId redirect = Item(GM_STATUS_CHILD_REDIRECT);
    ASSERT_NE(redirect, 0u);
    EXPECT_EQ(FrameGetChild(redirect, GM_STATUS_ITEM_TEXT), 0u);
    EXPECT_NE(FrameGetChild(redirect, GM_STATUS_ITEM_CLOCK), 0u);
}

// Each item has a broadcast of its own, so all three can show: they are
// laid out without covering each other.
TEST_F(GmMissionStatusTest, AllThreeItemsShowAtOnceApart) {
    const std::u16string text = TextEncodeId(759);
    Vote(text, 30);
    Wait(text, 2, 15);
    Clock(text);
    Step();
    MathRect rects[3];
    for (uint32_t code = 1; code <= 3; ++code) {
        ASSERT_NE(Item(code), 0u) << code;
        rects[code - 1] = FrameGetOuterRect(Item(code));
        EXPECT_GT(rects[code - 1].y1 - rects[code - 1].y0, 0.0f) << code;
    }
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            const bool apart = rects[a].x1 <= rects[b].x0 || rects[b].x1 <= rects[a].x0 ||
                               rects[a].y1 <= rects[b].y0 || rects[b].y1 <= rects[a].y0;
            EXPECT_TRUE(apart) << "items " << a + 1 << " and " << b + 1 << " overlap";
        }
}

TEST_F(GmMissionStatusTest, TheLeaderWaitBeforeThePartysDataNamesAnUnknownLeader) {
    FrameSend(m_area, GM_STATUS_MSG_LEADER_WAIT, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    const FrameId item = Item(GM_STATUS_CHILD_REDIRECT);
    ASSERT_NE(item, 0u);
    const std::u16string expected(
        TextEncode(59834, {TextParam::Coded(TEXT_PARAM_CODED1, std::u16string(TextEncodeId(3)).c_str())}));
    std::u16string shown;
    FrameSend(FrameGetChild(item, GM_STATUS_ITEM_TEXT), 84, nullptr, &shown);  // CTLTEXT_MSG_GET_CODED_TEXT
    EXPECT_EQ(std::u16string(shown.c_str()), expected);
    EXPECT_TRUE(State(item).flags & GM_STATUS_FLAG_LEADER);
    FrameSend(m_area, GM_STATUS_MSG_LEADER_WAIT, nullptr, nullptr);
    EXPECT_EQ(Item(GM_STATUS_CHILD_REDIRECT), 0u);
}

}  // namespace
