/*
 * Checks the string, number, hash, token and Guid helpers of Base/Rtl, largely through tables of
 * inputs with their expected text, result and stop position. Many cases run on 8-bit text and
 * again on a UTF-16 copy made by StrFromUtf8, since both widths should agree on ASCII; where they
 * differ, as in comparing or hashing characters above 0x7F, both answers are listed. Buffers are
 * preset to a marker such as 'X' where a test must prove that something was written or left alone.
 * Capacities count the terminator, while returned lengths leave it out.
 */
#include "Base/Rtl/Guid.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/TArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Str, LengthAndBytes) {
    EXPECT_EQ(StrLen(""), 0u);
    EXPECT_EQ(StrLen(u"abc"), 3u);
    // StrBytes counts the terminator: 3 + 1 characters make 4 bytes here and 8 in UTF-16.
    EXPECT_EQ(StrBytes("abc"), 4u);
    EXPECT_EQ(StrBytes(u"abc"), 8u);
}

TEST(Str, CopyIsBoundedAndTerminates) {
    struct Case {
        const char* src;
        unsigned chars;
        const char* expected;
        unsigned stored;
    };
    const Case kCases[] = {
        {"hello", 1, "", 0},      {"hello", 3, "he", 2},     {"hello", 5, "hell", 4},
        {"hello", 6, "hello", 5}, {"hello", 50, "hello", 5}, {"", 4, "", 0},
    };
    for (const Case& c : kCases) {
        char dst[64];
        memset(dst, 'X', sizeof(dst));
        StrCopy(dst, c.src, c.chars);
        EXPECT_STREQ(dst, c.expected) << c.chars;
        // This also shows that a short text is not padded: "hello" with a capacity of 50 leaves
        // byte 6 untouched.
        EXPECT_EQ(dst[c.stored + 1], 'X') << "wrote past the terminator";

        char16_t wide[64];
        char16_t wideSrc[16];
        StrFromUtf8(wideSrc, c.src, 16);
        // The result is the count really stored, not the source length: "hello" with a capacity of
        // 3 gives 2.
        EXPECT_EQ(StrCopyLen(wide, wideSrc, c.chars), c.stored);
        EXPECT_EQ(wide[c.stored], 0);
    }
}

TEST(Str, CopyIntoNoRoomWritesNothing) {
    char dst[2] = {'X', 'X'};
    StrCopy(dst, "abc", 0);
    EXPECT_EQ(dst[0], 'X');
    char16_t wide[2] = {u'X', u'X'};
    // The destination comes back even when nothing is written, so the returned end pointer equals
    // the start.
    EXPECT_EQ(StrCopyLower(wide, u"ABC", 0), wide);
    EXPECT_EQ(wide[0], u'X');
}

TEST(Str, CopyLowerAndLowerFoldAsciiOnly) {
    char16_t dst[16];
    // U+00C4 lies outside ASCII and stays as it is. The result points at the terminator, ready for
    // appending.
    char16_t* end = StrCopyLower(dst, u"AbC\u00C4Z", 16);
    EXPECT_EQ(std::u16string(dst), u"abc\u00C4z");
    EXPECT_EQ(end, dst + 5);
    end = StrCopyLower(dst, u"ABCDEF", 4);
    EXPECT_EQ(std::u16string(dst), u"abc");
    EXPECT_EQ(end, dst + 3);

    char16_t text[] = u"HELLO";
    StrLower(text, 3);  // folds chars - 1 characters, writes no terminator
    EXPECT_EQ(std::u16string(text), u"heLLO");
}

