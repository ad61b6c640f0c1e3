// The message of the day's filters, calendar and rotations.
#include "Game/Ui/Account/ActMotdRead.h"

#include "Base/Rtl/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the message of the day's filters through their public functions alone, with profile
// texts, flag values and fixed times as input, so the results don't depend on the clock. Headers
// and WindowIds each run one reader and cut its items down to the part the tests compare. Sink
// gathers log lines in this global, which outlives a test, so the test that reads it clears it
// first.
std::vector<std::string> s_logged;
void Sink(unsigned, const char16_t text[]) {
    std::string line;
    // Code units from 0x80 up become '?', which keeps the line plain ASCII for the std::string
    // searches below.
    for (const char16_t* p = text; *p; ++p)
        line += *p < 0x80 ? char(*p) : '?';
    s_logged.push_back(line);
}

std::vector<std::u16string> Headers(const std::u16string& body, int32_t territory, uint32_t language) {
    // The byte-order mark is part of the text the reader expects, so it counts in the length
    // passed; the terminating zero does not.
    const std::u16string text = u"\xFEFF" + body;
    std::vector<ActMotdItem> items;
    ActMotdReadText(text.c_str(), unsigned(text.size()), ActMotdPlayerMask(territory, language), &items);
    std::vector<std::u16string> headers;
    for (const ActMotdItem& item : items) {
        EXPECT_EQ(item.headerId, ACT_MOTD_TEXT_SHOWN);
        headers.push_back(item.header);
    }
    return headers;
}

// One needs every bit of its exact value, while Two is content with any bit of its partial value.
// ChatFilter names no flags and would show to everybody if its name were not skipped. Four needs
// both its keys to hold, and its lower-case token shows that case is ignored.
const char16_t kProfile[] =
    u"[One]\r\nexact = LangEnglish LocEurope\r\nheader = one\r\ntext = body one\r\n"
    u"[Two]\r\npartial = LocAmerica\tLocEurope\r\nheader = two\r\n"
    u"[ChatFilter]\r\nheader = filter\r\n"
    u"[Three]\r\nheader = three\r\ntext = <a=1>link</a>\r\n"
    u"[Four]\r\nexact = lockorea\r\npartial = LangKorean LangJPN\r\nheader = four\r\n";

TEST(ActMotdRead, SectionsShowToTheTerritoriesAndLanguagesTheyName) {
    struct Case {
        int32_t territory;
        uint32_t language;
        std::vector<std::u16string> shown;
    };
    // Territory 2 with language 0 gives 0x40000 | 0x1, Europe and English, which satisfies One.
    // Language 3 keeps the Europe bit but loses the English one, so One goes and Two stays.
    const Case kCases[] = {
        {2, 0, {u"one", u"two", u"three"}},
        {2, 3, {u"two", u"three"}},
        {0, 5, {u"two", u"three"}},
        {1, 1, {u"three", u"four"}},
        {1, 8, {u"three", u"four"}},
        {1, 0, {u"three"}},
        {6, 10, {u"three"}},
        {-1, 0, {u"three"}},  // shifts modulo 32
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Headers(kProfile, c.territory, c.language), c.shown) << c.territory << " " << c.language;
}

TEST(ActMotdRead, AnUnknownTokenDropsItsSectionWithALogLine) {
    s_logged.clear();
    ASSERT_TRUE(LogAddSink(Sink));
    // The player is in Europe, so C's first token alone would show it; it is Bogus that drops the
    // whole section.
    const auto shown = Headers(u"[A]\r\nheader = a\r\n[B]\r\nexact = LocMars\r\nheader = b\r\n"
                               u"[C]\r\npartial = \"LocEurope\" Bogus\r\nheader = c\r\n[D]\r\nheader = d\r\n",
                               2, 0);
    LogRemoveSink(Sink);
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"a", u"d"}));
    size_t lines = 0;
    for (const std::string& line : s_logged)
        if (line.find("Unknown flag token 'LocMars' in MotD file") != std::string::npos ||
            line.find("Unknown flag token 'Bogus' in MotD file") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 2u);
}

