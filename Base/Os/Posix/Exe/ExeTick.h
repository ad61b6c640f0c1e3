// The OS layer's millisecond tick: the program's wrapping tick plus an
// offset that tests move to just before a sign change or the wrap. Compare
// ticks only by signed difference.
#pragma once

#include "Base/Os/ExeTime.h"

#include <atomic>
#include <cstdint>

inline std::atomic<uint32_t> g_exeTickOffset{0};

inline uint32_t ExeTickMs() {
    return ExeTimeGetMs() + g_exeTickOffset.load(std::memory_order_relaxed);
}
