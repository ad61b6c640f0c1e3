// The OS layer's millisecond tick: a wrapping u32 count of milliseconds on
// the monotonic clock. Compare ticks only by signed difference.
#pragma once

#include <time.h>

#include <atomic>
#include <cstdint>

// Added to the tick; tests move it to just before the wrap.
inline std::atomic<uint32_t> g_exeTickOffset{0};

inline uint32_t ExeTickMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint32_t(uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000) + g_exeTickOffset.load();
}
