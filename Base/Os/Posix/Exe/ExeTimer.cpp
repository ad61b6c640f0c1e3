// The "ExeTimer" thread: runs timer callbacks in due order, one at a time,
// without the timer lock, each with its own property context current.
#include "Base/Os/Timer.h"

#include "Base/Os/Io.h"
#include "Base/Os/Lock.h"
#include "Base/Os/Posix/Exe/ExeEvent.h"
#include "Base/Os/Posix/Exe/ExeTick.h"
#include "Base/Os/Posix/Exe/Nt/Nt.h"
#include "Base/Os/Thread.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/TPriQ.h"

// The link's priority is the due time as a tick.
struct ExeTimer : TPriQLink {
    ExeTimerFunc callback = nullptr;
    uintptr_t param = 0;
    PropContext* context = nullptr;
    // Link in the s_deleteFirst chain; it means something only once deleteQueued is true.
    ExeTimer* deleteNext = nullptr;
    bool deleteQueued = false;
    bool negativeLogged = false;
};

namespace {

// Guards the queue, the deletion chain, s_runningTimer and the fields of timers in use. It is
// released while a callback runs.
CritSect s_timerLock;
// The armed timers, by due time. Never destroyed: when the process exits
// without ExeTimerStop, the timer thread still runs while static objects are
// torn down and must not find the queue gone.
TPriQ<ExeTimer>& TimerProcs() {
    static TPriQ<ExeTimer>* const procs = new TPriQ<ExeTimer>;
    return *procs;
}
ExeTimer* s_deleteFirst;
HExeThread s_thread;
CExeEvent* s_wake;
std::atomic<bool> s_running;
// The timer whose callback is running without the lock, else null. ExeTimerDelete polls it to
// learn when that callback has returned.
ExeTimer* s_runningTimer;

// Signed distance from b to a, right across the wrap while the two are less than 2^31 apart: a =
// 0x10 and b = 0xFFFFFFF0 give 32, so a is later.
inline int32_t TickDiff(uint32_t a, uint32_t b) {
    return int32_t(a - b);
}

void Disarm(ExeTimer* timer) {
    if (timer->IsLinked())
        TimerProcs().PriQRemove(timer);
}

// Arms at due; returns true when the timer became the first one.
bool Arm(ExeTimer* timer, uint32_t due) {
    if (timer->IsLinked()) {
        timer->PriQLinkSetPriority(due);
    } else {
        timer->PriQLinkSetPriority(due);
        TimerProcs().PriQAdd(timer);
    }
    return TimerProcs().Top() == timer;
}

// The caller holds the timer lock. The timer may still be armed, so it leaves the queue before its
// memory goes.
void FreeTimer(ExeTimer* timer) {
    Disarm(timer);
    timer->~ExeTimer();
    MemFree(timer);
}

// Callers handle EXE_TIMER_UNARMED first. A delay with the top bit set, such as uint32_t(-5),
// would put the due time in the past and fire at once, so it is replaced; the log entry is written
// once per timer.
uint32_t CheckDelay(ExeTimer* timer, uint32_t delay) {
    if (int32_t(delay) < 0) {
        if (!timer->negativeLogged) {
            timer->negativeLogged = true;
            LogWrite(LOG_ERROR, "ExeTimer: negative sleep from %p", reinterpret_cast<void*>(timer->callback));
        }
        return EXE_TIMER_NEGATIVE_DELAY;
    }
    return delay;
}

uint32_t TimerThreadProc(ExeThread*) {
    CritSectEnter(&s_timerLock);
    while (s_running.load()) {
        uint32_t now = ExeTickMs();
        uint32_t wait = EXE_WAIT_INFINITE;
        for (;;) {
            // Deletions come before due timers on every turn, so a timer queued for deletion never
            // starts another callback, even if it is armed and due.
            if (ExeTimer* doomed = s_deleteFirst) {
                s_deleteFirst = doomed->deleteNext;
                FreeTimer(doomed);
                continue;
            }
            ExeTimer* first = TimerProcs().Top();
            if (!first)
                break;
            int32_t left = TickDiff(first->GetPriority(), now);
            if (left > 0) {
                wait = uint32_t(left);
                break;
            }
            // Taken out of the queue before the call, so that IsLinked afterwards means someone
            // armed it again during the callback.
            Disarm(first);
            s_runningTimer = first;
            // Without the lock the callback can itself create, set or delete timers, and other
            // threads are not held up by a slow one.
            CritSectLeave(&s_timerLock);
            PropContextSet(first->context);
            uint32_t again = first->callback(first->param);
            PropContextSet(nullptr);
            CritSectEnter(&s_timerLock);
            s_runningTimer = nullptr;
            // Read again because the callback took time: the new delay counts from its end, and
            // timers that fell due meanwhile run in this pass. A return of 0 makes the timer due
            // at this very tick.
            now = ExeTickMs();
            if (again != EXE_TIMER_UNARMED) {
                uint32_t due = now + CheckDelay(first, again);
                // Armed again during the callback: keep the earlier due time.
                if (!first->IsLinked() || TickDiff(due, first->GetPriority()) < 0)
                    Arm(first, due);
            }
            if (!s_running.load())
                break;
        }
        CritSectLeave(&s_timerLock);
        // Sleeps until the first due time, for example 60 ms for a timer due at 1060 when now is
        // 1000, or without limit when nothing is armed. Arming a new first timer, a deletion and a
        // stop each set s_wake to cut this short.
        s_wake->Wait(wait);
        CritSectEnter(&s_timerLock);
    }
    CritSectLeave(&s_timerLock);
    return 0;
}

// With the timer lock held.
void StartThread() {
    if (s_thread)
        return;
    s_wake = new CExeEvent(false);
    // Set before the thread exists, since its loop ends as soon as it reads false.
    s_running.store(true);
    s_thread = ExeThreadCreate(TimerThreadProc, 0, u"ExeTimer");
}

}  // namespace

