// The message of the day's reader and its built-in calendar.
#include "Game/Ui/Account/ActMotdRead.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/TokenTable.h"

#include <ctime>

namespace {

// Gathers announcements from three sources: sections of a profile, yearly windows and two weekly
// cycles. Each reader appends to the caller's vector without clearing it, so the order of the
// calls is the order of the list. Sections are filtered by comparing their flag masks with the
// player's, and carry their own strings. Calendar items depend on the time passed in, in UTC
// seconds, and carry text ids beside placeholder strings.
const TokenEntry kTokens[] = {
    {u"LangEnglish", 0x1},      {u"LangKorean", 0x2},      {u"LangFrench", 0x4},     {u"LangGerman", 0x8},
    {u"LangItalian", 0x10},     {u"LangSpanish", 0x20},    {u"LangCHT", 0x40},       {u"LangCHS", 0x80},
    {u"LangJPN", 0x100},        {u"LangPolish", 0x200},    {u"LangRussian", 0x400},  {u"LocAmerica", 0x10000},
    {u"LocKorea", 0x20000},     {u"LocEurope", 0x40000},   {u"LocCHT", 0x80000},     {u"LocJPN", 0x100000},
    {u"LocCHS", 0x200000},      {u"LocCHN", 0x400000},
};

// Built on the first call and shared by later ones.
const CTokenTable& Tokens() {
    static const CTokenTable table = [] {
        CTokenTable t;
        TokenTableInit(&t, sizeof(kTokens) / sizeof(kTokens[0]), kTokens);
        return t;
    }();
    return table;
}

// Months and days count from 1 and hours are UTC. The start lies in the current year;
// endYearOffset is added to that year for the end.
struct Window {
    uint32_t startMonth, startDay, startHour;
    int32_t endYearOffset;
    uint32_t endMonth, endDay, endHour;
    uint32_t headerId, bodyId;
};

// A window across New Year needs two rows with the same texts. From 1 January the December row's
// start is taken in the new year and lies months ahead, so the row starting 1 January covers the
// rest. Other rows may overlap, as on 15 to 17 April, and then both are listed.
const Window kWindows[] = {
    {1, 24, 20, 0, 2, 7, 20, 99835, 99836},    {6, 20, 19, 0, 7, 4, 19, 99845, 99846},
    {10, 11, 19, 0, 11, 2, 20, 99855, 99856},  {12, 12, 20, 1, 1, 2, 20, 99859, 99860},
    {1, 1, 0, 0, 1, 2, 20, 99859, 99860},      {3, 7, 19, 0, 3, 21, 19, 99837, 99838},
    {4, 1, 7, 0, 4, 2, 7, 99839, 99840},       {4, 3, 19, 0, 4, 17, 19, 99841, 99842},
    {4, 15, 19, 0, 5, 6, 19, 99843, 79553},    {7, 17, 19, 0, 7, 31, 19, 99847, 99848},
    {8, 18, 19, 0, 9, 1, 19, 99849, 99850},    {9, 6, 19, 0, 9, 20, 19, 99851, 99852},
    {10, 1, 7, 0, 11, 1, 8, 99853, 99854},     {11, 14, 20, 0, 11, 28, 20, 99857, 99858},
};

struct Rotation {
    uint32_t value, headerId, bodyId;
};
const Rotation kBonus[] = {
    {24, 100075, 100076}, {12, 100069, 100070}, {25, 100073, 100074}, {23, 100081, 100082}, {128, 100085, 100086},
    {129, 100079, 100080}, {130, 100071, 100072}, {131, 100077, 100078}, {132, 100083, 100084},
};
const Rotation kEvent[] = {
    {28, 100057, 100058}, {9, 100065, 100066}, {14, 100063, 100064},
    {92, 100067, 100068}, {6, 100059, 100060}, {30, 100061, 100062},
};
// The order here is the schedule, while the rows above are found by value in any order. Each value
// needs a row there, and the lengths 9 and 6 are repeated in the modulo of the weekly functions.
const uint32_t kBonusWeeks[9] = {12, 130, 25, 24, 131, 129, 23, 132, 128};
const uint32_t kEventWeeks[6] = {28, 9, 14, 92, 6, 30};

// Whole weeks since the rotations' first week (minute 222660 after the
// start of 2001), never negative.
int64_t Week(int64_t now) {
    // 222660 minutes are 154 days and 15 hours, so week 0 begins on Monday 4 June 2001 at 15:00
    // UTC and the rotations change on Mondays at that hour. Earlier times count as week 0, which
    // keeps the table indexes from going negative.
    const int64_t minutes = (now - ActMotdUtcSeconds(2001, 1, 1, 0)) / 60 - 222660;
    return minutes < 0 ? 0 : minutes / 10080;
}

void AddRotation(const Rotation rows[], size_t count, uint32_t value, std::vector<ActMotdItem>* out) {
    for (size_t i = 0; i < count; ++i)
        if (rows[i].value == value)
            out->push_back({u"...", u"...", rows[i].headerId, rows[i].bodyId});
}

}  // namespace

