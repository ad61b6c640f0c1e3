// The notify text and the hint in a frame queue with the frame clock in
// the test's hands: how long each stays for its text, a hint's own time,
// items waiting their turn, and what is dropped or shown without.
#include "Game/Ui/Game/Hud/GmNotice.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/Hud/GmHud.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/PreGame/UiFrameQueue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two fixtures drive the notices from both ends. GmNoticeTest makes the notify and hint queues
// itself, shows items through GmNotifyTextShow() and GmHintShow(), and moves the clock with Run()
// while it reads each item's time, opacity and lifetime. GmNoticeViewTest builds a view and
// reaches its queues by broadcasts. The two statics serve callbacks that carry no context of their
// own, so GmNoticeTest::SetUp() resets them for each test.
uint32_t s_material = 0;
std::vector<uint32_t> s_hintsShown;

int32_t HintListener(const FrameMsgHdr& hdr, void* data, void* out) {
    // The payload is a pointer to the hint's id, which is copied out at once. The message still
    // goes on to FrameCallBase, so in all else the listener acts as a plain frame.
    if (hdr.msgId == GM_MSG_HINT_SHOWN && data)
        s_hintsShown.push_back(*static_cast<uint32_t*>(data));
    return FrameCallBase(hdr, data, out);
}

class GmNoticeTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_material = 0;
        s_hintsShown.clear();
        GmNoticeWorld world{};
        // Material 0 stands for a picture that cannot be loaded; the lambda captures nothing and
        // reads the static at the time of the call.
        world.pictureMaterial = [](uint32_t) { return s_material; };
        GmNoticeSetWorld(&world);
        m_view = MakeParent({0, 0}, {1280, 720});
        m_notify = UiFrameQueueCreate(m_view, 0, GM_NOTICE_QUEUE_NOTIFY, {0, 0});
        m_hint = UiFrameQueueCreate(m_view, 0, GM_NOTICE_QUEUE_HINT, {2, 1});
        FrameSetRect(m_notify, {340, 460}, {600, 40});
        FrameSetRect(m_hint, {900, 400}, {360, 120});
    }
    void TearDown() override {
        GmNoticeSetWorld(nullptr);
        CtlTest::TearDown();
    }
    void Run(float seconds) {
        // Rounds to whole steps of 100, so a float product just under a whole number does not lose
        // a step: 3.7 s gives 37 steps, never 36.
        for (int steps = int(seconds * 10 + 0.5f); steps > 0; --steps)
            Step(100);
    }
    // Builds a coded text of a known length, on which the reading time depends. Callers keep the
    // result in a named string, since c_str() of a temporary would dangle.
    std::u16string Text(size_t units) { return m_texts.Coded(std::u16string(units, u'a')); }
    CtlTestTexts m_texts;
    FrameId m_view = 0, m_notify = 0, m_hint = 0;
};

TEST_F(GmNoticeTest, ANotifyTextStaysForItsReadingTimeAtLeastFourSeconds) {
    struct Case {
        size_t units;
        float seconds;
    };
    // 20 units fall under the least time and get 4 s; 100 units are over it and get 9.5 s. Each
    // item is gone before the next case starts, so neither has to wait in the queue.
    for (const Case& c : {Case{20, 4.0f}, Case{100, 9.5f}}) {
        const std::u16string coded = Text(c.units);
        const FrameId item = GmNotifyTextShow(m_view, coded.c_str());
        ASSERT_NE(item, 0u);
        m_texts.Pump();
        EXPECT_FLOAT_EQ(GmNoticeGetSeconds(item), c.seconds);
        // For the 4 s case the checks fall at 3.7 s (still opaque), 4.3 s (fading but alive) and
        // 5.5 s (destroyed).
        Run(c.seconds - 0.3f);
        EXPECT_EQ(FrameGetOpacity(item), 1.0f);
        Run(0.6f);
        ASSERT_TRUE(FrameIsValid(item));
        EXPECT_LT(FrameGetOpacity(item), 1.0f);
        Run(1.2f);
        EXPECT_FALSE(FrameIsValid(item));
    }
}

