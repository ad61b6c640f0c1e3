// The blurb panel in its queue with the frame clock in the test's hands:
// a line brings it in with its sound and it stays 21 s, a line waits while
// another item of the queue group shows, a clear starts a new list, the list
// is bounded, and the view builds the panel and hears the server's lines.
#include "Game/Ui/Game/Hud/GmBlurb.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/Hud/GmHud.h"
#include "Game/Ui/Game/Hud/GmNotice.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/PreGame/UiFrameQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint32_t> s_sounds;
std::vector<GmBlurbLine> s_kept;

class GmBlurbTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_sounds.clear();
        s_kept.clear();
        GmBlurbWorld world{};
        world.keptLine = [](unsigned* cursor, GmBlurbLine* line) {
            if (*cursor >= s_kept.size())
                return false;
            *line = s_kept[(*cursor)++];
            return true;
        };
        world.playSound = [](uint32_t fileId) { s_sounds.push_back(fileId); };
        GmBlurbSetWorld(&world);
        GmNoticeWorld notices{};
        GmNoticeSetWorld(&notices);
        m_view = MakeParent({0, 0}, {1280, 720});
        m_queue = UiFrameQueueCreate(m_view, 0, GM_BLURB_QUEUE, {0, 0});
        FrameSetRect(m_queue, {900, 200}, {360, 300});
    }
    void TearDown() override {
        GmBlurbSetWorld(nullptr);
        GmNoticeSetWorld(nullptr);
        CtlTest::TearDown();
    }
    void Run(float seconds) {
        for (int steps = int(seconds * 10 + 0.5f); steps > 0; --steps)
            Step(100);
    }
    void Line(const std::u16string& literal, uint32_t flags = 0) {
        const std::u16string coded = m_texts.Coded(literal);
        CharMsgTextValue msg{coded.c_str(), flags};
        FrameBroadcast(GM_MSG_BLURB_LINE, &msg, nullptr);
    }
    bool Showing() const { return UiFrameQueueGetCurrent(m_queue) == m_panel && FrameIsShown(m_panel); }
    CtlTestTexts m_texts;
    FrameId m_view = 0, m_queue = 0, m_panel = 0;
};

TEST_F(GmBlurbTest, WithoutKeptLinesThePanelWaitsUnseenForTheFirstLine) {
    m_panel = GmBlurbCreate(m_queue);
    ASSERT_NE(m_panel, 0u);
    EXPECT_EQ(GmBlurbCreate(m_queue), m_panel);  // made once
    EXPECT_FALSE(Showing());
    EXPECT_EQ(GmBlurbLineCount(m_panel), 0u);
}

TEST_F(GmBlurbTest, ALineBringsThePanelInWithItsSoundForTwentyOneSecondsAndASecondToFade) {
    m_panel = GmBlurbCreate(m_queue);
    Line(u"The bridge is down");
    EXPECT_TRUE(Showing());
    EXPECT_EQ(s_sounds, std::vector<uint32_t>{GM_BLURB_SOUND_FILE});
    Line(u"Cross at the ford");  // to the shown list: no second sound
    EXPECT_EQ(s_sounds.size(), 1u);
    EXPECT_EQ(GmBlurbLineCount(m_panel), 2u);
    Run(20.8f);
    EXPECT_EQ(FrameGetOpacity(m_panel), 1.0f);
    Run(0.4f);  // the hold is over: it steps back and fades
    EXPECT_LT(FrameGetOpacity(m_panel), 1.0f);
    EXPECT_TRUE(FrameIsShown(m_panel));
    Run(1.0f);
    EXPECT_FALSE(FrameIsShown(m_panel));
    EXPECT_EQ(GmBlurbLineCount(m_panel), 2u);  // the list stays until a clear
}

TEST_F(GmBlurbTest, ALineWhileAnotherItemShowsOnlyMarksTheSoundDue) {
    // The notify queue shares the blurb queue's group.
    const FrameId notify = UiFrameQueueCreate(m_view, 0, GM_NOTICE_QUEUE_NOTIFY, {0, 0});
    m_panel = GmBlurbCreate(m_queue);
    const std::u16string text = m_texts.Coded(std::u16string(20, u'a'));
    const FrameId note = GmNotifyTextShow(m_view, text.c_str());
    ASSERT_NE(note, 0u);
    ASSERT_EQ(UiFrameQueueGetCurrent(notify), note);
    Line(u"Hold the gate");
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(s_sounds.empty());
    m_texts.Pump();
    Run(4.5f);  // the notify text's 4 s are over
    EXPECT_TRUE(Showing());
    EXPECT_EQ(s_sounds, std::vector<uint32_t>{GM_BLURB_SOUND_FILE});
}

