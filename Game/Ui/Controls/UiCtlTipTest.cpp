// The tooltip frame: insets, its own hit test with the close button, the
// close image by state, and the tip button passing notifications on.
#include "Game/Ui/Controls/UiCtlTip.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Controls/UiCtlDlg.h"

#include <gtest/gtest.h>

namespace {

// Tests the tooltip's geometry and image choice as plain functions, then the two procedures on
// live frames. To see whether a hit test leaks through, TipOverBaseProc puts a counting procedure
// beneath the tooltip. The tip button test clicks the inner button and reads what the parent was
// told from the notices the fixture collects.
TEST(UiCtlTip, InsetsHitTestAndCloseImage) {
    float insets[4];
    UiCtlTipInsets(false, insets);
    EXPECT_FLOAT_EQ(insets[3], 9);
    UiCtlTipInsets(true, insets);
    EXPECT_FLOAT_EQ(insets[0], 7);
    EXPECT_FLOAT_EQ(insets[1], 9);
    EXPECT_FLOAT_EQ(insets[3], 20);
    struct Case {
        bool close;
        float x, y;
        uint32_t element;
    };
    // In a 200 by 100 frame the close button spans 180 to 196 across and 80 to 96 up. The left and
    // lower edges belong to it, the right and upper ones do not, and without the flag the same
    // point stays element 1.
    const Case kCases[] = {
        {true, 180, 80, 2}, {true, 196, 80, 1}, {true, 179, 80, 1}, {true, 180, 96, 1},
        {true, 195.9f, 95.9f, 2}, {false, 180, 80, 1},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiCtlTipHitTest(c.close, c.x, c.y, 200, 100, 1), c.element) << c.close << " " << c.x << "," << c.y;
    EXPECT_EQ(UiCtlTipCloseImage(2, 2), 2u);
    EXPECT_EQ(UiCtlTipCloseImage(2, 0), 1u);
    EXPECT_EQ(UiCtlTipCloseImage(0, 2), 0u);
}

// Counts the hit tests that get past the tooltip frame.
int s_baseHitTests = 0;
int32_t BaseProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_HIT_TEST)
        ++s_baseHitTests;
    return FrameCallBase(hdr, data, out);
}
// Names BaseProc as the base when the class is created and leaves the other messages to
// UiCtlTipProc, so whatever the tooltip passes down arrives at the counter.
int32_t TipOverBaseProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->baseProc = BaseProc;
        return 0;
    }
    return UiCtlTipProc(hdr, data, out);
}

class UiCtlTipFrameTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
};

TEST_F(UiCtlTipFrameTest, TheFrameAnswersHitTestsItselfAndKeepsItsTint) {
    const FrameId tip = FrameCreate(0, 0, 1, TipOverBaseProc, 0, nullptr);
    // Reset after the frame exists, so hit tests during creation cannot affect the count.
    s_baseHitTests = 0;
    uint32_t element = 1;
    FrameHitTestRec hit = {10, 10, 200, 100, &element};
    FrameSendSys(tip, FRAME_MSG_HIT_TEST, &hit, nullptr);
    EXPECT_EQ(s_baseHitTests, 0);
    EXPECT_EQ(element, 1u);
    uint32_t tint = 0x80102030;
    EXPECT_EQ(FrameSend(tip, UI_CTL_DLG_MSG_SET_TINT, &tint, nullptr), 1);
    FrameDestroy(tip);
}

TEST_F(UiCtlTipFrameTest, TheTipButtonPassesItsClickToTheParent) {
    const FrameId parent = MakeParent({0, 0}, {400, 300});
    const FrameId tip = FrameCreate(parent, 0, 4, UiCtlTipBtnProc, 0, nullptr);
    const FrameId button = FrameGetChild(tip, 0);
    ASSERT_NE(button, 0u);
    // Drops anything reported while the frames were being set up, which lets the check below
    // demand exactly one notice.
    m_notices.clear();
    CtlBtnClick(button);
    ASSERT_EQ(m_notices.size(), 1u);
    // The sender is the tip frame, because UiCtlTipBtnProc sends the click on in its own name.
    EXPECT_EQ(m_notices[0].child, tip);
    EXPECT_EQ(m_notices[0].notifyId, uint32_t(CTL_BTN_NOTIFY_CLICK));
    float insets[4] = {};
    FrameSendSys(tip, FRAME_MSG_GET_INSETS, nullptr, insets);
    // The tooltip's 7 at the left and 9 at the top, less the 2 the tip button takes off.
    EXPECT_FLOAT_EQ(insets[0], 5);
    EXPECT_FLOAT_EQ(insets[3], 7);
    FrameEnable(tip, false);
    // The tip was disabled, not the button, so this shows that the state reaches the child.
    EXPECT_FALSE(FrameIsEnabled(button));
}

}  // namespace