TEST_F(GmNoticeTest, AnEmptyNotifyTextIsDroppedBeforeItIsQueued) {
    EXPECT_EQ(GmNotifyTextShow(m_view, nullptr), 0u);
    EXPECT_EQ(GmNotifyTextShow(m_view, u""), 0u);
    EXPECT_EQ(UiFrameQueueGetCurrent(m_notify), 0u);
}

TEST_F(GmNoticeTest, ASecondTextWaitsForTheFirst) {
    const std::u16string a = Text(20), b = Text(30);
    const FrameId first = GmNotifyTextShow(m_view, a.c_str());
    const FrameId second = GmNotifyTextShow(m_view, b.c_str());
    m_texts.Pump();
    Run(2.0f);
    EXPECT_EQ(FrameGetOpacity(first), 1.0f);
    EXPECT_EQ(FrameGetOpacity(second), 0.0f);
    Run(2.5f);  // the first left at 4 s: the second comes
    EXPECT_GT(FrameGetOpacity(second), 0.0f);
}

TEST_F(GmNoticeTest, AHintWithItsOwnTimeIgnoresItsLength) {
    const std::u16string coded = Text(200);
    GmHintRec hint{};
    hint.text = coded.c_str();
    hint.durationMs = 3000;
    hint.hintId = 41;
    const FrameId item = GmHintShow(m_view, hint);
    m_texts.Pump();
    // A hint's own 3000 ms also gets the extra second, hence 4 s; the 200 units play no part.
    EXPECT_FLOAT_EQ(GmNoticeGetSeconds(item), 4.0f);
    const std::u16string shortText = Text(20);
    hint.text = shortText.c_str();
    // A duration of 0 means no time of its own, so the length of the text decides again.
    hint.durationMs = 0;
    hint.hintId = 42;
    const FrameId reading = GmHintShow(m_view, hint);
    m_texts.Pump();
    // The reading time and a second, without the notify text's least time.
    EXPECT_FLOAT_EQ(GmNoticeGetSeconds(reading), 3.5f);
}

TEST_F(GmNoticeTest, AHintWhosePictureCannotBeLoadedShowsWithoutIt) {
    const std::u16string coded = Text(10);
    GmHintRec hint{};
    hint.text = coded.c_str();
    // An image is asked for, but the material lookup gives 0: the picture child is left out and
    // the text child is still made.
    hint.image = 0x2501;
    const FrameId without = GmHintShow(m_view, hint);
    ASSERT_NE(without, 0u);
    EXPECT_EQ(FrameGetChild(without, GM_NOTICE_CHILD_PICTURE), 0u);
    EXPECT_NE(FrameGetChild(without, GM_NOTICE_CHILD_TEXT), 0u);
}

TEST_F(GmNoticeTest, AHintShowsOnceItsTurnComes) {
    // Created without a parent, so it is not part of the view's tree and the test destroys it
    // itself at the end.
    const FrameId listener = FrameCreate(0, 0, 99, HintListener, 0, nullptr);
    FrameRegisterMsg(listener, GM_MSG_HINT_SHOWN);
    const std::u16string coded = Text(10);
    GmHintRec hint{};
    hint.text = coded.c_str();
    hint.durationMs = 2000;
    hint.hintId = 7;
    const FrameId first = GmHintShow(m_view, hint);
    // The same record is used again with a new id; the first item is already queued as hint 7.
    hint.hintId = 8;
    const FrameId second = GmHintShow(m_view, hint);
    m_texts.Pump();
    Run(1.5f);
    EXPECT_EQ(FrameGetOpacity(second), 0.0f);
    Run(2.0f);
    // Passes if the first hint is gone or fading; it fails only if that hint is still fully
    // opaque. Its 2 s and the extra second end at 3 s, and the clock is now at 3.5 s.
    EXPECT_FALSE(FrameIsValid(first) && FrameGetOpacity(first) == 1.0f);
    EXPECT_GT(FrameGetOpacity(second), 0.0f);
    // The message marks a hint's turn, not its queueing, so the ids arrive in the order shown.
    EXPECT_EQ(s_hintsShown, (std::vector<uint32_t>{7, 8}));
    FrameDestroy(listener);
}

}  // namespace

