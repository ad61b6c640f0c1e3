// The hide-UI button: one second of quiet, ten seconds of countdown, then
// the interface and cursor go; input brings them back and starts over;
// unchecking or destroying the button always leaves them shown.
#include "Game/Ui/Controls/UiCtlHideUi.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameSys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the button with two separate clocks: Advance fires its delay timer, and Ticks broadcasts
// the frame ticks that move the countdown. RecordShow takes the place of the function that shows
// the root frame, so the tests read hide and show calls from s_shows in order. The list is at file
// level because the show function is a plain function pointer without context; SetUp empties it
// for each test.
std::vector<bool> s_shows;
void RecordShow(bool show) {
    s_shows.push_back(show);
}

class UiCtlHideUiTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_shows.clear();
        UiCtlHideUiSetShowFunc(RecordShow);
        m_parent = MakeParent({0, 0}, {400, 300});
        // The starting state is kept for comparison, since the cursor may already be hidden when a
        // test begins.
        m_cursorShown = FrameIsCursorShown();
    }
    void TearDown() override {
        // The parent goes before the default show function is put back, so a button destroyed with
        // it still reports to RecordShow.
        FrameDestroy(m_parent);
        UiCtlHideUiSetShowFunc(nullptr);
        CtlTest::TearDown();
    }
    FrameId Create() { return Make(m_parent, UiCtlHideUiProc, 0, m_nextCode++, {0, 0}, {120, 30}); }
    // Frame ticks of the given seconds each, count times.
    static void Ticks(float seconds, int count) {
        for (int i = 0; i < count; ++i) {
            FrameTickRec rec = {seconds, seconds};
            FrameBroadcastSys(FRAME_MSG_TICK, &rec, nullptr);
        }
    }
    static void Input() {
        uint32_t handled = 0;
        const EventInfo info = {0, EVENT_KEY_DOWN, 0, &handled, nullptr};
        // Calls the handler directly, so no event system is needed; the handler reads neither
        // argument.
        UiCtlHideUiOnInput(info, nullptr);
    }
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    FrameId m_parent = 0;
    bool m_cursorShown = true;
};

TEST_F(UiCtlHideUiTest, HidesAfterOneSecondAndTenMoreAndUncheckingShowsAgain) {
    const FrameId button = Create();
    CtlBtnClick(button);
    ASSERT_TRUE(CtlBtnIsChecked(button));
    // These 15 seconds of ticks have no effect, because the button does not register for ticks
    // until the delay timer fires.
    Ticks(0.5f, 30);  // nothing counts before the delay
    EXPECT_FALSE(UiCtlHideUiIsInterfaceHidden());
    Advance(UI_CTL_HIDE_UI_DELAY);
    Ticks(0.5f, 19);
    EXPECT_FALSE(UiCtlHideUiIsInterfaceHidden()) << "9.5 of 10 seconds";
    Ticks(0.5f, 1);
    EXPECT_TRUE(UiCtlHideUiIsInterfaceHidden());
    EXPECT_EQ(s_shows, (std::vector<bool>{false}));
    EXPECT_FALSE(FrameIsCursorShown() && m_cursorShown) << "the cursor goes with it";
    CtlBtnClick(button);  // unchecked while hidden
    EXPECT_FALSE(CtlBtnIsChecked(button));
    EXPECT_FALSE(UiCtlHideUiIsInterfaceHidden());
    EXPECT_EQ(s_shows, (std::vector<bool>{false, true}));
    EXPECT_EQ(FrameIsCursorShown(), m_cursorShown);
    Advance(5);
    Ticks(1, 20);
    EXPECT_EQ(s_shows.size(), 2u) << "no watch after unchecking";
}

TEST_F(UiCtlHideUiTest, InputDuringTheCountdownStartsTheDelayAgain) {
    const FrameId button = Create();
    CtlBtnClick(button);
    Advance(UI_CTL_HIDE_UI_DELAY);
    Ticks(1, 5);
    Input();
    // 20 seconds would be enough to end the old countdown, which stood at -5 when the input came.
    Ticks(1, 20);
    EXPECT_FALSE(UiCtlHideUiIsInterfaceHidden()) << "the countdown stopped";
    Advance(UI_CTL_HIDE_UI_DELAY);
    // The new countdown starts from -10 again, so it takes all ten ticks of 1 second to reach 0.
    Ticks(1, 10);
    EXPECT_TRUE(UiCtlHideUiIsInterfaceHidden());
    Input();
    EXPECT_FALSE(UiCtlHideUiIsInterfaceHidden());
    EXPECT_EQ(s_shows, (std::vector<bool>{false, true}));
    EXPECT_EQ(FrameIsCursorShown(), m_cursorShown);
}

TEST_F(UiCtlHideUiTest, ASecondButtonReplacesTheFirstAndDestroyingShowsTheInterface) {
    const FrameId first = Create();
    const FrameId second = Create();
    EXPECT_FALSE(FrameIsValid(first));
    EXPECT_EQ(UiCtlHideUiGet(), second);
    CtlBtnSetChecked(second, true);  // without notification: still watches
    Advance(UI_CTL_HIDE_UI_DELAY);
    Ticks(2, 5);
    EXPECT_TRUE(UiCtlHideUiIsInterfaceHidden());
    FrameDestroy(second);
    EXPECT_EQ(UiCtlHideUiGet(), 0u);
    // The true comes from the second button's destruction; the first never hid anything, so its
    // own added no entry.
    EXPECT_EQ(s_shows, (std::vector<bool>{false, true}));
    EXPECT_EQ(FrameIsCursorShown(), m_cursorShown);
}

}  // namespace
