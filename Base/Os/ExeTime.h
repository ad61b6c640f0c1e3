// The real clocks of the operating-system layer: the millisecond tick, the
// calendar time as a FILETIME (100-ns units since 1601-01-01 UTC) and the
// high-resolution counter with a millisecond clock kept in step with the tick.
#pragma once

#include <cstdint>

// The millisecond tick: a wrapping u32. It starts within 65536 ms below
// 0x80000000 or below 2^32, so the sign change or the wrap happens within
// about a minute of start and every tick comparison meets it early. Compare
// ticks only by their signed difference.
uint32_t ExeTimeGetMs();
// The offset added to the system's millisecond timer, from its value t when
// the offset is fixed. Exposed for tests.
uint32_t ExeTimeTickOffset(uint32_t t);

// The system's current UTC time as a FILETIME.
uint64_t ExeTimeGetFileTime();

// The high-resolution counter and its frequency (counts per second).
uint64_t OsGetTicks();
uint64_t OsGetTicksFrequency();
// Sleeps until the high-resolution counter reaches `ticks` (at once when it
// has). A blocking wait: the calling thread must be allowed to wait.
void OsSleepUntilTicks(uint64_t ticks);
// ticks * 1000000 / frequency, kept as 32 bits.
uint32_t OsTicksToMicroseconds(uint64_t ticks);
// ticks * 1000 / frequency.
uint64_t OsTicksToMilliseconds(uint64_t ticks);

// A millisecond clock on the high-resolution counter that follows the tick:
// while the two agree within 100 ms it gives the counter's finer steps;
// when the counter jumps it falls back to the tick and never runs backwards.
// A record belongs to one caller and is not locked.
struct ExeTimePrecise {
    uint64_t frequency;
    uint64_t baseCounter;
    uint32_t baseMs;
    uint32_t lastMs;
};
void ExeTimeInitPrecise(ExeTimePrecise* clock);
uint32_t ExeTimeGetPreciseMs(ExeTimePrecise* clock);
// One read with the counter value and tick given. Exposed for tests.
uint32_t ExeTimePreciseStep(ExeTimePrecise* clock, uint64_t counter, uint32_t tick);
