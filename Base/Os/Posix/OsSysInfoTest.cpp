/*
 * Checks system information, locale and time-format mapping, GUIDs, date conversion and the byte
 * hash. Results that follow from the input are compared with fixed values, while those that depend
 * on the machine, such as memory size or clock rate, only get loose bounds. The tests share one
 * process and its environment: LC_ALL, LC_MESSAGES, LANG and TZ keep what a test sets, so a test
 * that depends on them has to set its own values first.
 */
#include "Base/Os/OsDate.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Guid.h"
#include "Base/Rtl/Hash.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstddef>
#include <cstring>
#include <string>

// Pins the record's binary layout: a field inserted, resized or realigned shifts one of these
// offsets. The last field starts at 176 and takes 4 bytes, which agrees with the size of 180
// expected in the next test.
TEST(OsSysInfo, RecordLayout) {
    EXPECT_EQ(offsetof(OsSystemInfo, size), 2u);
    EXPECT_EQ(offsetof(OsSystemInfo, processorVendor), 12u);
    EXPECT_EQ(offsetof(OsSystemInfo, osBuild), 28u);
    EXPECT_EQ(offsetof(OsSystemInfo, adapterId2), 40u);
    EXPECT_EQ(offsetof(OsSystemInfo, adapterDescription), 52u);
    EXPECT_EQ(offsetof(OsSystemInfo, soundName), 136u);
    EXPECT_EQ(offsetof(OsSystemInfo, soundVersion), 176u);
}

TEST(OsSysInfo, FillsTheRecord) {
    OsGraphicsInfo graphics = {0x10DE, 0x1234, 2048, "Test adapter", "driver"};
    // The setters have to run before OsGetSystemInfo, which copies what they stored.
    OsSetGraphicsInfo(graphics);
    OsSetSoundInfo("A sound device with a long name", "alsa", 1, 2, 3);
    OsSystemInfo info;
    OsGetSystemInfo(&info);
    EXPECT_EQ(info.version, 3);
    EXPECT_EQ(info.size, 180);
    EXPECT_GE(info.processorCount, 1);
    EXPECT_GT(info.physicalMb, 0u);
    EXPECT_GT(info.osMajor, 0);
    EXPECT_EQ(info.directXLevel, 0);
    EXPECT_EQ(info.adapterId1, 0x10DEu);
    EXPECT_EQ(info.adapterId2, 0x1234u);
    EXPECT_EQ(info.videoMb, 2048u);
    EXPECT_STREQ(info.adapterDescription, "Test adapter");
    // The name is longer than its 24-byte field and leaves no room for a terminator, so the string
    // is built with an explicit length.
    EXPECT_EQ(std::string(info.soundName, 24), "A sound device with a lo");
    EXPECT_STREQ(info.soundDriver, "alsa");
    // Works out to 0x20013: 3 in the low bits, 1 from bit 4, 2 from bit 16.
    EXPECT_EQ(info.soundVersion, 3u | (1u | 2u << 12) << 4);
#if defined(__x86_64__)
    EXPECT_TRUE(info.processorFlags & OS_CPU_SSE2);  // every x86-64 processor has it
    ASSERT_TRUE(info.processorFlags & OS_CPU_TSC);
    EXPECT_GT(info.processorMhz, 100);
#endif
}

TEST(OsSysInfo, CpuFlags) {
    const uint32_t features = (1u << 15) | (1u << 23) | (1u << 25) | (1u << 26) | (1u << 4);
    // Bit 31 of the extended features is set here too, yet no 3DNow! flag is expected, because
    // that flag also requires the AMD vendor text.
    EXPECT_EQ(OsCpuFlagsFromIds("GenuineIntel", features, 1, 1u << 31),
              OS_CPU_CMOV | OS_CPU_MMX | OS_CPU_SSE | OS_CPU_SSE2 | OS_CPU_TSC | OS_CPU_SSE3);
    EXPECT_EQ(OsCpuFlagsFromIds("AuthenticAMD", 0, 0, 1u << 31), OS_CPU_AMD_3DNOW);
    EXPECT_EQ(OsCpuFlagsFromIds("AuthenticAMD", 1u << 28, 1u << 7, 0),
              OS_CPU_HYPERTHREADING | OS_CPU_SPEEDSTEP);
    EXPECT_EQ(OsCpuFlagsFromIds("AuthenticAMD", 0, 0, 0), 0);  // no time-stamp counter: no clock measured
}

