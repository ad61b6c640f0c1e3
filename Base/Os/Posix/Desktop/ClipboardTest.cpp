/*
 * Checks the clipboard calls against a real display, and checks that they do nothing when there is
 * none. The round-trip test needs a display: if none is set it starts itself again under a virtual
 * one and judges only the exit code. The other test covers the case without a desktop and skips
 * itself when one is running.
 */
#include "Base/Os/Clipboard.h"
#include "Base/Os/Posix/ProgramTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Returns a copy, since the pointer refers into the local array. The count includes the
// terminator, so even an empty clipboard gives one element.
std::u16string Get(unsigned maxChars) {
    TArray<char16_t> text;
    const char16_t* result = OsClipboardGetText(maxChars, &text);
    EXPECT_EQ(result, text.Ptr());
    EXPECT_GE(text.Count(), 1u);
    EXPECT_EQ(text.Last(), 0);
    return result;
}

}  // namespace

// Without a display the test runs again under a virtual X server of its own.
TEST(Clipboard, TextRoundTripsAndIsCutToWholeCharacters) {
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) {
        // Stops a child run that still sees no display from launching yet another.
        ASSERT_FALSE(getenv("HM_CLIPBOARD_UNDER_XVFB")) << "xvfb-run set no display";
        TEST_NEED(TestHasProgram("xvfb-run"), "xvfb-run (package xvfb)");
        EXPECT_EQ(TestRunUnderXvfb("HM_CLIPBOARD_UNDER_XVFB", "Clipboard.TextRoundTripsAndIsCutToWholeCharacters"),
                  0)
            << "the run under xvfb-run failed";
        return;
    }
    ASSERT_TRUE(OsClipboardIsAvailable()) << "a display is set but the clipboard cannot reach it";
    const std::u16string text = u"caf\u00E9 \U0001F600!";
    OsClipboardSetText(text.c_str());
    EXPECT_EQ(Get(64), text);
    EXPECT_EQ(Get(1), u"");
    // Five units come before the emoji's pair; its two units never part.
    EXPECT_EQ(Get(6), u"caf\u00E9 ");
    // The limit counts the terminator: 7 leaves room for six units, which would split the pair, so
    // only five come back.
    EXPECT_EQ(Get(7), u"caf\u00E9 ");
    EXPECT_EQ(Get(8), u"caf\u00E9 \U0001F600");
    EXPECT_EQ(Get(9), text);
}

TEST(Clipboard, WithoutADesktopItStaysEmpty) {
    if (OsClipboardIsAvailable())
        GTEST_SKIP() << "a desktop session is running";
    OsClipboardSetText(u"ignored");
    EXPECT_EQ(Get(64), u"");
}
