// Host-name lookup on the "ExeLookup" thread. Every lookup is a request in
// one list; the thread resolves them in order, matches each answer to its
// request by the request's task number under the lookup lock, and calls the
// request's callback exactly once: with the addresses found, or with none
// when the lookup failed, was cancelled, gave no answer by its deadline or
// was still outstanding at the stop.
//
// The resolver itself runs on a worker thread of each resolution's own
// ("ExeResolve"): the system's resolver cannot be interrupted, and a name
// server that never answers would otherwise hold every later lookup and the
// stop. A resolution past its deadline is reported as failed and left to
// finish on its worker; its late answer is dropped.
#include "Base/Os/ExeAddr.h"

#include "Base/Os/OsStr.h"
#include "Base/Os/Posix/Exe/ExeApi.h"
#include "Base/Os/Posix/Exe/ExeEvent.h"
#include "Base/Os/Thread.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/TList.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <pthread.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace {

constexpr unsigned LOOKUP_NAME_CHARS = 128;

struct LookupRequest {
    TLink<LookupRequest> link;
    uint32_t cancelId;
    uint32_t task;  // 0 while no resolution is outstanding for the request
    ExeAddrLookupFunc lookupProc;
    uint32_t port;
    uintptr_t userValue;
    bool resolving;
    char16_t name[LOOKUP_NAME_CHARS];
    char host[LOOKUP_NAME_CHARS];
};

// The lookup lock: the request list, every task number, the cancel ids and
// the messages to the thread. Never held while a callback runs.
// The wake and the list are never destroyed: a process that exits without
// stopping lookups still has the lookup thread using them while statics are
// torn down.
std::mutex s_lookupLock;
std::condition_variable& s_lookupWake = *new std::condition_variable;
TList<LookupRequest>& s_requests = *new TList<LookupRequest>(LINK_OFFSET(LookupRequest, link));
uint32_t s_nextLookupCancelId = 1;
uint32_t s_nextTask;
unsigned s_failMessages;  // each completes the first request without a task
bool s_stopMessage;
HExeThread s_lookupThread;
std::atomic<ExeAddrResolverFunc> s_resolver;
std::atomic<uint32_t> s_deadlineMs{EXE_LOOKUP_DEADLINE_MS};

// One resolution on its worker thread; shared with the worker, which may
// outlive the request (and the lookup thread) when the resolver hangs.
// done, count and addrs are written under the lookup lock.
struct Resolution {
    uint32_t task;
    char host[LOOKUP_NAME_CHARS];
    bool done = false;
    unsigned count = 0;
    uint32_t addrs[EXE_LOOKUP_MAX_ADDRS];
};

void Resolve(std::shared_ptr<Resolution> resolution, ExeAddrResolverFunc resolver) {
    pthread_setname_np(pthread_self(), "ExeResolve");
    uint32_t addrs[EXE_LOOKUP_MAX_ADDRS];
    unsigned count = (resolver ? resolver : ExeAddrResolveSystem)(resolution->host, addrs, EXE_LOOKUP_MAX_ADDRS);
    if (count > EXE_LOOKUP_MAX_ADDRS)
        count = EXE_LOOKUP_MAX_ADDRS;
    std::lock_guard<std::mutex> lock(s_lookupLock);
    memcpy(resolution->addrs, addrs, count * sizeof(addrs[0]));
    resolution->count = count;
    resolution->done = true;
    s_lookupWake.notify_all();
}

// Calls the callback and frees the request; on the lookup thread, unlocked.
void Complete(LookupRequest* request, unsigned count, const uint32_t addrs[]) {
    ExeAddr records[EXE_LOOKUP_MAX_ADDRS];
    memset(records, 0, sizeof(records));
    for (unsigned i = 0; i < count; ++i) {
        records[i].family = EXE_ADDR_FAMILY_INET;
        records[i].port = htons(uint16_t(request->port));
        records[i].addr = addrs[i];
    }
    request->lookupProc(request->userValue, request->name, count, count ? records : nullptr);
    ASSERTMSG(!request->link.IsLinked(), "!lookup->link.IsLinked()");
    request->~LookupRequest();
    MemFree(request);
    IoPerfAdd(IOPERF_LOOKUPS_PENDING, -1);
}

LookupRequest* FirstWithTask(uint32_t task) {
    for (LookupRequest* request = s_requests.Head(); request; request = s_requests.Next(request)) {
        if (request->task == task)
            return request;
    }
    return nullptr;
}

LookupRequest* FirstToResolve() {
    for (LookupRequest* request = s_requests.Head(); request; request = s_requests.Next(request)) {
        if (request->task && !request->resolving)
            return request;
    }
    return nullptr;
}

