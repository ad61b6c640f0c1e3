// The chat text check: cutting, territory masks and the unrestricted mode.
#include "Net/GameLib/ChatText.h"

#include <gtest/gtest.h>

#include <string>

#include "Base/Services/CharClass.h"

namespace {

// Runs ChatTextValidate over a table of lines and over one line too long for its buffer, comparing
// the copy, the flags and the result code each time.
TEST(ChatText, Cases) {
    struct Case {
        std::u16string text;
        unsigned territory;
        bool unrestricted;
        std::u16string expected;
        unsigned flags;
    } cases[] = {
        {u"hello there", 0, false, u"hello there", 0},
        {u"hi \u4e2d!", 0, false, u"hi #!", CHAT_FAIL_TERRITORY},
        {u"hi \u4e2d!", 0, true, u"hi \u4e2d!", 0},
        {u"hi \u4e2d!", 9, false, u"hi #!", CHAT_FAIL_TERRITORY},  // reads as territory 0
        {u"a\u0001b", 7, false, u"a#b", CHAT_FAIL_UNKNOWN_BLOCK},
    };
    for (const Case& c : cases) {
        char16_t dst[122];
        // Starts with all bits set, so a check that left the flags unwritten would not pass for
        // one that found nothing.
        unsigned flags = ~0u;
        unsigned result = ChatTextValidate(dst, c.text.c_str(), 122, c.territory, c.unrestricted, &flags);
        EXPECT_EQ(std::u16string(dst), c.expected);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(result, c.flags ? CHAT_TEXT_INVALID : 0u);
    }
}

// The 122 characters leave no place for the terminator, so 121 remain and the cut is the only
// failure.
TEST(ChatText, LineFillingTheBufferIsCut) {
    std::u16string line(122, u'x');
    char16_t dst[122];
    unsigned flags;
    EXPECT_EQ(ChatTextValidate(dst, line.c_str(), 122, 0, false, &flags), CHAT_TEXT_INVALID);
    EXPECT_EQ(flags, (unsigned)CHAT_FAIL_CUT);
    EXPECT_EQ(std::u16string(dst), std::u16string(121, u'x'));
}

}  // namespace
