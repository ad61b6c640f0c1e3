// Program time. Calendar time is a FILETIME (100-ns units since 1601-01-01
// UTC); program seconds and minutes count from 2001-01-01 00:00 UTC; the
// millisecond tick wraps and is compared only by signed difference.
//
// A thread running an event context reads that context's own clock: the
// override in property slot 1 starts at the real time on the context's first
// run and advances only by each frame's elapsed time, so one frame sees one
// time and a recorded run replays with its recorded times. Threads without a
// context of their own read the real clocks.
#pragma once

#include <cstdint>

constexpr uint64_t TIME_EPOCH_FILETIME = 0x01C07385C89DC000ull;  // 2001-01-01 00:00 UTC
constexpr uint32_t TIME_EPOCH_MINUTES = 210379680;               // the same, in minutes since 1601
constexpr uint64_t TIME_FILETIME_PER_SECOND = 10000000;
constexpr uint64_t TIME_FILETIME_PER_MS = 10000;

// The record in property slot 1.
struct TimeOverride {
    uint64_t realTime;  // a FILETIME; 0 = not started
    uint32_t ms;
};

uint64_t TimeGetFileTime();
uint32_t TimeGetSeconds();
uint32_t TimeGetMinutes();
uint32_t TimeGetMs();
uint32_t TimeGetRealMs();  // never overridden

uint32_t TimeFileTimeToSeconds(uint64_t fileTime);
uint64_t TimeSecondsToFileTime(uint32_t seconds);
uint32_t TimeFileTimeToMinutes(uint64_t fileTime);

// True when tick a is later than tick b (signed difference above 0).
inline bool TimeIsLater(uint32_t a, uint32_t b) {
    return int32_t(a - b) > 0;
}

enum TimeUnit : unsigned {
    TIME_UNIT_SECOND = 0,
    TIME_UNIT_MINUTE = 1,
    TIME_UNIT_HOUR = 2,
    TIME_UNIT_DAY = 3,
    TIME_UNIT_WEEK = 4,
    TIME_UNIT_MONTH = 5,
    TIME_UNIT_YEAR = 6,
};
struct TimeDuration {
    unsigned unit;
    uint32_t count;
};
// The largest unit that fits in the seconds and the whole count of it.
void TimeSplitDuration(uint32_t seconds, TimeDuration* out);

// Starts the calling thread's override (it must have one and not be started).
void TimeSetOverride(uint64_t realTime, uint32_t ms);
// Advances the calling thread's override; returns its new ms counter.
uint32_t TimeAdvance(uint32_t ms);

// Time mode: overrides are used from the first event context's creation
// (TimeUseOverride) until the last one is gone (TimeUseRealTime).
void TimeUseOverride();
void TimeUseRealTime();
