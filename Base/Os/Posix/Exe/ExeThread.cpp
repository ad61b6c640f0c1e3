// Named, listed threads.
#include "Base/Os/Thread.h"

#include "Base/Os/Err.h"
#include "Base/Os/Io.h"
#include "Base/Os/Lock.h"
#include "Base/Os/Posix/Exe/ExeTick.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Heap record behind HExeThread. It is separate from ExeThread, which the thread frees itself when
// it ends, so a handle can still be joined after that.
struct ExeThreadHandle {
    pthread_t thread;
};

namespace {

// Guards the list links and the lifetime of listed records. A record is unlinked and freed under
// this lock, so a pointer from the list holds only while the lock is held.
CritSect s_listLock;
ExeThread* s_first;
ExeThread* s_last;
std::atomic<uint32_t> s_failTime;

void ListAppend(ExeThread* thread) {
    thread->prev = s_last;
    thread->next = nullptr;
    if (s_last)
        s_last->next = thread;
    else
        s_first = thread;
    s_last = thread;
}

// The caller holds s_listLock. A missing neighbour means the record was at that end, so s_first or
// s_last moves instead; removing the only record leaves both null.
void ListUnlink(ExeThread* thread) {
    if (thread->prev)
        thread->prev->next = thread->next;
    else
        s_first = thread->next;
    if (thread->next)
        thread->next->prev = thread->prev;
    else
        s_last = thread->prev;
    thread->prev = thread->next = nullptr;
}

void* ExeThreadStart(void* argument) {
    auto* thread = static_cast<ExeThread*>(argument);
    {
        // Set under the list lock: the deadlock check reads it while holding that lock.
        CCritSectLock lock(&s_listLock);
        thread->tid = pid_t(syscall(SYS_gettid));
        // Counted by the new thread, not its creator, so ExeThreadCreate can return before either
        // counter moves.
        IoPerfAdd(IOPERF_THREADS_STARTED, 1);
        IoPerfAdd(IOPERF_THREADS_ALIVE, 1);
    }
    ErrThreadStart();
    ExeNoOp();
    uint32_t result = thread->proc(thread);
    ErrThreadEnd();

    CritSectEnter(&s_listLock);
    ListUnlink(thread);
    MemFree(thread);
    IoPerfAdd(IOPERF_THREADS_ALIVE, -1);
    CritSectLeave(&s_listLock);
    return reinterpret_cast<void*>(uintptr_t(result));
}

}  // namespace

HExeThread ExeThreadCreate(ExeThreadProc proc, uintptr_t param, const char16_t name[]) {
    ASSERT(proc);
    auto* thread = static_cast<ExeThread*>(MEM_ALLOC(sizeof(ExeThread), MEM_FLAG_ZERO));
    // The zeroed block holds no constructed atomic yet, so the status is built in place.
    new (&thread->status) std::atomic<uint32_t>(0xFFFFFFFF);
    thread->proc = proc;
    thread->param = param;
    char name8[EXE_THREAD_NAME_CHARS] = {};
    // Stops one short of the array, so the zeroed last element ends both names. Each UTF-16 unit
    // from 0x80 up becomes one '?', so a surrogate pair gives two.
    for (unsigned i = 0; name && name[i] && i < EXE_THREAD_NAME_CHARS - 1; ++i) {
        thread->name[i] = name[i];
        name8[i] = name[i] < 0x80 ? char(name[i]) : '?';
    }

    auto* handle = static_cast<ExeThreadHandle*>(MEM_ALLOC(sizeof(ExeThreadHandle), 0));
    // Listed before it first runs: the list lock is held until it is appended.
    CCritSectLock lock(&s_listLock);
    // pthread_create returns its error number instead of setting errno, hence rc in the log. The
    // new thread blocks on the list lock in ExeThreadStart, so its proc cannot run, nor its record
    // be freed, before the lines below finish.
    int rc = pthread_create(&handle->thread, nullptr, ExeThreadStart, thread);
    if (rc) {
        LogWrite(LOG_ERROR, "%s (%u)", __FILE__, unsigned(rc));
        FATAL("_beginthreadex");
    }
    thread->pthread = handle->thread;
    pthread_setname_np(handle->thread, name8);
    ListAppend(thread);
    return handle;
}

void ExeThreadJoin(HExeThread handle) {
    ExeThreadJoinFor(handle, 0xFFFFFFFF);
}

// Uses up the handle whatever the result, so a caller may join only once. False after a timed wait
// means the thread was not joined in time and may still be running.
bool ExeThreadJoinFor(HExeThread handle, uint32_t ms) {
    ASSERT(handle);
    AssertCanWait();
    bool ended;
    if (ms == 0xFFFFFFFF) {
        ended = pthread_join(handle->thread, nullptr) == 0;
    } else {
        const timespec until = ExeRealtimeAfterMs(ms);
        ended = pthread_timedjoin_np(handle->thread, nullptr, &until) == 0;
        // A thread that is no longer going to be joined is detached, so the system reclaims it
        // when it ends.
        if (!ended)
            pthread_detach(handle->thread);
    }
    MemFree(handle);
    return ended;
}

void ExeThreadListLock() {
    CritSectEnter(&s_listLock);
}

void ExeThreadListUnlock() {
    CritSectLeave(&s_listLock);
}

ExeThread* ExeThreadListFirst() {
    return s_first;
}

void ExeThreadSetFailTime() {
    s_failTime.store(ExeTickMs());
}

uint32_t ExeThreadGetFailTime() {
    return s_failTime.load();
}
