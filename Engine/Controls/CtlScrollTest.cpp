#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameSys.h"

#include <gtest/gtest.h>

namespace {

class CtlScrollTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {600, 400});
        // A vertical bar whose arrows are 12 long leaves a 200-unit track.
        m_bar = Make(m_parent, CtlScrollProc, 0, 1, {10, 10}, {12, 224});
        CtlScrollSetRange(m_bar, 0, 99);
        CtlScrollSetPage(m_bar, 10);
        Pass();
    }
    // Answers the bar's notifications as a list would: pages and steps move
    // the position, a new position is taken as it is.
    void Follow() {
        for (const CtlNotice& n : m_notices) {
            const int32_t pos = CtlScrollGetPos(m_bar);
            switch (n.notifyId) {
            case CTL_SCROLL_NOTIFY_PAGE_FORWARD: CtlScrollSetPos(m_bar, pos + 10); break;
            case CTL_SCROLL_NOTIFY_PAGE_BACK: CtlScrollSetPos(m_bar, pos - 10); break;
            case CTL_SCROLL_NOTIFY_STEP_FORWARD: CtlScrollSetPos(m_bar, pos + 1); break;
            case CTL_SCROLL_NOTIFY_STEP_BACK: CtlScrollSetPos(m_bar, pos - 1); break;
            case CTL_SCROLL_NOTIFY_POSITION: CtlScrollSetPos(m_bar, int32_t(n.param)); break;
            default: break;
            }
        }
        m_seen += unsigned(m_notices.size());
        m_notices.clear();
    }
    void TickBy(float seconds) {
        FrameTickRec tick = {seconds, seconds};
        FrameBroadcastSys(FRAME_MSG_TICK, &tick, nullptr);
    }
    FrameId m_parent = 0, m_bar = 0;
    unsigned m_seen = 0;
};

TEST_F(CtlScrollTest, ThumbLengthAndStep) {
    struct Case {
        float track;
        uint32_t count, page;
        float length, perStep;
    };
    const Case kCases[] = {
        {200, 100, 10, 32, 168.0f / 90},  // the proportional 20 is below 32
        {200, 10, 10, 200, 0},            // the page holds everything
        {200, 4, 2, 100, 50},
        {40, 100, 10, 20, 20.0f / 90},    // a short track: half of it
    };
    for (const Case& c : kCases) {
        const CtlScrollThumb thumb = CtlScrollThumbFor(c.track, c.count, c.page);
        EXPECT_FLOAT_EQ(thumb.length, c.length) << c.count;
        EXPECT_FLOAT_EQ(thumb.pixelsPerStep, c.perStep) << c.count;
    }
}

TEST_F(CtlScrollTest, PositionIsClampedToThePage) {
    CtlScrollSetPos(m_bar, 500);
    EXPECT_EQ(CtlScrollGetPos(m_bar), 90);
    CtlScrollSetRange(m_bar, 0, 9);
    CtlScrollSetPos(m_bar, 5);
    EXPECT_EQ(CtlScrollGetPos(m_bar), 0) << "a page of 10 holds all 10 positions";
    EXPECT_FALSE(CtlScrollCanScroll(m_bar));
    CtlScrollSetPage(m_bar, 0);
    EXPECT_EQ(CtlScrollGetPage(m_bar), 1u);
    EXPECT_DEATH(CtlScrollSetRange(m_bar, 5, 3), "range.max >= range.min");
}

// Holding the page area below the thumb pages at once, after half a second,
// then every tenth of a second until the thumb reaches the pointer.
TEST_F(CtlScrollTest, HeldPageAreaRepeatsOnTheFrameClock) {
    const float y = 224 - 150;  // 150 units below the top edge
    MouseDown(m_bar, 6, y);
    EXPECT_EQ(CtlScrollGetElement(m_bar), uint32_t(CTL_SCROLL_PAGE_END));
    ASSERT_EQ(TakeNotices(), (std::vector<std::string>{"9:0"}));
    CtlScrollSetPos(m_bar, 10);
    Advance(0.4f);
    EXPECT_TRUE(m_notices.empty());
    Advance(0.1f);
    EXPECT_EQ(m_notices.size(), 1u);
    Follow();
    for (int i = 0; i < 10; ++i) {
        Advance(0.1f);
        Follow();
    }
    EXPECT_EQ(m_seen, 5u) << "pages to 20, 30, 40, 50 and 60, then the thumb is under the pointer";
    EXPECT_EQ(CtlScrollGetPos(m_bar), 60);
    MouseUp(m_bar, 6, y);
    EXPECT_EQ(CtlScrollGetElement(m_bar), uint32_t(CTL_SCROLL_NONE));
    Advance(1.0f);
    EXPECT_TRUE(m_notices.empty());
}

TEST_F(CtlScrollTest, DraggingTheThumbReportsNewPositions) {
    MouseDown(m_bar, 6, 224 - 20);  // inside the thumb at the top of the track
    EXPECT_EQ(CtlScrollGetElement(m_bar), uint32_t(CTL_SCROLL_THUMB));
    MouseMove(m_bar, 6, 224 - 20 - 168.0f / 90 * 45, true);
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0].notifyId, uint32_t(CTL_SCROLL_NOTIFY_POSITION));
    EXPECT_EQ(int32_t(m_notices[0].param), 45);
}

TEST_F(CtlScrollTest, KeysStepAndPageAndSwapWhenReversed) {
    Key(m_bar, KEY_DOWN);
    Key(m_bar, KEY_PAGE_UP);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0", "10:0"}));
    const FrameId reversed = Make(m_parent, CtlScrollProc, CTL_SCROLL_STYLE_REVERSED, 2, {40, 10}, {12, 224});
    Key(reversed, KEY_DOWN);
    Key(reversed, KEY_PAGE_UP);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"8:0", "9:0"}));
}

TEST_F(CtlScrollTest, SmoothScrollSettlesOnItsTarget) {
    CtlScrollSmooth(m_bar, 30);
    for (int i = 0; i < 60 && CtlScrollGetPos(m_bar) != 30; ++i) {
        TickBy(1.0f / 60);
        Follow();
    }
    EXPECT_EQ(CtlScrollGetPos(m_bar), 30);
    const unsigned seen = m_seen;
    TickBy(1.0f / 60);
    TickBy(1.0f / 60);
    Follow();
    EXPECT_EQ(m_seen, seen) << "the scroll ended at its target";
}

TEST_F(CtlScrollTest, EnsureVisibleMovesOnlyWhenOneSideIsOut) {
    CtlScrollSetPos(m_bar, 40);
    CtlScrollEnsureVisible(m_bar, 42, 45);
    EXPECT_TRUE(TakeNotices().empty()) << "already shown";
    CtlScrollEnsureVisible(m_bar, 60, 65);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"11:55"}));
    CtlScrollEnsureVisible(m_bar, 10, 12);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"11:10"}));
}

}  // namespace
