// Key texts and names, default bindings, and time texts.
#include "Game/Const/ConstKey.h"
#include "Game/Const/ConstTime.h"

#include "Base/Rtl/Str.h"

#include <gtest/gtest.h>

namespace {

std::u16string Literal(const ConstCodedText& text, uint32_t kind) {
    const ConstCodedParam* p = ConstCodedFind(text, kind);
    return p ? std::u16string(p->literal) : u"<none>";
}

// 0xFFFFFFFF stands for a missing parameter, and FurtherKeys expects it where a key must carry no
// number. For coded parameters the number read here is a text id.
uint32_t Number(const ConstCodedText& text, uint32_t kind) {
    const ConstCodedParam* p = ConstCodedFind(text, kind);
    return p ? p->number : 0xFFFFFFFFu;
}

TEST(ConstKey, KeyboardTexts) {
    ConstCodedText text;
    ASSERT_TRUE(ConstKeyGetText(0, &text));  // Alt has no character
    EXPECT_EQ(text.textId, 1521u);
    EXPECT_EQ(text.paramCount, 0u);
    // 33 is the second key of the run 32..43, so its number is 33 - 31 = 2.
    ASSERT_TRUE(ConstKeyGetText(33, &text));
    EXPECT_EQ(text.textId, 1553u);
    EXPECT_EQ(Number(text, CONST_TEXT_PARAM_NUMBER1), 2u);
    ASSERT_TRUE(ConstKeyGetText(65, &text));  // A
    EXPECT_EQ(text.textId, CONST_KEY_TEXT_CHAR);
    EXPECT_EQ(Literal(text, CONST_TEXT_PARAM_LITERAL1), u"A");
    // Code 3 is not the character's own code: the apostrophe comes from the punctuation table.
    ASSERT_TRUE(ConstKeyGetText(3, &text));
    EXPECT_EQ(Literal(text, CONST_TEXT_PARAM_LITERAL1), u"'");
    ASSERT_TRUE(ConstKeyGetText(21, &text));  // space is not printable here
    EXPECT_EQ(text.textId, 1542u);
    // This run counts from 0, so 97 gives 97 - 95 = 2, while 111 below belongs to a run counting
    // from 1 and gives 111 - 106 = 5.
    ASSERT_TRUE(ConstKeyGetText(97, &text));
    EXPECT_EQ(text.textId, 1584u);
    EXPECT_EQ(Number(text, CONST_TEXT_PARAM_NUMBER1), 2u);
    ASSERT_TRUE(ConstKeyGetText(111, &text));
    EXPECT_EQ(text.textId, 1587u);
    EXPECT_EQ(Number(text, CONST_TEXT_PARAM_NUMBER1), 5u);
    ASSERT_TRUE(ConstKeyGetText(93, &text));  // numeric pad: never by character
    EXPECT_NE(text.textId, CONST_KEY_TEXT_CHAR);
}

TEST(ConstKey, FurtherKeys) {
    ConstCodedText text;
    ASSERT_TRUE(ConstKeyGetText(128, &text));
    EXPECT_EQ(text.textId, 1417u);
    ASSERT_TRUE(ConstKeyGetName(128, &text));
    EXPECT_EQ(text.textId, 1418u);
    // The rows take keys from inside and at the edges of the families: 198 starts at 9 rather than
    // 1, 293 is the last key of the seventh group, and 253 is one past the end of the third group.
    // 140 and 253 must carry no number at all.
    const struct {
        unsigned key;
        uint32_t number1, number2;
    } cases[] = {
        {130, 2, 0xFFFFFFFFu}, {157, 8, 0xFFFFFFFFu}, {198, 9, 0xFFFFFFFFu}, {164, 1, 0xFFFFFFFFu},
        {181, 2, 0xFFFFFFFFu}, {230, 2, 1}, {293, 8, 7}, {262, 1, 4}, {252, 8, 3},
        {140, 0xFFFFFFFFu, 0xFFFFFFFFu}, {253, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ConstKeyGetText(c.key, &text)) << c.key;
        EXPECT_EQ(Number(text, CONST_TEXT_PARAM_NUMBER1), c.number1) << c.key;
        EXPECT_EQ(Number(text, CONST_TEXT_PARAM_NUMBER2), c.number2) << c.key;
    }
    // 116 is the last keyboard key. It has a text but no name, since names begin at 128.
    EXPECT_FALSE(ConstKeyGetName(116, &text));
    const uint32_t* bindings = ConstKeyGetDefaultBindings();
    // The table is indexed by key code, so these are the actions of keys 0..4.
    const uint32_t first[5] = {137, 148, 208, 160, 147};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bindings[i], first[i]);
}

