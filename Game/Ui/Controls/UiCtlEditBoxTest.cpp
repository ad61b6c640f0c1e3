// The game edit box: the input-mode picture by language and state (an
// unknown language or state word from the system shows nothing), and the
// skin on a live edit box.
#include "Game/Ui/Controls/UiCtlEditBox.h"

#include "Base/Os/Posix/Desktop/ImeInput.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Controls/UiCtlAutoComplete.h"
#include "Game/Ui/Controls/UiCtlSkins.h"

#include <gtest/gtest.h>

namespace {

TEST(UiCtlEditBox, ImeImageByLanguageAndState) {
    struct Case {
        uint32_t language, state;
        bool shown;
        uint32_t image;
    };
    const Case kCases[] = {
        {0, 1, false, 0},                          // no input method
        {5, 1, false, 0},
        {IME_LANG_KOR, 0, true, 0},                // closed
        {IME_LANG_KOR, 1, true, IME_LANG_KOR},     // open: the language's picture
        {IME_LANG_JPN, 0xFFFF, true, IME_LANG_JPN},
        {IME_LANG_CHT, 0x30000, true, 7},          // (s >> 16) + 4
        {IME_LANG_CHS, 0x20000, true, 17},         // (s >> 16) + 15
        {IME_LANG_CHS, 0x80000, true, 23},         // the last picture
        {IME_LANG_CHS, 0x90000, false, 0},         // past the pictures
        {IME_LANG_CHT, 0xFFFF0000, false, 0},
        {IME_LANG_KOR, 0x10000, false, 0},         // a high word for another language
        {IME_LANG_JPN, 0x7FFF0000, false, 0},
        {99, 1, false, 0},                         // no picture for the language
    };
    for (const Case& c : kCases) {
        uint32_t image = 1234;
        EXPECT_EQ(UiCtlEditImeImage(c.language, c.state, &image), c.shown) << c.language << " " << std::hex << c.state;
        if (c.shown) {
            EXPECT_EQ(image, c.image) << c.language << " " << std::hex << c.state;
        }
    }
}

class UiCtlEditBoxFrameTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
};

TEST_F(UiCtlEditBoxFrameTest, TheGameEditBoxPushesItsSkin) {
    const FrameId parent = MakeParent({0, 0}, {400, 300});
    const FrameId edit = Make(parent, UiCtlEditProc, 0, 1, {10, 10}, {200, 24});
    EXPECT_TRUE(FrameHasClass(edit, UiCtlEditBoxProc));
    float insets[4] = {};
    FrameSendSys(edit, FRAME_MSG_GET_INSETS, nullptr, insets);
    EXPECT_FLOAT_EQ(insets[0], 6);
    EXPECT_FLOAT_EQ(insets[1], 3);
    CtlEditChildProcs procs = {nullptr, nullptr, nullptr};
    FrameSend(edit, CTL_EDIT_MSG_GET_CHILD_PROCS, nullptr, &procs);
    EXPECT_EQ(procs.scrollBar, UiCtlScrollBarProc);
    EXPECT_EQ(procs.candidates, UiCtlImeCandProc);
    EXPECT_EQ(procs.reading, UiCtlImeReadingProc);
    CtlEditCapsWarning caps = {nullptr, nullptr};
    FrameSend(edit, CTL_EDIT_MSG_GET_CAPS_WARNING, nullptr, &caps);
    EXPECT_NE(caps.codedText, nullptr);
    CtlEditSetText(edit, u"hello");
    FrameSetFocus(edit);
    Pass();
}

}  // namespace
