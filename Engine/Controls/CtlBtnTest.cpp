/*
 * Exercises the button control through simulated mouse, keyboard and time, and checks its state
 * and the notices its parent receives. The fixture builds one parent frame per test and puts 60 by
 * 20 buttons on it. Notices are compared as strings whose number before the colon is a
 * CTL_BTN_NOTIFY value, so "7:0" is a click, "8:0" a check and "9:0" an uncheck. TakeNotices is
 * called between steps, so each comparison covers only what happened since the last one. The label
 * tests also run frame passes, since drawing is seen only during a pass.
 */
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Each button takes the next child code, so several can share m_parent; x keeps them apart in
// tests that need a row.
class CtlBtnTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {600, 300});
    }
    FrameId Button(uint32_t styles, float x = 0) {
        return Make(m_parent, CtlBtnProc, styles, m_nextCode++, {x, 0}, {60, 20});
    }
    FrameId m_parent = 0;
};

// The last argument of the mouse calls says whether the pointer is over the button. The pushed
// state follows the pointer while the button is held, and the click depends only on where the
// release happens: x = 100 lies outside the 60-unit width.
TEST_F(CtlBtnTest, PressAndReleaseOverTheButtonClicks) {
    const FrameId button = Button(0);
    MouseDown(button, 5, 5);
    EXPECT_TRUE(CtlBtnIsPushed(button));
    MouseMove(button, 100, 5, true, false);  // dragged off
    EXPECT_FALSE(CtlBtnIsPushed(button));
    MouseMove(button, 5, 5, true, true);  // and back
    EXPECT_TRUE(CtlBtnIsPushed(button));
    MouseUp(button, 5, 5, true);
    EXPECT_FALSE(CtlBtnIsPushed(button));
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0"}));

    MouseDown(button, 5, 5);
    MouseMove(button, 100, 5, true, false);
    MouseUp(button, 100, 5, false);
    EXPECT_TRUE(TakeNotices().empty()) << "released outside";
}

// A check box is used so that a click slipping through would show twice, as a notice and as a
// changed state. Mouse, keyboard and CtlBtnClick are tried in turn.
TEST_F(CtlBtnTest, DisabledButtonIgnoresEveryClick) {
    const FrameId button = Button(CTL_BTN_STYLE_CHECK);
    FrameEnable(button, false);
    MouseDown(button, 5, 5);
    EXPECT_FALSE(CtlBtnIsPushed(button));
    MouseUp(button, 5, 5, true);
    Key(button, KEY_ENTER);
    CtlBtnClick(button);
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_FALSE(CtlBtnIsChecked(button));
}

// The state notice comes before the click notice, so a parent handling the click can already rely
// on the new state.
TEST_F(CtlBtnTest, CheckBoxTogglesAndNotifiesBeforeTheClick) {
    const FrameId box = Button(CTL_BTN_STYLE_CHECK);
    CtlBtnClick(box);
    EXPECT_TRUE(CtlBtnIsChecked(box));
    CtlBtnClick(box);
    EXPECT_FALSE(CtlBtnIsChecked(box));
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"8:0", "7:0", "9:0", "7:0"}));
}

TEST_F(CtlBtnTest, RadioGroupsEndAtGroupStylesAndOtherFrames) {
    // [r1 r2 push r3] [r4(group) r5] text r6
    const FrameId r1 = Button(CTL_BTN_STYLE_RADIO | CTL_BTN_STYLE_GROUP, 0);
    // Without the group style, r2 stays in the group r1 started. The push button after it does not
    // end that group, so r3 belongs to it as well.
    const FrameId r2 = Button(CTL_BTN_STYLE_RADIO, 60);
    Button(0, 120);
    const FrameId r3 = Button(CTL_BTN_STYLE_RADIO, 180);
    const FrameId r4 = Button(CTL_BTN_STYLE_RADIO | CTL_BTN_STYLE_GROUP, 240);
    const FrameId r5 = Button(CTL_BTN_STYLE_RADIO, 300);
    // A frame that is not a button, placed between r5 and r6, cuts r6 off from their group.
    MakeParent({360, 0}, {10, 10}, false, m_parent);
    const FrameId r6 = Button(CTL_BTN_STYLE_RADIO, 400);
    // Checking by call sends no notices and leaves the others in the group alone: r4 and r5 are
    // both checked afterwards, which the expectations below rely on.
    for (FrameId radio : {r1, r3, r4, r5, r6})
        CtlBtnSetChecked(radio, true);
    CtlBtnClick(r2);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"8:0", "7:0"})) << "no notice from the unchecked";
    EXPECT_FALSE(CtlBtnIsChecked(r1));
    EXPECT_TRUE(CtlBtnIsChecked(r2));
    EXPECT_FALSE(CtlBtnIsChecked(r3));
    EXPECT_TRUE(CtlBtnIsChecked(r4));
    EXPECT_TRUE(CtlBtnIsChecked(r5));
    EXPECT_TRUE(CtlBtnIsChecked(r6));
    // Clicking a checked radio button still reports the click, but no state notice, since nothing
    // changed.
    CtlBtnClick(r2);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0"})) << "already checked";
    CtlBtnClick(r5);
    EXPECT_FALSE(CtlBtnIsChecked(r4));
    EXPECT_TRUE(CtlBtnIsChecked(r6)) << "the plain frame ends the group";
}

