// The completion port and the "NtWorker" threads. The port is a queue of
// completion packets that the workers wait on; between packets idle workers
// run the poll callbacks, at most half of them at a time.
#include "Base/Os/Posix/Exe/Nt/Nt.h"

#include "Base/Os/Posix/Exe/ExeTick.h"
#include "Base/Os/Thread.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Prop.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

constexpr unsigned MAX_WORKERS = 32;
constexpr unsigned MAX_POLL_CALLBACKS = 64;

// The port: packets in posting order, and empty packets as a count.
struct NtPort {
    std::mutex mutex;
    std::condition_variable cond;
    NtOp* head = nullptr;
    NtOp* tail = nullptr;
    uint32_t emptyPackets = 0;
    uint32_t waiters = 0;  // workers blocked in PortGet
};

NtPort* s_port;
CExeEvent* s_exitEvent;
std::atomic<bool> s_running;
unsigned s_workerCount;
HExeThread s_workers[MAX_WORKERS];
std::atomic<int> s_pollers;

CritSect s_pollLock;
IoPollFunc s_idleProcs[MAX_POLL_CALLBACKS];
std::atomic<unsigned> s_idleCount;  // changed under s_pollLock

NtOpHandler s_handlers[NUM_OP_TYPES];

// Waits for a packet up to ms; false on a time-out. A null op is an empty
// packet.
bool PortGet(uint32_t ms, NtOp** op, uint32_t* bytes) {
    std::unique_lock<std::mutex> lock(s_port->mutex);
    auto ready = [] { return s_port->head || s_port->emptyPackets; };
    if (!ready()) {
        if (ms == 0)
            return false;
        ++s_port->waiters;
        bool got = true;
        if (ms == EXE_WAIT_INFINITE)
            s_port->cond.wait(lock, ready);
        else
            got = s_port->cond.wait_for(lock, std::chrono::milliseconds(ms), ready);
        --s_port->waiters;
        if (!got)
            return false;
    }
    if (s_port->head) {
        NtOp* first = s_port->head;
        s_port->head = first->portNext;
        if (!s_port->head)
            s_port->tail = nullptr;
        first->portNext = nullptr;
        *op = first;
        *bytes = first->portBytes;
    } else {
        --s_port->emptyPackets;
        *op = nullptr;
        *bytes = 0;
    }
    return true;
}

void RunPostedCallback(NtOp* op, uint32_t) {
    op->function(op->argument);
    ASSERTMSG(!op->signalComplete, "!signalComplete");
    MemFree(op);
}

uint32_t NtWorkerProc(ExeThread* thread) {
    IoSetThreadMustNotBlock(true);
    const uint32_t worker = uint32_t(thread->param);
    uint32_t timeout = EXE_WAIT_INFINITE;
    bool polling = false;
    while (s_running.load()) {
        thread->status.store(0xFFFFFFFF);
        NtOp* op = nullptr;
        uint32_t bytes = 0;
        bool got = PortGet(timeout, &op, &bytes);
        thread->status.store(ExeTickMs());
        if (op) {
            NtDispatch(op, bytes);
            timeout = 0;
            continue;
        }
        (void)got;
        if (!s_running.load())
            break;
        if (!polling) {
            if (s_pollers.fetch_add(1) + 1 <= 0) {
                polling = true;
            } else {
                s_pollers.fetch_sub(1);
                timeout = EXE_WAIT_INFINITE;
                continue;
            }
        }
        timeout = NtRunPollCallbacks(ExeTickMs(), worker + 1);
        if (timeout) {
            polling = false;
            s_pollers.fetch_sub(1);
        }
    }
    if (polling)
        s_pollers.fetch_sub(1);
    return 0;
}

}  // namespace

unsigned IoWorkerCountFor(unsigned processors) {
    unsigned workers = 2 * (processors ? processors : 1);
    return workers > MAX_WORKERS ? MAX_WORKERS : workers;
}

unsigned IoGetWorkerCount() {
    return s_running.load() ? s_workerCount : 0;
}

void NtSetOpHandler(uint32_t opType, NtOpHandler handler) {
    ASSERT(opType < NUM_OP_TYPES && opType != OP_CALLBACK);
    s_handlers[opType] = handler;
}

void NtPortPost(NtOp* op, uint32_t bytes) {
    ASSERTMSG(s_port, "NtPortPost");
    bool wake;
    {
        std::lock_guard<std::mutex> lock(s_port->mutex);
        wake = s_port->waiters != 0;
        if (op) {
            op->portNext = nullptr;
            op->portBytes = bytes;
            if (s_port->tail)
                s_port->tail->portNext = op;
            else
                s_port->head = op;
            s_port->tail = op;
        } else {
            ++s_port->emptyPackets;
        }
    }
    if (wake)
        s_port->cond.notify_one();
}

