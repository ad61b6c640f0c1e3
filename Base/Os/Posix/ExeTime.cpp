// The real clocks over clock_gettime: the tick on CLOCK_MONOTONIC, calendar
// time on CLOCK_REALTIME, and a nanosecond counter (frequency 10^9).
#include "Base/Os/ExeTime.h"

#include "Base/Os/Io.h"
#include "Base/Rtl/Assert.h"

#include <cerrno>

#include <time.h>

namespace {

// 100-ns units from 1601-01-01 to 1970-01-01.
constexpr uint64_t kUnixEpochFileTime = 116444736000000000ull;
constexpr uint64_t kCounterFrequency = 1000000000ull;

uint32_t ExeTimeSystemMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

// Fixed once, by the first call or the static initialiser below.
uint32_t ExeTimeGetOffset() {
    static const uint32_t s_offset = ExeTimeTickOffset(ExeTimeSystemMs());
    return s_offset;
}

// Fixes the offset before main when nothing asked for the tick earlier.
const uint32_t s_offsetAtStart = ExeTimeGetOffset();

}  // namespace

uint32_t ExeTimeTickOffset(uint32_t t) {
    uint32_t v = (t & 0xFFFF) | 0x7FFF0000 | ((t & 0x80) ? 0 : 0x80000000);
    return (v - t) | 1;
}

uint32_t ExeTimeGetMs() {
    (void)s_offsetAtStart;
    return ExeTimeSystemMs() + ExeTimeGetOffset();
}

uint64_t ExeTimeGetFileTime() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return kUnixEpochFileTime + uint64_t(int64_t(ts.tv_sec)) * 10000000u + uint64_t(ts.tv_nsec) / 100u;
}

uint64_t OsGetTicks() {
    timespec ts;
    int result = clock_gettime(CLOCK_MONOTONIC, &ts);
    ASSERTMSG(result == 0, "result");
    return uint64_t(ts.tv_sec) * kCounterFrequency + uint64_t(ts.tv_nsec);
}

uint64_t OsGetTicksFrequency() {
    return kCounterFrequency;
}

void OsSleepUntilTicks(uint64_t ticks) {
    AssertCanWait();
    // The counter is CLOCK_MONOTONIC in nanoseconds, so the value is the
    // absolute wake-up time itself.
    timespec until;
    until.tv_sec = time_t(ticks / kCounterFrequency);
    until.tv_nsec = long(ticks % kCounterFrequency);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

uint32_t OsTicksToMicroseconds(uint64_t ticks) {
    return uint32_t(static_cast<unsigned __int128>(ticks) * 1000000u / kCounterFrequency);
}

uint64_t OsTicksToMilliseconds(uint64_t ticks) {
    return uint64_t(static_cast<unsigned __int128>(ticks) * 1000u / kCounterFrequency);
}

void ExeTimeInitPrecise(ExeTimePrecise* clock) {
    clock->frequency = OsGetTicksFrequency();
    clock->baseCounter = OsGetTicks();
    clock->baseMs = clock->lastMs = ExeTimeGetMs();
}

uint32_t ExeTimeGetPreciseMs(ExeTimePrecise* clock) {
    uint64_t counter = OsGetTicks();
    return ExeTimePreciseStep(clock, counter, ExeTimeGetMs());
}

uint32_t ExeTimePreciseStep(ExeTimePrecise* clock, uint64_t counter, uint32_t tick) {
    uint32_t g = uint32_t((counter - clock->baseCounter) * 1000u / clock->frequency);
    uint32_t e = tick - clock->baseMs;
    if (g - e <= 100 || e - g <= 100) {
        uint32_t result = clock->baseMs + g;
        clock->lastMs = result;
        if (g > 1000 && e > 1000) {
            clock->baseCounter += clock->frequency;
            clock->baseMs += 1000;
        }
        return result;
    }
    // The counter jumped: follow the tick, but never go back behind the last value.
    uint32_t result = (clock->lastMs - tick < 0x7FFFFFFF) ? clock->lastMs : tick;
    clock->baseCounter = counter;
    clock->baseMs = clock->lastMs = result;
    return result;
}
