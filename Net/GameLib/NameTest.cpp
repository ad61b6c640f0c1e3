// The name checks in every mode and kind, the limits and territory tables,
// and capitalisation.
#include "Net/GameLib/Name.h"

#include <gtest/gtest.h>

#include <string>

#include "Base/Services/CharClass.h"

namespace {

// Ideographs by the classes the checks read: one every script accepts, and
// one each that only Simplified Chinese, Traditional Chinese or Japanese has.
constexpr char16_t IDEO_ALL = 0x4E00;
constexpr char16_t IDEO_CHS = 0x4E0C;
constexpr char16_t IDEO_CHT = 0x4E1F;
constexpr char16_t IDEO_JPN = 0x4E17;

// The expected marks in the tables below rest on these classes. The shared ideograph is tested
// through the mask 0x55, so it may carry further bits, while the other three must have exactly one
// class each.
TEST(Name, TestIdeographsHaveTheirClasses) {
    EXPECT_EQ(CharIdeographClass(IDEO_ALL) & 0x55, 0x55);
    EXPECT_EQ(CharIdeographClass(IDEO_CHS), CHAR_CLASS_SIMPLIFIED_CHINESE);
    EXPECT_EQ(CharIdeographClass(IDEO_CHT), CHAR_CLASS_TRADITIONAL_CHINESE);
    EXPECT_EQ(CharIdeographClass(IDEO_JPN), CHAR_CLASS_JAPANESE);
}

using NameCheckFunc = void (*)(char16_t[], const char16_t[], unsigned, unsigned, uint32_t*, unsigned*);

// One row of the table of checks. flags is the exact set of broken rules, and vacant is the width
// still free, which is 0 once the name is full.
struct NameCase {
    NameCheckFunc check;
    unsigned mode;
    std::u16string name;
    std::u16string expected;
    uint32_t flags;
    unsigned vacant;
};

// The parentheses matter: braces would select the character list constructor instead of count
// copies of ch.
std::u16string Repeat(char16_t ch, unsigned count) {
    return std::u16string(count, ch);
}

// Two ideographs of width 2 make 4, exactly the minimum for Simplified Chinese.
const std::u16string ALL2 = Repeat(IDEO_ALL, 2);

TEST(Name, Checks) {
    // The vacant column follows from the limits. "Ab Cd" uses 5 of 19 and leaves 14. In Simplified
    // Chinese two accepted ideographs use 4 of 16 and leave 12, but two rejected ones count 1 each
    // as "#", so they leave 14 and also miss the minimum of 4. A Hangul syllable uses 1, so three
    // of them leave 19 - 3 = 16.
    const NameCase cases[] = {
        // English names: two words, each a capital followed by small letters.
        {NameValidate, NAME_MODE_ENGLISH, u"Ab Cd", u"Ab Cd", 0, 14},
        {NameValidate, NAME_MODE_ENGLISH, u"ab cd", u"#b #d", 0x10, 14},
        {NameValidate, NAME_MODE_ENGLISH, u"Abcd", u"Abcd", 0x08, 15},
        {NameValidate, NAME_MODE_ENGLISH, u"Ab  Cd", u"Ab #Cd", 0x10, 13},
        {NameValidate, NAME_MODE_ENGLISH, u"Ab Cd ", u"Ab Cd#", 0x10, 13},
        {NameValidate, NAME_MODE_ENGLISH, u" Ab Cd", u"#Ab Cd", 0x10, 13},
        {NameValidate, NAME_MODE_ENGLISH, u"Ab1 Cd", u"Ab# Cd", 0x20, 13},
        {NameValidate, NAME_MODE_ENGLISH, u"Ab1c Cd", u"Ab#c Cd", 0x20,
         12},  // "c" as if after another character
        {NameValidate, NAME_MODE_ENGLISH, u"AB Cd", u"A# Cd", 0x10, 14},
        {NameValidate, NAME_MODE_ENGLISH, u"Ab-Cd Ef", u"Ab#Cd Ef", 0x10, 11},
        {NameValidate, NAME_MODE_ENGLISH, u"Ab \u00c9d", u"Ab #d", 0x10, 14},
        {NameValidate, NAME_MODE_ENGLISH, u"Ab " + ALL2, u"Ab ##", 0x10, 14},
        {NameValidate, NAME_MODE_ENGLISH, u"Ab", u"Ab", 0x02 | 0x08, 17},
        {NameValidate, NAME_MODE_ENGLISH, u"", u"", 0x02 | 0x08, 19},
        {NameValidate, NAME_MODE_ENGLISH, u"Abcdefghij Klmnopqr", u"Abcdefghij Klmnopqr", 0, 0},
        {NameValidate, NAME_MODE_ENGLISH, u"Abcdefghij Klmnopqrs", u"Abcdefghij Klmnopqr#", 0x01, 0},
        {NameValidateLong, NAME_MODE_ENGLISH, u"Abcdefghijkl Mnopqrstuvwx", u"Abcdefghijkl Mnopqrstuvwx", 0,
         6},
        // Short English names: one word, any case, no spaces or digits.
        {NameValidateShort, NAME_MODE_ENGLISH, u"ab", u"ab", 0, 2},
        {NameValidateShort, NAME_MODE_ENGLISH, u"aBcD", u"aBcD", 0, 0},
        {NameValidateShort, NAME_MODE_ENGLISH, u"a", u"a", 0x02, 3},
        {NameValidateShort, NAME_MODE_ENGLISH, u"a b", u"a##", 0x40 | 0x10, 1},
        {NameValidateShort, NAME_MODE_ENGLISH, u"a1", u"a#", 0x20, 2},
        {NameValidateShort, NAME_MODE_ENGLISH, u"abcde", u"abcd#", 0x01, 0},
        // Simplified Chinese: ideographs count 2.
        {NameValidate, NAME_MODE_CHS, ALL2, ALL2, 0, 12},
        {NameValidate, NAME_MODE_CHS, Repeat(IDEO_CHS, 8), Repeat(IDEO_CHS, 8), 0, 0},
        {NameValidate, NAME_MODE_CHS, Repeat(IDEO_ALL, 9), Repeat(IDEO_ALL, 8) + u"#", 0x01, 0},
        {NameValidate, NAME_MODE_CHS, u"Abcd", u"Abcd", 0x04, 12},
        {NameValidate, NAME_MODE_CHS, u"Ab" + ALL2.substr(1), u"Ab" + ALL2.substr(1), 0, 12},
        {NameValidate, NAME_MODE_CHS, std::u16string(2, IDEO_CHT), u"##", 0x10 | 0x04 | 0x02, 14},
        {NameValidate, NAME_MODE_CHS, ALL2 + u"A", ALL2 + u"#", 0x10, 11},
        {NameValidate, NAME_MODE_CHS, ALL2 + u"1", ALL2 + u"#", 0x20, 11},
        {NameValidate, NAME_MODE_CHS, std::u16string{IDEO_ALL, u' ', IDEO_ALL},
         std::u16string{IDEO_ALL, u'#', IDEO_ALL}, 0x40, 11},
        // Traditional Chinese accepts its own ideographs, with a minimum of 3.
        {NameValidate, NAME_MODE_CHT, std::u16string(2, IDEO_CHT), std::u16string(2, IDEO_CHT), 0, 12},
        {NameValidate, NAME_MODE_CHT, std::u16string(2, IDEO_CHS), u"##", 0x10 | 0x04 | 0x02, 14},
        // Short names count wide characters once.
        {NameValidateShort, NAME_MODE_CHS, Repeat(IDEO_ALL, 4), Repeat(IDEO_ALL, 4), 0, 0},
        {NameValidateShort, NAME_MODE_CHS, Repeat(IDEO_ALL, 5), Repeat(IDEO_ALL, 4) + u"#", 0x01, 0},
        {NameValidateShort, NAME_MODE_CHS, Repeat(IDEO_ALL, 1), Repeat(IDEO_ALL, 1), 0x02, 3},
        // Japanese: kana and ideographs count 2; the middle dot joins words.
        {NameValidate, NAME_MODE_JPN, u"\u30a2\u30a4\u30fb\u30a6\u30a8", u"\u30a2\u30a4\u30fb\u30a6\u30a8", 0,
         6},
        {NameValidate, NAME_MODE_JPN, u"\u30a2\u30a4\u30a6\u30fb", u"\u30a2\u30a4\u30a6#", 0x10, 8},
        {NameValidate, NAME_MODE_JPN, u"\u30a2\u30fc\u3042\u30fc", u"\u30a2\u30fc\u3042\u30fc", 0, 8},
        {NameValidate, NAME_MODE_JPN, u"Abc\u30fc\u3042", u"Abc#\u3042", 0x10, 9},
        {NameValidate, NAME_MODE_JPN, u"Ab\u30fb\u30fc", u"Ab\u30fb#", 0x10 | 0x04, 10},
        {NameValidate, NAME_MODE_JPN, std::u16string{IDEO_JPN, u'\u3042'},
         std::u16string{IDEO_JPN, u'\u3042'}, 0, 12},
        {NameValidate, NAME_MODE_JPN, std::u16string{IDEO_CHS, u'\u3042'}, u"#\u3042", 0x10 | 0x02, 13},
        {NameValidate, NAME_MODE_JPN, u"\u3042 \u3042", u"\u3042#\u3042", 0x40, 11},
        {NameValidate, NAME_MODE_JPN, u"\u3042\u3042 ", u"\u3042\u3042#", 0x40 | 0x10, 11},
        // Korean: Hangul required; digits and spaces allowed in kinds 0 and 1.
        {NameValidate, NAME_MODE_KOR, u"Ab12", u"Ab12", 0x04, 15},
        {NameValidate, NAME_MODE_KOR, u"\ud55c\uad6d\uc5b4", u"\ud55c\uad6d\uc5b4", 0, 16},
        {NameValidate, NAME_MODE_KOR, u"\ud55c\uae00", u"\ud55c\uae00", 0x02, 17},
        {NameValidate, NAME_MODE_KOR, u"\ud55c \uae00", u"\ud55c \uae00", 0, 16},
        {NameValidate, NAME_MODE_KOR, u"\ud55c\uae00 ", u"\ud55c\uae00#", 0x10, 16},
        {NameValidate, NAME_MODE_KOR, u"\ud55c  \uae00", u"\ud55c #\uae00", 0x10, 15},
        {NameValidate, NAME_MODE_KOR, u"\ud55cab", u"\ud55cab", 0, 16},
        {NameValidate, NAME_MODE_KOR, u"\ud55c ab", u"\ud55c #b", 0x10, 15},
        {NameValidateShort, NAME_MODE_KOR, u"\ud55c1", u"\ud55c#", 0x20, 2},
        {NameValidateShort, NAME_MODE_KOR, u"\ud55c \uae00", u"\ud55c#\uae00", 0x40, 1},
    };
    // The loop variable has to be a reference, because the row number in the failure message is
    // computed from its address.
    for (const NameCase& c : cases) {
        // The longest name in the table has 25 characters, so 40 units never cut one and a 0x01
        // flag here comes from the maximum of the mode.
        char16_t dst[40];
        // No row expects this preset, so a check that leaves an output unwritten fails.
        uint32_t flags = ~0u;
        unsigned vacant = ~0u;
        c.check(dst, c.name.c_str(), 40, c.mode, &flags, &vacant);
        const std::string where = "mode " + std::to_string(c.mode) + " case " + std::to_string(&c - cases);
        EXPECT_EQ(std::u16string(dst), c.expected) << where;
        EXPECT_EQ(flags, c.flags) << where;
        EXPECT_EQ(vacant, c.vacant) << where;
    }
}

TEST(Name, NameFillingTheBufferIsTooLongAndCut) {
    char16_t dst[5];
    uint32_t flags;
    unsigned vacant;
    // The name has 11 characters and would fit the maximum of 19, so the flag comes from the
    // buffer alone: 5 units hold 4 characters and the terminator. The cut text "Abcd" is a single
    // word, yet the two word rule is not reported.
    NameValidate(dst, u"Abcdef Ghij", 5, NAME_MODE_ENGLISH, &flags, &vacant);
    EXPECT_EQ(flags, uint32_t(NAME_RULE_FLAG_MAXIMUM_CHARS));
    EXPECT_EQ(std::u16string(dst), u"Abcd");

    // Cut to the buffer, then marked down to the maximum.
    char16_t wide[12];
    // Here both limits apply. 12 units hold 11 of the 20 ideographs, and 8 of those already use
    // the maximum width of 16, so the last 3 become "#".
    const std::u16string name = Repeat(IDEO_ALL, 20);
    NameValidate(wide, name.c_str(), 12, NAME_MODE_CHS, &flags, &vacant);
    EXPECT_EQ(flags, uint32_t(NAME_RULE_FLAG_MAXIMUM_CHARS));
    EXPECT_EQ(std::u16string(wide), Repeat(IDEO_ALL, 8) + u"###");
}

// Random names from characters of every class, in every mode and kind and
// with buffers from 2 units up: the check never trips its own consistency
// assertions, writes only inside dst, and marks without inventing text.
TEST(Name, RandomNamesKeepTheCheckConsistent) {
    // The blank is listed twice to make word breaks more frequent. "#" is included because a name
    // may contain the mark itself, and 0xd800 is a surrogate without its partner. No entry is 0,
    // so c_str() passes the name at its full length.
    const char16_t alphabet[] = {u'A',   u'z',     u' ',     u' ',     u'7',     u'-',   u'#',
                                 0x00e9, IDEO_ALL, IDEO_CHS, IDEO_CHT, IDEO_JPN, 0x3042, 0x30a2,
                                 0x30fb, 0x30fc,   0xd55c,   0xff21,   0xd800};
    // The order matches the kind numbers 0, 1 and 2, and the choice of the limits function further
    // down relies on the same order.
    const NameCheckFunc checks[] = {NameValidate, NameValidateLong, NameValidateShort};
    // The fixed seed gives the same names on every run, so the round number printed by a failure
    // is enough to reproduce it.
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        // The upper half is used because the low bits of such a generator repeat after short
        // periods.
        return state >> 16;
    };
    for (unsigned round = 0; round < 20000; ++round) {
        // Lengths run from 0 to 39, so empty names are covered too.
        std::u16string name(next() % 40, u' ');
        for (char16_t& ch : name)
            ch = alphabet[next() % (sizeof(alphabet) / sizeof(alphabet[0]))];
        const unsigned mode = next() % NAME_MODES;
        const unsigned kind = next() % 3;
        // 2 is the smallest room the check accepts, and 41 holds the longest name with its
        // terminator, so both cut and uncut names occur.
        const unsigned room = 2 + next() % 40;
        // The fill value is not in the alphabet and is not 0, so it exposes a write past the room
        // as well as a missing terminator.
        std::u16string dst(room + 1, u'\xffff');  // one guard unit after the buffer
        uint32_t flags = ~0u;
        unsigned vacant = ~0u;
        checks[kind](dst.data(), name.c_str(), room, mode, &flags, &vacant);
        ASSERT_EQ(dst[room], u'\xffff') << round;
        // Counts up to the first 0. If the check wrote no terminator, the count would run through
        // the fill and fail the next assertion.
        const size_t length = std::u16string(dst.c_str()).size();
        ASSERT_LT(length, room) << round;
        ASSERT_LE(length, name.size()) << round;
        // Comparing at the same index shows that a mark replaces one character in place and that
        // nothing is inserted, dropped or moved.
        for (size_t i = 0; i < length; ++i)
            ASSERT_TRUE(dst[i] == name[i] || dst[i] == u'#') << round;
        unsigned min = 0, max = 0;
        (kind == 0 ? NameGetLimits : kind == 1 ? NameGetLongLimits : NameGetShortLimits)(mode, &min, &max);
        // 0x7f is the union of the seven rule flags; the preset of all ones would fail here as
        // well.
        ASSERT_EQ(flags & ~0x7fu, 0u) << round;
        // The value is unsigned, so a subtraction that went below zero would show up as a huge
        // number.
        ASSERT_LE(vacant, max) << round;
        // The reverse does not hold: a name that is merely too short sets a flag but comes back
        // unmarked.
        if (!flags) {
            ASSERT_EQ(std::u16string(dst.c_str()), name) << round;
        }
    }
}

