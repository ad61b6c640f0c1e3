// The sound clock: ExeTimeGetMs unless a test has installed its own.
#include "Engine/Sound/SndClock.h"

#include "Base/Os/ExeTime.h"

#include <atomic>

static std::atomic<SndClockFunc> s_clock{nullptr};

uint32_t SndClockGetMs() {
    const SndClockFunc clock = s_clock.load(std::memory_order_acquire);
    return clock ? clock() : ExeTimeGetMs();
}

void SndClockSet(SndClockFunc clock) {
    s_clock.store(clock, std::memory_order_release);
}
