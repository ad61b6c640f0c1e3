/*
 * Runs scroll views of 100 by 100 under a parent frame and checks bar creation, wheel steps,
 * content placement and scrolling. View() stores the wanted content size, creates the view and
 * runs a pass; ContentProc reports that size at each measure. The size is one static shared by the
 * views, so a later View() call changes what earlier contents report.
 */
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlView.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The content measures to this size.
MathVec2 s_contentSize = {80, 100};
// Answers with the fixed size whatever room is offered, so the tests alone decide whether content
// fits.
int32_t ContentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_MEASURE) {
        static_cast<FrameMeasureRec*>(data)->desired[0] = s_contentSize.x;
        static_cast<FrameMeasureRec*>(data)->desired[1] = s_contentSize.y;
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

class CtlViewTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {600, 400});
    }
    FrameId View(uint32_t styles, MathVec2 content) {
        s_contentSize = content;
        const CtlViewCreateRec rec = {0, ContentProc, 0};
        const FrameId view = Make(m_parent, CtlViewProc, styles, m_nextCode++, {0, 0}, {100, 100}, uintptr_t(&rec));
        Pass();
        return view;
    }
    void Wheel(FrameId view, float delta) {
        FrameMouseRec rec = {};
        std::memcpy(&rec.button, &delta, sizeof(delta));
        FrameSendSys(view, FRAME_MSG_WHEEL, &rec, nullptr);
    }
    FrameId m_parent = 0;
};

TEST_F(CtlViewTest, BarAppearsOnlyForContentTallerThanThePage) {
    const FrameId exact = View(CTL_VIEW_STYLE_SCROLL_ON_RIGHT, {80, 100});
    // Checked before the next View() call replaces the shared content size.
    EXPECT_EQ(FrameGetChild(exact, CTL_VIEW_CODE_BAR_V), 0u);
    const FrameId taller = View(CTL_VIEW_STYLE_SCROLL_ON_RIGHT, {80, 100.2f});
    const FrameId bar = FrameGetChild(taller, CTL_VIEW_CODE_BAR_V);
    ASSERT_NE(bar, 0u);
    const CtlViewScrollData data = CtlViewGetScrollState(taller);
    EXPECT_EQ(data.page, 100u);
    // 100.2 is rounded up for the range, while the page stays 100.
    EXPECT_EQ(data.max, 101);
    EXPECT_EQ(FrameGetOuterRect(bar).x1, FrameGetClientRect(taller).x1) << "on the right";
}

TEST_F(CtlViewTest, ThreeSmallWheelDeltasScrollOneStep) {
    const FrameId view = View(CTL_VIEW_STYLE_SCROLL_ON_RIGHT, {80, 300});
    CtlViewSetStep(view, 20);
    // The first two gather -80, the reversal leaves 40, and the next -40 starts over, so the last
    // three reach -120: one notch, one step of 20.
    Wheel(view, -40);
    Wheel(view, -40);
    Wheel(view, 40);  // a reversal starts counting again
    Wheel(view, -40);
    Wheel(view, -40);
    Wheel(view, -40);
    // Wheel scrolling is smooth, so 60 ticks of a sixtieth each let the bar arrive before the
    // position is read.
    for (int i = 0; i < 60; ++i) {
        FrameTickRec tick = {1.0f / 60, 1.0f / 60};
        FrameBroadcastSys(FRAME_MSG_TICK, &tick, nullptr);
    }
    EXPECT_EQ(CtlViewGetScrollState(view).pos, 20);
}

TEST_F(CtlViewTest, ShortContentHangsFromTheTopOrSitsAtTheBottom) {
    for (uint32_t styles : {0u, uint32_t(CTL_VIEW_STYLE_ALIGN_BOTTOM)}) {
        const FrameId view = View(styles | CTL_VIEW_STYLE_SCROLL_ON_RIGHT, {80, 30});
        const FrameId content = CtlViewGetContentFrame(view);
        const MathRect c = FrameGetOuterRect(content), v = FrameGetClientRect(view);
        // The page is 100 high and the content 30: aligned to the bottom it spans 0 to 30,
        // otherwise 70 to 100.
        if (styles)
            EXPECT_FLOAT_EQ(c.y0, v.y0);
        else
            EXPECT_FLOAT_EQ(c.y1, v.y1);
    }
}

TEST_F(CtlViewTest, HiddenBarsKeepThePageSize) {
    const FrameId view = View(CTL_VIEW_STYLE_SCROLL_ON_RIGHT, {80, 300});
    const MathRect before = FrameGetOuterRect(FrameGetChild(view, CTL_VIEW_CODE_PAGE));
    CtlViewShowScrollBars(view, false);
    Pass();
    const MathRect after = FrameGetOuterRect(FrameGetChild(view, CTL_VIEW_CODE_PAGE));
    EXPECT_FLOAT_EQ(after.x1 - after.x0, before.x1 - before.x0);
    EXPECT_FALSE(FrameIsShown(FrameGetChild(view, CTL_VIEW_CODE_BAR_V)));
}

TEST_F(CtlViewTest, ScrollPositionMovesTheContent) {
    const FrameId view = View(CTL_VIEW_STYLE_SCROLL_ON_RIGHT, {80, 300});
    const FrameId content = CtlViewGetContentFrame(view);
    const float top = FrameGetOuterRect(content).y1;
    CtlViewSetScrollPos(view, 50);
    Pass();
    // Rectangles grow upward, so scrolling down by 50 raises the content's top edge by 50.
    EXPECT_FLOAT_EQ(FrameGetOuterRect(content).y1, top + 50);
}

}  // namespace
