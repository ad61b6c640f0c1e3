/*
 * Checks the UTF-8 conversions with tables of fixed cases, random round trips and comparison with
 * iconv as an independent reference. Small wrappers run the converters on '#'-filled buffers and
 * hand back strings that the tests compare. The program's own form differs from iconv's on
 * surrogates, so the random text for that comparison leaves them out, while the StrConvertEach
 * test uses properly paired ones. Each random test seeds its generator with a fixed number, so a
 * failure can be repeated.
 */
#include "Base/Rtl/Str.h"
#include "Base/Rtl/StrConvert.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::string ToUtf8(const std::u16string& text, unsigned bytes) {
    // The size must be at least 1: for 0 the converter writes no terminator, and strlen below
    // would run past the '#' fill.
    std::vector<char> buffer(bytes + 1, '#');
    unsigned n = StrToUtf8(buffer.data(), text.c_str(), bytes);
    EXPECT_EQ(n, strlen(buffer.data()));
    return std::string(buffer.data());
}

std::u16string FromUtf8(const std::string& text, unsigned chars) {
    std::vector<char16_t> buffer(chars + 1, u'#');
    unsigned n = StrFromUtf8(buffer.data(), text.c_str(), chars);
    std::u16string out(buffer.data(), n);
    return out;
}

