// The OS layer's millisecond tick: the program's wrapping tick plus an
// offset that tests move to just before a sign change or the wrap, or that
// tests hold still while they set up what must see one tick. Compare ticks
// only by signed difference.
#pragma once

#include "Base/Os/ExeTime.h"

#include <time.h>

#include <atomic>
#include <cstdint>

inline std::atomic<uint32_t> g_exeTickOffset{0};
// Bit 32 set: the tick stands at the low 32 bits (tests only).
inline std::atomic<uint64_t> g_exeTickHold{0};

inline uint32_t ExeTickMs() {
    const uint64_t hold = g_exeTickHold.load(std::memory_order_relaxed);
    if (hold >> 32)
        return uint32_t(hold);
    return ExeTimeGetMs() + g_exeTickOffset.load(std::memory_order_relaxed);
}

// Holds the tick at tick until ExeTickRelease, which lets it run on from
// there.
inline void ExeTickHold(uint32_t tick) {
    g_exeTickHold.store((uint64_t(1) << 32) | tick);
}
inline void ExeTickRelease() {
    const uint64_t hold = g_exeTickHold.load();
    if (!(hold >> 32))
        return;
    g_exeTickOffset.store(uint32_t(hold) - ExeTimeGetMs());
    g_exeTickHold.store(0);
}

// The CLOCK_REALTIME time ms milliseconds from now: the deadline form that
// POSIX timed waits (sem_timedwait, pthread_timedjoin_np) take.
inline timespec ExeRealtimeAfterMs(uint32_t ms) {
    timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += ms / 1000;
    until.tv_nsec += long(ms % 1000) * 1000000;
    if (until.tv_nsec >= 1000000000) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000;
    }
    return until;
}
