// Key names, dates, clock times and durations from the constant tables
// reach their texts through the text system, parameters and all.
#include "Game/Ui/UiConstText.h"

#include <gtest/gtest.h>

#include "Base/Os/OsDate.h"
#include "Game/Const/ConstKey.h"
#include "Game/Const/ConstTime.h"
#include "Game/Ui/UiTextTestUtil.h"

namespace {

// 2026-12-14 12:00 UTC as a FILETIME (100 ns since 1601): the same day in
// every time zone within eleven hours of UTC.
constexpr uint64_t kNoonDec14 = (uint64_t(1797249600) + 11644473600ull) * 10000000ull;

TEST(UiConstText, KeyNamesDatesClocksAndDurationsDecode) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    ConstCodedText coded;
    ASSERT_TRUE(ConstKeyGetText(33, &coded));  // the second function key
    EXPECT_EQ(texts.Decode(UiConstTextEncode(coded)), u"F2");
    ConstTimeFormatDateLong(kNoonDec14, &coded);
    EXPECT_EQ(texts.Decode(UiConstTextEncode(coded)), u"Monday, December 14, 2026");
    ConstTimeFormatDate(kNoonDec14, false, &coded);
    EXPECT_EQ(texts.Decode(UiConstTextEncode(coded)), u"14.12.2026");
    ConstTimeFormatHms(3725, &coded);
    EXPECT_EQ(texts.Decode(UiConstTextEncode(coded)), u"01:02:05");
    ConstTimeFormatHms(59, &coded);
    EXPECT_EQ(texts.Decode(UiConstTextEncode(coded)), u"00:59");
    OsDate date{};
    date.year = 2026, date.month = 12, date.day = 14, date.hour = 0, date.minute = 5;
    ASSERT_TRUE(ConstTimeFormatClockDate(date, 2, &coded));
    EXPECT_EQ(texts.Decode(UiConstTextEncode(coded)), u"12:05 AM");
    date.hour = 13, date.minute = 7;
    ASSERT_TRUE(ConstTimeFormatClockDate(date, 1, &coded));
    EXPECT_EQ(texts.Decode(UiConstTextEncode(coded)), u"13:07");
    ConstTimeFormatElapsed(3 * 86400 + 5, &coded);
    EXPECT_EQ(texts.Decode(UiConstTextEncode(coded)), u"3 day(s)");
}

}  // namespace
