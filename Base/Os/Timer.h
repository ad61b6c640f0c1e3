// Timers of the "ExeTimer" thread: callbacks that run at a time rather than
// in reaction to a completion. A callback returns the delay until its next
// run, so a timer re-arms itself.
#pragma once

#include "Base/Rtl/Prop.h"

#include <cstdint>

struct ExeTimer;

// Returns the milliseconds until the next run, or EXE_TIMER_UNARMED.
using ExeTimerFunc = uint32_t (*)(uintptr_t param);

constexpr uint32_t EXE_TIMER_UNARMED = 0xFFFFFFFF;
constexpr uint32_t EXE_TIMER_NEGATIVE_DELAY = 120000;  // replaces a negative delay

enum : uint32_t {
    EXE_TIMER_ONLY_EARLIER = 1,  // ExeTimerSet: never move the due time later
};

// Creates a timer, armed at now + delay unless delay is EXE_TIMER_UNARMED.
// context is made current while the callback runs (null: the default).
void ExeTimerCreate(ExeTimer** timer, ExeTimerFunc callback, uint32_t delay, uintptr_t param,
                    PropContext* context);
void ExeTimerSet(ExeTimer* timer, uint32_t delay, uint32_t flags);
// Queues the timer for deletion on the timer thread. With wait, returns only
// once its callback is not running; it never runs again.
void ExeTimerDelete(ExeTimer* timer, bool wait);
// At process exit: stops the thread. Every timer must be deleted by then.
void ExeTimerStop(uint32_t ms);
