// The labelled edit box: the label at the left centred on the box, the box
// across the rest, the edit box's messages and notifications passing
// through, and enabling reaching the box.
#include "Game/Ui/Controls/UiCtlLabelEdit.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Tests the labelled edit box in a real frame tree, once for geometry and once for the traffic
// between frame and box. MakeLabelEdit builds the frame, pumps the texts and runs a pass, so the
// tests look at finished positions. The coded text and the parameter block are members because the
// create parameter is passed by address and points into the string.
class UiCtlLabelEditFrameTest : public CtlTest {
protected:
    FrameId MakeLabelEdit(const std::u16string& label) {
        m_coded = m_texts.Coded(label);
        m_param = {0, m_coded.c_str()};
        const FrameId parent = MakeParent({0, 0}, {400, 300});
        const FrameId frame =
            Make(parent, UiCtlLabelEditProc, 0, 1, {10, 10}, {300, 40}, reinterpret_cast<uintptr_t>(&m_param));
        m_texts.Pump();
        Pass();
        return frame;
    }
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    std::u16string m_coded;
    UiCtlLabelEditParam m_param = {};
};

TEST_F(UiCtlLabelEditFrameTest, TheLabelSitsLeftOnTheBoxsCentreLineAndTheBoxTakesTheRest) {
    const FrameId frame = MakeLabelEdit(u"Name:");
    const FrameId edit = FrameGetChild(frame, UI_CTL_LABEL_EDIT_CODE_EDIT);
    const FrameId label = FrameGetChild(frame, UI_CTL_LABEL_EDIT_CODE_LABEL);
    ASSERT_NE(edit, 0u);
    ASSERT_NE(label, 0u);
    EXPECT_EQ(FrameGetMouseFlags(label), 0u);
    const MathRect client = FrameGetClientRect(frame);
    const MathRect e = FrameGetOuterRect(edit), l = FrameGetOuterRect(label);
    const MathVec2 labelSize = UiCtlLabelEditGetLabelSize(frame);
    // A label of zero width would let the position checks below pass without showing anything.
    ASSERT_GT(labelSize.x, 0);
    EXPECT_FLOAT_EQ(l.x0, client.x0);
    EXPECT_FLOAT_EQ(l.x1 - l.x0, labelSize.x);
    EXPECT_FLOAT_EQ(e.x0, l.x1);
    EXPECT_FLOAT_EQ(e.x1, client.x1);
    EXPECT_FLOAT_EQ(e.y1, client.y1);
    // The label is moved just when the box is taller, so the centre-line check needs this to hold.
    ASSERT_GT(e.y1 - e.y0, l.y1 - l.y0);
    EXPECT_NEAR((l.y0 + l.y1) / 2, (e.y0 + e.y1) / 2, 0.01);

    // Measured: the width offered, the taller child's height.
    float desired[2] = {};
    // The width offered, 250, differs from the frame's own 300, so the result must come from the
    // offer.
    FrameMeasureRec rec = {250, 300, desired};
    FrameSendSys(frame, FRAME_MSG_MEASURE, &rec, nullptr);
    EXPECT_FLOAT_EQ(desired[0], 250);
    EXPECT_FLOAT_EQ(desired[1], std::max(FrameMeasure(edit, {250, 300}).y, FrameMeasure(label, {250, 300}).y));
}

TEST_F(UiCtlLabelEditFrameTest, EditMessagesNotificationsAndEnablingReachTheBox) {
    const FrameId frame = MakeLabelEdit(u"Name:");
    const FrameId edit = FrameGetChild(frame, UI_CTL_LABEL_EDIT_CODE_EDIT);
    // Drops the notices recorded so far, so the comparison below sees just those that follow.
    TakeNotices();
    CtlEditSetText(frame, u"Tamsin");  // an edit-box message sent to the labelled box
    char16_t text[16] = {};
    CtlEditGetText(edit, text, 16);
    EXPECT_EQ(std::u16string(text), u"Tamsin");
    // 7 is the first id that is repeated and 13 lies one past the last, so a single "7:5" checks
    // both ends of the rule.
    FrameNotify(edit, 7, 5, nullptr);
    FrameNotify(edit, 13, 6, nullptr);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"7:5"});
    FrameEnable(frame, false);
    EXPECT_FALSE(FrameIsEnabled(edit));
    FrameEnable(frame, true);
    EXPECT_TRUE(FrameIsEnabled(edit));
}

}  // namespace
