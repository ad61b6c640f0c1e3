/*
 * Checks the printf functions of Str.h in both text widths: the text stored, the number returned
 * and what happens when the output does not fit. Fmt, FmtW and Raw turn a variable argument list
 * into a va_list call, so that a table row or an expectation can hold a whole call. StrPrintfV
 * cuts and terminates, while StrFormatRaw may leave no terminator, so such output is compared by
 * bytes. The last test feeds the same randomly built strings to our formatter and to snprintf.
 */
#include "Base/Rtl/Str.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

struct Formatted {
    int result;
    std::string text;
};

// chars is the capacity told to the formatter, terminator included. It must not exceed 256, the
// real size of the buffer.
Formatted Fmt(unsigned chars, const char* format, ...) {
    char buffer[256];
    // With no zero byte beforehand, a terminator found in the text must have been written by the
    // formatter.
    memset(buffer, '#', sizeof(buffer));
    va_list args;
    va_start(args, format);
    int result = StrPrintfV(buffer, chars, format, args);
    va_end(args);
    // With chars 0 nothing is stored, so the buffer has no terminator and must not be read as a
    // string.
    return {result, chars ? std::string(buffer) : std::string()};
}

struct FormattedW {
    int result;
    std::u16string text;
};

// UTF-16 twin of Fmt; the types of buffer and format select the other StrPrintfV overload. The
// limit of 256 counts units here, not bytes.
FormattedW FmtW(unsigned chars, const char16_t* format, ...) {
    char16_t buffer[256];
    // memset would fill bytes and give units of 0x2323 instead of '#'.
    for (char16_t& unit : buffer)
        unit = u'#';
    va_list args;
    va_start(args, format);
    int result = StrPrintfV(buffer, chars, format, args);
    va_end(args);
    return {result, chars ? std::u16string(buffer) : std::u16string()};
}

// Works on the caller's buffer, unlike Fmt, so that a test can look at the bytes behind the
// output.
int Raw(char* buffer, size_t chars, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = StrFormatRaw(buffer, chars, format, args);
    va_end(args);
    return result;
}

}  // namespace

TEST(StrFormat, ConversionsTable) {
    // The calls run while the table is built, so each row already holds a finished result when the
    // loop compares it.
    struct Case {
        Formatted got;
        const char* expected;
    };
    int64_t big = -1234567890123ll;
    // %hhd keeps the low 8 bits, 300 - 256 = 44, and %hu the low 16, 70000 - 65536 = 4464. A zero
    // with precision 0 prints nothing, yet %#.0o still prints one 0. A width argument of -4 means
    // left-justified in 4. %n consumes its pointer, which is why %d then gets the 9.
    const Case kCases[] = {
        {Fmt(64, "%d|%i|%u", -5, 7, 4000000000u), "-5|7|4000000000"},
        {Fmt(64, "%5d|%-5d|%05d", 42, 42, -42), "   42|42   |-0042"},
        {Fmt(64, "%+d|% d|%+.3d", 7, 7, 7), "+7| 7|+007"},
        {Fmt(64, "%x|%X|%#x|%#o|%o", 255, 255, 255, 8, 8), "ff|FF|0xff|010|10"},
        {Fmt(64, "%.0d|%#x|%#.0o", 0, 0, 0), "|0|0"},
        {Fmt(64, "%hhd|%hu|%lld|%I64d", 300, 70000, big, big), "44|4464|-1234567890123|-1234567890123"},
        {Fmt(64, "%zu|%I64u", size_t(123), uint64_t(1) << 40), "123|1099511627776"},
        {Fmt(64, "%*d|%-*d|%.*d", 4, 1, 3, 2, 3, 3), "   1|2  |003"},
        {Fmt(64, "%*d", -4, 1), "1   "},
        {Fmt(64, "%s|%5s|%-5s|%.2s", "abc", "abc", "abc", "abc"), "abc|  abc|abc  |ab"},
        {Fmt(64, "%c%c%3c", 'a', 'b', 'c'), "ab  c"},
        {Fmt(64, "100%%"), "100%"},
        {Fmt(64, "%.2f|%e|%g|%8.3f", 3.14159, 12345.678, 0.0001, -2.5), "3.14|1.234568e+04|0.0001|  -2.500"},
        {Fmt(64, "%s", static_cast<const char*>(nullptr)), "(null)"},
        {Fmt(64, "%y%d", 5), "%y5"},    // unknown conversion: written as it stands, no argument taken
        {Fmt(64, "tail %"), "tail %"},  // a format ending inside a conversion
        {Fmt(64, "%n%d", static_cast<int*>(nullptr), 9), "9"},  // %n stores nothing
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(c.got.text, c.expected);
        EXPECT_EQ(c.got.result, int(strlen(c.expected))) << c.expected;
    }
}