// The standard conversion by iconv, for input where our form agrees with it.
std::string IconvUtf16ToUtf8(const std::u16string& text) {
    // The byte order is named because the units are passed as raw memory, which fits a
    // little-endian machine.
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    // A unit needs at most three bytes, so iconv cannot run out of room here.
    std::string out(text.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    EXPECT_NE(rc, size_t(-1));
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

TEST(StrUtf8, EncodesEachUnit) {
    struct Case {
        std::u16string text;
        unsigned bytes;
        std::string expected;
    };
    // For U+20AC the top 4 bits give 0xE0 | 0x02 = E2, the middle 6 give 0x80 | 0x02 = 82 and the
    // low 6 give 0x80 | 0x2C = AC. The size includes the terminator, so these three bytes need 4.
    const Case kCases[] = {
        {u"abc", 10, "abc"},
        {u"\u00E9", 10, "\xC3\xA9"},
        {u"\u20AC", 10, "\xE2\x82\xAC"},
        {u"\u20AC", 3, ""},  // no room for the sequence and the terminator
        {u"\u20AC", 4, "\xE2\x82\xAC"},
        {u"a\u20ACb", 4, "a"},                            // stops before a sequence that does not fit
        {u"\U0001F600", 10, "\xED\xA0\xBD\xED\xB8\x80"},  // each surrogate on its own
        {u"\xDC00", 10, "\xED\xB0\x80"},
        {u"abc", 1, ""},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ToUtf8(c.text, c.bytes), c.expected);

    // With size 0 even the terminator must not be written.
    char untouched = '#';
    EXPECT_EQ(StrToUtf8(&untouched, u"abc", 0), 0u);
    EXPECT_EQ(untouched, '#');
}

TEST(StrUtf8, MeasuresBytes) {
    EXPECT_EQ(StrUtf8Bytes(u""), 1u);
    // 1 + 2 + 3 bytes and the terminator make 7.
    EXPECT_EQ(StrUtf8Bytes(u"a\u00E9\u20AC"), 7u);
    // The limit counts UTF-16 units, not bytes: the first two take 1 + 2, plus the terminator.
    EXPECT_EQ(StrUtf8Bytes(u"a\u00E9\u20AC", 2), 4u);
    EXPECT_EQ(StrUtf8Bytes(u"abc", 0), 1u);
    EXPECT_EQ(StrUtf8Bytes(u"\U0001F600"), 7u);
}

TEST(StrUtf8, DecodesByTheProgramsRules) {
    struct Case {
        std::string text;
        unsigned chars;
        std::u16string expected;
    };
    // In the bad follow byte case, C3 leaves the bits 0x03, which shift to 0xC0 while the 'A' is
    // lost. That literal is split because 'A' would otherwise be read as another hex digit.
    const Case kCases[] = {
        {"abc", 10, u"abc"},
        {"\xC3\xA9\xE2\x82\xAC", 10, u"\u00E9\u20AC"},
        {"\xF0\x9F\x98\x80", 10, u""},  // 4-byte sequences are dropped
        {"a\xF0\x9F\x98\x80z", 10, u"az"},
        {"\xED\xA0\xBD\xED\xB8\x80", 10, u"\U0001F600"},  // a surrogate pair in 3-byte form
        {"\x80\xBFx", 10, u"x"},                          // stray continuation bytes are skipped
        {"\xC3"
         "A",
         10, u"\u00C0"},        // a bad follow byte is consumed and adds zero bits
        {"\xE2\x82", 10, u""},  // cut short by the end of the text
        {"ab\xE2", 10, u"ab"},
        {"hello", 3, u"he"},
        {"hello", 1, u""},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(FromUtf8(c.text, c.chars), c.expected) << c.text;

    char16_t dst[8];
    EXPECT_EQ(StrFromUtf8Len(dst, "abcdef", 8, 3), 3u);
    EXPECT_EQ(std::u16string(dst), u"abc");
    // The limit ends the input after C3, so only the 'a' is decoded.
    EXPECT_EQ(StrFromUtf8Len(dst, "a\xC3\xA9", 8, 2), 1u);  // a sequence cut by the byte limit
    char16_t untouched = u'#';
    EXPECT_EQ(StrFromUtf8(&untouched, "abc", 0), 0u);
    EXPECT_EQ(untouched, u'#');
}

TEST(StrUtf8, RoundTripsEveryUtf16String) {
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        std::u16string text;
        int length = int(rng() % 20);
        for (int j = 0; j < length; ++j)
            text += char16_t(1 + rng() % 0xFFFF);
        // The buffer has exactly the measured size, so the encoder would stop early if
        // StrUtf8Bytes counted too few bytes. Units run from 1 to 0xFFFF, lone surrogates
        // included; zero is left out because it would end the text.
        std::vector<char> utf8(StrUtf8Bytes(text.c_str()));
        ASSERT_EQ(StrToUtf8(utf8.data(), text.c_str(), unsigned(utf8.size())), utf8.size() - 1);
        ASSERT_EQ(FromUtf8(utf8.data(), 64), text);
    }
}

TEST(StrUtf8, AgreesWithIconvOutsideSurrogates) {
    std::mt19937 rng(11);
    for (int i = 0; i < 2000; ++i) {
        std::u16string text;
        int length = 1 + int(rng() % 20);
        for (int j = 0; j < length; ++j) {
            char16_t unit;
            do {
                unsigned range = rng() % 3;  // favour the 1- and 2-byte forms as much as the 3-byte one
                // The ranges are 1 to 0x7F, 0x80 to 0x7FF, and any 16-bit value. Only the last can
                // give zero or a surrogate, which the loop draws again.
                unit = char16_t(range == 0 ? 1 + rng() % 0x7F : range == 1 ? 0x80 + rng() % 0x780 : rng());
            } while (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF));
            text += unit;
        }
        std::string expected = IconvUtf16ToUtf8(text);
        // At most 20 units of 3 bytes and a terminator make 61, so 128 never cuts the text.
        ASSERT_EQ(ToUtf8(text, 128), expected);
        ASSERT_EQ(FromUtf8(expected, 64), text);
    }
}

TEST(StrConvert, StandardFormJoinsSurrogatePairs) {
    std::mt19937 rng(3);
    for (int i = 0; i < 2000; ++i) {
        std::u16string text;
        int length = 1 + int(rng() % 10);
        for (int j = 0; j < length; ++j) {
            if (rng() % 4 == 0) {
                char32_t cp = 0x10000 + rng() % 0x100000;
                // For 0x1F600 the offset is 0xF600: its high bits 0x3D give D83D and its low ten
                // bits 0x200 give DE00.
                text += char16_t(0xD800 + ((cp - 0x10000) >> 10));
                text += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                char16_t unit;
                do
                    unit = char16_t(1 + rng() % 0xFFFF);
                while (unit >= 0xD800 && unit <= 0xDFFF);
                text += unit;
            }
        }
        std::string utf8;
        // Appending each piece makes the result independent of how the output is divided.
        StrConvertEach<char>(text.c_str(), SIZE_MAX,
                             [&utf8](const char* units, size_t n) { utf8.append(units, n); });
        ASSERT_EQ(utf8, IconvUtf16ToUtf8(text));
        std::u16string back;
        StrConvertEach<char16_t>(utf8.c_str(), SIZE_MAX,
                                 [&back](const char16_t* units, size_t n) { back.append(units, n); });
        ASSERT_EQ(back, text);
    }
}
