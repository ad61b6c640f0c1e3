// Dates, clock times and durations as coded texts in the player's language,
// and month names.
#pragma once

#include "Game/Const/ConstCodedText.h"
#include "Base/Os/OsDate.h"

#include <cstdint>

enum : unsigned {
    CONST_CLOCK_24H = 1,
    CONST_CLOCK_AM_PM = 2,
    CONST_CLOCK_PAD_HOUR = 4,
    CONST_CLOCK_UTC = 8,
};

struct ConstTimeUnitCount {
    unsigned timeUnit;  // 0 second .. 6 year
    uint32_t count;
};

void ConstTimeFormatDateLong(uint64_t fileTime, ConstCodedText* out);
void ConstTimeFormatDate(uint64_t fileTime, bool flag, ConstCodedText* out);
void ConstTimeFormatHms(uint32_t seconds, ConstCodedText* out);
// False for a unit beyond 6.
bool ConstTimeFormatUnit(ConstTimeUnitCount desc, ConstCodedText* out);
void ConstTimeFormatElapsed(uint32_t seconds, ConstCodedText* out);
void ConstTimeFormatHoursMinutes(uint32_t seconds, ConstCodedText* out);
// TEXT_ID_NONE for a month outside 1..12.
uint32_t ConstTimeGetMonthText(unsigned month, bool second);
// False when 24-hour clock and am/pm are asked for together.
bool ConstTimeFormatClock(uint64_t fileTime, unsigned flags, ConstCodedText* out);
// The same from a date already broken down.
bool ConstTimeFormatClockDate(const OsDate& date, unsigned flags, ConstCodedText* out);
