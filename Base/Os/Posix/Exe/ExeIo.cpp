// The I/O layer's facade over its table of operations, the lazy start, the
// shut-down at process exit, the I/O counters and the rule that threads
// which must not block never wait.
#include "Base/Os/Io.h"

#include "Base/Os/ExeAddr.h"
#include "Base/Os/Posix/Exe/ExeApi.h"
#include "Base/Os/Posix/Exe/Nt/Nt.h"
#include "Base/Os/Thread.h"
#include "Base/Os/Timer.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

namespace {

// Each thread has its own flag, false until that thread calls IoSetThreadMustNotBlock.
thread_local bool t_failWaitCall;
std::atomic<uint32_t> s_counters[NUM_IOPERF_COUNTERS];
CritSect s_initLock;
std::atomic<bool> s_initialized;
// Page size minus one, used as a rounding mask. The constant serves static initialisers that
// allocate before s_baseStart has asked the system.
size_t s_pageMask = 4095;

void NtSleep(uint32_t ms) {
    AssertCanWait();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void* NtPageAlloc(size_t bytes) {
    // Rounds up to whole pages: with 4096-byte pages, 5000 + 4095 = 9095, and clearing the low 12
    // bits leaves 8192.
    size_t rounded = (bytes + s_pageMask) & ~s_pageMask;
    void* pages = mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        MemOutOfMemory(__FILE__, __LINE__);
    return pages;
}

// The caller must pass the size it asked for, or one that rounds to the same number of pages,
// since the length to unmap is computed again from it. Null is ignored.
void NtPageFree(void* pages, size_t bytes) {
    if (pages)
        munmap(pages, (bytes + s_pageMask) & ~s_pageMask);
}

// Wraps the call in a zeroed operation and queues it on the port, so the function does not run
// inside this call. The operation is not freed here.
void NtPostCallback(IoCallbackFunc function, void* argument) {
    auto* op = static_cast<NtOp*>(MEM_ALLOC(sizeof(NtOp), MEM_FLAG_ZERO));
    op->opType = OP_CALLBACK;
    op->function = function;
    op->argument = argument;
    NtPortPost(op, 0);
}

struct IoBaseStart {
    IoBaseStart() { s_pageMask = size_t(sysconf(_SC_PAGESIZE)) - 1; }
} s_baseStart;

}  // namespace

// Constant-initialised, so static initialisers of other modules may use it.
constinit IoApi s_api = {
    NtSignalExit, NtRun, NtInit, NtShutdown, NtSleep, NtPostCallback, NtPageAlloc, NtPageFree,
};

// The file layer's (its header's operation names clash with the port's).
bool IoFileStopPool(uint32_t timeoutMs);

// Runs as an atexit handler. The file pool gets at most two seconds, while the later stops wait
// without limit. s_initialized stays true, so a later ExeIoInitialize does not start the layer
// again.
void ExeIoShutdown() {
    // The file threads report through the port: they stop first.
    IoFileStopPool(2000);
    s_api.shutdown(EXE_WAIT_INFINITE);
    ExeTimerStop(EXE_WAIT_INFINITE);
    ExeAddrLookupStop(EXE_WAIT_INFINITE);
    ExeWatchdogStop(EXE_WAIT_INFINITE);
}

void ExeIoInitialize() {
    if (s_initialized.load())
        return;
    CCritSectLock lock(&s_initLock);
    // Another thread may have finished the start while this one waited for the lock; without this
    // second check the port would be initialised twice.
    if (s_initialized.load())
        return;
    atexit(ExeIoShutdown);
    s_api.initialize();
    // Set last, because callers that see true skip the lock and use the port at once.
    s_initialized.store(true);
}

// Does not start the layer: if nothing has used it yet, there is nothing to run and the call
// returns at once.
void IoRun() {
    if (!s_initialized.load())
        return;
    s_api.run();
}

void IoSignalExit() {
    s_api.exit();
}

void IoForgetExit() {
    NtForgetExit();
}

void IoPostCallback(IoCallbackFunc function, void* argument) {
    ASSERT(function);
    ExeIoInitialize();
    s_api.postCallback(function, argument);
}

void IoSleep(uint32_t ms) {
    s_api.sleep(ms);
}

void AssertCanWait() {
    ASSERTMSG(!t_failWaitCall, "AssertCanWait");
}

void IoSetThreadMustNotBlock(bool mustNotBlock) {
    t_failWaitCall = mustNotBlock;
}

void IoAddPollCallback(IoPollFunc function) {
    ASSERT(function);
    ExeIoInitialize();
    NtAddPollCallback(function);
}

void IoRemovePollCallback(IoPollFunc function) {
    NtRemovePollCallback(function);
}

void* IoPageAlloc(size_t bytes) {
    return s_api.allocPages(bytes);
}

void IoPageFree(void* pages, size_t bytes) {
    s_api.freePages(pages, bytes);
}

uint32_t IoPerfGet(unsigned index) {
    ASSERT(index < NUM_IOPERF_COUNTERS);
    return s_counters[index].load();
}

// A negative delta works through unsigned wrap-around: -1 becomes 0xFFFFFFFF, which takes a
// counter from 5 to 4. IOPERF_NONE can be read but not changed, so it stays 0.
void IoPerfAdd(unsigned index, int32_t delta) {
    ASSERT(index < NUM_IOPERF_COUNTERS && index != IOPERF_NONE);
    s_counters[index].fetch_add(uint32_t(delta));
}

// Translates the calling thread's errno, so call it straight after the failure, before another
// call can overwrite the value. Unlisted errors are logged and reported as 3.
unsigned IoErrorFromWin32() {
    int error = errno;
    switch (error) {
        case 0:
            return 0;
        case ENOENT:
            return 2;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ENETUNREACH:
        case EHOSTUNREACH:
        case ELOOP:
            return 3;
        case EACCES:
        case EPERM:
        case EEXIST:
        case EROFS:
            return 4;
        case EBUSY:
        case ETXTBSY:
            return 5;
        default:
            LogWrite(LOG_PERF, "Unexpected Win32 error [%#x]", unsigned(error));
            return 3;
    }
}