TEST(StrFormat, StringWidthFollowsTheFormat) {
    // %s is the format's own width, %S the other one; h and l/w force a width.
    EXPECT_EQ(Fmt(64, "%s: %S", "Error", u"caf\u00E9").text, "Error: caf\xC3\xA9");
    EXPECT_EQ(Fmt(64, "%hs|%ls|%ws", "a", u"b", u"c").text, "a|b|c");
    // %C takes a UTF-16 unit here; U+20AC comes out as three UTF-8 bytes.
    EXPECT_EQ(Fmt(64, "%C%c", u'\u20AC', '!').text, "\xE2\x82\xAC!");
    EXPECT_EQ(FmtW(64, u"Invalid argument: %s", u"x\u4E2D").text, u"Invalid argument: x\u4E2D");
    EXPECT_EQ(FmtW(64, u"%S|%hs|%ls", "caf\xC3\xA9", "n", u"w").text, u"caf\u00E9|n|w");
    EXPECT_EQ(FmtW(64, u"%c%C", u'\u4E2D', 'A').text, u"\u4E2DA");
    EXPECT_EQ(FmtW(64, u"%S", static_cast<const char*>(nullptr)).text, u"(null)");

    // Width and precision count characters of the output width, and a
    // precision never splits a character.
    EXPECT_EQ(Fmt(64, "[%6S]", u"\u00E9").text, "[    \xC3\xA9]");
    // The a takes one byte and the first U+00E9 two, which uses up the precision of 3; the second
    // would need two more and is dropped.
    EXPECT_EQ(Fmt(64, "[%.3S]", u"a\u00E9\u00E9").text, "[a\xC3\xA9]");
    EXPECT_EQ(Fmt(64, "[%.1S]", u"\U0001F600").text, "[]");
    EXPECT_EQ(Fmt(64, "[%S]", u"\U0001F600").text, "[\xF0\x9F\x98\x80]");
    // The first character needs a surrogate pair, two units against a precision of 1. Output stops
    // there: the x behind it would fit but is not taken.
    EXPECT_EQ(FmtW(64, u"[%.1S]", "\xF0\x9F\x98\x80x").text, u"[]");
    EXPECT_EQ(FmtW(64, u"[%S]", "\xF0\x9F\x98\x80").text, u"[\U0001F600]");
    EXPECT_EQ(FmtW(64, u"[%-4S]", "ab").text, u"[ab  ]");
    // Ill-formed input of the other width becomes U+FFFD.
    EXPECT_EQ(FmtW(64, u"%S", "a\xFFz").text, u"a\uFFFDz");
    // A lone high surrogate has no UTF-8 form; EF BF BD is U+FFFD in UTF-8.
    EXPECT_EQ(Fmt(64, "%S", u"a\xD800z").text, "a\xEF\xBF\xBDz");
}

// StrPrintf returns the count of characters stored, without the terminator, and not the length of
// the full text as snprintf does. With a capacity of 3, "hello" gives 2, not 5.
TEST(StrFormat, PrintfResultRules) {
    struct Case {
        unsigned chars;
        const char* arg;
        int result;
        const char* stored;
    };
    const Case kCases[] = {
        {6, "hello", 5, "hello"},  // chars - 1 characters: stored whole
        {5, "hello", 4, "hell"},   // exactly chars characters: cut to chars - 1
        {3, "hello", 2, "he"},     // overflow: cut to chars - 1
        {1, "hello", 0, ""},      {8, "", 0, ""},
    };
    for (const Case& c : kCases) {
        Formatted got = Fmt(c.chars, "%s", c.arg);
        EXPECT_EQ(got.result, c.result) << c.chars;
        EXPECT_EQ(got.text, c.stored) << c.chars;
        FormattedW wide = FmtW(c.chars, u"%S", c.arg);
        EXPECT_EQ(wide.result, c.result) << c.chars;
    }
    char untouched = 'X';
    EXPECT_EQ(StrPrintf(&untouched, 0, "%s", "abc"), 0);
    EXPECT_EQ(untouched, 'X');
}

// StrFormatRaw returns the length if the text fits, even when it fills the buffer and no
// terminator follows, and -1 if it does not fit. The '#' fill is renewed to show where writing
// stopped.
TEST(StrFormat, RawFormatterHasLegacyResults) {
    char buffer[8];
    memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(Raw(buffer, 8, "%s", "abc"), 3);
    EXPECT_STREQ(buffer, "abc");

    memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(Raw(buffer, 5, "%s", "abcde"), 5);  // exact fill: no terminator
    EXPECT_EQ(memcmp(buffer, "abcde#", 6), 0);

    memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(Raw(buffer, 4, "%d", 123456), -1);  // overflow
    EXPECT_EQ(memcmp(buffer, "1234#", 5), 0);

    // Without room, one character is already an overflow, while an empty text fits exactly.
    EXPECT_EQ(Raw(buffer, 0, "x"), -1);
    EXPECT_EQ(Raw(buffer, 0, ""), 0);
}