TEST_F(GmBlurbTest, AClearSendsItAwayAndTheNextLineStartsANewList) {
    m_panel = GmBlurbCreate(m_queue);
    Line(u"First");
    Line(u"Second");
    FrameBroadcast(GM_MSG_BLURB_CLEAR, nullptr, nullptr);
    Run(1.2f);
    EXPECT_FALSE(FrameIsShown(m_panel));
    EXPECT_EQ(GmBlurbLineCount(m_panel), 2u);
    Line(u"Third");
    EXPECT_EQ(GmBlurbLineCount(m_panel), 1u);
    EXPECT_TRUE(Showing());
    EXPECT_EQ(s_sounds.size(), 2u);
    // A line that asks for a new list empties it without a clear.
    Line(u"Fourth");
    Line(u"Fifth", GM_BLURB_LINE_NEW_LIST | GM_BLURB_LINE_HEADING);
    EXPECT_EQ(GmBlurbLineCount(m_panel), 1u);
}

TEST_F(GmBlurbTest, ALoneLineHasNoBulletAListShowsThemAndAHeadingHasNone) {
    m_panel = GmBlurbCreate(m_queue);
    Line(u"Alone");
    const FrameId first = GmBlurbLineAt(m_panel, 0);
    const FrameId firstBullet = FrameGetChild(first, GM_BLURB_LINE_CHILD_BULLET);
    ASSERT_NE(firstBullet, 0u);
    EXPECT_FALSE(FrameIsShown(firstBullet));
    Line(u"Orders", GM_BLURB_LINE_HEADING);
    EXPECT_TRUE(FrameIsShown(firstBullet));
    EXPECT_EQ(FrameGetChild(GmBlurbLineAt(m_panel, 1), GM_BLURB_LINE_CHILD_BULLET), 0u);
}

TEST_F(GmBlurbTest, TheListKeepsAsManyLinesAsTheEventLogTheOldestGoingFirst) {
    m_panel = GmBlurbCreate(m_queue);
    for (uint32_t i = 0; i < CHAR_EVENT_LOG_MAX + 3; ++i)
        Line(u"line " + std::u16string(1, char16_t(u'a' + i % 26)));
    EXPECT_EQ(GmBlurbLineCount(m_panel), CHAR_EVENT_LOG_MAX);
    // The line frames are numbered in arrival: the first three are gone.
    EXPECT_EQ(FrameGetChildCode(GmBlurbLineAt(m_panel, 0)), 4u);
}

TEST_F(GmBlurbTest, LinesTheCharacterClientKeepsShowWhenThePanelIsMade) {
    const std::u16string a = m_texts.Coded(u"Kept one"), b = m_texts.Coded(u"Kept two");
    s_kept = {{a.c_str(), GM_BLURB_LINE_HEADING}, {b.c_str(), 0}, {u"", 0}};
    m_panel = GmBlurbCreate(m_queue);
    EXPECT_EQ(GmBlurbLineCount(m_panel), 2u);  // the empty one is dropped
    EXPECT_TRUE(Showing());
    EXPECT_EQ(s_sounds.size(), 1u);
}

TEST_F(GmBlurbTest, ADoubleClickDismissesIt) {
    m_panel = GmBlurbCreate(m_queue);
    Line(u"Read me");
    Pass();
    FrameMouseRec rec = {0, FRAME_CLICK_DOUBLE, 10, 10, 1, 1, 0};
    FrameSendSys(m_panel, FRAME_MSG_MOUSE_DOWN, &rec, nullptr);
    EXPECT_FALSE(FrameIsShown(m_panel));
    EXPECT_EQ(UiFrameQueueGetCurrent(m_queue), 0u);
    Line(u"Again");
    EXPECT_TRUE(Showing());
}

