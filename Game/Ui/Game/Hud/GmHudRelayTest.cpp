// What the heads-up display makes of the relayed broadcasts the game view
// routes to it, on a live view: a server's caption becomes a map label
// that sends the showing one away; the score summary is made once and then
// updated; the rolling credits show their chapter, and credits already
// rolling are left alone; the credits window opens once.
#include "Game/Ui/Game/Hud/GmHud.h"

#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharRelay.h"
#include "Game/Const/ConstVisual.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Game/Controls/GmCtlCreditsList.h"
#include "Game/Ui/Game/Hud/GmLabel.h"
#include "Game/Ui/Game/Score/ScoreSummary.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GmHudRelayTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        // Arrival shows no map name here, so only the routed labels count.
        GmLabelWorld world{};
        GmLabelSetWorld(&world);
        const GmRouteEffects effects{};
        GmViewSetRouteEffects(&effects);
        GmHudInstall();
        MakeView();
    }
    void TearDown() override {
        GmViewTest::TearDown();
        GmViewSetRouteNoticeHooks(nullptr);
        GmViewSetLabelHooks(nullptr);
        GmViewRegisterHudProc(GM_VIEW_CODE_CHAT, nullptr);
        GmViewSetRouteEffects(nullptr);
        GmLabelSetWorld(nullptr);
    }
    // Frame time moves on in steps of a tenth of a second.
    void Run(float seconds) {
        for (int steps = int(seconds * 10 + 0.5f); steps > 0; --steps)
            Step(100);
    }
    static void Send(uint32_t id, const void* data) { FrameBroadcast(id, const_cast<void*>(data), nullptr); }
    static std::vector<uint32_t> Rows(uint32_t chapter) {
        std::vector<uint32_t> rows;
        unsigned cursor = 0;
        while (ConstGroupTextEnum(chapter, &cursor))
            rows.push_back(cursor - 1);
        return rows;
    }
    static std::vector<uint32_t> Items(FrameId list) {
        std::vector<uint32_t> items;
        uint32_t code = 0;
        for (FrameId item = CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_FIRST, 0, nullptr, &code); item;
             item = CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_AFTER, code, nullptr, &code))
            items.push_back(code);
        return items;
    }
};

TEST_F(GmHudRelayTest, AServersCaptionIsAMapLabelThatSendsTheShowingOneAway) {
    ASSERT_EQ(GmLabelCount(), 0u);
    const CharMsgNotice2 first = {TextEncodeId(100), TextEncodeId(101), 1, -1.0f, 0xff00ff00u};
    Send(CHAR_MSG_NOTICE2, &first);
    ASSERT_EQ(GmLabelCount(), 1u);
    const FrameId label = GmLabelAt(0);
    EXPECT_EQ(FrameGetParent(label), m_view);
    // The relay's hold of -1 is the labels' own 4 s, then a fade of 2 s.
    Run(3.5f);
    EXPECT_EQ(GmLabelCount(), 1u);
    Run(3.0f);
    EXPECT_EQ(GmLabelCount(), 0u);
    EXPECT_FALSE(FrameIsValid(label));

    Send(CHAR_MSG_NOTICE2, &first);
    const FrameId showing = GmLabelAt(0);
    const CharMsgNotice2 second = {TextEncodeId(102), nullptr, 0, 8.0f, 0};
    Send(CHAR_MSG_NOTICE2, &second);
    ASSERT_EQ(GmLabelCount(), 1u) << "the showing label leaves the registry as it fades";
    EXPECT_NE(GmLabelAt(0), showing);
    Run(1.5f);
    EXPECT_FALSE(FrameIsValid(showing)) << "sent away over a second";
    Run(5.5f);
    EXPECT_EQ(GmLabelCount(), 1u) << "the second caption holds its own 8 s";
}

// The server's texts are checked: one that is no coded text shows as none
// (logged) and the rest still shows.
TEST_F(GmHudRelayTest, AServersTextThatIsNoCodedTextShowsAsNone) {
    const char16_t broken[] = u"\x0108\x0101";
    const CharMsgNotice2 caption = {broken, TextEncodeId(101), 0, -1.0f, 0};
    Send(CHAR_MSG_NOTICE2, &caption);
    ASSERT_EQ(GmLabelCount(), 1u);
    EXPECT_TRUE(CtlTextGetCodedText(FrameGetChild(GmLabelAt(0), GM_LABEL_CHILD_MAIN)).empty());
    EXPECT_FALSE(CtlTextGetCodedText(FrameGetChild(GmLabelAt(0), GM_LABEL_CHILD_SUB)).empty());
    EXPECT_EQ(TakeLog("caption is no coded text").size(), 1u);
    const CharMsgTexts summary = {1, broken, 2, TextEncodeId(101), 0};
    Send(CHAR_MSG_TEXTS, &summary);
    EXPECT_NE(FrameGetChild(m_view, GM_VIEW_CODE_SCORE_SUMMARY), 0u);
    EXPECT_EQ(TakeLog("score summary's first text is no coded text").size(), 1u);
}

