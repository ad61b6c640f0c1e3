/*
 * Checks how keyboard focus moves among the controls of a dialog: by Tab and Shift+Tab, by mouse
 * clicks and by focus given to the dialog itself, and how enabling a dialog spreads to its
 * children. The buttons serve only as tab stops. The fixture runs a pass after building the
 * dialog, and each test then sets its own starting focus.
 */
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlTestUtil.h"

#include <gtest/gtest.h>

namespace {

// A dialog with four buttons in a row; the third sits inside a plain
// container, and every one but the container is a tab stop.
class CtlFocusTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_dialog = MakeParent({10, 10}, {400, 100}, true);
        m_a = Make(m_dialog, CtlBtnProc, CTL_STYLE_TAB_STOP, 1, {0, 0}, {50, 20});
        m_b = Make(m_dialog, CtlBtnProc, CTL_STYLE_TAB_STOP, 2, {60, 0}, {50, 20});
        m_box = MakeParent({120, 0}, {100, 40}, false, m_dialog);
        m_c = Make(m_box, CtlBtnProc, CTL_STYLE_TAB_STOP, 1, {0, 0}, {50, 20});
        m_d = Make(m_dialog, CtlBtnProc, CTL_STYLE_TAB_STOP, 4, {240, 0}, {50, 20});
        Pass();
    }
    FrameId m_dialog = 0, m_a = 0, m_b = 0, m_box = 0, m_c = 0, m_d = 0;
};

TEST_F(CtlFocusTest, TabWalksForwardThroughContainersAndWraps) {
    FrameSetFocus(m_a);
    // The container is walked through but never focused: m_c comes between m_b and m_d, and after
    // m_d the walk wraps to m_a.
    const FrameId expected[] = {m_b, m_c, m_d, m_a};
    for (FrameId next : expected) {
        Key(FrameGetFocus(), KEY_TAB);
        EXPECT_EQ(FrameGetFocus(), next);
    }
}

TEST_F(CtlFocusTest, ShiftTabGoesBackAndOtherModifiersDoNothing) {
    FrameSetFocus(m_a);
    Key(m_a, KEY_TAB, FRAME_MOD_SHIFT);
    EXPECT_EQ(FrameGetFocus(), m_d);
    Key(m_d, KEY_TAB, FRAME_MOD_SHIFT);
    EXPECT_EQ(FrameGetFocus(), m_c);
    // Ctrl+Shift is among them because the shift bit alone must not be enough to go back.
    for (uint32_t mods : {uint32_t(FRAME_MOD_CTRL), uint32_t(FRAME_MOD_ALT), uint32_t(FRAME_MOD_CTRL | FRAME_MOD_SHIFT)}) {
        Key(m_c, KEY_TAB, mods);
        EXPECT_EQ(FrameGetFocus(), m_c) << mods;
    }
}

TEST_F(CtlFocusTest, HiddenAndDisabledControlsAreSkipped) {
    FrameShow(m_b, false);
    // m_c itself stays enabled; it is left out because of its container. Together with the hidden
    // m_b this leaves only m_a and m_d.
    FrameEnable(m_box, false);  // m_c lies inside a disabled container
    FrameSetFocus(m_a);
    Key(m_a, KEY_TAB);
    EXPECT_EQ(FrameGetFocus(), m_d);
    Key(m_d, KEY_TAB);
    EXPECT_EQ(FrameGetFocus(), m_a);
}

TEST_F(CtlFocusTest, LoneTabStopKeepsTheFocus) {
    for (FrameId other : {m_b, m_c, m_d})
        FrameShow(other, false);
    FrameSetFocus(m_a);
    // The walk comes back to its start without finding another tab stop, and the focus must not be
    // lost on the way.
    Key(m_a, KEY_TAB);
    EXPECT_EQ(FrameGetFocus(), m_a);
}

TEST_F(CtlFocusTest, TabOutsideAnyDialogDoesNothing) {
    const FrameId loose = Make(0, CtlBtnProc, CTL_STYLE_TAB_STOP, 90, {500, 500}, {50, 20});
    // A second tab stop at the same level shows that the focus stays because there is no dialog,
    // not for want of a target.
    Make(0, CtlBtnProc, CTL_STYLE_TAB_STOP, 91, {600, 500}, {50, 20});
    FrameSetFocus(loose);
    Key(loose, KEY_TAB);
    EXPECT_EQ(FrameGetFocus(), loose);
}

TEST_F(CtlFocusTest, FocusGivenToTheDialogMovesToItsFirstTabStop) {
    FrameSetFocus(m_dialog);
    EXPECT_EQ(FrameGetFocus(), m_a);
}

TEST_F(CtlFocusTest, DialogWithoutTabStopsEndsWithNoFocus) {
    const FrameId empty = MakeParent({500, 10}, {100, 100}, true);
    // Style 0 makes this button a candidate of the walk that refuses the focus, so the dialog must
    // give it up.
    Make(empty, CtlBtnProc, 0, 1, {0, 0}, {50, 20});
    Pass();
    FrameSetFocus(empty);
    EXPECT_EQ(FrameGetFocus(), 0u);
}

TEST_F(CtlFocusTest, LeftClickFocusesATabStopAndRightClickOnlyEntersTheDialog) {
    FrameSetFocus(0);
    // The press goes to the button, which takes the focus only for the left button; the dialog's
    // own handler is not involved.
    MouseDown(m_d, 5, 5, BUTTON_RIGHT);
    EXPECT_EQ(FrameGetFocus(), 0u) << "a right click does not focus through the control";
    MouseDown(m_dialog, 5, 5, BUTTON_RIGHT);
    EXPECT_EQ(FrameGetFocus(), m_a) << "a click into the dialog brings the focus in";
    MouseDown(m_d, 5, 5, BUTTON_LEFT);
    EXPECT_EQ(FrameGetFocus(), m_d);
}

TEST_F(CtlFocusTest, DisablingADialogLeavesItsPopupChildAlone) {
    const FrameId popup = MakeParent({0, 50}, {100, 40}, false, m_dialog, FRAME_STYLE_POPUP);
    const FrameId inPopup = Make(popup, CtlBtnProc, CTL_STYLE_TAB_STOP, 1, {0, 0}, {50, 20});
    // Disabled beforehand, so that enabling the dialog later would show if it reached below the
    // popup.
    FrameEnable(inPopup, false);
    FrameEnable(m_dialog, false);
    for (FrameId frame : {m_a, m_b, m_box, m_c, m_d})
        EXPECT_FALSE(FrameIsEnabled(frame)) << frame;
    EXPECT_TRUE(FrameIsEnabled(popup));
    EXPECT_FALSE(FrameIsEnabled(inPopup)) << "kept its own state";
    FrameEnable(m_dialog, true);
    for (FrameId frame : {m_a, m_b, m_box, m_c, m_d})
        EXPECT_TRUE(FrameIsEnabled(frame)) << frame;
    EXPECT_FALSE(FrameIsEnabled(inPopup));
}

}  // namespace