namespace {

class GmNoticeViewTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        GmNoticeWorld world{};
        GmNoticeSetWorld(&world);
        // Comes before any MakeView(), so that the view finds the procs for its queues.
        GmHudInstall();
    }
    void TearDown() override {
        GmViewTest::TearDown();
        // These registrations outlast the fixture. They are cleared after the base's teardown, so
        // they are still in place while it runs.
        for (uint32_t code : {uint32_t(GM_VIEW_CODE_CHAT), uint32_t(GM_NOTICE_QUEUE_NOTIFY), uint32_t(GM_NOTICE_QUEUE_HINT)})
            GmViewRegisterHudProc(code, nullptr);
        GmViewSetLabelHooks(nullptr);
        GmNoticeSetWorld(nullptr);
    }
};

TEST_F(GmNoticeViewTest, TheServersNoticesReachTheViewsQueues) {
    MakeView();
    const FrameId notify = FrameGetChild(m_view, GM_NOTICE_QUEUE_NOTIFY);
    const FrameId hints = FrameGetChild(m_view, GM_NOTICE_QUEUE_HINT);
    ASSERT_NE(notify, 0u);
    ASSERT_NE(hints, 0u);
    const std::u16string coded = TextEncodeId(759);
    const TextWord* text = coded.c_str();
    // The payload is the address of the text pointer, not the text itself.
    FrameBroadcast(GM_MSG_NOTIFY_TEXT, &text, nullptr);
    EXPECT_NE(UiFrameQueueGetCurrent(notify), 0u);
    // An empty text from the server is dropped.
    const TextWord* empty = u"";
    FrameBroadcast(GM_MSG_NOTIFY_TEXT, &empty, nullptr);
    EXPECT_EQ(TakeLog("an empty text from the server").size(), 1u);
    UiMsgHint hint{};
    hint.hintId = 12;
    hint.text[0] = coded.c_str();
    hint.ms = 3500;
    FrameBroadcast(GM_MSG_SHOW_HINT_NOTICE, &hint, nullptr);
    // An item's child code is its hint id, so the second broadcast finds 12 taken. The lookup by
    // code could not tell one item from two, which is why the children are counted.
    FrameBroadcast(GM_MSG_SHOW_HINT_NOTICE, &hint, nullptr);  // queued once
    ASSERT_NE(FrameGetChild(hints, 12), 0u);
    uint32_t items = 0;
    for (FrameId child = FrameGetRelative(hints, FRAME_REL_FIRST_CHILD, 0); child;
         child = FrameGetRelative(hints, FRAME_REL_NEXT_CHILD, child))
        ++items;
    EXPECT_EQ(items, 1u);
}

// A hint the server takes back (CHAR_MSG_VALUE) leaves the queue through
// the view's routing; a user who hid the hints gets no new one.
TEST_F(GmNoticeViewTest, TheServerTakesAHintBackAndHiddenHintsStayAway) {
    const GmRouteEffects effects{};
    GmViewSetRouteEffects(&effects);
    MakeView();
    const FrameId hints = FrameGetChild(m_view, GM_NOTICE_QUEUE_HINT);
    ASSERT_NE(hints, 0u);
    const std::u16string coded = TextEncodeId(759);
    UiMsgHint hint{};
    hint.text[0] = coded.c_str();
    hint.ms = 3500;
    for (uint32_t id : {12u, 13u}) {
        hint.hintId = id;
        FrameBroadcast(GM_MSG_SHOW_HINT_NOTICE, &hint, nullptr);
    }
    // Only the hint with the given id leaves; 12, queued ahead of it, stays.
    CharMsgByte takenBack = {13};
    FrameBroadcast(CHAR_MSG_VALUE, &takenBack, nullptr);
    EXPECT_EQ(FrameGetChild(hints, 13), 0u);
    EXPECT_NE(FrameGetChild(hints, 12), 0u);
    GmViewSetHidden(m_view, GM_NOTICE_QUEUE_HINT, false, GM_VIEW_HIDE_CUSTOMIZE);
    hint.hintId = 14;
    FrameBroadcast(GM_MSG_SHOW_HINT_NOTICE, &hint, nullptr);
    EXPECT_EQ(FrameGetChild(hints, 14), 0u);
    // The effects record is a local of this test, so the pointer to it is withdrawn before it goes
    // out of scope.
    GmViewSetRouteEffects(nullptr);
}

}  // namespace
