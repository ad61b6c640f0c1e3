// The roster's member order and last-seen times.
#include "Game/Ui/Game/Guild/GuildMemberOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Checks the last-seen arithmetic, the roster order and the name comparison on plain values,
// without a guild client. The offline and online keys are stamped with this tick and sorted at the
// same tick, so no time has passed and the reported minutes alone decide. The arithmetic test
// instead places its stamps before this tick.
constexpr uint32_t kNow = 10'000'000;

TEST(GuildMemberOrder, LastSeenAddsTheTimeSinceTheMinutesArrived) {
    struct Case {
        uint32_t sinceMs, minutes;
        uint32_t seconds;
        TimeDuration split;
    };
    // Milliseconds are cut to whole seconds before the minutes are added: 59,999 ms and 1 minute
    // give 59 + 60 = 119 seconds, still 1 minute. In the last row 0x4444445 minutes are
    // 4,294,967,340 seconds, 45 above the u32 maximum; in 32 bits they would wrap to 44 and, with
    // the 5 elapsed seconds, show 49.
    const Case cases[] = {
        {0, 50, 3000, {TIME_UNIT_MINUTE, 50}},
        {59'999, 1, 119, {TIME_UNIT_MINUTE, 1}},
        {0, 180, 10800, {TIME_UNIT_HOUR, 3}},
        {60'000, 179, 10800, {TIME_UNIT_HOUR, 3}},
        // Server minutes of any size: 64-bit arithmetic saturated at the
        // u32 maximum, never a wrapped small time.
        {0, 0xFFFFFFFF, 0xFFFFFFFF, {TIME_UNIT_YEAR, 136}},
        {5000, 0x4444445, 0xFFFFFFFF, {TIME_UNIT_YEAR, 136}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(GuildMemberLastSeenSeconds(kNow, kNow - c.sinceMs, c.minutes), c.seconds);
        const TimeDuration d = GuildMemberLastSeen(kNow, kNow - c.sinceMs, c.minutes);
        EXPECT_EQ(d.unit, c.split.unit);
        // For years only the unit is compared.
        if (c.split.unit != TIME_UNIT_YEAR) {
            EXPECT_EQ(d.count, c.split.count);
        }
    }
    // The tick wraps between the stamp and now.
    EXPECT_EQ(GuildMemberLastSeenSeconds(1000, 0xFFFFFC18, 0), 2u);
}

GuildMemberKey Offline(const char16_t* name, uint32_t minutes) {
    return {name, 0, minutes, kNow};
}
GuildMemberKey Online(const char16_t* name) {
    return {name, 1, 0, kNow};
}

std::vector<std::u16string> Sorted(std::vector<GuildMemberKey> keys) {
    std::sort(keys.begin(), keys.end(),
              [](const GuildMemberKey& a, const GuildMemberKey& b) { return GuildMemberLess(a, b, kNow); });
    std::vector<std::u16string> names;
    for (const GuildMemberKey& k : keys)
        names.emplace_back(k.characterName);
    return names;
}

// 200 minutes and 180 are both {hour, 3}: equal pairs fall back to the name.
TEST(GuildMemberOrder, OnlineByNameThenOfflineByLastSeenThenUnknown) {
    // 179 minutes split to 2 hours and so precede the tied 3-hour entries, which follow by name.
    // Zero minutes mean that no time was reported and come last.
    const std::vector<std::u16string> expected = {u"Ash", u"Bex", u"\u00c9lan", u"Fifty", u"Two59",
                                                  u"Also", u"Three", u"Zed", u"Never"};
    EXPECT_EQ(Sorted({Offline(u"Never", 0), Offline(u"Three", 180), Online(u"\u00c9lan"), Offline(u"Fifty", 50),
                      Online(u"Bex"), Offline(u"Zed", 200), Offline(u"Two59", 179), Online(u"Ash"),
                      Offline(u"Also", 200)}),
              expected);
}

TEST(GuildMemberOrder, NamesCompareAsUnsignedUnits) {
    EXPECT_LT(GuildNameCompare(u"z", u"\u00e9"), 0);
    // A surrogate pair compares by its first unit, 0xD800, which is above 0xE9.
    EXPECT_LT(GuildNameCompare(u"\u00e9", u"\xd800\xdc00"), 0);
    EXPECT_LT(GuildNameCompare(u"Ab", u"Abc"), 0);
    EXPECT_EQ(GuildNameCompare(u"Abc", u"Abc"), 0);
}

}  // namespace
