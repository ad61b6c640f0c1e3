// The developer dialogs: the sampler's style descriptions, the tuner's value
// texts, and the tuner keeping, showing and passing on what its sliders set.
#include "Game/Ui/Controls/UiDlgDev.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the text builders as plain calls over tables of inputs, and the two dialogs as live
// frames on top of CtlTest. The tuner test drives the sliders by sending their change notices by
// hand, then looks at each place a change must reach: the kept settings, the value texts and the
// rolloff function. That function writes to a file-level list, which the fixture empties before
// each test. The sampler test walks the list inside the dialog's view and compares it with the
// same describing function that the first test pins down.
TEST(UiDlgDev, StyleDescriptionNamesEffectsAndColour) {
    struct Case {
        uint32_t style, font, flags, color;
        float height;
        const char16_t* text;
    };
    // The rows cover the fallbacks as well as the names. Flags 0 print a bare 0 with no list,
    // 0x201 names Bold and gives ? for the other bit, and an unnamed style or font prints ? with
    // its number. The alpha byte is dropped: 0xFF0A0B0C reads 0x0A0B0C. 20.25 is exactly halfway
    // and prints as 20.2.
    const Case kCases[] = {
        {0, 0, 0, 0xFFFFFFFF, 14,
         u"    * Style: BODY (0)\n    * Font: BODY (0)\n    * Effects: 0\n"
         u"    * Color (RGB): 0xFFFFFF (255, 255, 255)\n    * Height: 14.0\n\n"},
        {8, 4, 0x11, 0xFF0A0B0C, 20.25f,
         u"    * Style: HEADER_2 (8)\n    * Font: HEADER_2 (4)\n    * Effects: 0x11 (Bold, Shadow)\n"
         u"    * Color (RGB): 0x0A0B0C (10, 11, 12)\n    * Height: 20.2\n\n"},
        {14, 9, 0x201, 0xFF000000, 0,
         u"    * Style: ? (14)\n    * Font: ? (9)\n    * Effects: 0x201 (Bold, ?)\n"
         u"    * Color (RGB): 0x000000 (0, 0, 0)\n    * Height: 0.0\n\n"},
        {11, 7, 0x400, 0xFF102030, 1,
         u"    * Style: CINECAPTION (11)\n    * Font: BANNER (7)\n    * Effects: 0x400 (?)\n"
         u"    * Color (RGB): 0x102030 (16, 32, 48)\n    * Height: 1.0\n\n"},
    };
    for (const Case& c : kCases) {
        const FrameTextStyle info = {c.font, c.flags, c.color, nullptr};
        EXPECT_EQ(DlgDevTextDescribe(c.style, info, c.height), c.text) << c.style;
    }
}

TEST(UiDlgDev, TunerValueTexts) {
    struct Case {
        uint32_t code;
        int32_t value;
        const char16_t* text;
    };
    // One row per kind of slider: 250 is hundredths and reads 2.50, codes 4 and 7 are percentages,
    // 10 is a distance. 15 and 81 are the first and last category sliders, 14 + 1 and 14 + 3 * 22
    // + 1, which print the bare number.
    const Case kCases[] = {{1, 250, u"2.50"}, {4, 10, u"10%"},  {7, 1000, u"1000%"},
                           {10, 500, u"500'"}, {15, -4000, u"-4000"}, {81, 0, u"0"}};
    for (const Case& c : kCases)
        EXPECT_EQ(DlgDevSoundValueText(c.code, c.value), c.text) << c.code;
    const DlgDevRolloff r = {100, 25, 300, 12};
    // Percentages of the default distance 12: 25 % is 3.00 and 300 % is 36.00.
    EXPECT_EQ(DlgDevSoundMinDistText(r), u"DefMinDist: 3.00'");
    EXPECT_EQ(DlgDevSoundMaxDistText(r), u"DefMaxDist: 36.00'");
}

struct RolloffCall {
    float falloff, minimum, maximum, scale;
};
// Kept at file level because the recording lambda must capture nothing to convert to a plain
// function pointer.
std::vector<RolloffCall> s_calls;

class UiDlgDevFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_calls.clear();
        DlgDevSoundSetRolloffFunc([](float f, float mn, float mx, float s) { s_calls.push_back({f, mn, mx, s}); });
        // The settings outlive a dialog and a test, so the starting values are set here, before
        // any tuner is created.
        DlgDevSoundRolloff() = {100, 10, 100, 100};
    }
    void TearDown() override {
        // The hook is process-wide; left in place it would go on recording in later tests.
        DlgDevSoundSetRolloffFunc(nullptr);
        CtlTest::TearDown();
    }
    std::u16string Text(FrameId frame, uint32_t code) {
        const FrameId child = FrameGetChild(frame, code);
        std::u16string text;
        FrameSend(child, CTLTEXT_MSG_GET_TEXT, nullptr, &text);
        return text;
    }
    TestDefaultArchive m_archive;
};