// The kit's default layout: the keys a player expects (and the README and
// the walks name) reach their actions; keys the table binds to nothing
// produce themselves, so that no stray key opens a window.
TEST(ConstKey, DefaultLayout) {
    const uint32_t* bindings = ConstKeyGetDefaultBindings();
    // Letters and digits have their character's code.
    const struct {
        // key is the index into the bindings and action the code expected there. Several keys may
        // share one action, as W and Up both give 173.
        uint32_t key, action;
        const char* what;
    } cases[] = {
        {'W', 173, "forward"}, {31, 173, "Up: forward"}, {'S', 172, "backward"}, {28, 172, "Down: backward"},
        {'A', 162, "turn left"}, {29, 162, "Left: turn left"}, {'D', 163, "turn right"}, {30, 163, "Right: turn right"},
        {'Q', 145, "strafe left"}, {'E', 146, "strafe right"}, {'R', 183, "auto-run"}, {'X', 177, "about face"},
        {9, 302, "Escape: cancel"}, {20, 136, "Enter: chat"}, {105, 136, "pad Enter: chat"},
        {21, 128, "Space: interact"}, {22, 149, "Tab: next foe"}, {'1', 164, "skill 1"}, {'8', 171, "skill 8"},
        {32, 150, "F1: party member 1"}, {41, 135, "F10: game menu"}, {42, 141, "F11: options"},
        {43, 303, "F12: start menu"}, {'H', 228, "help guide"}, {'I', 139, "inventory"}, {'M', 182, "map"},
        {'O', 185, "friends"}, {'L', 142, "quest log"}, {'K', 143, "deck"}, {'G', 186, "guild"},
        {'U', 140, "world map"}, {16, 174, "Print Screen: screenshot"},
        {25, 129, "Insert: weapon set 1"}, {24, 130, "Home: weapon set 2"}, {19, 131, "Delete: weapon set 3"},
        {23, 132, "End: weapon set 4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bindings[c.key], c.action) << c.what;
    // An unbound key holds its own code. All keyboard codes are below 128, so such a value cannot
    // be mistaken for an action.
    for (uint32_t key : {5u, 11u, 14u, 18u, uint32_t('9'), uint32_t('0'), uint32_t('J'), 116u})
        EXPECT_EQ(bindings[key], key) << "key " << key << " is bound to nothing";
    // The sweep covers the keys not listed above. Codes 302..304 lie past CONST_KEY_TERM, so the
    // range test does not admit them and they are accepted one by one.
    for (uint32_t key = 0; key < CONST_KEY_BINDINGS; ++key) {
        const uint32_t code = bindings[key];
        EXPECT_TRUE(code == key || (code >= CONST_KEY_FIRST && code < CONST_KEY_TERM) || code == 302 || code == 303 ||
                    code == 304)
            << "key " << key << " produces " << code;
    }
}

TEST(ConstTime, Hms) {
    ConstCodedText text;
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5, with each part padded to two digits.
    ConstTimeFormatHms(3725, &text);
    EXPECT_EQ(text.textId, 31895u);
    EXPECT_EQ(Literal(text, CONST_TEXT_PARAM_LITERAL1), u"01");
    EXPECT_EQ(Literal(text, CONST_TEXT_PARAM_LITERAL2), u"02");
    EXPECT_EQ(Literal(text, CONST_TEXT_PARAM_LITERAL3), u"05");
    // Below one hour another text is used and the hours parameter is left out, not set to "00".
    // Minutes and seconds keep their LITERAL2 and LITERAL3 slots.
    ConstTimeFormatHms(59, &text);
    EXPECT_EQ(text.textId, 31896u);
    EXPECT_EQ(Literal(text, CONST_TEXT_PARAM_LITERAL2), u"00");
    EXPECT_EQ(Literal(text, CONST_TEXT_PARAM_LITERAL3), u"59");
    EXPECT_EQ(ConstCodedFind(text, CONST_TEXT_PARAM_LITERAL1), nullptr);
    // Two digits are a minimum for the hours: 100 hours show in full and do not wrap into days.
    ConstTimeFormatHms(100 * 3600, &text);
    EXPECT_EQ(Literal(text, CONST_TEXT_PARAM_LITERAL1), u"100");
}

TEST(ConstTime, DurationsAndMonths) {
    ConstCodedText text;
    // 7200 seconds come out as the number 2 and a unit, and the unit is itself a text id in
    // CODED1. It changes with the size of the duration, as the 30 second case shows.
    ConstTimeFormatElapsed(7200, &text);
    EXPECT_EQ(text.textId, 1635u);
    EXPECT_EQ(Number(text, CONST_TEXT_PARAM_NUMBER1), 2u);
    EXPECT_EQ(Number(text, CONST_TEXT_PARAM_CODED1), 1638u);
    ConstTimeFormatElapsed(30, &text);
    EXPECT_EQ(Number(text, CONST_TEXT_PARAM_CODED1), 1636u);
    // This is 12309 seconds. The trailing 9 seconds do not round the 25 minutes up.
    ConstTimeFormatHoursMinutes(3 * 3600 + 25 * 60 + 9, &text);
    EXPECT_EQ(text.textId, 59835u);
    EXPECT_EQ(Number(text, CONST_TEXT_PARAM_NUMBER1), 3u);
    EXPECT_EQ(Number(text, CONST_TEXT_PARAM_NUMBER2), 25u);
    EXPECT_EQ(Number(text, CONST_TEXT_PARAM_CODED2), 1637u);
    // Months count from 1 and the flag chooses between two runs of text ids. Month 0 is outside
    // both and gives a fallback id.
    EXPECT_EQ(ConstTimeGetMonthText(1, false), 1606u);
    EXPECT_EQ(ConstTimeGetMonthText(12, true), 1629u);
    EXPECT_EQ(ConstTimeGetMonthText(0, true), 100298u);
}

TEST(ConstTime, Clock) {
    ConstCodedText text;
    // The fields are year, month, day, weekday, hour, minute, second, so this is five past
    // midnight. Without flags the clock has twelve hours and hour 0 reads as 12.
    OsDate date = {2024, 3, 5, 2, 0, 5, 0};
    ASSERT_TRUE(ConstTimeFormatClockDate(date, 0, &text));
    EXPECT_EQ(text.textId, 100275u);
    EXPECT_EQ(Literal(text, CONST_TEXT_PARAM_LITERAL1), u"12");
    EXPECT_EQ(Literal(text, CONST_TEXT_PARAM_LITERAL2), u"05");
    EXPECT_EQ(Number(text, CONST_TEXT_PARAM_CODED3), 1632u);
    // At 13:07 the CODED3 text differs from the one at midnight, and it is set even with the
    // 24-hour flag.
    date.hour = 13, date.minute = 7;
    ASSERT_TRUE(ConstTimeFormatClockDate(date, CONST_CLOCK_24H, &text));
    EXPECT_EQ(Literal(text, CONST_TEXT_PARAM_LITERAL1), u"13");
    EXPECT_EQ(Number(text, CONST_TEXT_PARAM_CODED3), 1633u);
    // Hour 13 becomes 1 on the twelve-hour clock, and the padding flag makes it "01". The AM/PM
    // flag also selects another text.
    ASSERT_TRUE(ConstTimeFormatClockDate(date, CONST_CLOCK_AM_PM | CONST_CLOCK_PAD_HOUR, &text));
    EXPECT_EQ(text.textId, 1634u);
    EXPECT_EQ(Literal(text, CONST_TEXT_PARAM_LITERAL1), u"01");
    // The 24-hour and AM/PM flags exclude each other, so the pair is refused.
    EXPECT_FALSE(ConstTimeFormatClockDate(date, CONST_CLOCK_24H | CONST_CLOCK_AM_PM, &text));
    // 2001-06-04 15:00 UTC in FILETIME, through the UTC flag.
    uint64_t fileTime = OsDateToFileTime({2001, 6, 4, 1, 15, 0, 0});
    // The UTC flag keeps the expected hour the same in whatever time zone the test runs.
    ASSERT_TRUE(ConstTimeFormatClock(fileTime, CONST_CLOCK_UTC | CONST_CLOCK_24H, &text));
    EXPECT_EQ(Literal(text, CONST_TEXT_PARAM_LITERAL1), u"15");
    EXPECT_EQ(Literal(text, CONST_TEXT_PARAM_LITERAL2), u"00");
}

TEST(ConstTime, Dates) {
    ConstCodedText text;
    // Only year and month are compared exactly. A date in the middle of July stays in July even if
    // a time zone moves it by a day.
    uint64_t noonUtc = OsDateToFileTime({2023, 7, 14, 5, 12, 0, 0});
    ConstTimeFormatDate(noonUtc, true, &text);
    EXPECT_EQ(text.textId, 1630u);
    EXPECT_EQ(Number(text, CONST_TEXT_PARAM_NUMBER4), 2023u);
    EXPECT_EQ(Number(text, CONST_TEXT_PARAM_NUMBER3), 7u);
    ConstTimeFormatDateLong(noonUtc, &text);
    EXPECT_EQ(text.textId, 1631u);
    EXPECT_EQ(Number(text, CONST_TEXT_PARAM_CODED3), 1612u);  // July in the first table
    // The weekday is checked only as one of the seven ids 1592..1598, so a shift to a neighbouring
    // day does not fail the test.
    uint32_t day = Number(text, CONST_TEXT_PARAM_CODED1);
    EXPECT_GE(day, 1592u);
    EXPECT_LE(day, 1598u);
}

}  // namespace