void ExeTimerCreate(ExeTimer** out, ExeTimerFunc callback, uint32_t delay, uintptr_t param,
                    PropContext* context) {
    ASSERT(out);
    ASSERT(callback);
    auto* timer = new (MEM_ALLOC(sizeof(ExeTimer), 0)) ExeTimer;
    timer->callback = callback;
    timer->param = param;
    timer->context = context;
    *out = timer;
    // The caller's pointer is already stored, so a callback that fires at once can find its timer
    // there.
    CCritSectLock lock(&s_timerLock);
    StartThread();
    // Only a new first timer shortens the thread's wait; for a later one the thread need not wake.
    if (delay != EXE_TIMER_UNARMED && Arm(timer, ExeTickMs() + CheckDelay(timer, delay)))
        s_wake->Set();
}

void ExeTimerSet(ExeTimer* timer, uint32_t delay, uint32_t flags) {
    ASSERT(timer);
    CCritSectLock lock(&s_timerLock);
    if (delay == EXE_TIMER_UNARMED) {
        if (!(flags & EXE_TIMER_ONLY_EARLIER))
            Disarm(timer);
        return;
    }
    uint32_t due = ExeTickMs() + CheckDelay(timer, delay);
    // Applies only to an armed timer; an unarmed one is armed even with EXE_TIMER_ONLY_EARLIER. An
    // equal due time changes nothing.
    if (timer->IsLinked() && (flags & EXE_TIMER_ONLY_EARLIER) && TickDiff(due, timer->GetPriority()) >= 0)
        return;
    if (Arm(timer, due) && s_wake)
        s_wake->Set();
}

// Only queues the timer; the timer thread frees it, so the caller must not use the pointer again.
// With wait set, it returns once the callback is not running. That must not be asked from the
// timer's own callback, which would wait for itself.
void ExeTimerDelete(ExeTimer* timer, bool wait) {
    ASSERT(timer);
    {
        CCritSectLock lock(&s_timerLock);
        ASSERTMSG(!timer->deleteQueued, "!timer->deleteLink.IsLinked()");
        timer->deleteQueued = true;
        timer->deleteNext = s_deleteFirst;
        s_deleteFirst = timer;
        if (s_wake)
            s_wake->Set();
    }
    if (!wait)
        return;
    AssertCanWait();
    for (;;) {
        {
            CCritSectLock lock(&s_timerLock);
            // Compares addresses only, because the timer may already have been freed.
            if (s_runningTimer != timer)
                return;
        }
        IoSleep(1);
    }
}

void ExeTimerStop(uint32_t ms) {
    // Cleared before the wake-up, so the woken thread sees it and leaves its loop.
    s_running.store(false);
    if (s_thread) {
        s_wake->Set();
        ExeThreadJoinFor(s_thread, ms);
        s_thread = nullptr;
    }
    delete s_wake;
    s_wake = nullptr;
    CCritSectLock lock(&s_timerLock);
    // Frees deletions that were queued but not reached by the thread before it left its loop.
    while (ExeTimer* doomed = s_deleteFirst) {
        s_deleteFirst = doomed->deleteNext;
        FreeTimer(doomed);
    }
    // Every armed timer must have been deleted before the stop. Timers that are not armed are not
    // in the queue and so do not count here.
    ASSERTMSG(!TimerProcs().Count(), "!s_timerProcs.Root()");
    ASSERTMSG(!NtGetPollCallbackCount(), "!s_idleProcs.Count()");
}