TEST(StrFormat, LongOutputIsCut) {
    char big[2000];
    char16_t bigW[2000];
    std::string line(1500, 'x');
    EXPECT_EQ(StrPrintf(big, 1024, "%s", line.c_str()), 1023);
    EXPECT_EQ(strlen(big), 1023u);
    EXPECT_EQ(StrPrintf(bigW, 1024, u"%S", line.c_str()), 1023);
    EXPECT_EQ(StrPrintf(big, 1024, "%1500d", 5), 1023);
    // 1e300 has 301 digits before the point; with the point and 300 decimals that is 602
    // characters, which fit into big uncut.
    EXPECT_EQ(StrPrintf(big, sizeof(big), "%.300f", 1e300) > 600, true);
}

// Random formats of the conversions the C library shares with us, checked
// against snprintf, and the UTF-16 formatter checked against the 8-bit one.
TEST(StrFormat, AgreesWithCLibrary) {
    // The constant seed repeats the same draws on every run, so a failure can be reproduced.
    std::mt19937 rng(12345);
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    const char* const kFlags[] = {"", "-", "+", " ", "#", "0", "-0", "+0", "#0", "- #", "+#"};
    const char* const kIntSizes[] = {"", "hh", "h", "l", "ll", "z", "j"};
    const char kIntConversions[] = "diuxXo";
    const char kFloatConversions[] = "fFeEgGaA";
    const char* const kStrings[] = {"", "a", "hello", "with space", "0123456789abcdef"};

    for (int iteration = 0; iteration < 20000; ++iteration) {
        std::string format = "<";
        format += kFlags[pick(11)];
        if (pick(2))
            format += std::to_string(pick(25));
        if (pick(2)) {
            // Appended piece by piece: GCC 12 at -O3 warns falsely
            // (-Wrestrict) on "literal" + std::string&&.
            format += '.';
            format += std::to_string(pick(20));
        }
        int kind = pick(4);
        char ours[128];
        char theirs[128];
        char16_t wide[128];
        char16_t wideFormat[64];
        int oursResult = 0;
        int theirsResult = 0;
        // From 1 to 127: never 0, because the buffers are compared as strings and need a
        // terminator, and below their size of 128.
        unsigned chars = unsigned(1 + pick(127));
        if (kind == 0 || kind == 1) {
            format += kIntSizes[pick(7)];
            format += kIntConversions[pick(6)];
            format += ">";
            uint64_t value = (uint64_t(rng()) << 32) | rng();
            value >>= pick(64);
            if (format.find("ll") != std::string::npos || format.find('l') != std::string::npos ||
                format.find('z') != std::string::npos || format.find('j') != std::string::npos) {
                oursResult = StrPrintf(ours, chars, format.c_str(), (long long)value);
                theirsResult = snprintf(theirs, chars, format.c_str(), (long long)value);
                StrFromUtf8(wideFormat, format.c_str(), 64);
                StrPrintf(wide, chars, wideFormat, (long long)value);
            } else {
                int narrow = int(uint32_t(value));
                oursResult = StrPrintf(ours, chars, format.c_str(), narrow);
                theirsResult = snprintf(theirs, chars, format.c_str(), narrow);
                StrFromUtf8(wideFormat, format.c_str(), 64);
                StrPrintf(wide, chars, wideFormat, narrow);
            }
        } else if (kind == 2) {
            format += kFloatConversions[pick(8)];
            format += ">";
            double value = std::ldexp(double(int32_t(rng())), pick(80) - 40);
            oursResult = StrPrintf(ours, chars, format.c_str(), value);
            theirsResult = snprintf(theirs, chars, format.c_str(), value);
            StrFromUtf8(wideFormat, format.c_str(), 64);
            StrPrintf(wide, chars, wideFormat, value);
        } else {
            format += pick(2) ? "s>" : "c>";
            if (format[format.size() - 2] == 's') {
                const char* text = kStrings[pick(5)];
                oursResult = StrPrintf(ours, chars, format.c_str(), text);
                theirsResult = snprintf(theirs, chars, format.c_str(), text);
                StrFromUtf8(wideFormat, format.c_str(), 64);
                char16_t wideText[32];
                StrFromUtf8(wideText, text, 32);
                StrPrintf(wide, chars, wideFormat, wideText);
            } else {
                int ch = 'A' + pick(26);
                oursResult = StrPrintf(ours, chars, format.c_str(), ch);
                theirsResult = snprintf(theirs, chars, format.c_str(), ch);
                StrFromUtf8(wideFormat, format.c_str(), 64);
                StrPrintf(wide, chars, wideFormat, ch);
            }
        }
        ASSERT_STREQ(ours, theirs) << format << " in " << chars;
        // snprintf returns the untruncated length, ours the stored count. A full length of 25 with
        // chars 10 gives 9 here; a length of 9 is stored whole.
        int expected = theirsResult < int(chars) ? theirsResult : int(chars) - 1;
        ASSERT_EQ(oursResult, expected) << format << " in " << chars;
        char16_t widened[128];
        StrFromUtf8(widened, ours, 128);
        ASSERT_EQ(std::u16string(wide), std::u16string(widened)) << format << " in " << chars;
    }
}
