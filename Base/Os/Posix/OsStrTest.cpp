#include "Base/Os/OsStr.h"

#include <gtest/gtest.h>

#include <string>

TEST(OsStr, ConversionIsCutToTheBuffer) {
    char narrow[16];
    EXPECT_EQ(StrWideToAnsi(narrow, u"0123456789", 5), 4u);
    EXPECT_STREQ(narrow, "0123");
    // A character is never split: the 2-byte form of U+00E9 does not fit in 1 byte.
    EXPECT_EQ(StrWideToAnsi(narrow, u"a\u00E9", 3), 1u);
    EXPECT_STREQ(narrow, "a");
    EXPECT_EQ(StrWideToAnsi(narrow, u"\U0001F600", 16), 4u);
    EXPECT_STREQ(narrow, "\xF0\x9F\x98\x80");
    char untouched = '#';
    EXPECT_EQ(StrWideToAnsi(&untouched, u"abc", 0), 0u);
    EXPECT_EQ(untouched, '#');

    char16_t wide[16];
    EXPECT_EQ(StrAnsiToWide(wide, "0123456789", 5), 4u);
    EXPECT_EQ(std::u16string(wide), u"0123");
    EXPECT_EQ(StrAnsiToWide(wide, "\xF0\x9F\x98\x80", 2), 0u);  // a pair needs two units
    EXPECT_EQ(StrAnsiToWide(wide, "\xF0\x9F\x98\x80", 3), 2u);
    EXPECT_EQ(std::u16string(wide), u"\U0001F600");
    EXPECT_EQ(StrAnsiToWide(wide, "a\xC0\xAFz", 16), 4u);  // an overlong form is not decoded
    EXPECT_EQ(std::u16string(wide), u"a\uFFFD\uFFFDz");
}

TEST(OsStrDeathTest, UnboundedCapacityIsAProgrammingError) {
    char narrow[4];
    EXPECT_DEATH(StrWideToAnsi(narrow, u"x", unsigned(-1)), "destChars");
}