void NtDispatch(NtOp* op, uint32_t bytes) {
    const uint32_t type = op->opType;
    if (type >= NUM_OP_TYPES)
        FATAL("No valid case for switch variable 'opType'");
    if (type >= OP_SOCKET_WRITE && type <= OP_FILE_WRITE)
        ASSERTMSG(bytes != NT_BYTES_START, "bytes != (dword) -1");
    if (type == OP_CALLBACK) {
        RunPostedCallback(op, bytes);
        return;
    }
    NtOpHandler handler = s_handlers[type];
    ASSERTMSG(handler, "No valid case for switch variable 'opType'");
    handler(op, bytes);
}

void NtInit() {
    if (s_port)
        return;
    s_exitEvent = new CExeEvent(true);
    s_port = new NtPort;
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    s_workerCount = IoWorkerCountFor(processors > 0 ? unsigned(processors) : 1);
    s_pollers.store(-int(s_workerCount / 2));
    s_running.store(true);
    for (unsigned i = 0; i < s_workerCount; ++i)
        s_workers[i] = ExeThreadCreate(NtWorkerProc, i, u"NtWorker");
}

bool NtIsRunning() {
    return s_running.load();
}

void NtRun() {
    if (s_port) {
        for (unsigned i = 0; i < s_workerCount; ++i)
            NtPortPost(nullptr, 0);
    }
    if (s_exitEvent) {
        s_exitEvent->Wait(EXE_WAIT_INFINITE);
        // One exit releases one run; a later run waits for its own.
        s_exitEvent->Reset();
    }
}

void NtSignalExit() {
    if (s_exitEvent)
        s_exitEvent->Set();
}

void NtShutdown(uint32_t ms) {
    if (!s_port)
        return;
    NtSocketStop(ms);
    s_running.store(false);
    for (unsigned i = 0; i < s_workerCount; ++i)
        NtPortPost(nullptr, 0);
    for (unsigned i = 0; i < s_workerCount; ++i) {
        ExeThreadJoinFor(s_workers[i], ms);
        s_workers[i] = nullptr;
    }
    NtSocketStopPoller();
    // Packets nobody took are freed with the port; posted callbacks among
    // them never run.
    while (s_port->head) {
        NtOp* op = s_port->head;
        s_port->head = op->portNext;
        if (op->opType == OP_CALLBACK)
            MemFree(op);
    }
    delete s_port;
    s_port = nullptr;
    delete s_exitEvent;
    s_exitEvent = nullptr;
    s_workerCount = 0;
}

void NtAddPollCallback(IoPollFunc function) {
    CCritSectLock lock(&s_pollLock);
    ASSERTMSG(s_idleCount < MAX_POLL_CALLBACKS, "s_idleProcs");
    s_idleProcs[s_idleCount.load()] = function;
    s_idleCount.fetch_add(1);
}

void NtRemovePollCallback(IoPollFunc function) {
    CCritSectLock lock(&s_pollLock);
    for (unsigned i = 0; i < s_idleCount; ++i) {
        if (s_idleProcs[i] == function) {
            s_idleProcs[i] = s_idleProcs[s_idleCount.load() - 1];
            s_idleCount.fetch_sub(1);
            return;
        }
    }
}

unsigned NtGetPollCallbackCount() {
    CCritSectLock lock(&s_pollLock);
    return s_idleCount;
}

uint32_t NtRunPollCallbacks(uint32_t now, uint32_t worker) {
    // Nothing registered: no lock for the workers to meet on.
    if (!s_idleCount.load(std::memory_order_relaxed))
        return IO_POLL_NO_WISH;
    PropContextSet(nullptr);
    IoPollFunc procs[MAX_POLL_CALLBACKS];
    unsigned count;
    {
        CCritSectLock lock(&s_pollLock);
        count = s_idleCount;
        for (unsigned i = 0; i < count; ++i)
            procs[i] = s_idleProcs[i];
    }
    IoSetThreadMustNotBlock(false);
    uint32_t smallest = IO_POLL_NO_WISH;
    for (unsigned i = 0; i < count; ++i) {
        uint32_t wish = procs[i](now, worker);
        if (wish < smallest)
            smallest = wish;
    }
    IoSetThreadMustNotBlock(true);
    PropContextSet(nullptr);
    return smallest;
}