// EXPECT_EXIT runs the call in a child process and matches the text against its error output, so
// the test itself survives the exit.
TEST(NameDeathTest, ArgumentErrorsAreFatal) {
    char16_t dst[8];
    uint32_t flags;
    unsigned vacant;
    // NAME_MODES is 5, the first value out of range. The limit and rule functions answer the same
    // value with 0 instead of exiting.
    EXPECT_EXIT(NameValidate(dst, u"Ab", 8, NAME_MODES, &flags, &vacant), testing::ExitedWithCode(1),
                "nameMode < NAME_MODES");
    // A room of 1 would hold the terminator and no character.
    EXPECT_EXIT(NameValidate(dst, u"Ab", 1, NAME_MODE_ENGLISH, &flags, &vacant), testing::ExitedWithCode(1),
                "1 < maxDstChars");
    EXPECT_EXIT(NameValidate(dst, u"Ab", 8, NAME_MODE_ENGLISH, nullptr, &vacant), testing::ExitedWithCode(1),
                "failedRuleFlags");
}

TEST(Name, LimitsAndRules) {
    struct Case {
        void (*get)(unsigned, unsigned*, unsigned*);
        unsigned mode;
        unsigned min;
        unsigned max;
    } cases[] = {
        {NameGetLimits, NAME_MODE_CHS, 4, 16},
        {NameGetLimits, NAME_MODE_CHT, 3, 16},
        {NameGetLimits, NAME_MODE_ENGLISH, 3, 19},
        {NameGetLimits, NAME_MODE_JPN, 4, 16},
        {NameGetLimits, NAME_MODE_KOR, 3, 19},
        {NameGetLimits, NAME_MODES, 0, 0},
        {NameGetLongLimits, NAME_MODE_ENGLISH, 3, 31},
        {NameGetLongLimits, NAME_MODE_KOR, 3, 31},
        {NameGetLongLimits, NAME_MODE_JPN, 4, 16},
        {NameGetShortLimits, NAME_MODE_KOR, 2, 4},
        {NameGetShortLimits, 9, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from all ones proves that the zeros for an unknown mode are really written.
        unsigned min = ~0u, max = ~0u;
        c.get(c.mode, &min, &max);
        EXPECT_EQ(min, c.min) << c.mode;
        EXPECT_EQ(max, c.max) << c.mode;
    }
    // These are the forced rules plus one more: 0x73 with the native character rule 0x04, then
    // 0x33 with the two word rule 0x08. Korean has 0x13 with 0x04, and so leaves digits and spaces
    // allowed.
    EXPECT_EQ(NameGetRules(NAME_MODE_CHS), 0x77u);
    EXPECT_EQ(NameGetRules(NAME_MODE_ENGLISH), 0x3bu);
    EXPECT_EQ(NameGetRules(NAME_MODE_KOR), 0x17u);
    EXPECT_EQ(NameGetRules(NAME_MODES), 0u);
    // Short names have neither the native character nor the two word rule, which is why "ab"
    // passes as a short name.
    EXPECT_EQ(NameGetShortRules(), 0x73u);
}

TEST(Name, ModesPerTerritory) {
    struct Case {
        unsigned territory;
        std::vector<unsigned> modes;
        // A single value is enough, since the loop requires exactly one short mode per territory.
        // In these rows it equals the first entry of modes.
        unsigned shortMode;
    } cases[] = {
        {0, {NAME_MODE_ENGLISH}, NAME_MODE_ENGLISH},
        {1, {NAME_MODE_KOR, NAME_MODE_ENGLISH}, NAME_MODE_KOR},
        {2, {NAME_MODE_ENGLISH}, NAME_MODE_ENGLISH},
        {3, {NAME_MODE_CHT, NAME_MODE_ENGLISH}, NAME_MODE_CHT},
        {4, {NAME_MODE_JPN, NAME_MODE_ENGLISH}, NAME_MODE_JPN},
        {5, {NAME_MODE_CHS, NAME_MODE_ENGLISH}, NAME_MODE_CHS},
        {6, {NAME_MODE_CHS, NAME_MODE_ENGLISH}, NAME_MODE_CHS},
        {7, {NAME_MODE_ENGLISH}, NAME_MODE_ENGLISH},
        {~0u, {NAME_MODE_ENGLISH}, NAME_MODE_ENGLISH},
    };
    for (const Case& c : cases) {
        unsigned count = 0;
        const unsigned* modes = NameGetModes(c.territory, &count);
        // The vectors are compared in order, so swapping two modes of a territory fails too.
        EXPECT_EQ(std::vector<unsigned>(modes, modes + count), c.modes) << c.territory;
        modes = NameGetShortModes(c.territory, &count);
        // This one must be fatal, because the next line reads modes[0].
        ASSERT_EQ(count, 1u) << c.territory;
        EXPECT_EQ(modes[0], c.shortMode) << c.territory;
    }
}

TEST(Name, Capitalize) {
    struct Case {
        std::u16string name;
        std::u16string expected;
        unsigned result;
    } cases[] = {
        {u"  jOHN   smith ", u"John Smith", 0},
        {u" x ", u"X", NAME_CAPITALIZE_TOO_SHORT},
        {u"", u"", NAME_CAPITALIZE_TOO_SHORT},
        {u"\t\r\n", u"", NAME_CAPITALIZE_TOO_SHORT},
        {u"a\tb", u"A B", 0},
        {u"\u00e9LAN \u4e00X", u"\u00e9lan \u4e00x", 0},  // only ASCII changes case
        {u"o'NEIL", u"O'neil", 0},
    };
    for (const Case& c : cases) {
        // The function rewrites its argument, so it works on a copy and the row stays intact.
        std::u16string name = c.name;
        EXPECT_EQ(NameCapitalize(name.data()), c.result);
        // The string object keeps its old size when the text shrinks, so the result is read up to
        // the terminator: "  jOHN   smith " has 15 units before and 10 after.
        EXPECT_EQ(std::u16string(name.c_str()), c.expected);
    }
}

}  // namespace
