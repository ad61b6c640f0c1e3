// The re-authentication prompt: the button opens one authenticator box and
// stays disabled until the box answers that the player may try again.
#include "Game/Ui/UiReauth.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"

#include <gtest/gtest.h>

namespace {

// Puts a 400 by 200 prompt in an 800 by 600 parent; the layout test's expected numbers follow from
// that size.
class UiReauthTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {800, 600});
        m_prompt = Make(m_parent, UiReauthProc, 0x300, 1, {100, 100}, {400, 200});
        m_button = FrameGetChild(m_prompt, UI_REAUTH_CODE_BUTTON);
    }
    // Looked up afresh on each call, because the box exists only after a click.
    FrameId Box() { return FrameGetChild(m_prompt, UI_REAUTH_CODE_BOX); }
    // As a member it is there before SetUp creates the frames and lasts until after TearDown.
    TestDefaultArchive m_archive;
    FrameId m_parent = 0, m_prompt = 0, m_button = 0;
};

TEST_F(UiReauthTest, OneBoxAtATimeAndTheButtonBackAfterItsAnswer) {
    ASSERT_TRUE(m_button);
    EXPECT_TRUE(FrameGetChild(m_prompt, UI_REAUTH_CODE_TEXT));
    CtlBtnClick(m_button);
    const FrameId box = Box();
    ASSERT_TRUE(box);
    EXPECT_FALSE(FrameIsEnabled(m_button));
    // Sent straight to the prompt, past the disabled button, so this exercises the prompt's own
    // check for an open box.
    FrameNotify(m_button, CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_EQ(Box(), box) << "no second box";
    // 7 is the answer that UiReauthProc takes as leave to try again.
    FrameNotify(box, 7, 0, nullptr);
    EXPECT_TRUE(FrameIsEnabled(m_button));
}

TEST_F(UiReauthTest, TheOtherAnswerLeavesTheButtonDisabled) {
    CtlBtnClick(m_button);
    ASSERT_TRUE(Box());
    FrameNotify(Box(), 8, 0, nullptr);
    EXPECT_FALSE(FrameIsEnabled(m_button));
}

TEST_F(UiReauthTest, LaysOutTheTextAboveTheCentredButton) {
    Pass();
    const MathRect prompt = FrameGetOuterRect(m_prompt);
    const MathRect button = FrameGetOuterRect(m_button);
    const MathRect text = FrameGetOuterRect(FrameGetChild(m_prompt, UI_REAUTH_CODE_TEXT));
    EXPECT_NEAR((button.x0 + button.x1) / 2, (prompt.x0 + prompt.x1) / 2, 1.0f);
    // A quarter of the height: 0.25 * 200 = 50.
    EXPECT_NEAR(button.y0 - prompt.y0, 50.0f, 1.0f);
    // Three quarters of the width: 0.75 * 400 = 300; the text's lower edge below is 0.45 * 200 =
    // 90.
    EXPECT_NEAR(text.x1 - text.x0, 300.0f, 1.0f);
    EXPECT_NEAR(text.y0 - prompt.y0, 90.0f, 1.0f);
}

}  // namespace
