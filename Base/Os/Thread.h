// Named threads and the watchdog. Every long-lived thread of the program is
// created here: it is named, listed and counted, so that a deadlock report can
// describe every thread and the shut-down can tell whether any still runs.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <atomic>
#include <cstdint>

struct ExeThread;
using ExeThreadProc = uint32_t (*)(ExeThread* thread);

constexpr unsigned EXE_THREAD_NAME_CHARS = 16;  // with the terminator

// One record per listed thread; freed by the thread itself when it ends.
struct ExeThread {
    ExeThread* prev;
    ExeThread* next;
    ExeThreadProc proc;
    uintptr_t param;
    std::atomic<uint32_t> status;  // 0xFFFFFFFF at creation; free for the thread's use
    char16_t name[EXE_THREAD_NAME_CHARS];
    pthread_t pthread;
    pid_t tid;  // kernel thread id, set by the thread when it starts
};

struct ExeThreadHandle;
using HExeThread = ExeThreadHandle*;

// Starts proc(record) on a new thread named after the first 15 characters of
// name. The caller owns the handle and joins it with ExeThreadJoin.
HExeThread ExeThreadCreate(ExeThreadProc proc, uintptr_t param, const char16_t name[]);
// Waits without limit for the thread and releases its handle.
void ExeThreadJoin(HExeThread handle);
// Joins with a limit in milliseconds (0xFFFFFFFF: none); true when the
// thread ended. The handle is released either way.
bool ExeThreadJoinFor(HExeThread handle, uint32_t ms);

// The thread list, for reports. The lock is re-entrant; hold it while walking
// the list.
void ExeThreadListLock();
void ExeThreadListUnlock();
ExeThread* ExeThreadListFirst();

// Remembers when the program failed (the tick of the failure).
void ExeThreadSetFailTime();
uint32_t ExeThreadGetFailTime();

// Watchdog options.
enum : uint32_t {
    EXE_WATCHDOG_HOTKEY = 1,  // the key combination writes a deadlock report
};

// options = (options | set) & ~clear; starts the watchdog once some bit is set.
void ExeWatchdogStart(uint32_t set, uint32_t clear);
// At process exit: stops the watchdog, waits up to 10000 ms for listed
// threads to end and reports those that remain.
void ExeWatchdogStop(uint32_t ms);
// How long the stop waits for listed threads to end (10000 ms unless a test
// shortens it).
void ExeWatchdogSetShutdownWait(uint32_t ms);
// Asks the watchdog for a deadlock report now. Async-signal-safe (SIGQUIT
// uses it).
void ExeWatchdogSignal();
// The input layer installs the check of the hot-key combination (D, L, Alt,
// Shift and Ctrl held).
using ExeWatchdogKeyFunc = bool (*)();
void ExeWatchdogSetKeyCheck(ExeWatchdogKeyFunc check);
uint32_t ExeWatchdogGetOptions();