// chars is the capacity of the whole destination, not the room left in it: "ab" + "cdef" with 5
// holds four characters and the terminator. The copy into dst is made anew for each row because
// StrCat changes it.
TEST(Str, CatKeepsWithinCapacity) {
    struct Case {
        const char* dst;
        const char* src;
        unsigned chars;
        const char* expected;
    };
    const Case kCases[] = {
        {"ab", "cd", 10, "abcd"}, {"ab", "cdef", 5, "abcd"},
        {"ab", "cd", 3, "ab"},    {"ab", "cd", 2, "a"},  // no terminator within chars - 1: cut
        {"", "xyz", 3, "xy"},
    };
    for (const Case& c : kCases) {
        char dst[16];
        strcpy(dst, c.dst);
        StrCat(dst, c.src, c.chars);
        EXPECT_STREQ(dst, c.expected) << c.dst << "+" << c.src << " in " << c.chars;
    }
    char untouched[4] = "ab";
    StrCat(untouched, "cd", 0);
    EXPECT_STREQ(untouched, "ab");
}

// The results are matched exactly as -1, 0 or 1, so returning a plain difference of characters
// would fail. A limit of 2 makes "abc" and "abd" equal.
TEST(Str, Compare) {
    struct Case {
        const char* a;
        const char* b;
        unsigned chars;
        int cmp;
        int cmpI;
    };
    const Case kCases[] = {
        {"abc", "abd", STR_UNLIMITED, -1, -1},
        {"abd", "abc", STR_UNLIMITED, 1, 1},
        {"abc", "abd", 2, 0, 0},
        {"abc", "abc", STR_UNLIMITED, 0, 0},
        {"ab", "abc", STR_UNLIMITED, -1, -1},
        {"ABC", "abc", STR_UNLIMITED, -1, 0},
        {"Word", "wORD", STR_UNLIMITED, -1, 0},
        {"\xE9", "a", STR_UNLIMITED, -1, -1},  // 8-bit characters compare signed
        {"", "", 0, 0, 0},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(StrCmp(c.a, c.b, c.chars), c.cmp) << c.a << " " << c.b;
        EXPECT_EQ(StrCmpI(c.a, c.b, c.chars), c.cmpI) << c.a << " " << c.b;
    }
    // UTF-16 units compare unsigned: U+00E9 sorts after "a".
    EXPECT_EQ(StrCmp(u"\u00E9", u"a"), 1);
    // Case folding stops at ASCII, so U+00C4 and U+00E4 stay different and compare by code, 0xC4
    // below 0xE4.
    EXPECT_EQ(StrCmpI(u"\u00C4", u"\u00E4"), -1);
    EXPECT_EQ(StrCmpI(u"HeLLo", u"hello"), 0);
}

TEST(Str, Search) {
    const char* text = "abcabc";
    EXPECT_EQ(StrChr(text, 'c'), text + 2);
    // A limit of 2 looks at "ab" only; the c at index 2 is just outside.
    EXPECT_EQ(StrChr(text, 'c', 2), nullptr);
    // StrChr treats the terminator as part of the text and finds it, StrRChr below does not.
    // Callers that search for a character which may be 0 must allow for this.
    EXPECT_EQ(StrChr(text, '\0'), text + 6);
    EXPECT_EQ(StrChr(text, 'z'), nullptr);
    EXPECT_EQ(StrRChr(text, 'a'), text + 3);
    EXPECT_EQ(StrRChr(text, '\0'), nullptr);
    EXPECT_EQ(StrRChr("", 'a'), nullptr);
    // An empty pattern matches at the start.
    EXPECT_EQ(StrStr(text, ""), text);
    EXPECT_EQ(StrStr(text, "ca"), text + 2);
    EXPECT_EQ(StrStr(text, "cb"), nullptr);
    EXPECT_EQ(StrStr("", "a"), nullptr);
    const char16_t* wide = u"Hello World";
    EXPECT_EQ(StrStrI(wide, u"WORLD"), wide + 6);
    EXPECT_EQ(StrStr(wide, u"WORLD"), nullptr);
    EXPECT_EQ(StrChr(wide, u'W'), wide + 6);
}

