// The completion port and the "NtWorker" threads. The port is a queue of
// completion packets plus an epoll set of sockets; idle workers wait on the
// epoll set themselves, so a socket that becomes ready is read, its owner told
// and its reply sent on the one thread that saw it. Posted packets wake a
// waiting worker through an event counter in the same set. Between packets
// idle workers run the poll callbacks, at most half of them at a time.
#include "Base/Os/Posix/Exe/Nt/Nt.h"

#include "Base/Os/Posix/Exe/ExeTick.h"
#include "Base/Os/Thread.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Prop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace {

constexpr unsigned MAX_WORKERS = 32;
constexpr unsigned MAX_POLL_CALLBACKS = 64;
// The epoll key of the port's own event counter; socket keys are never 0.
constexpr uint64_t PORT_KEY = 0;

// The port: packets in posting order, and empty packets as a count.
struct NtPort {
    std::mutex mutex;
    NtOp* head = nullptr;
    NtOp* tail = nullptr;
    uint32_t emptyPackets = 0;
    uint32_t waiters = 0;  // workers in epoll_wait, under mutex
    int epoll = -1;
    int wake = -1;  // edge-triggered: every write wakes one waiter
};

NtPort* s_port;
std::atomic<int> s_portEpoll{-1};
CExeEvent* s_exitEvent;
std::atomic<bool> s_running;
unsigned s_workerCount;
HExeThread s_workers[MAX_WORKERS];
std::atomic<int> s_pollers;

CritSect s_pollLock;
IoPollFunc s_idleProcs[MAX_POLL_CALLBACKS];
std::atomic<unsigned> s_idleCount;  // changed under s_pollLock

NtOpHandler s_handlers[NUM_OP_TYPES];

// The completions a thread saw finish and runs itself, in posting order.
struct OwnCompletions {
    bool keep = false;
    NtOp* head = nullptr;
    NtOp* tail = nullptr;
};
thread_local OwnCompletions t_own;

void WakeOne() {
    uint64_t one = 1;
    if (write(s_port->wake, &one, sizeof(one)) < 0) {
        // The counter is full, which means waiters are being woken anyway.
    }
}

// Takes the first packet, under the port's mutex. Another waiter is to be
// woken when packets remain.
bool TakePacket(NtOp** op, uint32_t* bytes, bool* wakeNext) {
    if (s_port->head) {
        NtOp* first = s_port->head;
        s_port->head = first->portNext;
        if (!s_port->head)
            s_port->tail = nullptr;
        first->portNext = nullptr;
        *op = first;
        *bytes = first->portBytes;
    } else if (s_port->emptyPackets) {
        --s_port->emptyPackets;
        *op = nullptr;
        *bytes = 0;
    } else {
        return false;
    }
    *wakeNext = (s_port->head || s_port->emptyPackets) && s_port->waiters;
    return true;
}

enum PortResult { PORT_TIMEOUT, PORT_PACKET, PORT_SOCKET };

