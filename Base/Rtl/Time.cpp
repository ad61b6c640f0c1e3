// Program time over the real clocks of the OS layer, with the per-thread
// override that event contexts keep in property slot 1.
#include "Base/Rtl/Time.h"

#include "Base/Os/ExeTime.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Prop.h"

#include <atomic>

namespace {

enum : uint32_t {
    TIME_MODE_START = 0,
    TIME_MODE_OVERRIDE = 1,
    TIME_MODE_REAL = 2,
};
std::atomic<uint32_t> s_mode{TIME_MODE_START};

uintptr_t TimeOverrideCreate() {
    return reinterpret_cast<uintptr_t>(MEM_ALLOC(sizeof(TimeOverride), MEM_FLAG_ZERO));
}

void TimeOverrideFree(uintptr_t value) {
    MemFree(reinterpret_cast<void*>(value));
}

const unsigned s_createSlot = PropRegisterCreate(PROP_SLOT_TIME, TimeOverrideCreate);
const unsigned s_freeSlot = PropRegisterFree(PROP_SLOT_TIME, TimeOverrideFree);

// The calling thread's started override, or null when it reads real time.
TimeOverride* TimeGetActiveOverride() {
    if (s_mode.load(std::memory_order_relaxed) != TIME_MODE_OVERRIDE)
        return nullptr;
    auto* context = reinterpret_cast<TimeOverride*>(PropGet(PROP_SLOT_TIME));
    if (!context)
        return nullptr;
    ASSERTMSG(context->realTime, "context->realTime");
    return context;
}

TimeOverride* TimeGetOwnOverride() {
    auto* context = reinterpret_cast<TimeOverride*>(PropGet(PROP_SLOT_TIME));
    ASSERTMSG(context, "context");
    return context;
}

}  // namespace

uint64_t TimeGetFileTime() {
    TimeOverride* context = TimeGetActiveOverride();
    return context ? context->realTime : ExeTimeGetFileTime();
}

uint32_t TimeGetSeconds() {
    return TimeFileTimeToSeconds(TimeGetFileTime());
}
uint32_t TimeGetMinutes() {
    return TimeFileTimeToMinutes(TimeGetFileTime());
}

uint32_t TimeGetMs() {
    TimeOverride* context = TimeGetActiveOverride();
    return context ? context->ms : ExeTimeGetMs();
}

uint32_t TimeGetRealMs() {
    return ExeTimeGetMs();
}

uint32_t TimeFileTimeToSeconds(uint64_t fileTime) {
    return uint32_t((fileTime - TIME_EPOCH_FILETIME) / TIME_FILETIME_PER_SECOND);
}

uint64_t TimeSecondsToFileTime(uint32_t seconds) {
    return uint64_t(seconds) * TIME_FILETIME_PER_SECOND + TIME_EPOCH_FILETIME;
}

uint32_t TimeFileTimeToMinutes(uint64_t fileTime) {
    return uint32_t(fileTime / 600000000u - TIME_EPOCH_MINUTES);
}

void TimeSplitDuration(uint32_t seconds, TimeDuration* out) {
    static const uint32_t kUnitSeconds[] = {1, 60, 3600, 86400, 604800, 2629744, 31556926};
    unsigned unit = TIME_UNIT_YEAR;
    while (unit > TIME_UNIT_SECOND && seconds < kUnitSeconds[unit])
        --unit;
    out->unit = unit;
    out->count = seconds / kUnitSeconds[unit];
}

void TimeSetOverride(uint64_t realTime, uint32_t ms) {
    ASSERTMSG(realTime, "realTime");
    TimeOverride* context = TimeGetOwnOverride();
    ASSERTMSG(!context->realTime, "!context->realTime");
    context->realTime = realTime;
    context->ms = ms;
}

uint32_t TimeAdvance(uint32_t ms) {
    TimeOverride* context = TimeGetOwnOverride();
    ASSERTMSG(context->realTime, "context->realTime");
    context->realTime += uint64_t(ms) * TIME_FILETIME_PER_MS;
    context->ms += ms;
    return context->ms;
}

void TimeUseOverride() {
    s_mode.store(TIME_MODE_OVERRIDE);
}
void TimeUseRealTime() {
    s_mode.store(TIME_MODE_REAL);
}
