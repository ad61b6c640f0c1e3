#include "Base/Os/ExeTime.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Time.h"

#include <gtest/gtest.h>

#include <time.h>

// FILETIME values below were computed independently with Python's datetime.
TEST(Time, EpochConversions) {
    EXPECT_EQ(TIME_EPOCH_FILETIME, 126227808000000000ull);
    EXPECT_EQ(TimeFileTimeToSeconds(0x01C07385C89DC000ull), 0u);
    EXPECT_EQ(TimeSecondsToFileTime(1), 0x01C07385C9365680ull);
    EXPECT_EQ(TimeFileTimeToMinutes(126227808600000000ull), 1u);  // 2001-01-01 00:01 UTC
    // 2026-12-13 19:20:05 UTC
    EXPECT_EQ(TimeFileTimeToSeconds(134416632050000000ull), 818882405u);
    EXPECT_EQ(TimeSecondsToFileTime(818882405u), 134416632050000000ull);
    for (uint32_t seconds : {0u, 1u, 59u, 86400u, 818882405u, 0xFFFFFFFFu})
        EXPECT_EQ(TimeFileTimeToSeconds(TimeSecondsToFileTime(seconds)), seconds);
}

// The calendar's seconds from the clock the program reads. Not time(): it
// reads a coarser copy of that clock, which may still show the previous
// second a few milliseconds after the program's clock has turned.
static time_t RealtimeSeconds() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

TEST(Time, RealClockMatchesTheSystemCalendar) {
    time_t before = RealtimeSeconds();
    uint64_t fileTime = ExeTimeGetFileTime();
    uint32_t gameSeconds = TimeGetSeconds();
    time_t after = RealtimeSeconds();
    uint64_t seconds = (fileTime - 116444736000000000ull) / 10000000u;
    EXPECT_GE(seconds, uint64_t(before));
    EXPECT_LE(seconds, uint64_t(after));
    // 978307200: 2001-01-01 in Unix time. A second may turn between the reads.
    EXPECT_GE(gameSeconds, uint32_t(before - 978307200));
    EXPECT_LE(gameSeconds, uint32_t(after - 978307200));
}

TEST(Time, SplitDuration) {
    struct Case {
        uint32_t seconds;
        unsigned unit;
        uint32_t count;
    };
    const Case kCases[] = {
        {0, 0, 0},         {59, 0, 59},      {60, 1, 1},           {3599, 1, 59},
        {86399, 2, 23},    {86400, 3, 1},    {604800, 4, 1},       {2629744, 5, 1},
        {31556925, 5, 11}, {31556926, 6, 1}, {0xFFFFFFFF, 6, 136},
    };
    for (const Case& c : kCases) {
        TimeDuration duration;
        TimeSplitDuration(c.seconds, &duration);
        EXPECT_EQ(duration.unit, c.unit) << c.seconds;
        EXPECT_EQ(duration.count, c.count) << c.seconds;
    }
}

TEST(Time, TickStartsNearTheSignChangeOrTheWrap) {
    EXPECT_EQ(0x00001234u + ExeTimeTickOffset(0x00001234u), 0xFFFF1235u);
    EXPECT_EQ(0x000012B4u + ExeTimeTickOffset(0x000012B4u), 0x7FFF12B5u);
    for (uint32_t t : {0u, 0x7Fu, 0x80u, 0xFFFFFFFFu, 0x12345678u}) {
        uint32_t first = t + ExeTimeTickOffset(t);
        EXPECT_TRUE((first >= 0x7FFF0000u && first <= 0x80000000u) || first >= 0xFFFF0000u) << t;
    }
    uint32_t now = ExeTimeGetMs();
    EXPECT_TRUE(TimeIsLater(0x00000010u, 0x7FFFFFF0u) == false);
    EXPECT_TRUE(TimeIsLater(0x00000010u, 0xFFFFFFF0u));
    EXPECT_FALSE(TimeIsLater(now, ExeTimeGetMs()));
}

