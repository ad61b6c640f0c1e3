// The OS layer's millisecond tick: the program's wrapping tick plus an
// offset that tests move to just before a sign change or the wrap. Compare
// ticks only by signed difference.
#pragma once

#include "Base/Os/ExeTime.h"

#include <time.h>

#include <atomic>
#include <cstdint>

inline std::atomic<uint32_t> g_exeTickOffset{0};

inline uint32_t ExeTickMs() {
    return ExeTimeGetMs() + g_exeTickOffset.load(std::memory_order_relaxed);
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