TEST_F(CtlBtnTest, MarkedLetterOfTheLabel) {
    struct Case {
        const char16_t* label;
        uint32_t key;
    };
    // The key is the upper-case letter or the digit after the mark. A sign that is neither, a
    // missing mark and a mark at the very end all give 0.
    const Case kCases[] = {
        {u"_save", 'S'}, {u"Lo_ad", 'A'}, {u"Slot _3", '3'}, {u"Odd _!", 0}, {u"Plain", 0}, {u"End_", 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(CtlBtnGetHotkeyKey(c.label), c.key);
}

TEST_F(CtlBtnTest, LabelLetterClicksThroughTheKeyboard) {
    const FrameId button = Button(0);
    CtlBtnSetText(button, u"_save");
    Pass();
    FrameInputOnKeyDown('S', 0, FRAME_MOD_ALT);
    FrameInputOnKeyUp('S', 0, FRAME_MOD_ALT);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0"}));
    // Replacing the label must also drop the shortcut taken from the old one, or Alt+S would still
    // click a button that no longer shows the letter.
    CtlBtnSetText(button, u"Plain");
    FrameInputOnKeyDown('S', 0, FRAME_MOD_ALT);
    EXPECT_TRUE(TakeNotices().empty()) << "the old letter went with its label";
}

TEST_F(CtlBtnTest, WidthStylesWidenToAMultipleOfTheHeight) {
    const FrameId plain = Button(0);
    const MathVec2 square = FrameMeasure(plain, {0, 0});
    EXPECT_GT(square.y, 0);
    EXPECT_FLOAT_EQ(square.x, square.y) << "no text and no image: a square of the line height";
    const FrameId wide = Button(CTL_BTN_STYLE_WIDTH_4_5);
    const MathVec2 size = FrameMeasure(wide, {0, 0});
    // The ratio applies to the content without the insets: a content height of 16 gives a content
    // width of 72, so the whole button measures 80 by 24.
    EXPECT_FLOAT_EQ(size.x - 8, (size.y - 8) * 4.5f);  // the 4-unit insets on each side
}

TEST_F(CtlBtnTest, EmptyImageIsNotPlaced) {
    CtlBtnMetrics metrics = {};
    for (uint32_t placement : {CTL_BTN_IMAGE_COVER, CTL_BTN_IMAGE_FIT}) {
        metrics.imagePlacement = placement;
        // An image of no size must give an empty rectangle for both scaling placements, as a scale
        // worked out from a zero size has no meaning.
        const MathRect r = CtlBtnImageRect(metrics, true, {0, 0}, false, 60, 20);
        EXPECT_FALSE(r.x0 < r.x1 && r.y0 < r.y1) << placement;
        const MathRect fit = CtlBtnImageRect(metrics, true, {40, 40}, false, 60, 20);
        // A 40 by 40 image in 60 by 20 has the scales 1.5 and 0.5. Fitting takes the smaller, for
        // a height of 20; covering takes the larger, for a height of 60.
        EXPECT_NEAR(fit.y1 - fit.y0, placement == CTL_BTN_IMAGE_FIT ? 20 : 60, 0.01f);
    }
}

// A skin over a button that notes whether the label it is asked to draw is
// hidden (the flash phase).
int s_labelHidden = -1;
int32_t LabelPhaseProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == CTL_BTN_MSG_DRAW_LABEL)
        s_labelHidden = int(static_cast<const CtlBtnLabelRec*>(data)->color & 1);
    // The request is passed on, so the button still draws its label as usual.
    return FrameCallBase(hdr, data, out);
}

TEST_F(CtlBtnTest, FlashingAlternatesTheLabelAndEndsWithItShown) {
    const FrameId button = Button(0);
    CtlBtnSetText(button, u"Go");
    FrameSubclass(button, LabelPhaseProc, 0);
    Pass();
    EXPECT_EQ(s_labelHidden, 0);
    CtlBtnFlash(button, 0.5f);
    Pass();
    EXPECT_EQ(s_labelHidden, 1) << "flashing starts hidden";
    // One full period passes between two phases: hidden at the start, shown after 0.5 seconds,
    // hidden again after 1.0.
    Advance(0.5f);
    Pass();
    EXPECT_EQ(s_labelHidden, 0);
    Advance(0.5f);
    Pass();
    EXPECT_EQ(s_labelHidden, 1);
    CtlBtnFlash(button, 0);
    Pass();
    EXPECT_EQ(s_labelHidden, 0) << "stopping shows the label";
    Advance(1.0f);
    Pass();
    EXPECT_EQ(s_labelHidden, 0);
    // Needed besides the look at the label, because two periods have passed and a timer still
    // running could have brought the label back to shown.
    EXPECT_EQ(FrameKillTimer(button, 0), 0u) << "no timer left";
}

}  // namespace
