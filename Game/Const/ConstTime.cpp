// Dates, clock times and durations as coded texts.
#include "Game/Const/ConstTime.h"

#include "Base/Rtl/Str.h"
#include "Base/Rtl/Time.h"
#include "Game/Const/ConstData.h"

namespace {

// Turns file times, broken-down dates and second counts into coded texts. Each formatter starts
// the output with ConstCodedInit and a text id, then adds parameters tagged with the kind that
// names their place. Month, weekday and unit names go in as text ids from the tables below.
// Formatters that can refuse their input do so before the init, so a false return leaves the
// output untouched.
constexpr uint32_t TEXT_DATE_LONG = 1631;
constexpr uint32_t TEXT_DATE_FLAGGED = 1630;
constexpr uint32_t TEXT_DATE = 61774;
constexpr uint32_t TEXT_HMS = 31895;
constexpr uint32_t TEXT_MS = 31896;
constexpr uint32_t TEXT_UNIT_COUNT = 1635;
constexpr uint32_t TEXT_HOURS_MINUTES = 59835;
constexpr uint32_t TEXT_CLOCK_AM_PM = 1634;
constexpr uint32_t TEXT_CLOCK = 100275;
constexpr uint32_t TEXT_BEFORE_NOON = 1632;
constexpr uint32_t TEXT_AFTER_NOON = 1633;
constexpr unsigned MONTHS = 13;  // index 0 is no month

// Slot 0 is a filler so that months 1..12 index directly: month 3 is 1608 in the first row and
// 1620 in the second.
const uint32_t s_monthStr[2][MONTHS] = {
    {TEXT_ID_NONE, 1606, 1607, 1608, 1609, 1610, 1611, 1612, 1613, 1614, 1615, 1616, 1617},
    {TEXT_ID_NONE, 1618, 1619, 1620, 1621, 1622, 1623, 1624, 1625, 1626, 1627, 1628, 1629},
};
const uint32_t s_dayStr[7] = {1592, 1593, 1594, 1595, 1596, 1597, 1598};
// Indexed by time unit, so the order must follow the unit numbering, from second at 0 to year at
// 6.
const uint32_t s_unitStrs[7] = {1636, 1637, 1638, 1639, 1640, 1641, 1642};

// Goes in as a literal to keep the leading zero: 7 becomes "07". The width is a minimum, so 100
// stays "100".
void AddTwoDigits(ConstCodedText* out, uint32_t kind, uint32_t value) {
    char16_t text[CONST_CODED_LITERAL_CHARS];
    StrPrintf(text, CONST_CODED_LITERAL_CHARS, u"%02u", value);
    ConstCodedAddLiteral(out, kind, text);
}

}  // namespace

void ConstTimeFormatDateLong(uint64_t fileTime, ConstCodedText* out) {
    OsDate date;
    OsFileTimeToLocalDate(fileTime, &date);
    ConstCodedInit(out, TEXT_DATE_LONG);
    // The cast and the remainder keep the index within 0..6 whatever the date holds, even for a
    // negative day.
    ConstCodedAddCoded(out, CONST_TEXT_PARAM_CODED1, s_dayStr[unsigned(date.dayOfWeek) % 7]);
    ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER2, uint32_t(date.day));
    ConstCodedAddCoded(out, CONST_TEXT_PARAM_CODED3, ConstTimeGetMonthText(unsigned(date.month), false));
    ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER4, uint32_t(date.year));
}

void ConstTimeFormatDate(uint64_t fileTime, bool flag, ConstCodedText* out) {
    OsDate date;
    OsFileTimeToLocalDate(fileTime, &date);
    // The flag changes only the text id; both texts get the same day, month and year parameters.
    ConstCodedInit(out, flag ? TEXT_DATE_FLAGGED : TEXT_DATE);
    ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER2, uint32_t(date.day));
    ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER3, uint32_t(date.month));
    ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER4, uint32_t(date.year));
}

// 3725 seconds give "01", "02", "05" with the hours text; 125 seconds give "02", "05" with the
// short one. Hours are not wrapped into days.
void ConstTimeFormatHms(uint32_t seconds, ConstCodedText* out) {
    uint32_t hours = seconds / 3600, minutes = seconds / 60 % 60;
    ConstCodedInit(out, hours ? TEXT_HMS : TEXT_MS);
    if (hours)
        AddTwoDigits(out, CONST_TEXT_PARAM_LITERAL1, hours);
    // Minutes and seconds keep kinds 2 and 3 in the short text too, where kind 1 is simply not
    // added.
    AddTwoDigits(out, CONST_TEXT_PARAM_LITERAL2, minutes);
    AddTwoDigits(out, CONST_TEXT_PARAM_LITERAL3, seconds % 60);
}

