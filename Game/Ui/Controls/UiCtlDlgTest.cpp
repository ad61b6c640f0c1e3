// The game dialog class: insets, the hit test of its buttons, grip and
// caption, its body art, closing by Escape and by the close command, and the
// tint kept in its class slot.
#include "Game/Ui/Controls/UiCtlDlg.h"

#include "Engine/Frame/FrameInput.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(UiCtlDlg, InsetsByFlags) {
    struct Case {
        uint32_t flags;
        float left, bottom, right, top;
    };
    const Case kCases[] = {
        {0, 14, 16, 14, 10},
        {UI_CTL_DLG_THIN, 9, 10, 9, 3},
        {UI_CTL_DLG_TITLE, 14, 16, 14, 30},
        {UI_CTL_DLG_SIZE_X, 14, 16, 14, 30},  // a resizable dialog has a title bar
        {UI_CTL_DLG_CLOSE, 14, 16, 14, 16},   // a close button without a title bar
        {UI_CTL_DLG_CLOSE | UI_CTL_DLG_THIN, 9, 10, 9, 16},
        {UI_CTL_DLG_PIN | UI_CTL_DLG_THIN | UI_CTL_DLG_TITLE, 9, 10, 9, 23},
    };
    for (const Case& c : kCases) {
        float insets[4];
        UiCtlDlgGetInsets(c.flags, insets);
        EXPECT_FLOAT_EQ(insets[0], c.left) << c.flags;
        EXPECT_FLOAT_EQ(insets[1], c.bottom) << c.flags;
        EXPECT_FLOAT_EQ(insets[2], c.right) << c.flags;
        EXPECT_FLOAT_EQ(insets[3], c.top) << c.flags;
    }
}

TEST(UiCtlDlg, HitTestFindsGripButtonsAndCaptionInThatOrder) {
    const float w = 200, h = 100;
    const uint32_t all = UI_CTL_DLG_CLOSE | UI_CTL_DLG_PIN | UI_CTL_DLG_TITLE;
    struct Case {
        uint32_t flags;
        float x, y;
        uint32_t element;
    };
    const Case kCases[] = {
        {all | UI_CTL_DLG_SIZE_X | UI_CTL_DLG_SIZE_Y, 190, 5, UI_CTL_DLG_HIT_GRIP},
        {all | UI_CTL_DLG_SIZE_X, 172, 0, UI_CTL_DLG_HIT_GRIP_X},
        {all | UI_CTL_DLG_SIZE_Y, 199, 23, UI_CTL_DLG_HIT_GRIP_Y},
        {all | UI_CTL_DLG_SIZE_Y, 199, 24, 1},       // just above the grip: the client
        {all, 180, 85, UI_CTL_DLG_HIT_CLOSE},        // {176, 82, 192, 98}
        {all, 176, 82, UI_CTL_DLG_HIT_CLOSE},        // left and bottom edges inside
        {all, 192, 90, UI_CTL_DLG_HIT_CAPTION},      // right edge outside: the caption
        {all, 160, 85, UI_CTL_DLG_HIT_PIN},          // {158, 82, 174, 98}
        {UI_CTL_DLG_TITLE, 180, 85, UI_CTL_DLG_HIT_CAPTION},
        {UI_CTL_DLG_CLOSE, 180, 90, UI_CTL_DLG_HIT_CLOSE},  // no title: {174, 86, 190, 102}
        {UI_CTL_DLG_CLOSE, 100, 95, 1},              // no caption without a title bar
        {UI_CTL_DLG_TITLE, 50, 79, 1},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiCtlDlgHitTest(c.flags, c.x, c.y, w, h, 1), c.element) << c.flags << " " << c.x << "," << c.y;
}