TEST(OsSysInfo, LocaleMapping) {
    struct Case {
        const char* locale;
        unsigned language;
        unsigned codePage;
        int country;
    };
    // Columns are locale, language index, code page index and country. "zh" without a territory
    // has no language but does have a code page, and "fr_CA" is French by language while its
    // country is that of North America.
    const Case kCases[] = {
        {"en_US.UTF-8", 0, 1, 0},    {"ko_KR.UTF-8", 1, 2, 1},
        {"fr_CA", 2, 1, 0},          {"de_DE@euro", 3, 1, -1},
        {"it_IT", 4, 1, -1},         {"ca_ES.UTF-8", 5, 1, -1},
        {"eu_ES", 5, 1, -1},         {"zh_TW.UTF-8", 6, 3, -1},
        {"zh_HK", 6, 3, -1},         {"zh_CN.GB18030", 7, 4, -1},
        {"zh_SG", 7, 4, -1},         {"zh", 0, 4, -1},
        {"ja_JP.eucJP", 8, 5, -1},   {"pl_PL", 9, 6, -1},
        {"ru_RU.KOI8-R", 10, 7, -1}, {"C", 0, 1, -1},
        {"th_TH", 0, 0, -1},         {"", 0, 0, -1},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(OsLanguageFromLocale(c.locale), c.language) << c.locale;
        EXPECT_EQ(OsCodePageIndexFromLocale(c.locale), c.codePage) << c.locale;
        EXPECT_EQ(OsCountryFromLocale(c.locale), c.country) << c.locale;
    }
    // LC_ALL is looked at first, so it decides whatever the other variables hold.
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    EXPECT_EQ(OsGetDefaultLanguage(), 2u);
    unsetenv("LC_ALL");
    // The empty LC_MESSAGES must be skipped for LANG to be reached; Japanese proves that it was.
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(OsGetDefaultLanguage(), 8u);
}