bool ConstTimeFormatUnit(ConstTimeUnitCount desc, ConstCodedText* out) {
    // The bound is the length of s_unitStrs, so a new unit needs both changed together.
    if (desc.timeUnit >= 7) {
        CONST_REFUSE("simpleElapsedDesc.timeUnit < arrsize(s_unitStrs)", desc.timeUnit);
        return false;
    }
    ConstCodedInit(out, TEXT_UNIT_COUNT);
    ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER1, desc.count);
    ConstCodedAddCoded(out, CONST_TEXT_PARAM_CODED1, s_unitStrs[desc.timeUnit]);
    return true;
}

// The split yields a single unit and its count, so the text names one unit only.
void ConstTimeFormatElapsed(uint32_t seconds, ConstCodedText* out) {
    TimeDuration duration;
    TimeSplitDuration(seconds, &duration);
    ConstTimeFormatUnit({duration.unit, duration.count}, out);
}

// Both parts are added even when zero, and leftover seconds are dropped: 7500 gives 2 hours 5
// minutes, 59 gives 0 and 0.
void ConstTimeFormatHoursMinutes(uint32_t seconds, ConstCodedText* out) {
    ConstCodedInit(out, TEXT_HOURS_MINUTES);
    ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER1, seconds / 3600);
    ConstCodedAddCoded(out, CONST_TEXT_PARAM_CODED1, s_unitStrs[TIME_UNIT_HOUR]);
    ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER2, seconds / 60 % 60);
    ConstCodedAddCoded(out, CONST_TEXT_PARAM_CODED2, s_unitStrs[TIME_UNIT_MINUTE]);
}

uint32_t ConstTimeGetMonthText(unsigned month, bool second) {
    // Month 0 lies inside the table but is refused as well, so that the filler is reported instead
    // of being returned silently.
    if (month == 0 || month >= MONTHS) {
        CONST_REFUSE("month < arrsize(s_monthStr)", month);
        return TEXT_ID_NONE;
    }
    return s_monthStr[second ? 1 : 0][month];
}

bool ConstTimeFormatClockDate(const OsDate& date, unsigned flags, ConstCodedText* out) {
    bool use24 = flags & CONST_CLOCK_24H, showAmPm = flags & CONST_CLOCK_AM_PM;
    if (use24 && showAmPm) {
        CONST_REFUSE("!showAmPm || !use24", flags);
        return false;
    }
    unsigned hour = unsigned(date.hour);
    // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1. The 24-hour clock keeps
    // the hour as it is.
    unsigned shown = use24 ? hour : (hour % 12 ? hour % 12 : 12);
    char16_t hourText[CONST_CODED_LITERAL_CHARS];
    StrPrintf(hourText, CONST_CODED_LITERAL_CHARS, (flags & CONST_CLOCK_PAD_HOUR) ? u"%02u" : u"%u", shown);
    ConstCodedInit(out, showAmPm ? TEXT_CLOCK_AM_PM : TEXT_CLOCK);
    ConstCodedAddLiteral(out, CONST_TEXT_PARAM_LITERAL1, hourText);
    AddTwoDigits(out, CONST_TEXT_PARAM_LITERAL2, uint32_t(date.minute));
    // Tested on the full hour, because a shown 12 can be midnight or noon. The parameter is added
    // for either text.
    ConstCodedAddCoded(out, CONST_TEXT_PARAM_CODED3, hour < 12 ? TEXT_BEFORE_NOON : TEXT_AFTER_NOON);
    return true;
}

bool ConstTimeFormatClock(uint64_t fileTime, unsigned flags, ConstCodedText* out) {
    OsDate date;
    // The UTC flag matters only here, where the file time is broken down; ConstTimeFormatClockDate
    // takes the date as given.
    if (flags & CONST_CLOCK_UTC)
        OsFileTimeToDate(fileTime, &date);
    else
        OsFileTimeToLocalDate(fileTime, &date);
    return ConstTimeFormatClockDate(date, flags, out);
}
