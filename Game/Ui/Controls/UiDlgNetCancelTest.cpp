// The network wait dialog: hidden for three seconds, then shown and focused;
// its button tells the parent and leaves the closing to the opener.
#include "Game/Ui/Controls/UiDlgNetCancel.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"

#include <gtest/gtest.h>

namespace {

// Runs the dialog under a parent frame and moves time forward with Advance, so the three-second
// delay needs no real waiting. A spy procedure laid over the dialog counts the focus it gains, and
// the notices collected by the fixture show what the parent heard. Each test destroys the dialog
// itself, standing in for the opener.
int s_focusGained = 0;
// Counts a focus message only when its data is non-null, which marks a gain here, and passes every
// message on so that the dialog behaves as usual.
int32_t FocusSpyProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_FOCUS && data)
        ++s_focusGained;
    return FrameCallBase(hdr, data, out);
}

class UiDlgNetCancelTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {800, 600});
    }
    TestDefaultArchive m_archive;  // the dialog art is opened by file id (none here)
    CtlTestTexts m_texts;
    FrameId m_parent = 0;
};

TEST_F(UiDlgNetCancelTest, ShowsAndTakesTheFocusOnlyAfterThreeSeconds) {
    const FrameId dialog = FrameCreate(m_parent, 0, 7, DlgNetCancelProc, 0, nullptr);
    FrameSubclass(dialog, FocusSpyProc, 0);
    // Reset after creation, so only focus gained from here on counts.
    s_focusGained = 0;
    Pass();
    EXPECT_FALSE(FrameIsShown(dialog));
    Advance(2.9f);
    EXPECT_FALSE(FrameIsShown(dialog)) << "a quick answer never shows the dialog";
    EXPECT_EQ(s_focusGained, 0);
    // 2.9 + 0.2 passes the 3.0 second mark.
    Advance(0.2f);
    EXPECT_TRUE(FrameIsShown(dialog));
    EXPECT_EQ(s_focusGained, 1) << "given the focus (a dialog passes it on to a tab stop)";
    FrameDestroy(dialog);
}

TEST_F(UiDlgNetCancelTest, TheOnlyButtonIsCancelAndItLeavesTheDialogOpen) {
    const FrameId dialog = FrameCreate(m_parent, 0, 7, DlgNetCancelProc, 0, nullptr);
    Advance(3.0f);
    for (uint32_t code : {DLG_MSG_CODE_CHECK, DLG_MSG_CODE_NO, DLG_MSG_CODE_OK, DLG_MSG_CODE_YES})
        EXPECT_EQ(FrameGetChild(dialog, code), 0u) << code;
    const FrameId button = FrameGetChild(dialog, DLG_MSG_CODE_CANCEL);
    ASSERT_NE(button, 0u);
    // Drops notices from creation and showing, so the click alone must account for the single one
    // expected.
    m_notices.clear();
    CtlBtnClick(button);
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0].notifyId, uint32_t(DLG_MSG_NOTIFY_CANCEL));
    // 7 is the child code the dialog was created with, which is how the parent tells who sent the
    // notice.
    EXPECT_EQ(m_notices[0].code, 7u);
    EXPECT_TRUE(FrameIsValid(dialog)) << "the opener destroys it";
    FrameDestroy(dialog);
}

TEST_F(UiDlgNetCancelTest, DestroyedBeforeItsTimerItNeverShows) {
    const FrameId dialog = FrameCreate(m_parent, 0, 7, DlgNetCancelProc, 0, nullptr);
    Advance(1.0f);
    FrameDestroy(dialog);
    Advance(5.0f);  // the timer went with the frame
    EXPECT_FALSE(FrameIsValid(dialog));
    EXPECT_TRUE(m_notices.empty());
}

}  // namespace