TEST_F(GmHudRelayTest, TheScoreSummaryIsMadeOnceAndThenUpdated) {
    const CharMsgTexts start = {1, TextEncodeId(100), 2, TextEncodeId(101), 0};
    Send(CHAR_MSG_TEXTS, &start);
    const FrameId summary = FrameGetChild(m_view, GM_VIEW_CODE_SCORE_SUMMARY);
    ASSERT_NE(summary, 0u);
    EXPECT_EQ(FrameGetLayer(summary), 3);
    Step(16);
    EXPECT_GT(FrameGetOuterRect(summary).y0, 360.0f) << "placed at the top of the view";
    const CharMsgTexts next = {1, TextEncodeId(102), 2, TextEncodeId(101), 0};
    Send(CHAR_MSG_TEXTS, &next);
    EXPECT_EQ(FrameGetChild(m_view, GM_VIEW_CODE_SCORE_SUMMARY), summary);
    // Only an update of the summary that showed the first text flashes the
    // team text that changed; a summary made anew would flash nothing.
    uint32_t flashes[2] = {};
    FrameSend(summary, SCORE_SUMMARY_MSG_GET_FLASHES, nullptr, flashes);
    EXPECT_EQ(flashes[0], 1u);
    EXPECT_EQ(flashes[1], 0u);
}

TEST_F(GmHudRelayTest, TheRollingCreditsShowTheirChapterAndRollOnUndisturbed) {
    const uint32_t chapter = 2, other = 3;
    ASSERT_FALSE(Rows(chapter).empty());
    ASSERT_NE(Rows(chapter), Rows(other));
    Send(0x10000097, &chapter);
    const FrameId credits = FrameGetChild(m_view, 2);
    ASSERT_NE(credits, 0u);
    EXPECT_EQ(FrameGetLayer(credits), -4);
    EXPECT_EQ(Items(GmCtlCreditsListGetList(credits)), Rows(chapter));
    Send(0x10000097, &other);
    EXPECT_EQ(FrameGetChild(m_view, 2), credits);
    EXPECT_EQ(Items(GmCtlCreditsListGetList(credits)), Rows(chapter));
    // A chapter the table does not have rolls an empty list.
    FrameDestroy(credits);
    const uint32_t unknown = 0xFFFFFFFF;
    Send(0x10000097, &unknown);
    ASSERT_NE(FrameGetChild(m_view, 2), 0u);
    EXPECT_TRUE(Items(GmCtlCreditsListGetList(FrameGetChild(m_view, 2))).empty());
}

// The credits window opens as a game dialog on the last chapter, 300 units
// square at (362, 234); an open one stays as it is.
TEST_F(GmHudRelayTest, TheCreditsWindowOpensOnTheLastChapterOnce) {
    FrameBroadcast(GM_ROUTE_MSG_CREDITS_WINDOW, nullptr, nullptr);
    const FrameId window = FrameGetChild(m_view, 3);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(FrameHasClass(window, UiCtlDlgProc));
    EXPECT_TRUE(FrameTestStyles(window, GM_CREDITS_STYLE_BROWSE));
    EXPECT_EQ(Items(GmCtlCreditsListGetList(window)), Rows(GM_CREDITS_CATEGORIES));
    Step(16);
    const MathRect rect = FrameGetOuterRect(window);
    EXPECT_FLOAT_EQ(rect.x0, 362.0f);
    EXPECT_FLOAT_EQ(rect.x1 - rect.x0, 300.0f);
    EXPECT_FLOAT_EQ(rect.y1 - rect.y0, 300.0f);
    const FrameSizeI smallest = FrameGetMinSize(window);
    EXPECT_EQ(smallest.width, 300);
    EXPECT_EQ(smallest.height, 300);
    FrameNotify(FrameGetChild(window, GM_CREDITS_CODE_CATEGORY), CTL_DROPLIST_NOTIFY_SELECT, 0, nullptr);
    FrameBroadcast(GM_ROUTE_MSG_CREDITS_WINDOW, nullptr, nullptr);
    EXPECT_EQ(FrameGetChild(m_view, 3), window);
    EXPECT_EQ(Items(GmCtlCreditsListGetList(window)), Rows(1)) << "the chapter chosen stays";
}

}  // namespace