uint32_t LookupThread(ExeThread* thread) {
    reinterpret_cast<CExeEvent*>(thread->param)->Set();
    std::unique_lock<std::mutex> lock(s_lookupLock);
    std::shared_ptr<Resolution> running;  // at most one at a time, in request order
    std::chrono::steady_clock::time_point deadline;
    for (;;) {
        const auto ready = [&] {
            return s_stopMessage || s_failMessages || (running && running->done) || (!running && FirstToResolve());
        };
        if (running)
            s_lookupWake.wait_until(lock, deadline, ready);
        else
            s_lookupWake.wait(lock, ready);
        if (s_stopMessage)
            break;
        if (s_failMessages) {
            --s_failMessages;
            LookupRequest* request = FirstWithTask(0);
            if (!request)
                continue;
            s_requests.Unlink(request);
            lock.unlock();
            Complete(request, 0, nullptr);
            lock.lock();
            continue;
        }
        if (running) {
            if (!running->done && std::chrono::steady_clock::now() < deadline)
                continue;
            const std::shared_ptr<Resolution> finished = std::move(running);
            running.reset();
            // A cancel took the task away meanwhile: its failure message
            // reports the request and this answer is dropped.
            LookupRequest* request = FirstWithTask(finished->task);
            if (!request)
                continue;
            const unsigned count = finished->done ? finished->count : 0;
            uint32_t addrs[EXE_LOOKUP_MAX_ADDRS];
            memcpy(addrs, finished->addrs, count * sizeof(addrs[0]));
            request->task = 0;
            s_requests.Unlink(request);
            lock.unlock();
            if (!finished->done)
                LogWrite(LOG_ERROR, "Lookup: no answer for %s within %u ms", finished->host, s_deadlineMs.load());
            Complete(request, count, addrs);
            lock.lock();
            continue;
        }
        LookupRequest* request = FirstToResolve();
        request->resolving = true;
        running = std::make_shared<Resolution>();
        running->task = request->task;
        memcpy(running->host, request->host, sizeof(running->host));
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s_deadlineMs.load());
        std::thread(Resolve, running, s_resolver.load()).detach();
    }
    // Stop: everything still outstanding reports no address.
    while (LookupRequest* request = s_requests.Head()) {
        request->task = 0;
        s_requests.Unlink(request);
        lock.unlock();
        Complete(request, 0, nullptr);
        lock.lock();
    }
    s_failMessages = 0;
    s_stopMessage = false;
    return 0;
}

// Under the lookup lock.
void StartThread() {
    CExeEvent started(true);
    s_lookupThread = ExeThreadCreate(LookupThread, reinterpret_cast<uintptr_t>(&started), u"ExeLookup");
    started.Wait(EXE_WAIT_INFINITE);
}

}  // namespace

void ExeAddrSetResolver(ExeAddrResolverFunc resolver) {
    s_resolver.store(resolver);
}

void ExeAddrSetLookupDeadline(uint32_t ms) {
    s_deadlineMs.store(ms ? ms : EXE_LOOKUP_DEADLINE_MS);
}

unsigned ExeAddrResolveSystem(const char host[], uint32_t addrs[], unsigned max) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &result) != 0)
        return 0;
    unsigned count = 0;
    for (addrinfo* entry = result; entry && count < max; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in))
            addrs[count++] = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
    }
    freeaddrinfo(result);
    return count;
}

void ExeAddrLookup(uint32_t* cancelId, ExeAddrLookupFunc lookupProc, const char16_t name[],
                   unsigned defaultPort, uintptr_t userValue) {
    ASSERTMSG(cancelId, "cancelId");
    ASSERTMSG(lookupProc, "lookupProc");
    ASSERTMSG(name, "name");
    ExeIoInitialize();
    IoPerfAdd(IOPERF_LOOKUPS_PENDING, 1);
    IoPerfAdd(IOPERF_LOOKUPS_STARTED, 1);

    auto* request = new (MEM_ALLOC(sizeof(LookupRequest), 0)) LookupRequest();
    StrWideToAnsi(request->host, name, LOOKUP_NAME_CHARS);
    uint32_t port = defaultPort;
    if (char* colon = strchr(request->host, ':')) {
        const uint32_t given = StrToUnsigned(colon + 1, nullptr, 0);
        if (given)
            port = given;
        *colon = 0;
    }
    request->lookupProc = lookupProc;
    request->port = port & 0xFFFF;
    request->userValue = userValue;
    request->resolving = false;
    StrCopy(request->name, name, LOOKUP_NAME_CHARS);

    std::lock_guard<std::mutex> lock(s_lookupLock);
    if (!s_lookupThread)
        StartThread();
    s_requests.LinkTail(request);
    ASSERTMSG(s_nextLookupCancelId & 1, "s_nextLookupCancelId & 1");
    s_nextLookupCancelId += 2;
    request->cancelId = s_nextLookupCancelId;
    *cancelId = s_nextLookupCancelId;
    if (++s_nextTask == 0)
        s_nextTask = 1;
    request->task = s_nextTask;
    s_lookupWake.notify_one();
}

void ExeAddrLookupCancel(ExeAddrLookupFunc lookupProc, uint32_t cancelId) {
    std::lock_guard<std::mutex> lock(s_lookupLock);
    for (LookupRequest* request = s_requests.Head(); request; request = s_requests.Next(request)) {
        if (request->lookupProc != lookupProc || !request->task)
            continue;
        if (cancelId && request->cancelId != cancelId)
            continue;
        request->task = 0;
        ++s_failMessages;
    }
    s_lookupWake.notify_one();
}

void ExeAddrLookupStop(uint32_t ms) {
    HExeThread thread;
    {
        std::lock_guard<std::mutex> lock(s_lookupLock);
        if (!s_lookupThread)
            return;
        s_stopMessage = true;
        thread = s_lookupThread;
        s_lookupWake.notify_one();
    }
    ExeThreadJoinFor(thread, ms);
    std::lock_guard<std::mutex> lock(s_lookupLock);
    s_lookupThread = nullptr;
}