class GmBlurbViewTest : public GmViewTest {
protected:
    CtlTestTexts m_texts;
    void SetUp() override {
        GmViewTest::SetUp();
        GmBlurbWorld world{};
        GmBlurbSetWorld(&world);
        GmNoticeWorld notices{};
        GmNoticeSetWorld(&notices);
        GmHudInstall();
    }
    void TearDown() override {
        GmViewTest::TearDown();
        for (uint32_t code : {uint32_t(GM_VIEW_CODE_CHAT), uint32_t(GM_NOTICE_QUEUE_NOTIFY),
                              uint32_t(GM_NOTICE_QUEUE_HINT), GM_BLURB_QUEUE})
            GmViewRegisterHudProc(code, nullptr);
        GmViewSetLabelHooks(nullptr);
        GmBlurbSetWorld(nullptr);
        GmNoticeSetWorld(nullptr);
    }
};

TEST_F(GmBlurbViewTest, TheViewBuildsThePanelAndItHearsTheServersLines) {
    MakeView();
    const FrameId queue = FrameGetChild(m_view, GM_BLURB_QUEUE);
    ASSERT_NE(queue, 0u);
    const FrameId panel = FrameGetChild(queue, GM_BLURB_PANEL_CODE);
    ASSERT_NE(panel, 0u);
    const std::u16string coded = TextEncodeId(759);
    CharMsgTextValue msg{coded.c_str(), 0};
    FrameBroadcast(GM_MSG_BLURB_LINE, &msg, nullptr);
    EXPECT_EQ(GmBlurbLineCount(panel), 1u);
    EXPECT_EQ(UiFrameQueueGetCurrent(queue), panel);
}

// The lines' texts decode after the panel was placed: it is placed again
// with their size (it stayed as small as an empty line).
TEST_F(GmBlurbViewTest, ThePanelTakesTheSizeOfItsTextsOnceTheyAreDecoded) {
    MakeView();
    const FrameId panel = FrameGetChild(FrameGetChild(m_view, GM_BLURB_QUEUE), GM_BLURB_PANEL_CODE);
    const std::u16string coded = m_texts.Coded(u"The ferry leaves at dusk from the long pier");
    CharMsgTextValue msg{coded.c_str(), 0};
    FrameBroadcast(GM_MSG_BLURB_LINE, &msg, nullptr);
    FrameBroadcast(GM_MSG_BLURB_LINE, &msg, nullptr);
    m_texts.Pump();
    Step(100);
    const MathRect rect = FrameGetClientRect(panel);
    EXPECT_GT(rect.x1 - rect.x0, 100.0f);
    EXPECT_GT(rect.y1 - rect.y0, 20.0f);
}

// The server sends the heading first and then its lines: they read from the
// top of the panel down in that order (frames measure y upwards).
TEST_F(GmBlurbViewTest, TheLinesReadFromTheTopDownInTheOrderTheyCame) {
    MakeView();
    const FrameId panel = FrameGetChild(FrameGetChild(m_view, GM_BLURB_QUEUE), GM_BLURB_PANEL_CODE);
    const std::u16string heading = m_texts.Coded(u"Cinderfold Wharf"), first = m_texts.Coded(u"The ferry leaves"),
                         second = m_texts.Coded(u"Bring the oil");
    const std::pair<const std::u16string*, uint32_t> lines[] = {
        {&heading, GM_BLURB_LINE_HEADING}, {&first, 0u}, {&second, 0u}};
    for (const auto& [coded, flags] : lines) {
        CharMsgTextValue msg{coded->c_str(), flags};
        FrameBroadcast(GM_MSG_BLURB_LINE, &msg, nullptr);
    }
    m_texts.Pump();
    Step(100);
    ASSERT_EQ(GmBlurbLineCount(panel), 3u);
    const MathRect top = FrameGetOuterRect(GmBlurbLineAt(panel, 0));
    const MathRect middle = FrameGetOuterRect(GmBlurbLineAt(panel, 1));
    const MathRect bottom = FrameGetOuterRect(GmBlurbLineAt(panel, 2));
    EXPECT_FLOAT_EQ(top.y1, FrameGetClientRect(panel).y1);
    EXPECT_FLOAT_EQ(middle.y1, top.y0);
    EXPECT_FLOAT_EQ(bottom.y1, middle.y0);
    EXPECT_LT(bottom.y0, bottom.y1);
}

}  // namespace