TEST(OsSysInfo, TimeFormatFlags) {
    struct Case {
        const char* pattern;
        unsigned flags;
    };
    // The expected numbers are sums of 1 (24-hour), 2 (marker) and 4 (leading zero), so "%H:%M" is
    // 1 + 4 = 5. A pattern with no hour gives 0.
    const Case kCases[] = {
        {"%l:%M %p", 2},                    // h:mm tt
        {"%H:%M", 5},                       // HH:mm
        {"%I:%M %p", 6},                    // hh:mm tt
        {"%k:%M", 1},                       // H:mm
        {"%I:%M", 4},                       // hh:mm
        {"%r", 6},                          // the POSIX 12-hour form
        {"%T", 5},       {"%-I:%M %P", 2},  // no leading zero
        {"%M:%S", 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(OsTimeFormatFlagsFromPattern(c.pattern), c.flags) << c.pattern;
    // LC_ALL overrides LC_TIME and LANG, which makes the result independent of the user's
    // settings.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(OsGetTimeFormatFlags(), 5u);  // "%H:%M:%S"
}

// FILETIME values below were computed with Python's datetime.
TEST(OsDate, PackedCalendarValue) {
    // The low 16 bits count days from 1900-01-01 and the high 16 bits minutes of the day. In the
    // second case 1 day and 60 minutes add 25 hours, or 900000000000 units of 100 ns; in the
    // third, 1439 minutes are 23:59.
    EXPECT_EQ(OsPackedTimeToFileTime(0), 94354848000000000ull);                     // 1900-01-01 00:00
    EXPECT_EQ(OsPackedTimeToFileTime(1 | 60 << 16), 94355748000000000ull);          // 1900-01-02 01:00
    EXPECT_EQ(OsPackedTimeToFileTime(65535 | 1439u << 16), 150977951400000000ull);  // 2079-06-06 23:59
}

TEST(OsDate, Conversions) {
    struct Case {
        uint64_t fileTime;
        OsDate date;
    };
    // Dates are written as year, month, day, weekday with Sunday as 0, hour, minute, second. The
    // first row is the FILETIME epoch, and the third is a leap day in a century year.
    const Case kCases[] = {
        {0, {1601, 1, 1, 1, 0, 0, 0}},
        {94354848000000000ull, {1900, 1, 1, 1, 0, 0, 0}},
        {125963423990000000ull, {2000, 2, 29, 2, 23, 59, 59}},
        {134416632050000000ull, {2026, 12, 13, 0, 19, 20, 5}},
    };
    for (const Case& c : kCases) {
        OsDate date;
        // A second has 10000000 units, so this is the last unit of the same second and must not
        // round up to the next.
        OsFileTimeToDate(c.fileTime + 9999999, &date);  // fractions of a second are dropped
        EXPECT_EQ(date.year, c.date.year);
        EXPECT_EQ(date.month, c.date.month);
        EXPECT_EQ(date.day, c.date.day);
        EXPECT_EQ(date.dayOfWeek, c.date.dayOfWeek) << date.year;
        EXPECT_EQ(date.hour, c.date.hour);
        EXPECT_EQ(date.minute, c.date.minute);
        EXPECT_EQ(date.second, c.date.second);
        OsDate withOtherWeekday = c.date;
        withOtherWeekday.dayOfWeek = 6;  // ignored
        EXPECT_EQ(OsDateToFileTime(withOtherWeekday), c.fileTime);
    }
    // In turn: 29 February in a common year, month 13, 31 April, hour 24, a year before the epoch,
    // and month 0.
    const OsDate kInvalid[] = {
        {2001, 2, 29, 0, 0, 0, 0}, {2000, 13, 1, 0, 0, 0, 0},  {2000, 4, 31, 0, 0, 0, 0},
        {2000, 1, 1, 0, 24, 0, 0}, {1600, 12, 31, 0, 0, 0, 0}, {2000, 0, 1, 0, 0, 0, 0},
    };
    // Invalid dates give 0, which is also the valid result for 1601-01-01 00:00:00, so 0 alone
    // does not tell the two apart.
    for (const OsDate& date : kInvalid)
        EXPECT_EQ(OsDateToFileTime(date), 0u) << date.year << "-" << date.month << "-" << date.day;

    // POSIX rules count the offset westwards, so -9 means nine hours ahead of UTC: 19:20:05 on
    // Sunday becomes 04:20:05 on Monday.
    setenv("TZ", "JST-9", 1);  // a POSIX rule: no time-zone files needed
    tzset();
    OsDate local;
    OsFileTimeToLocalDate(134416632050000000ull, &local);  // 2026-12-14 04:20:05 in Tokyo
    EXPECT_EQ(local.day, 14);
    EXPECT_EQ(local.hour, 4);
    EXPECT_EQ(local.dayOfWeek, 1);
}

TEST(OsSysInfo, Guids) {
    Guid a, b;
    ASSERT_EQ(OsCreateGuid(&a), 1u);
    ASSERT_EQ(OsCreateGuid(&b), 1u);
    EXPECT_NE(memcmp(&a, &b, sizeof(Guid)), 0);
    // The version nibble and the two variant bits are the only fixed bits; the rest is random, so
    // two GUIDs are merely expected to differ.
    EXPECT_EQ(a.data3 >> 12, 4);
    EXPECT_EQ(a.data4[0] & 0xC0, 0x80);
}

TEST(OsSysInfo, NamesAndWipe) {
    char16_t name[256];
    OsGetComputerName(256, name);
    EXPECT_NE(name[0], 0);
    OsGetUserName(256, name);
    EXPECT_NE(name[0], 0);
    // Three units hold two characters and the zero, so a longer user name must be cut.
    char16_t tiny[3];
    OsGetUserName(3, tiny);
    EXPECT_LE(std::u16string(tiny).size(), 2u);

    char secret[16] = "password";
    OsWipeMemory(secret, sizeof(secret));
    for (char ch : secret)
        EXPECT_EQ(ch, 0);
}

// The mixing table is fixed: these values pin it and the byte hash.
TEST(Hash, BytesHash) {
    HashState state;
    // Hashing no bytes still has a defined, non-zero result.
    HashBytes(&state, "", 0);
    EXPECT_EQ(state.value, 0x325D1EAEu);
    const uint32_t* table = HashGetMixTable();
    EXPECT_EQ(table[0], 0x2EB3C21Du);
    EXPECT_EQ(table[1], 0xA6F1D482u);
    EXPECT_EQ(table[2], 0xBE24628Fu);
    EXPECT_EQ(table[3], 0x35699E30u);
    EXPECT_EQ(table[4], 0xBDF047A3u);
    EXPECT_EQ(table[255], 0x25DC80A4u);

    HashState a;
    HashBytes(&a, "a", 1);
    EXPECT_EQ(a.value, 0xC4F74737u);
    HashState word;
    HashBytes(&word, "Hollowmere", 10);
    EXPECT_EQ(word.value, 0x865F0D4Eu);
    // The state carries over between calls, so hashing in pieces must equal hashing the whole at
    // once.
    HashState pieces;
    HashBytes(&pieces, "Hollow", 6);
    HashBytes(&pieces, "mere", 4);
    EXPECT_EQ(pieces.value, word.value);
    // Feeds each byte value once, including those above 127, where a signed char would give a
    // different number.
    uint8_t all[256];
    for (int i = 0; i < 256; ++i)
        all[i] = uint8_t(i);
    HashState every;
    HashBytes(&every, all, 256);
    EXPECT_EQ(every.value, 0x3F95CBE4u);
}