TEST_F(UiDlgDevFrameTest, TunerSlidersSetKeepShowAndPassOnTheRolloff) {
    const FrameId dialog = FrameCreate(0, 0, 1, DlgDevSoundProc, 0, nullptr);
    Pass();
    EXPECT_TRUE(DlgDevSoundIsOpen());
    EXPECT_EQ(CtlSliderGetValue(FrameGetChild(dialog, 1)), 100);
    EXPECT_EQ(CtlSliderGetValue(FrameGetChild(dialog, 7)), 100);
    EXPECT_EQ(Text(dialog, 2), u"1.00");
    EXPECT_EQ(Text(dialog, DLG_DEV_SOUND_CODE_MIN_DIST_TEXT), u"DefMinDist: 10.00'");

    // The notices come straight from the slider frames, so the test covers the dialog's handling
    // without any mouse input.
    FrameNotify(FrameGetChild(dialog, 4), CTL_SLIDER_NOTIFY_CHANGED, 50, nullptr);   // minimum 50 %
    FrameNotify(FrameGetChild(dialog, 10), CTL_SLIDER_NOTIFY_CHANGED, 20, nullptr);  // distance 20
    EXPECT_EQ(DlgDevSoundRolloff().minPercent, 50);
    EXPECT_EQ(DlgDevSoundRolloff().defaultDist, 20);
    EXPECT_EQ(Text(dialog, 5), u"50%");
    EXPECT_EQ(Text(dialog, 11), u"20'");
    // 50 % of 20 gives 10.00 again, as 10 % of 100 did at the start; the maximum below moves from
    // 100.00 to 20.00.
    EXPECT_EQ(Text(dialog, DLG_DEV_SOUND_CODE_MIN_DIST_TEXT), u"DefMinDist: 10.00'");
    EXPECT_EQ(Text(dialog, DLG_DEV_SOUND_CODE_MAX_DIST_TEXT), u"DefMaxDist: 20.00'");
    // One call per changed setting, each carrying the whole rolloff. The second therefore still
    // holds the minimum set by the first.
    ASSERT_EQ(s_calls.size(), 2u);
    EXPECT_FLOAT_EQ(s_calls[1].falloff, 1.0f);
    EXPECT_FLOAT_EQ(s_calls[1].minimum, 0.5f);
    EXPECT_FLOAT_EQ(s_calls[1].maximum, 1.0f);
    // The distance goes out multiplied by 12: 20 becomes 240.
    EXPECT_FLOAT_EQ(s_calls[1].scale, 240.0f);

    // The last category's slider keeps its level and passes nothing on.
    const uint32_t slider = DLG_DEV_SOUND_CODE_FIRST_CATEGORY + 3 * 22 + 1;
    // The inner cast keeps the level's 32-bit pattern without sign extension into a wider
    // uintptr_t; read back as int32_t it is -1234 again.
    FrameNotify(FrameGetChild(dialog, slider), CTL_SLIDER_NOTIFY_CHANGED, uintptr_t(uint32_t(-1234)), nullptr);
    EXPECT_EQ(DlgDevSoundCategoryLevel(22), -1234);
    EXPECT_EQ(Text(dialog, slider + 1), u"-1234");
    EXPECT_EQ(s_calls.size(), 2u);

    // Rows of 24 from the top, the whole dialog 404 wide.
    Pass();
    const MathRect client = FrameGetClientRect(dialog);
    EXPECT_FLOAT_EQ(FrameGetOuterRect(dialog).x1 - FrameGetOuterRect(dialog).x0, DLG_DEV_SOUND_WIDTH);
    // The four settings and the 22 earlier categories make 26 rows, so one further row is expected
    // above the last slider.
    EXPECT_FLOAT_EQ(client.y1 - FrameGetOuterRect(FrameGetChild(dialog, slider)).y1, 27 * DLG_DEV_SOUND_ROW_HEIGHT);
    EXPECT_FLOAT_EQ(FrameGetOuterRect(FrameGetChild(dialog, slider + 1)).x1, client.x1);

    // The death test runs the second creation in a child process, so the dialog here survives it
    // and can still be destroyed normally.
    EXPECT_DEATH(FrameCreate(0, 0, 2, DlgDevSoundProc, 0, nullptr), "s_instance");
    FrameDestroy(dialog);
    EXPECT_FALSE(DlgDevSoundIsOpen());
}

TEST_F(UiDlgDevFrameTest, SamplerListsEveryStyleThenEveryNamedColour) {
    const FrameId dialog = FrameCreate(0, 0, 1, DlgDevTextProc, 0, nullptr);
    Pass();
    FrameId list = 0;
    FrameSend(FrameGetChild(dialog, 0), CTL_VIEW_MSG_GET_CONTENT, nullptr, &list);
    ASSERT_NE(list, 0u);
    for (uint32_t style = 0; style < DLG_DEV_TEXT_STYLES; ++style) {
        const FrameId sample = CtlFrameListGetItemFrameId(list, 2 * style);
        ASSERT_NE(sample, 0u) << style;
        EXPECT_EQ(FrameGetTextStyle(sample), style);
        std::u16string text;
        FrameSend(CtlFrameListGetItemFrameId(list, 2 * style + 1), CTLTEXT_MSG_GET_TEXT, nullptr, &text);
        EXPECT_EQ(text, DlgDevTextDescribe(style, FrameTextStyleGet(style), FrameTextStyleGetHeight(style)));
    }
    // Fifteen named colours are expected, at codes 30 to 44; code 45 must find no item.
    EXPECT_NE(CtlFrameListGetItemFrameId(list, DLG_DEV_TEXT_CODE_FIRST_COLOR + 14), 0u);
    EXPECT_EQ(CtlFrameListGetItemFrameId(list, DLG_DEV_TEXT_CODE_FIRST_COLOR + 15), 0u);
    const MathVec2 listSize = FrameMeasure(list, {0, 0});
    float desired[2] = {};
    FrameMeasureRec rec = {0, 0, desired};
    FrameSendSys(dialog, FRAME_MSG_MEASURE, &rec, nullptr);
    // The dialog must ask for exactly the size of its list, with nothing added around it.
    EXPECT_FLOAT_EQ(desired[0], listSize.x);
    EXPECT_FLOAT_EQ(desired[1], listSize.y);
}

}  // namespace