TEST(ActMotdRead, FlagsParseBlanksTabsAndQuotes) {
    struct Case {
        const char16_t* value;
        bool ok;
        uint32_t mask;
    };
    // The bits of all tokens are joined: LocJPN 0x100000, LocCHS 0x200000 and LangPolish 0x200
    // make 0x300200.
    const Case kCases[] = {
        {u"", true, 0},
        {u"   \t ", true, 0},
        {u"LangEnglish", true, 0x1},
        {u"langrussian\tLOCCHN", true, 0x400400},
        {u"\"LocJPN\"", true, 0x100000},
        {u"LocJPN LangPolish LocCHS", true, 0x300200},
        {u"Lang", false, 0},
    };
    for (const Case& c : kCases) {
        // The junk start value proves that an empty value writes mask 0 rather than leaving the
        // caller's number in place.
        uint32_t mask = 0xDEAD;
        EXPECT_EQ(ActMotdParseFlags(c.value, &mask), c.ok);
        if (c.ok) {
            EXPECT_EQ(mask, c.mask);
        }
    }
}

std::vector<uint32_t> WindowIds(int64_t now) {
    std::vector<ActMotdItem> items;
    ActMotdAddWindows(now, &items);
    std::vector<uint32_t> ids;
    for (const ActMotdItem& item : items)
        ids.push_back(item.headerId);
    return ids;
}

TEST(ActMotdRead, AWindowIsHiddenAtItsExactStartAndEndSecond) {
    const int64_t start = ActMotdUtcSeconds(2027, 3, 7, 19);
    const int64_t end = ActMotdUtcSeconds(2027, 3, 21, 19);
    EXPECT_EQ(start, 1804446000);  // 2027-03-07 19:00:00 UTC
    EXPECT_TRUE(WindowIds(start).empty());
    EXPECT_EQ(WindowIds(start + 1), (std::vector<uint32_t>{99837}));
    EXPECT_EQ(WindowIds(end - 1), (std::vector<uint32_t>{99837}));
    EXPECT_TRUE(WindowIds(end).empty());
    // Overlapping windows both show.
    EXPECT_EQ(WindowIds(ActMotdUtcSeconds(2027, 4, 16, 0)), (std::vector<uint32_t>{99841, 99843}));
    // The vectors compare in order, so 99855 ahead of 99853 pins the order in which the windows
    // are added, not that of their ids.
    EXPECT_EQ(WindowIds(ActMotdUtcSeconds(2027, 10, 20, 0)), (std::vector<uint32_t>{99855, 99853}));
}

TEST(ActMotdRead, TheYearEndWindowShowsOnBothSidesOfTheNewYear) {
    // The January times belong to a window that opened in the previous calendar year, so looking
    // at the current year's start alone would miss them.
    for (int64_t now : {ActMotdUtcSeconds(2026, 12, 31, 23), ActMotdUtcSeconds(2027, 1, 1, 1),
                        ActMotdUtcSeconds(2028, 1, 2, 19)}) {
        std::vector<ActMotdItem> items;
        ActMotdAddWindows(now, &items);
        ASSERT_EQ(items.size(), 1u) << now;
        EXPECT_EQ(items[0].headerId, 99859u);
        EXPECT_EQ(items[0].bodyId, 99860u);
        EXPECT_EQ(items[0].header, u"...");
    }
    EXPECT_TRUE(WindowIds(ActMotdUtcSeconds(2027, 1, 2, 20)).empty());
}

TEST(ActMotdRead, TheWeeklyRotationsStepEveryWeek) {
    // 222660 minutes are 154 days and 15 hours, so the first week begins on Monday 2001-06-04 at
    // 15:00 UTC.
    const int64_t first = ActMotdUtcSeconds(2001, 1, 1, 0) + 222660 * 60;
    const uint32_t bonus[] = {12, 130, 25, 24, 131, 129, 23, 132, 128, 12};
    const uint32_t event[] = {28, 9, 14, 92, 6, 30, 28, 9, 14, 92};
    // Ten weeks of 604800 seconds pass the end of both cycles: the bonus repeats after nine weeks,
    // the event after six.
    for (int64_t week = 0; week < 10; ++week) {
        EXPECT_EQ(ActMotdWeeklyBonus(first + week * 604800 + 1), bonus[week]) << week;
        EXPECT_EQ(ActMotdWeeklyEvent(first + week * 604800 + 1), event[week]) << week;
    }
    EXPECT_EQ(ActMotdWeeklyBonus(first + 604800 - 1), 12u);
    std::vector<ActMotdItem> items;
    // This is the exact second at which week 3 begins, and it already gives that week's values:
    // the start of a week is inclusive, unlike that of a yearly window.
    ActMotdAddWeekly(first + 3 * 604800, &items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].headerId, 100075u);  // bonus 24
    EXPECT_EQ(items[1].headerId, 100067u);  // event 92
}

}  // namespace