TEST(Str, DupIsAHeapCopy) {
    char16_t* copy = StrDup(u"text");
    EXPECT_EQ(std::u16string(copy), u"text");
    // Four units and the terminator, two bytes each, make at least 10 bytes. The caller owns the
    // copy and releases it with MemFree, also for an empty string.
    EXPECT_GE(MemSize(copy), 10u);
    MemFree(copy);
    char* narrow = StrDup("");
    EXPECT_STREQ(narrow, "");
    MemFree(narrow);
}

TEST(Str, HashValuesAreFixed) {
    struct Case {
        const char* text;
        uint32_t hash8;   // characters sign-extended
        uint32_t hash16;  // units zero-extended
    };
    // The empty text returns the start value of r unchanged. For "a", h becomes 0x160AE4E8 ^ 0x61
    // = 0x160AE489, whose low four bits pick table entry 9; s becomes 0x53544368, s + h is
    // 0x695F27F1, and 0x325D1EAE ^ 0x695F27F1 = 0x5B02395F. In the last row 0xE9 enters as
    // 0xFFFFFFE9 from a char but as 0x00E9 from a UTF-16 unit, so the widths part.
    const Case kCases[] = {
        {"", 0x325D1EAE, 0x325D1EAE},
        {"a", 0x5B02395F, 0x5B02395F},
        {"Hello", 0xBB2AF7AE, 0xBB2AF7AE},
        {"caf\xE9", 0x5713AC11, 0x8081B111},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(StrHash(c.text), c.hash8) << c.text;
        char16_t wide[16];
        size_t n = strlen(c.text);
        // Running up to and including n copies the terminator as well. The cast to unsigned char
        // keeps 0xE9 from being sign-extended to 0xFFE9.
        for (size_t i = 0; i <= n; ++i)
            wide[i] = static_cast<unsigned char>(c.text[i]);
        EXPECT_EQ(StrHash(wide), c.hash16) << c.text;
    }
    EXPECT_EQ(StrHash(u"\u20ACA"), 0x723D4055u);
    EXPECT_EQ(StrHash("Hello", 0), 0x325D1EAEu);
    // The limit ends the hash like a terminator would, so a prefix can be looked up without
    // copying it out.
    EXPECT_EQ(StrHash("Hello world", 5), StrHash("Hello"));
}

TEST(Str, HashIFoldsAsciiCase) {
    EXPECT_EQ(StrHashI(u"Hollowmere"), 0x862AD32Eu);  // the hash of the upper-case form
    EXPECT_EQ(StrHashI(u"hOLLOWmERE"), StrHash(u"HOLLOWMERE"));
    // ASCII characters extend to the same 32-bit value from either width, so 8-bit and UTF-16 keys
    // can share a table.
    EXPECT_EQ(StrHashI("hollowmere"), StrHashI(u"HOLLOWMERE"));
    EXPECT_NE(StrHashI(u"\u00E4"), StrHashI(u"\u00C4"));
}

// Unlike StrCopyLower, this also folds letters beyond ASCII by adding 0x20, such as U+00C0 to
// U+00E0. The table fixes the exceptions too: U+00D7, U+00D8, U+00DE and U+0100 come back
// unchanged.
TEST(Str, CharToLower) {
    struct Case {
        char16_t in, out;
    };
    const Case kCases[] = {{u'A', u'a'},           {u'Z', u'z'},           {u'a', u'a'},
                           {u'@', u'@'},           {u'\u00C0', u'\u00E0'}, {u'\u00D6', u'\u00F6'},
                           {u'\u00D7', u'\u00D7'}, {u'\u00D8', u'\u00D8'}, {u'\u00D9', u'\u00F9'},
                           {u'\u00DD', u'\u00FD'}, {u'\u00DE', u'\u00DE'}, {u'\u0100', u'\u0100'}};
    for (const Case& c : kCases)
        EXPECT_EQ(CharToLower(c.in), c.out) << unsigned(c.in);
}