TEST(Time, OverrideGivesOneTimePerFrame) {
    PropContext* context = PropContextCreate(PROP_CREATE_INTERACTIVE);
    PropContext* previous = PropContextGet();
    PropContextSet(context);
    TimeUseOverride();

    const uint64_t start = 134416632050000000ull;
    TimeSetOverride(start, 0x7FFFFFF0u);
    EXPECT_EQ(TimeGetMs(), 0x7FFFFFF0u);
    EXPECT_EQ(TimeGetMs(), 0x7FFFFFF0u);  // no real time passes within a frame
    EXPECT_EQ(TimeGetFileTime(), start);
    EXPECT_EQ(TimeAdvance(16), 0x80000000u);
    EXPECT_EQ(TimeGetFileTime(), start + 160000);
    EXPECT_EQ(TimeGetSeconds(), 818882405u);
    EXPECT_EQ(TimeAdvance(60000), 0x8000EA60u);
    EXPECT_EQ(TimeGetMinutes(), TimeFileTimeToMinutes(start) + 1);

    // A thread without a context of its own reads the real clock.
    PropContextSet(nullptr);
    uint32_t real = TimeGetMs();
    EXPECT_LE(ExeTimeGetMs() - real, 1000u);

    TimeUseRealTime();
    PropContextSet(context);
    uint64_t now = TimeGetFileTime();
    EXPECT_LT(ExeTimeGetFileTime() - now, 10000000u);  // the real clock again
    PropContextSet(previous);
    PropContextDestroy(context);
}

TEST(TimeDeathTest, OverrideMustStartOnceWithATime) {
    PropContext* context = PropContextCreate(0);
    PropContextSet(context);
    EXPECT_DEATH(TimeSetOverride(0, 1), "realTime");
    TimeSetOverride(1, 1);
    EXPECT_DEATH(TimeSetOverride(1, 1), "!context->realTime");
    PropContextSet(nullptr);
    PropContextDestroy(context);
}

TEST(Time, PreciseClockFollowsTheTick) {
    ExeTimePrecise clock = {1000000, 0, 5000, 5000};  // counter in microseconds
    // In step: the counter gives the milliseconds.
    EXPECT_EQ(ExeTimePreciseStep(&clock, 250000, 5250), 5250u);
    EXPECT_EQ(ExeTimePreciseStep(&clock, 300400, 5260), 5300u);
    // Past one second, the base moves forward by one second.
    EXPECT_EQ(ExeTimePreciseStep(&clock, 1200000, 6200), 6200u);
    EXPECT_EQ(clock.baseMs, 6000u);
    EXPECT_EQ(clock.baseCounter, 1000000u);
    // The counter jumps ahead by seconds: the tick is returned and the base reset.
    EXPECT_EQ(ExeTimePreciseStep(&clock, 9000000, 6210), 6210u);
    EXPECT_EQ(clock.baseMs, 6210u);
    // The counter jumps back: the last value is kept until the tick passes it.
    clock.lastMs = 6500;
    EXPECT_EQ(ExeTimePreciseStep(&clock, 1000, 6300), 6500u);
    EXPECT_EQ(ExeTimePreciseStep(&clock, 1000 + 1000000 * 5, 6400), 6500u);
    EXPECT_EQ(ExeTimePreciseStep(&clock, 5, 6600), 6600u);
}

TEST(Time, CounterConversions) {
    uint64_t frequency = OsGetTicksFrequency();
    EXPECT_EQ(OsTicksToMilliseconds(frequency * 3), 3000u);
    EXPECT_EQ(OsTicksToMicroseconds(frequency / 2), 500000u);
    EXPECT_EQ(OsTicksToMicroseconds(frequency * 5000), uint32_t(5000000000ull));  // kept as 32 bits
    ExeTimePrecise clock;
    ExeTimeInitPrecise(&clock);
    uint32_t a = ExeTimeGetPreciseMs(&clock);
    uint32_t b = ExeTimeGetPreciseMs(&clock);
    EXPECT_FALSE(TimeIsLater(a, b));
}

TEST(Time, SleepUntilTicksNeverWakesEarly) {
    const uint64_t frequency = OsGetTicksFrequency();
    const uint64_t target = OsGetTicks() + frequency / 200;  // 5 ms ahead
    OsSleepUntilTicks(target);
    EXPECT_GE(OsGetTicks(), target);
    const uint64_t before = OsGetTicks();
    OsSleepUntilTicks(before - frequency);  // already passed: returns at once
    EXPECT_LT(OsGetTicks() - before, frequency);
}