// Languages take bits from 0 up and territories from 16 up, matching kTokens: territory 2 with
// language 3 gives 0x40008, LocEurope and LangGerman. The remainders keep both shift counts below
// 32.
uint32_t ActMotdPlayerMask(int32_t territory, uint32_t language) {
    return (0x10000u << (uint32_t(territory) % 32)) | (1u << (language % 32));
}

// A null or empty value succeeds with mask 0. On an unknown token it returns false, and the mask
// then holds just the bits read before it.
bool ActMotdParseFlags(const char16_t value[], uint32_t* mask) {
    *mask = 0;
    const char16_t* cursor = value ? value : u"";
    char16_t token[256];
    while (StrTokenize(&cursor, token, 256, u" \t\"")) {
        // The match moves its cursor, so it gets a copy and the token stays whole for the log
        // line.
        const char16_t* at = token;
        int32_t id = -1;
        if (!TokenTableMatch(&Tokens(), &at, &id)) {
            char text[512];
            StrToUtf8(text, token, sizeof(text));
            LogWrite(LOG_ERROR, "Unknown flag token '%s' in MotD file", text);
            return false;
        }
        *mask |= uint32_t(id);
    }
    return true;
}

void ActMotdReadProfile(HProfile profile, uint32_t playerMask, std::vector<ActMotdItem>* out) {
    HProfSectionEnum sections = ProfileEnumSections(profile);
    while (const char16_t* section = ProfileEnumNextSection(sections)) {
        if (StrCmpI(section, u"ChatFilter") == 0)
            continue;
        uint32_t exact = 0, partial = 0;
        // A missing key reads as empty and sets no condition; an unknown token drops the whole
        // section.
        if (!ActMotdParseFlags(ProfileGetString(profile, section, u"exact", u""), &exact) ||
            !ActMotdParseFlags(ProfileGetString(profile, section, u"partial", u""), &partial))
            continue;
        // Every exact flag must be the player's, and at least one partial flag if there are any.
        // With partial "LocEurope LocAmerica" (0x50000), player 0x40008 sees the section and
        // player 0x20008 does not.
        if ((exact & playerMask) != exact || (partial && !(partial & playerMask)))
            continue;
        out->push_back({ProfileGetString(profile, section, u"header", u""),
                        ProfileGetString(profile, section, u"text", u""), ACT_MOTD_TEXT_SHOWN,
                        ACT_MOTD_TEXT_SHOWN});
    }
    ProfileEnumClose(sections);
}

void ActMotdReadText(const char16_t text[], unsigned chars, uint32_t playerMask, std::vector<ActMotdItem>* out) {
    HProfile profile = ProfileCreate();
    ProfileAddText(profile, text, chars);
    ActMotdReadProfile(profile, playerMask, out);
    ProfileClose(profile);
}

// Years are counted from March, so a leap day falls at the end and shifts no later month. For 1
// January 2001 that gives y = 2000, era 5, yoe 0 and doy 306, hence 730485 + 306 - 719468 = 11323
// days after 1 January 1970.
int64_t ActMotdUtcSeconds(int32_t year, uint32_t month, uint32_t day, uint32_t hour) {
    // Days from the civil date (proleptic Gregorian calendar).
    const int64_t y = int64_t(year) - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are lowered by 399 first to round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (int64_t(month) + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + int64_t(day) - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + int64_t(hour) * 3600;
}

void ActMotdAddWindows(int64_t now, std::vector<ActMotdItem>* out) {
    const time_t t = time_t(now);
    struct tm utc{};
    gmtime_r(&t, &utc);
    const int32_t year = utc.tm_year + 1900;
    for (const Window& w : kWindows) {
        const int64_t start = ActMotdUtcSeconds(year, w.startMonth, w.startDay, w.startHour);
        const int64_t end = ActMotdUtcSeconds(year + w.endYearOffset, w.endMonth, w.endDay, w.endHour);
        // Both ends are exclusive. On 20 December 2023 the December row runs from 12 December 2023
        // to 2 January 2024, both at 20:00.
        if (start < now && now < end)
            out->push_back({u"...", u"...", w.headerId, w.bodyId});
    }
}

uint32_t ActMotdWeeklyBonus(int64_t now) {
    return kBonusWeeks[Week(now) % 9];
}

uint32_t ActMotdWeeklyEvent(int64_t now) {
    return kEventWeeks[Week(now) % 6];
}

// Adds one bonus and one event item, bonus first. In week 10 these are values 130 (10 % 9 = 1) and
// 6 (10 % 6 = 4); the same pair returns after 18 weeks.
void ActMotdAddWeekly(int64_t now, std::vector<ActMotdItem>* out) {
    AddRotation(kBonus, sizeof(kBonus) / sizeof(kBonus[0]), ActMotdWeeklyBonus(now), out);
    AddRotation(kEvent, sizeof(kEvent) / sizeof(kEvent[0]), ActMotdWeeklyEvent(now), out);
}