TEST(Str, Tokenize) {
    const char16_t* cursor = u"  one \"two three\" four";
    char16_t token[32];
    std::u16string seen[4];
    unsigned results[4];
    for (int i = 0; i < 4; ++i) {
        // The marker proves that the last call, which finds no token, still writes an empty
        // string.
        token[0] = u'?';
        results[i] = StrTokenize(&cursor, token, 32, u" \"");
        seen[i] = token;
    }
    EXPECT_EQ(results[0], 1u);
    EXPECT_EQ(seen[0], u"one");
    EXPECT_EQ(results[1], 1u);
    EXPECT_EQ(seen[1], u"two three");
    EXPECT_EQ(results[2], 1u);
    EXPECT_EQ(seen[2], u"four");
    EXPECT_EQ(results[3], 0u);
    EXPECT_EQ(seen[3], u"");

    // An empty quoted token is a token: the result is 1 although the text is empty, so only the
    // result tells the end of the line. The cursor stops right behind the closing quote.
    const char16_t* empty = u"\"\" x";
    EXPECT_EQ(StrTokenize(&empty, token, 32, u" \""), 1u);
    EXPECT_EQ(token[0], 0);
    EXPECT_EQ(*empty, u' ');

    // An overlong token is cut, and the cursor still moves past all of it.
    const char* line = "abcdefgh,next";
    char small[4];
    EXPECT_EQ(StrTokenize(&line, small, 4, ","), 1u);
    EXPECT_STREQ(small, "abc");
    // The cursor is left on the separator, not behind it; the next call has to skip it.
    EXPECT_STREQ(line, ",next");

    // Without the quote among the separators, quotes are ordinary characters.
    const char* plain = "\"a b\"";
    EXPECT_EQ(StrTokenize(&plain, small, 4, " "), 1u);
    EXPECT_STREQ(small, "\"a");
}

