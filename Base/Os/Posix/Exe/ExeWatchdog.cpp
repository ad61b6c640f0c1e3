// The watchdog: a thread of its own (not listed) that writes a deadlock
// report of every listed thread on request: the hot-key combination, SIGQUIT,
// or threads still running at shut-down.
#include "Base/Os/Err.h"
#include "Base/Os/Io.h"
#include "Base/Os/Posix/Exe/ExeTick.h"
#include "Base/Os/Thread.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <semaphore.h>
#include <signal.h>
#include <time.h>

#include <cerrno>
#include <thread>

namespace {

std::atomic<uint32_t> s_options;
std::atomic<bool> s_started;
std::atomic<bool> s_stop;
std::atomic<ExeWatchdogKeyFunc> s_keyCheck;
std::thread* s_thread;
std::atomic<uint32_t> s_shutdownWait{10000};
sem_t s_event;  // a semaphore, so that a signal handler may post it

// True when signalled within the limit.
bool WatchdogWait(uint32_t ms) {
    const timespec until = ExeRealtimeAfterMs(ms);
    for (;;) {
        if (!sem_timedwait(&s_event, &until)) {
            // An auto-reset event: several posts before one wake count once.
            while (!sem_trywait(&s_event)) {
            }
            return true;
        }
        if (errno != EINTR)
            return false;
    }
}

void WatchdogProc() {
    for (;;) {
        bool signalled = WatchdogWait(5000);
        if (s_stop.load())
            return;
        ExeThreadListLock();
        ExeWatchdogKeyFunc keys = s_keyCheck.load();
        if ((s_options.load() & EXE_WATCHDOG_HOTKEY) && (signalled || (keys && keys())))
            ErrCheckDeadlock(ExeThreadListFirst());
        ExeThreadListUnlock();
    }
}

void OnSigQuit(int) {
    ExeWatchdogSignal();
}

}  // namespace

void ExeWatchdogStart(uint32_t set, uint32_t clear) {
    uint32_t options = s_options.load();
    while (!s_options.compare_exchange_weak(options, (options | set) & ~clear)) {
    }
    if (!set || s_started.exchange(true))
        return;
    if (sem_init(&s_event, 0, 0))
        FATAL("CreateEvent");
    s_stop.store(false);
    s_thread = new std::thread(WatchdogProc);

    struct sigaction action = {};
    action.sa_handler = OnSigQuit;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGQUIT, &action, nullptr);
}

void ExeWatchdogSetShutdownWait(uint32_t ms) {
    s_shutdownWait.store(ms);
}

void ExeWatchdogSignal() {
    if (s_started.load())
        sem_post(&s_event);
}

void ExeWatchdogSetKeyCheck(ExeWatchdogKeyFunc check) {
    s_keyCheck.store(check);
}

uint32_t ExeWatchdogGetOptions() {
    return s_options.load();
}

void ExeWatchdogStop(uint32_t ms) {
    if (s_started.load() && s_thread) {
        s_stop.store(true);
        sem_post(&s_event);
        s_thread->join();
        delete s_thread;
        s_thread = nullptr;
        signal(SIGQUIT, SIG_DFL);
        sem_destroy(&s_event);
        s_started.store(false);
    }
    (void)ms;

    const uint32_t limit = s_shutdownWait.load();
    for (uint32_t waited = 0; IoPerfGet(IOPERF_THREADS_ALIVE) && waited < limit; waited += 10)
        IoSleep(10);

    ExeThreadListLock();
    if (ExeThreadListFirst()) {
        LogWrite(LOG_ERROR, "Deadlock on shutdown");
        ErrCheckDeadlock(ExeThreadListFirst());
    }
    ExeThreadListUnlock();
}