// Waits up to ms for a packet (a null op is an empty packet) or a socket
// event, which it handles itself.
PortResult PortGet(uint32_t ms, NtOp** op, uint32_t* bytes) {
    const uint32_t start = ExeTickMs();
    std::unique_lock<std::mutex> lock(s_port->mutex);
    for (;;) {
        bool wakeNext = false;
        if (TakePacket(op, bytes, &wakeNext)) {
            lock.unlock();
            if (wakeNext)
                WakeOne();
            return PORT_PACKET;
        }
        int timeout = -1;
        if (ms != EXE_WAIT_INFINITE) {
            const uint32_t waited = ExeTickMs() - start;
            if (waited >= ms)
                return PORT_TIMEOUT;
            timeout = int(ms - waited);
        }
        ++s_port->waiters;
        lock.unlock();
        epoll_event event{};
        const int count = epoll_wait(s_port->epoll, &event, 1, timeout);
        const int error = count < 0 ? errno : 0;
        if (count == 1 && event.data.u64 == PORT_KEY) {
            uint64_t value;
            if (read(s_port->wake, &value, sizeof(value)) < 0) {
                // Another worker drained the counter; the queue says the rest.
            }
        }
        lock.lock();
        --s_port->waiters;
        if (count < 0 && error != EINTR)
            return PORT_TIMEOUT;  // the port is going away
        if (count == 1 && event.data.u64 != PORT_KEY) {
            lock.unlock();
            NtPollEvent(event.data.u64, event.events);
            return PORT_SOCKET;
        }
    }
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
    NtKeepOwnCompletions(true);
    while (s_running.load()) {
        // What the last packet, socket event or poll callback saw finish
        // runs here, before this worker waits again.
        if (t_own.head) {
            NtRunOwnCompletions();
            timeout = 0;
            continue;
        }
        thread->status.store(0xFFFFFFFF);
        NtOp* op = nullptr;
        uint32_t bytes = 0;
        const PortResult got = PortGet(timeout, &op, &bytes);
        thread->status.store(ExeTickMs());
        if (got == PORT_SOCKET) {
            timeout = 0;
            continue;
        }
        if (op) {
            NtDispatch(op, bytes);
            timeout = 0;
            continue;
        }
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
    NtRunOwnCompletions();
    t_own.keep = false;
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

int NtPortEpoll() {
    return s_portEpoll.load();
}

void NtPortPost(NtOp* op, uint32_t bytes) {
    ASSERTMSG(s_port, "NtPortPost");
    bool wake;
    {
        std::lock_guard<std::mutex> lock(s_port->mutex);
        // A waiter that takes a packet wakes the next one while packets
        // remain, so only the first packet of an empty port wakes anyone.
        wake = s_port->waiters != 0 && !s_port->head && !s_port->emptyPackets;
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
        WakeOne();
}

void NtPortPostOwn(NtOp* op, uint32_t bytes) {
    ASSERT(op);
    if (!t_own.keep) {
        NtPortPost(op, bytes);
        return;
    }
    op->portNext = nullptr;
    op->portBytes = bytes;
    if (t_own.tail)
        t_own.tail->portNext = op;
    else
        t_own.head = op;
    t_own.tail = op;
}

bool NtKeepOwnCompletions(bool keep) {
    const bool kept = t_own.keep;
    t_own.keep = keep;
    return kept;
}

void NtRunOwnCompletions() {
    while (NtOp* op = t_own.head) {
        t_own.head = op->portNext;
        if (!t_own.head)
            t_own.tail = nullptr;
        op->portNext = nullptr;
        NtDispatch(op, op->portBytes);
    }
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
    s_port->epoll = epoll_create1(EPOLL_CLOEXEC);
    s_port->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (s_port->epoll < 0 || s_port->wake < 0)
        FATAL("NtWorker port");
    epoll_event event{};
    event.events = EPOLLIN | EPOLLET;
    event.data.u64 = PORT_KEY;
    if (epoll_ctl(s_port->epoll, EPOLL_CTL_ADD, s_port->wake, &event) != 0)
        FATAL("NtWorker port");
    s_portEpoll.store(s_port->epoll);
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

void NtForgetExit() {
    if (s_exitEvent)
        s_exitEvent->Reset();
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
    s_portEpoll.store(-1);
    close(s_port->epoll);
    close(s_port->wake);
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
    // Poll callbacks may wait, and may run for as long as they like (the
    // game's frames run in one): what they see finish goes to the port, for
    // a worker kept it to run after the callback returns, and a callback
    // waiting for it would wait for itself.
    IoSetThreadMustNotBlock(false);
    const bool kept = NtKeepOwnCompletions(false);
    uint32_t smallest = IO_POLL_NO_WISH;
    for (unsigned i = 0; i < count; ++i) {
        uint32_t wish = procs[i](now, worker);
        if (wish < smallest)
            smallest = wish;
    }
    NtKeepOwnCompletions(kept);
    IoSetThreadMustNotBlock(true);
    PropContextSet(nullptr);
    return smallest;
}
