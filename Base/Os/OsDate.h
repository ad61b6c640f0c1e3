// Calendar dates: the broken-down date, the packed calendar value (days since
// 1900-01-01 in the low 16 bits, minute of the day in the high 16 bits) and
// conversions to and from FILETIME (100-ns units since 1601-01-01 UTC).
#pragma once

#include <cstdint>

struct OsDate {
    int32_t year;
    int32_t month;      // 1-12
    int32_t day;        // 1-31
    int32_t dayOfWeek;  // 0 = Sunday
    int32_t hour;
    int32_t minute;
    int32_t second;
};

constexpr uint64_t OS_FILETIME_1900 = 94354848000000000ull;  // 1900-01-01 00:00 UTC

uint64_t OsPackedTimeToFileTime(uint32_t packed);
void OsFileTimeToDate(uint64_t fileTime, OsDate* date);
void OsFileTimeToLocalDate(uint64_t fileTime, OsDate* date);
// The date's FILETIME (day of week ignored), or 0 when the date is invalid.
uint64_t OsDateToFileTime(const OsDate& date);
