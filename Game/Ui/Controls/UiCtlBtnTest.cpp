// The game button's art, check marks, insets and least widths, the corner
// button's diagonal, and the skin on a live button.
#include "Game/Ui/Controls/UiCtlBtn.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"

#include <gtest/gtest.h>

namespace {

// The table fixes which input wins when several apply. The small flag is decided before the accept
// style: with both, an enabled pressed button gives 134708. In the large variant, disabled comes
// before down, and the accept and default styles come before UI_CTL_BTN_STYLE_ART_8000, so 0x8000
// together with the default style, enabled and up, gives 134702 and not 382135.
TEST(UiCtlBtn, BodyArtByVariantStyleAndState) {
    struct Case {
        uint32_t classFlags, styles;
        bool enabled, down;
        uint32_t art;
    };
    const Case kCases[] = {
        {UI_CTL_BTN_SMALL, 0, false, false, 134707},
        {UI_CTL_BTN_SMALL, CTL_BTN_STYLE_ACCEPT, true, true, 134708},  // the small variant wins
        {UI_CTL_BTN_SMALL, 0, true, false, 134709},
        {0, CTL_BTN_STYLE_ACCEPT, false, true, 134703},                // disabled wins over down
        {0, CTL_BTN_STYLE_DEFAULT, true, true, 195338},
        {0, CTL_BTN_STYLE_ACCEPT, true, false, 134702},
        {0, UI_CTL_BTN_STYLE_ART_8000 | CTL_BTN_STYLE_DEFAULT, true, false, 134702},
        {0, UI_CTL_BTN_STYLE_ART_8000, true, true, 382137},
        {0, UI_CTL_BTN_STYLE_ART_8000, true, false, 382135},
        {0, 0, false, false, 134703},
        {0, 0, true, true, 134704},
        {0, CTL_BTN_STYLE_NO_BOX, true, false, 134705},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiCtlBtnBodyArt(c.classFlags, c.styles, c.enabled, c.down), c.art)
            << c.classFlags << " " << std::hex << c.styles << " " << c.enabled << c.down;
}

// All eight combinations of the three flags are listed. Enabled images count up as checked * 2 +
// pushed, so checked and pushed gives 3. Disabled images ignore pushed, and there the checked
// image has the lower number: 4 checked, 5 unchecked.
TEST(UiCtlBtn, CheckImageByState) {
    struct Case {
        bool enabled, checked, pushed;
        uint32_t image;
    };
    const Case kCases[] = {
        {true, false, false, 0}, {true, false, true, 1},  {true, true, false, 2}, {true, true, true, 3},
        {false, true, false, 4}, {false, true, true, 4},  {false, false, false, 5}, {false, false, true, 5},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiCtlBtnCheckImage(c.enabled, c.checked, c.pushed), c.image) << c.enabled << c.checked << c.pushed;
}

// Insets are in the order left, bottom, right, top. Going down takes one from the bottom and adds
// it to the top (small: 5 and 6 become 4 and 7), so their sum stays 11 and the label moves without
// changing the height left for it. The large variant also shifts left and right from 10 and 10 to
// 11 and 9.
TEST(UiCtlBtn, InsetsMoveThePushedLabelDownAndTheLargeOneRight) {
    struct Case {
        uint32_t classFlags;
        bool down;
        float insets[4];
    };
    const Case kCases[] = {
        {UI_CTL_BTN_SMALL, false, {6, 5, 8, 6}},
        {UI_CTL_BTN_SMALL, true, {6, 4, 8, 7}},
        {0, false, {10, 11, 10, 9}},
        {0, true, {11, 10, 9, 10}},
    };
    for (const Case& c : kCases) {
        float insets[4];
        UiCtlBtnInsets(c.classFlags, c.down, insets);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(insets[i], c.insets[i]) << c.classFlags << c.down << i;
    }
    // With both width flags set, 100 wins over 120; with neither there is no least width and the
    // result is 0.
    EXPECT_FLOAT_EQ(UiCtlBtnMinWidth(UI_CTL_BTN_MIN_WIDTH_100 | UI_CTL_BTN_MIN_WIDTH_120), 100);
    EXPECT_FLOAT_EQ(UiCtlBtnMinWidth(UI_CTL_BTN_MIN_WIDTH_120), 120);
    EXPECT_FLOAT_EQ(UiCtlBtnMinWidth(0), 0);
}

// The origin is the lower left corner, with y growing upwards. For the cut cases the shift is 2 *
// (0.65 - 0.5) * 100 = 30, so corner 0 accepts y > x - 30: the point (50, 45) passes because 45 >
// 20, while at a cut of 0.5 it fails because 45 is not above 50.
TEST(UiCtlBtn, CornerHitFollowsTheDiagonalAndTheCut) {
    struct Case {
        uint32_t corner;
        float cut, x, y;
        bool hit;
    };
    // A 100 x 100 button: corner 0 keeps y > x, 1 x + y > 100, 2 x + y < 100
    // and 3 y < x.
    const Case kCases[] = {
        {0, 0.5f, 20, 80, true},  {0, 0.5f, 80, 20, false},
        {1, 0.5f, 80, 80, true},  {1, 0.5f, 20, 20, false},
        {2, 0.5f, 80, 80, false}, {2, 0.5f, 20, 20, true},
        {3, 0.5f, 20, 80, false}, {3, 0.5f, 80, 20, true},
        // The cut moves the line by 2 (p - 0.5) S: at 0.65 corner 0's line is
        // 0.3 lower, so a point just below the middle diagonal is inside.
        {0, 0.65f, 50, 45, true}, {0, 0.5f, 50, 45, false},
        {4, 0.5f, 20, 80, false},  // no such corner
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiCtlCornerHit(c.corner, c.cut, c.x, c.y, 100, 100), c.hit)
            << c.corner << " " << c.cut << " " << c.x << "," << c.y;
    // A zero width must be refused before the diagonal is worked out, whatever the height is.
    EXPECT_FALSE(UiCtlCornerHit(0, 0.5f, 1, 1, 0, 100)) << "an empty button is never hit";
}

class UiCtlBtnFrameTest : public CtlTest {
protected:
    // Each call makes its own parent, so child code 1 can be used again within one test. The class
    // flags are set on the finished frame, since the create call carries only the frame styles.
    FrameId Button(uint32_t styles, uint32_t classFlags) {
        const FrameId parent = MakeParent({0, 0}, {400, 300});
        const FrameId button = FrameCreate(parent, styles, 1, UiCtlBtnProc, 0, nullptr);
        FrameSubclassFlags(button, UiCtlBtnProc, classFlags, 0);
        return button;
    }
    TestDefaultArchive m_archive;
};

TEST_F(UiCtlBtnFrameTest, OnlyPushButtonsHaveTheBodyInsets) {
    // Starts at zero, so a zero sum after the check box's request shows that nothing was written.
    float insets[4] = {};
    const FrameId check = Button(CTL_BTN_STYLE_CHECK, 0);
    FrameSendSys(check, FRAME_MSG_GET_INSETS, nullptr, insets);
    EXPECT_EQ(insets[0] + insets[1] + insets[2] + insets[3], 0.0f) << "the request stops in the skin";
    const FrameId push = Button(CTL_BTN_STYLE_NO_BOX, UI_CTL_BTN_SMALL);
    FrameSendSys(push, FRAME_MSG_GET_INSETS, nullptr, insets);
    EXPECT_FLOAT_EQ(insets[0], 6);
    // Checked stands in for pushed here: either one counts as down, and the small button's bottom
    // inset goes from 5 to 4.
    CtlBtnSetChecked(push, true);
    FrameSendSys(push, FRAME_MSG_GET_INSETS, nullptr, insets);
    EXPECT_FLOAT_EQ(insets[1], 4) << "checked: the label moves down";
    CtlBtnMetrics metrics = {};
    FrameSend(push, CTL_BTN_MSG_GET_METRICS, nullptr, &metrics);
    EXPECT_FLOAT_EQ(metrics.boxWidth, 18);
    EXPECT_FLOAT_EQ(metrics.boxGap, 4);
}

TEST_F(UiCtlBtnFrameTest, TheLeastWidthOfTheFlags) {
    auto measure = [](FrameId button) {
        float desired[2] = {};
        // The available size is far above both least widths and no label is set, so the desired
        // width shows the flag's value.
        FrameMeasureRec rec = {1000, 1000, desired};
        FrameSendSys(button, FRAME_MSG_MEASURE, &rec, nullptr);
        return desired[0];
    };
    EXPECT_FLOAT_EQ(measure(Button(CTL_BTN_STYLE_NO_BOX, UI_CTL_BTN_MIN_WIDTH_100 | UI_CTL_BTN_MIN_WIDTH_120)), 100);
    EXPECT_FLOAT_EQ(measure(Button(CTL_BTN_STYLE_NO_BOX, UI_CTL_BTN_MIN_WIDTH_120)), 120);
}

}  // namespace
