// Tabbed pages answer the page control's metrics (none for a lone tab), and
// the hover fade follows the pointer in and out of its frame.
#include "Game/Ui/Controls/UiCtlPages.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"

#include <gtest/gtest.h>

namespace {

// Runs both procedures on real frames below a 400 x 300 parent. The page test asks for the metrics
// twice and then adds two coded labels, pumping the texts before a pass lays the pages out. The
// fade test nests one fading frame in another, so that a pointer over the child also counts as
// inside the outer frame.
class UiCtlPagesTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
};

TEST_F(UiCtlPagesTest, MetricsForTabsAndNoneForALoneTab) {
    const FrameId parent = MakeParent({0, 0}, {400, 300});
    const FrameId pages = Make(parent, UiCtlPageProc, 0, 1, {0, 0}, {300, 200});
    CtlPageMetrics metrics = {};
    FrameSend(pages, CTL_PAGE_MSG_GET_METRICS, nullptr, &metrics);
    EXPECT_EQ(metrics.pageProc, UiCtlPageBodyProc);
    EXPECT_EQ(metrics.tabProc, UiCtlPageTabProc);
    EXPECT_FLOAT_EQ(metrics.tabHeight, 26);
    EXPECT_FLOAT_EQ(metrics.gap, -2);
    // The data argument is the number 1 itself, not an address. metrics still holds the first
    // answer, so the null and the 0 below show that this answer overwrites it.
    FrameSend(pages, CTL_PAGE_MSG_GET_METRICS, reinterpret_cast<void*>(uintptr_t(1)), &metrics);
    EXPECT_EQ(metrics.pageProc, nullptr);
    EXPECT_FLOAT_EQ(metrics.tabHeight, 0);
    CtlPageAddPage(pages, m_texts.Coded(u"One").c_str(), 0, 0, nullptr, 0);
    CtlPageAddPage(pages, m_texts.Coded(u"Two").c_str(), 0, 1, nullptr, 0);
    m_texts.Pump();
    Pass();
}

TEST_F(UiCtlPagesTest, TheHoverFadeFollowsThePointer) {
    const FrameId parent = MakeParent({0, 0}, {400, 300});
    const FrameId frame = Make(parent, UiCtlHoverFadeProc, 0, 1, {0, 0}, {100, 100});
    const FrameId inner = Make(frame, UiCtlHoverFadeProc, 0, 2, {0, 0}, {10, 10});
    EXPECT_FLOAT_EQ(FrameGetOpacity(frame), UI_CTL_HOVER_FADE_REST);
    EXPECT_EQ(UiCtlHoverFadeDirection(frame, inner, parent), 1);
    EXPECT_EQ(UiCtlHoverFadeDirection(frame, parent, inner), -1);
    EXPECT_EQ(UiCtlHoverFadeDirection(frame, inner, frame), 0) << "inside both";
    // parent holds frame but does not lie in it, so leaving parent is no change for frame.
    EXPECT_EQ(UiCtlHoverFadeDirection(frame, 0, parent), 0) << "inside neither";
    // One entry lies inside frame and the other is no frame at all, so frame has to start a fade.
    const FrameId hover[2] = {inner, 0};
    FrameBroadcastSys(FRAME_MSG_HOVER_CHANGED, const_cast<FrameId*>(hover), nullptr);
    EXPECT_TRUE(FrameIsFading(frame));
}

}  // namespace
