#include "Base/Os/Clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Get(unsigned maxChars) {
    TArray<char16_t> text;
    const char16_t* result = OsClipboardGetText(maxChars, &text);
    EXPECT_EQ(result, text.Ptr());
    EXPECT_GE(text.Count(), 1u);
    EXPECT_EQ(text.Last(), 0);
    return result;
}

}  // namespace

TEST(Clipboard, TextRoundTripsAndIsCutToWholeCharacters) {
    if (!OsClipboardIsAvailable())
        GTEST_SKIP() << "no desktop session";
    const std::u16string text = u"caf\u00E9 \U0001F600!";
    OsClipboardSetText(text.c_str());
    EXPECT_EQ(Get(64), text);
    EXPECT_EQ(Get(1), u"");
    // Five units come before the emoji's pair; its two units never part.
    EXPECT_EQ(Get(6), u"caf\u00E9 ");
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