TEST(Str, ParseIntegersByCRules) {
    struct Case {
        const char* text;
        int base;
        int32_t asInt;
        uint32_t asUnsigned;
        int64_t asInt64;
        // Characters consumed, blanks and sign included. It is 0 when nothing was parsed, and
        // covers all digits even after an overflow, as in the row with 20 nines.
        int used;
    };
    // "-2147483649" shows the three types parting: the int clamps to INT32_MIN, the unsigned wraps
    // to 4294967296 - 2147483649 = 2147483647, and the 64-bit value is exact.
    const Case kCases[] = {
        {"  42xyz", 10, 42, 42, 42, 4},
        {"-17", 10, -17, 0xFFFFFFEF, -17, 3},
        {"+5", 0, 5, 5, 5, 2},
        {"0x1F", 0, 31, 31, 31, 4},
        {"0x1F", 16, 31, 31, 31, 4},
        {"0xZ", 16, 0, 0, 0, 1},
        {"017", 0, 15, 15, 15, 3},
        {"zz", 36, 1295, 1295, 1295, 2},
        {"2147483648", 10, INT32_MAX, 2147483648u, 2147483648ll, 10},
        {"-2147483648", 10, INT32_MIN, 2147483648u, -2147483648ll, 11},
        {"-2147483649", 10, INT32_MIN, 2147483647u, -2147483649ll, 11},
        {"4294967296", 10, INT32_MAX, UINT32_MAX, 4294967296ll, 10},
        {"99999999999999999999", 10, INT32_MAX, UINT32_MAX, INT64_MAX, 20},
        {"-99999999999999999999", 10, INT32_MIN, UINT32_MAX, INT64_MIN, 21},
        {"abc", 10, 0, 0, 0, 0},
        {"  -", 10, 0, 0, 0, 0},
        {"12", 1, 0, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        const char* end = nullptr;
        EXPECT_EQ(StrToInt(c.text, &end, c.base), c.asInt) << c.text;
        EXPECT_EQ(end - c.text, c.used) << c.text;
        EXPECT_EQ(StrToUnsigned(c.text, &end, c.base), c.asUnsigned) << c.text;
        EXPECT_EQ(StrToInt64(c.text, &end, c.base), c.asInt64) << c.text;
        // The C library agrees on the 64-bit form.
        char* libEnd = nullptr;
        // Base 1 is outside what C defines for strtoll, so only our own answer, 0 with nothing
        // consumed, is checked.
        if (c.base != 1) {
            EXPECT_EQ(strtoll(c.text, &libEnd, c.base), c.asInt64) << c.text;
            EXPECT_EQ(libEnd - c.text, c.used) << c.text;
        }

        char16_t wide[32];
        StrFromUtf8(wide, c.text, 32);
        const char16_t* wideEnd = nullptr;
        EXPECT_EQ(StrToInt(wide, &wideEnd, c.base), c.asInt) << c.text;
        EXPECT_EQ(wideEnd - wide, c.used) << c.text;
    }
}

TEST(Str, ParseFloat) {
    const char16_t* text = u" -1.5e2rest";
    const char16_t* end = nullptr;
    EXPECT_EQ(StrToFloat(text, &end), -150.0f);
    // The exponent belongs to the number, so e2 is consumed and the scan stops at the r.
    EXPECT_EQ(std::u16string(end), u"rest");
    EXPECT_EQ(StrToFloat(u"x", &end), 0.0f);
    EXPECT_EQ(*end, u'x');
}

// A short buffer loses the low digits, so the text is then a prefix and not a smaller rounding of
// the value. With a capacity of 1 only the terminator fits.
TEST(Str, DecimalOfU64KeepsLeadingDigits) {
    struct Case {
        uint64_t value;
        unsigned chars;
        const char* expected;
        unsigned result;
    };
    const Case kCases[] = {
        {1234, 3, "12", 2},
        {1234, 5, "1234", 4},
        {0, 2, "0", 1},
        {0, 1, "", 0},
        {UINT64_MAX, 32, "18446744073709551615", 20},
    };
    for (const Case& c : kCases) {
        char buffer[32];
        EXPECT_EQ(StrFromU64(buffer, c.chars, c.value), c.result);
        EXPECT_STREQ(buffer, c.expected);
    }
    char untouched = 'X';
    EXPECT_EQ(StrFromU64(&untouched, 0, 5), 0u);
    EXPECT_EQ(untouched, 'X');
    // Only the low four bits count, 0x1A & 15 = 10.
    EXPECT_EQ(StrHexDigit(0x1A), 'A');
}

TEST(Str, ParseHex) {
    uint8_t bytes[3];
    // The 0x prefix and the dash are skipped, and reading stops after six digits, which leaves the
    // cursor at the t.
    const char* cursor = "0xA1-b2C3tail";
    ASSERT_EQ(StrParseHex(&cursor, 3, bytes, "-"), 1u);
    EXPECT_EQ(bytes[0], 0xA1);
    EXPECT_EQ(bytes[1], 0xB2);
    EXPECT_EQ(bytes[2], 0xC3);
    EXPECT_STREQ(cursor, "tail");

    const char* bad = "A1-B2";
    EXPECT_EQ(StrParseHex(&bad, 2, bytes, nullptr), 0u);
    // A failed parse leaves the cursor where it was, although the first byte had been read before
    // the dash was refused.
    EXPECT_STREQ(bad, "A1-B2");
    // Three digits cannot fill two bytes; the terminator ends the parse.
    const char* shortText = "A1B";
    EXPECT_EQ(StrParseHex(&shortText, 2, bytes, nullptr), 0u);
}

TEST(Guid, TextRoundTrip) {
    Guid guid;
    ASSERT_EQ(GuidFromString(&guid, "01234567-89AB-cdef-0123-456789ABCDEF"), 1u);
    // The first three fields hold numbers, read with the leading digits as the high ones, while
    // data4 keeps its bytes in text order.
    EXPECT_EQ(guid.data1, 0x01234567u);
    EXPECT_EQ(guid.data2, 0x89AB);
    EXPECT_EQ(guid.data3, 0xCDEF);
    const uint8_t data4[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(memcmp(guid.data4, data4, 8), 0);
    char16_t text[40];
    // 32 digits and 4 dashes make 36; the digits are written in upper case whatever the input had.
    EXPECT_EQ(GuidToString(guid, text, 40), 36);
    EXPECT_EQ(std::u16string(text), u"01234567-89AB-CDEF-0123-456789ABCDEF");

    Guid plain;
    ASSERT_EQ(GuidFromString(&plain, "0x0123456789ABCDEF0123456789abcdef"), 1u);
    EXPECT_EQ(memcmp(&plain, &guid, sizeof(Guid)), 0);

    Guid bad;
    // The wrong digit is the very last one. Starting from 0xFF shows that a failed parse clears
    // the whole Guid rather than leaving it alone or partly filled.
    memset(&bad, 0xFF, sizeof(bad));
    EXPECT_EQ(GuidFromString(&bad, "01234567-89AB-CDEF-0123-456789ABCDEG"), 0u);
    const Guid zero = {};
    EXPECT_EQ(memcmp(&bad, &zero, sizeof(Guid)), 0);
}

TEST(Str, ArrayPrintfAppends) {
    TArray<char16_t> text;
    EXPECT_EQ(StrArrayPrintf(&text, u"%s=%d", u"a", 1), 3);
    EXPECT_EQ(text.Count(), 4u);  // the terminator counts
    // The result counts only what this call added. The old terminator is overwritten: 3 characters
    // + 2 + a new terminator give a Count of 6.
    EXPECT_EQ(StrArrayPrintf(&text, u";%S", "b"), 2);
    EXPECT_EQ(std::u16string(text.Ptr()), u"a=1;b");
    EXPECT_EQ(text.Count(), 6u);

    // Longer than the first attempt's room: the room doubles until it fits.
    TArray<char> narrow;
    std::string line(1000, 'z');
    EXPECT_EQ(StrArrayPrintf(&narrow, "%s!", line.c_str()), 1001);
    EXPECT_EQ(narrow.Count(), 1002u);
    EXPECT_EQ(std::string(narrow.Ptr()), line + "!");
    // Appending nothing keeps the single terminator and does not add a second one.
    EXPECT_EQ(StrArrayPrintf(&narrow, "%s", ""), 0);
    EXPECT_EQ(narrow.Count(), 1002u);
}

TEST(Str, TokenizeArrayHasNoLengthLimit) {
    std::u16string longWord(3000, u'w');
    std::u16string line = u"  " + longWord + u" \"\" tail";
    const char16_t* cursor = line.c_str();
    TArray<char16_t> token;
    EXPECT_EQ(StrTokenizeArray(&cursor, &token, u" \""), 1u);
    EXPECT_EQ(token.Count(), 3001u);
    EXPECT_EQ(std::u16string(token.Ptr()), longWord);
    // The array is emptied before each further call, so that Count speaks of one token alone.
    token.SetCount(0);
    EXPECT_EQ(StrTokenizeArray(&cursor, &token, u" \""), 1u);  // the empty quoted token
    EXPECT_EQ(token.Count(), 1u);
    token.SetCount(0);
    EXPECT_EQ(StrTokenizeArray(&cursor, &token, u" \""), 1u);
    EXPECT_EQ(std::u16string(token.Ptr()), u"tail");
    token.SetCount(0);
    EXPECT_EQ(StrTokenizeArray(&cursor, &token, u" \""), 0u);
    // At the end of the line the array still holds a terminator, so Ptr() can be read as an empty
    // string.
    EXPECT_EQ(token.Count(), 1u);
}
