// The stat control's value text and box, and the "+" button's width.
#include "Game/Ui/Controls/UiCtlStat.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Checks the stat helpers first as plain functions, then the controls as live frames. The plain
// tests cover the sign split and the header strip's rectangles. The frame tests use the fixture's
// archive and texts, and read sizes back through a measure message or the frame's outer and client
// rectangles.
TEST(UiCtlStat, ValueTextBySign) {
    struct Case {
        int32_t value;
        uint32_t text, number;
    };
    const Case kCases[] = {{-7, 5, 7}, {0, 4, 0}, {12, 4, 12}, {INT_MAX, 4, uint32_t(INT_MAX)},
                           {INT_MIN, 5, 0x80000000u}};
    for (const Case& c : kCases) {
        // Starts at 1, which is no case's expected number, so an output left unwritten shows up,
        // even in the case that expects 0.
        uint32_t number = 1;
        EXPECT_EQ(UiCtlStatValueTextId(c.value, &number), c.text) << c.value;
        EXPECT_EQ(number, c.number) << c.value;
    }
}

TEST(UiCtlStat, HeaderStripRisesAboveTheTopEdgeAndTitleSitsInsideIt) {
    // A frame 200 high with its bottom at 0, so the top edge is y 200. The art runs from 180 to
    // 212 across it, while the title stops at 200.
    const float rect[4] = {0, 0, 300, 200};
    const MathRect art = UiCtlHeaderStripArtRect(rect), title = UiCtlHeaderStripTitleRect(rect);
    EXPECT_FLOAT_EQ(art.x0, 5);
    EXPECT_FLOAT_EQ(art.y0, 180);
    EXPECT_FLOAT_EQ(art.x1, 295);
    EXPECT_FLOAT_EQ(art.y1, 212);
    EXPECT_FLOAT_EQ(title.x0, 32);
    EXPECT_FLOAT_EQ(title.y0, 180);
    EXPECT_FLOAT_EQ(title.x1, 268);
    EXPECT_FLOAT_EQ(title.y1, 200);
}

class UiCtlStatFrameTest : public CtlTest {
protected:
    // Measures with 1000 by 1000 available, far more than these controls need, so the result
    // reflects the control's own wish and not a limit from its surroundings.
    float Width(FrameId frame) {
        float desired[2] = {};
        FrameMeasureRec rec = {1000, 1000, desired};
        FrameSendSys(frame, FRAME_MSG_MEASURE, &rec, nullptr);
        return desired[0];
    }
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
};

TEST_F(UiCtlStatFrameTest, TheValueBoxIsNeverNarrowerThan23AndThePlusButtonIs16Wider) {
    const FrameId parent = MakeParent({0, 0}, {400, 300});
    const FrameId stat = Make(parent, UiCtlStatProc, 0, 1, {0, 0}, {200, 20});
    // The cast through uint32_t puts the 32-bit pattern in the pointer, as the handler expects: -7
    // travels as 0xFFFFFFF9.
    for (int32_t v : {0, -7, INT_MIN, INT_MAX})
        FrameSend(stat, UI_CTL_STAT_MSG_SET_VALUE, reinterpret_cast<void*>(uintptr_t(uint32_t(v))), nullptr);
    m_texts.Pump();
    Pass();
    const FrameId value = FrameGetChild(stat, UI_CTL_STAT_CODE_VALUE);
    ASSERT_NE(value, 0u);
    // Sets the text on the child directly, so the INT_MAX sent last above no longer decides the
    // width and the floor can be checked.
    FrameSend(value, 90 /* the static text's coded text */, const_cast<char16_t*>(m_texts.Coded(u"").c_str()),
              nullptr);
    EXPECT_GE(Width(value), UI_CTL_STAT_VALUE_MIN_WIDTH);
    // The assertion's text is matched, so the death has to come from the missing name and not from
    // some other failure.
    EXPECT_DEATH(FrameSend(stat, UI_CTL_STAT_MSG_SET_NAME, nullptr, nullptr), "codedName");

    const FrameId plus = Make(parent, UiCtlPlusBtnProc, 0, 2, {0, 40}, {40, 20});
    // The reference button gets the same style, small flag and label as the plus button, which
    // leaves the extra 16 as the expected difference in width.
    const FrameId small = Make(parent, UiCtlBtnProc, 0x40000, 3, {0, 80}, {40, 20});
    FrameSubclassFlags(small, UiCtlBtnProc, UI_CTL_BTN_SMALL, 0);
    CtlBtnSetCodedText(small, std::u16string(TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"+")})).c_str());
    m_texts.Pump();
    EXPECT_TRUE(FrameTestStyles(plus, 0x40000));
    EXPECT_FLOAT_EQ(Width(plus), Width(small) + 16);
}

TEST_F(UiCtlStatFrameTest, TheHeaderStripTakesTwentyAtTheTopOfTheFrameItIsPushedOn) {
    const FrameId parent = MakeParent({0, 0}, {400, 300});
    const FrameId bag = Make(parent, nullptr, 0, 1, {10, 10}, {200, 120});
    // The strip is pushed on a frame that already exists, so a layout is queued before the pass to
    // bring its insets into the client rectangle read below.
    FrameSubclass(bag, UiCtlHeaderStripProc, 0);
    FrameQueueLayout(bag);
    Pass();  // draws the strip and the (empty) title without trouble
    const MathRect outer = FrameGetOuterRect(bag), client = FrameGetClientRect(bag);
    EXPECT_FLOAT_EQ(outer.y1 - client.y1, 20);
    EXPECT_FLOAT_EQ(client.y0, outer.y0);
    EXPECT_FLOAT_EQ(client.x0, outer.x0);
    EXPECT_FLOAT_EQ(client.x1, outer.x1);
}

}  // namespace