TEST(UiCtlDlg, BodyArtFollowsSizeFlagsAndTint) {
    EXPECT_EQ(UiCtlDlgBodyArt(0, 0xFF000000), 134712u);
    EXPECT_EQ(UiCtlDlgBodyArt(UI_CTL_DLG_SIZE_X | UI_CTL_DLG_SIZE_Y, 0), 134711u);
    EXPECT_EQ(UiCtlDlgBodyArt(UI_CTL_DLG_SIZE_X, 0x00FFFFFF), 293020u);  // alpha 0 is no tint
    EXPECT_EQ(UiCtlDlgBodyArt(UI_CTL_DLG_SIZE_Y, 0), 293021u);
    EXPECT_EQ(UiCtlDlgBodyArt(UI_CTL_DLG_SIZE_Y, 0xBE102030), 158484u);
}

class UiCtlDlgFrameTest : public CtlTest {
protected:
    // Art is opened by file id from the default archive (empty here).
    TestDefaultArchive m_archive;
    FrameId Make(uint32_t flags) {
        const FrameId frame = FrameCreate(0, 0, ++m_code, FrameTestProc(0), 0, nullptr);
        FrameSubclass(frame, UiCtlDlgProc, flags);
        return frame;
    }
    void Key(FrameId frame, uint32_t key) {
        FrameKeyCodeRec rec = {key, 0, 0};
        FrameSendSys(frame, FRAME_MSG_CHAR, &rec, nullptr);
    }
    uint32_t m_code = 0;
};

TEST_F(UiCtlDlgFrameTest, EscapeAndTheCloseCommandCloseOnlyAClosableDialog) {
    for (uint32_t key : {UI_CTL_DLG_KEY_ESCAPE, UI_CTL_DLG_KEY_CLOSE_COMMAND}) {
        const FrameId closable = Make(UI_CTL_DLG_CLOSE | UI_CTL_DLG_TITLE);
        Key(closable, key);
        EXPECT_FALSE(FrameIsValid(closable)) << key;
        const FrameId plain = Make(UI_CTL_DLG_TITLE);
        Key(plain, key);
        EXPECT_TRUE(FrameIsValid(plain)) << key;
        FrameDestroy(plain);
    }
}

TEST_F(UiCtlDlgFrameTest, TheTintIsKeptAndTheInsetsAndHitTestAreAnswered) {
    const FrameId frame = Make(UI_CTL_DLG_CLOSE);
    uint32_t tint = 0xBE102030;
    EXPECT_EQ(FrameSend(frame, UI_CTL_DLG_MSG_SET_TINT, &tint, nullptr), 1);
    float insets[4] = {};
    FrameSendSys(frame, FRAME_MSG_GET_INSETS, nullptr, insets);
    EXPECT_FLOAT_EQ(insets[3], 16);
    uint32_t element = 1;
    FrameHitTestRec hit = {180, 90, 200, 100, &element};
    FrameSendSys(frame, FRAME_MSG_HIT_TEST, &hit, nullptr);
    EXPECT_EQ(element, uint32_t(UI_CTL_DLG_HIT_CLOSE));
    FrameDestroy(frame);
}

// Without a title the close element reaches 2 units above the dialog's
// rect, and the pointer finds it there.
TEST_F(UiCtlDlgFrameTest, TheCloseElementAboveAnUntitledDialogIsFound) {
    const FrameId frame = Make(UI_CTL_DLG_CLOSE);
    FrameSetRect(frame, {100, 100}, {200, 100});
    Pass();
    const MathRect r = FrameGetOuterRect(frame);
    uint32_t element = 0;
    EXPECT_EQ(FrameHitTestMouse({r.x0 + 180, r.y1 + 1}, FRAME_MOUSE_LEFT, &element), frame);
    EXPECT_EQ(element, uint32_t(UI_CTL_DLG_HIT_CLOSE));
    EXPECT_EQ(FrameHitTestMouse({r.x0 + 100, r.y1 + 1}, FRAME_MOUSE_LEFT, &element), 0u);
    FrameDestroy(frame);
}

}  // namespace
