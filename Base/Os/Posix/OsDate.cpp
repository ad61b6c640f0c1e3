// Calendar conversions with the proleptic Gregorian calendar; local time
// comes from the C library's time-zone rules.
#include "Base/Os/OsDate.h"

#include "Base/Rtl/Assert.h"

#include <time.h>

namespace {

// File times count in units of 100 ns.
constexpr uint64_t kTicksPerSecond = 10000000;
constexpr uint64_t kTicksPerDay = 864000000000ull;
// Days from 1601-01-01 to 1970-01-01.
constexpr int64_t kDays1601To1970 = 134774;

// Days since 1970-01-01 of a civil date (valid for any year).
int64_t OsDaysFromCivil(int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    year -= month <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives era -1, not 0.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = unsigned(year - era * 400);
    // March becomes month 0 and February month 11; April 1 gives (153 * 1 + 2) / 5 + 1 - 1 = 31,
    // the length of March.
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days. For 1970-01-01 the era is 4 and doe is 135080: 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + int64_t(doe) - 719468;
}

// The inverse of OsDaysFromCivil, with the same March-based years and the same rounding down for
// negative days.
void OsCivilFromDays(int64_t days, OsDate* date) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = unsigned(days - era * 146097);
    // Takes out the leap days passed so far in the era, so that dividing by 365 gives the year, 0
    // to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    date->day = int32_t(doy - (153 * mp + 2) / 5 + 1);
    date->month = int32_t(mp < 10 ? mp + 3 : mp - 9);
    date->year = int32_t(int64_t(yoe) + era * 400 + (date->month <= 2));
}

bool OsIsLeap(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

void OsDateFromSeconds(int64_t secondsSince1601, OsDate* date) {
    int64_t days = secondsSince1601 / 86400;
    int64_t rest = secondsSince1601 % 86400;
    OsCivilFromDays(days - kDays1601To1970, date);
    // 1601-01-01 was a Monday.
    date->dayOfWeek = int32_t((days + 1) % 7);
    date->hour = int32_t(rest / 3600);
    date->minute = int32_t(rest / 60 % 60);
    date->second = int32_t(rest % 60);
}

}  // namespace

// The low 16 bits count days and the high 16 bits minutes, both added to OS_FILETIME_1900:
// 0x003C0001 is one day and 60 minutes after it.
uint64_t OsPackedTimeToFileTime(uint32_t packed) {
    uint64_t days = packed & 0xFFFF;
    uint64_t minutes = packed >> 16;
    return days * kTicksPerDay + minutes * 600000000ull + OS_FILETIME_1900;
}

void OsFileTimeToDate(uint64_t fileTime, OsDate* date) {
    ASSERTMSG(date, "desc");
    OsDateFromSeconds(int64_t(fileTime / kTicksPerSecond), date);
}

void OsFileTimeToLocalDate(uint64_t fileTime, OsDate* date) {
    ASSERTMSG(date, "desc");
    int64_t seconds = int64_t(fileTime / kTicksPerSecond);
    time_t unixTime = time_t(seconds - kDays1601To1970 * 86400);
    tm local;
    // When the C library cannot convert the time, the date is given in UTC.
    if (!localtime_r(&unixTime, &local)) {
        OsDateFromSeconds(seconds, date);
        return;
    }
    // tm_gmtoff is in seconds east of UTC with daylight saving included, so two hours ahead adds
    // 7200.
    OsDateFromSeconds(seconds + local.tm_gmtoff, date);
}

uint64_t OsDateToFileTime(const OsDate& date) {
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An invalid field gives 0, as does 1601-01-01 00:00:00 itself. The month must pass here
    // before it indexes kMonthDays; dayOfWeek is ignored.
    if (date.year < 1601 || date.year > 30827 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.hour < 0 || date.hour > 23 || date.minute < 0 || date.minute > 59 || date.second < 0 ||
        date.second > 59)
        return 0;
    int monthDays = kMonthDays[date.month - 1] + (date.month == 2 && OsIsLeap(date.year) ? 1 : 0);
    if (date.day > monthDays)
        return 0;
    int64_t days = OsDaysFromCivil(date.year, unsigned(date.month), unsigned(date.day)) + kDays1601To1970;
    return uint64_t(days) * kTicksPerDay +
           uint64_t(date.hour * 3600 + date.minute * 60 + date.second) * kTicksPerSecond;
}
