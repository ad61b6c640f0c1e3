// The "NtListen" thread: ends connects whose deadline passed and accepts on
// listening sockets. Accepted sockets either go to the listener's notify
// procedure at once or wait for their first bytes, which name their route;
// the socket timer closes those that no route claimed in time.
#include "Base/Os/Posix/Exe/ExeApi.h"
#include "Base/Os/Posix/Exe/ExeTick.h"
#include "Base/Os/Posix/Exe/Nt/NtSocket.h"
#include "Base/Os/Thread.h"
#include "Base/Os/Timer.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <new>

// One listening socket, linked in s_listenList. A stop request only sets the stopped flag, since
// the listen thread may be polling the socket at that moment; the thread closes and frees the
// record when it next rebuilds its watch list, and NtListenStop does so for those left over.
struct IoListen {
    TLink<IoListen> link;
    int sock;
    uint32_t localAddr;
    uint32_t port;
    IoSocketNotifyFunc notifyProc;
    uint32_t stopped;
};

namespace {

// Listeners past the first 64 in the list stay linked but are not polled.
constexpr unsigned MAX_WATCHED = 64;
constexpr uint32_t LISTEN_WAIT_MS = 250;
constexpr uint32_t ROUTE_TIMER_MIN_MS = 2000;

// Guards the connect list, the listen list and the change counter. It is taken before
// s_routeWaitLock and before a connection's own lock, so code that holds either of those must not
// take it.
CritSect s_partLock;
TList<NtConnectOp>* s_connectList;
TList<IoListen>* s_listenList;
// Raised under s_partLock when a listener is added or stopped. The thread compares it with its own
// copy and rebuilds its watch list only when they differ.
uint32_t s_listenChanges;
HExeThread s_listenThread;
std::atomic<bool> s_listenRunning;
int s_listenEvent = -1;  // eventfd: wakes the thread at once

// Guards the accepted sockets that still wait for a route. They are linked at the tail as they are
// accepted, so the head is the one that has waited longest.
CritSect s_routeWaitLock;
TList<IoSocket>* s_routeWaitList;
ExeTimer* s_routeTimer;

void EnsureLists() {
    if (!s_connectList) {
        s_connectList = new TList<NtConnectOp>(LINK_OFFSET(NtConnectOp, link));
        s_listenList = new TList<IoListen>(LINK_OFFSET(IoListen, link));
    }
}

void SignalListen() {
    uint64_t one = 1;
    if (s_listenEvent >= 0 && write(s_listenEvent, &one, sizeof(one)) < 0) {
        // Already signalled.
    }
}

// Needs s_partLock held. The unlink lets the loops that take the head again and again move on, and
// makes a later NtConnectListRemove for the same connect do nothing.
void CloseConnect(NtConnectOp* connect) {
    s_connectList->Unlink(connect);
    IoSocket* sock = connect->sock;
    CCritSectLock lock(&sock->conn.lock);
    NtSocketHardClose(sock);
}

}  // namespace

// Closes the sockets that waited too long for a route and returns the milliseconds until the next
// run, or EXE_TIMER_UNARMED when none are left waiting. Handles are gathered under the locks in
// batches of up to 64 and closed after the locks are released.
uint32_t NtRouteTimerCallback(uintptr_t) {
    const uint32_t now = ExeTickMs();
    int collected[64];
    unsigned count = 0, closed = 0;
    uint32_t left = EXE_TIMER_UNARMED;
    for (;;) {
        {
            CCritSectLock lock(&s_routeWaitLock);
            while (IoSocket* sock = s_routeWaitList->Head()) {
                // The signed difference survives a tick wrap: now 5 and createTick 0xFFFFFFFB give
                // an age of 10. A socket created just after now was read has a small negative age
                // and simply gets slightly more than the full wait.
                const int32_t age = int32_t(now - sock->createTick);
                if (age < int32_t(IO_SOCKET_ROUTE_WAIT_MS)) {
                    left = IO_SOCKET_ROUTE_WAIT_MS - uint32_t(age);
                    break;
                }
                // The batch is full but the head stays linked, so the outer loop comes back for
                // it.
                if (count == 64)
                    break;
                {
                    CCritSectLock sockLock(&sock->conn.lock);
                    // A socket whose handle is already gone is not counted, but still leaves the
                    // list.
                    if (sock->conn.handle >= 0) {
                        // Has to run while conn.handle is still set. The handle then becomes -1
                        // under the connection's lock, so other holders of that lock see the
                        // socket as closed before the descriptor really is.
                        NtPollForget(sock);
                        collected[count++] = sock->conn.handle;
                        sock->conn.handle = -1;
                    }
                }
                s_routeWaitList->Unlink(sock);
            }
        }
        for (unsigned i = 0; i < count; ++i)
            NtHardCloseHandle(collected[i]);
        closed += count;
        // A short batch means the list held nothing more that was due: 130 expired sockets go in
        // rounds of 64, 64 and 2.
        if (count < 64)
            break;
        count = 0;
    }
    if (closed)
        IoPerfAdd(IOPERF_UNROUTED_CLOSES, int32_t(closed));
    if (left == EXE_TIMER_UNARMED)
        return EXE_TIMER_UNARMED;
    // With 500 ms left the timer still waits 2000, so a socket can outlive its deadline by up to
    // about two seconds in exchange for fewer timer runs.
    return left < ROUTE_TIMER_MIN_MS ? ROUTE_TIMER_MIN_MS : left;
}

namespace {

// Returns a zeroed address when the peer can't be read, for example because it has already gone.
// Port and address stay in network byte order.
ExeAddr PeerOf(int handle) {
    ExeAddr addr{};
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    if (getpeername(handle, reinterpret_cast<sockaddr*>(&peer), &length) == 0) {
        addr.family = EXE_ADDR_FAMILY_INET;
        addr.port = peer.sin_port;
        addr.addr = peer.sin_addr.s_addr;
    }
    return addr;
}

// Bytes that came with the connection are taken on this thread, once the
// part's lock is released, rather than handed to a worker.
void StartFirstReceive(IoSocket* sock) {
    // The earlier setting is put back afterwards, so a caller that already keeps its completions
    // is not disturbed. What is kept here runs at NtRunOwnCompletions in ListenThread.
    const bool kept = NtKeepOwnCompletions(true);
    NtSocketStartReceive(sock);
    NtKeepOwnCompletions(kept);
}

// Accepts every waiting connection of one listening socket.
unsigned AcceptAll(IoListen* listen) {
    unsigned count = 0;
    for (;;) {
        const int handle = accept4(listen->sock, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (handle < 0) {
            // These errors concern one call or one connection, so the loop goes on. Any other
            // error ends it, including EAGAIN when nobody is waiting.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            break;
        }
        // Counted before the socket can receive: its first bytes may be
        // answered on a worker before this loop ends.
        IoPerfAdd(IOPERF_ACCEPTS, 1);
        IoSocket* sock = NtSocketCreate(handle, 0, nullptr);
        // Only a socket that waits for its route is closed when none claims
        // it in time; a direct accept belongs to its listener at once.
        if (!listen->notifyProc) {
            CCritSectLock lock(&s_routeWaitLock);
            s_routeWaitList->LinkTail(sock);
            // Only the first socket in an empty list arms the timer; with older sockets ahead of
            // it, the callback's return value sets the next run.
            if (s_routeWaitList->Head() == sock)
                ExeTimerSet(s_routeTimer, IO_SOCKET_ROUTE_WAIT_MS, 0);
        }
        if (listen->notifyProc) {
            sock->notifyProc = listen->notifyProc;
            IoSocketAcceptRecord record{};
            record.peerAddr = PeerOf(handle);
            record.listenPort = listen->port;
            // The procedure runs on the listen thread with s_partLock held. If it returns 0, no
            // receive is started for the socket.
            if (sock->notifyProc(sock, IO_SOCKET_ACCEPTED, &record, &sock->conn.userValue))
                StartFirstReceive(sock);
        } else {
            sock->conn.userValue = listen->port;
            StartFirstReceive(sock);
        }
        // Gives up this function's reference, so sock must not be touched below this line.
        NtConnRelease(&sock->conn);
        ++count;
    }
    return count;
}

// Each pass handles the last poll's results, expired connects and listener changes under
// s_partLock, then runs the kept completions without it, and then polls again.
uint32_t ListenThread(ExeThread*) {
    pollfd ready[MAX_WATCHED + 1];
    unsigned readyCount = 0;
    IoListen* watched[MAX_WATCHED];
    unsigned watchedCount = 0;
    uint32_t changes = 0;
    for (;;) {
        {
            CCritSectLock lock(&s_partLock);
            // Slot 0 of ready is the event, so ready[i + 1] belongs to watched[i]. This must come
            // before the rebuild below, which reorders watched.
            for (unsigned i = 0; i < readyCount; ++i) {
                if (ready[i + 1].revents & POLLIN) {
                    // The saved pointer is only compared with the list's entries, and a listener
                    // stopped since the poll accepts nothing more.
                    for (IoListen* listen = s_listenList->Head(); listen; listen = s_listenList->Next(listen)) {
                        if (listen == watched[i] && !listen->stopped)
                            AcceptAll(listen);
                    }
                }
            }

            const uint32_t now = ExeTickMs();
            while (NtConnectOp* connect = s_connectList->Head()) {
                // The list is sorted by deadline, so the first connect not yet due ends the
                // search. The signed difference copes with a tick wrap: now 0xFFFFFFF0 and
                // deadline 0x10 give -32, which is not due.
                if (int32_t(now - connect->deadline) < 0)
                    break;
                CloseConnect(connect);
            }

            if (changes != s_listenChanges) {
                changes = s_listenChanges;
                watchedCount = 0;
                IoListen* listen = s_listenList->Head();
                while (listen) {
                    // Read first, because the record may be freed below.
                    IoListen* next = s_listenList->Next(listen);
                    if (listen->stopped) {
                        NtHardCloseHandle(listen->sock);
                        s_listenList->Unlink(listen);
                        listen->~IoListen();
                        MemFree(listen);
                    } else {
                        ASSERTMSG(listen->sock >= 0, "port->sock != INVALID_SOCKET");
                        if (watchedCount < MAX_WATCHED)
                            watched[watchedCount++] = listen;
                    }
                    listen = next;
                }
            }
        }
        // First receives of the accepts that found their bytes waiting, and
        // what finishes at once within them. Their owners may not wait here
        // any more than on a worker: what they wait for may be kept behind
        // them.
        const bool kept = NtKeepOwnCompletions(true);
        IoSetThreadMustNotBlock(true);
        NtRunOwnCompletions();
        IoSetThreadMustNotBlock(false);
        NtKeepOwnCompletions(kept);
        // Tested after the pass, so a thread woken for a stop handles what poll reported once more
        // before it leaves.
        if (!s_listenRunning.load())
            break;

        // The event is watched beside the listening sockets, so a new listen
        // or the stop wakes the thread at once; deadlines are checked at least
        // every 250 ms either way.
        ready[0] = pollfd{s_listenEvent, POLLIN, 0};
        // The records can be read without the lock here, since a stopped listener is freed by this
        // thread's own rebuild.
        for (unsigned i = 0; i < watchedCount; ++i)
            ready[i + 1] = pollfd{watched[i]->sock, POLLIN, 0};
        readyCount = watchedCount;
        int result = poll(ready, watchedCount + 1, int(LISTEN_WAIT_MS));
        if (result < 0) {
            // After a failed poll the revents are not meaningful, so the next pass must not act on
            // them.
            readyCount = 0;
            continue;
        }
        if (ready[0].revents & POLLIN) {
            uint64_t value;
            // One read resets the eventfd's counter to 0, so several signals cost a single wake.
            // Without it, poll would return at once every time.
            if (read(s_listenEvent, &value, sizeof(value)) < 0) {
                // Drained by an earlier read.
            }
        }
    }
    CCritSectLock lock(&s_partLock);
    // Pending connects are closed whatever their deadline; NtListenStop asserts that the list is
    // empty afterwards.
    while (NtConnectOp* connect = s_connectList->Head())
        CloseConnect(connect);
    return 0;
}

}  // namespace

// NtConnectListInsert and NtConnectListRemove take no lock themselves, so their callers must hold
// this one.
CritSect* NtSocketPartLock() {
    return &s_partLock;
}

void NtListenStart() {
    EnsureLists();
    if (s_listenRunning.load())
        return;
    if (!s_routeWaitList) {
        s_routeWaitList = new TList<IoSocket>(LINK_OFFSET(IoSocket, routeLink));
        ExeTimerCreate(&s_routeTimer, NtRouteTimerCallback, EXE_TIMER_UNARMED, 0, nullptr);
    }
    s_listenEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    ASSERTMSG(s_listenEvent >= 0, "s_listenEvent");
    // Set before the thread exists, which would otherwise read false at the end of its first pass
    // and exit.
    s_listenRunning.store(true);
    s_listenThread = ExeThreadCreate(ListenThread, 0, u"NtListen");
}

void NtListenStop(uint32_t ms) {
    // Cleared before the signal, so the woken thread is sure to see it.
    s_listenRunning.store(false);
    if (s_listenThread) {
        SignalListen();
        ExeThreadJoinFor(s_listenThread, ms);
        s_listenThread = nullptr;
        // A new thread starts with its own copy at 0, so the counter has to start there as well.
        s_listenChanges = 0;
    }
    if (s_listenEvent >= 0) {
        close(s_listenEvent);
        s_listenEvent = -1;
    }
    if (s_routeTimer) {
        ExeTimerDelete(s_routeTimer, true);
        s_routeTimer = nullptr;
    }
    // Taken only after the join, because the thread needs this lock for its last pass and could
    // not finish while it was held here.
    CCritSectLock lock(&s_partLock);
    // Listening sockets nobody stopped are closed with the thread.
    if (s_listenList) {
        while (IoListen* listen = s_listenList->Head()) {
            NtHardCloseHandle(listen->sock);
            s_listenList->Unlink(listen);
            listen->~IoListen();
            MemFree(listen);
        }
    }
    ASSERTMSG(!s_connectList || !s_connectList->Head(), "!s_connectList.Head()");
}

// Keeps the list sorted by deadline, searching from the tail because later connects tend to belong
// there. With 100, 200 and 300 in the list, a new 200 passes 300 and lands after the existing 200.
void NtConnectListInsert(NtConnectOp* connect) {
    NtConnectOp* after = s_connectList->Tail();
    while (after && int32_t(after->deadline - connect->deadline) > 0)
        after = s_connectList->Prev(after);
    if (after)
        s_connectList->ListLink(connect, LIST_LINK_AFTER, after);
    else
        s_connectList->LinkHead(connect);
}

void NtConnectListRemove(NtConnectOp* connect) {
    if (connect->link.IsLinked())
        s_connectList->Unlink(connect);
}

// A cancelId of 0 cancels every pending connect that uses this notify procedure.
void IoSocketConnectCancel(IoSocketNotifyFunc notifyProc, uint32_t cancelId) {
    CCritSectLock lock(&s_partLock);
    if (!s_connectList)
        return;
    NtConnectOp* connect = s_connectList->Head();
    while (connect) {
        // Fetched before CloseConnect unlinks the current entry.
        NtConnectOp* next = s_connectList->Next(connect);
        if (connect->notifyProc == notifyProc && (!cancelId || connect->cancelId == cancelId))
            CloseConnect(connect);
        connect = next;
    }
}

// Does nothing for a socket that is not waiting, such as a direct accept or one the timer has
// already removed. The timer stays armed and sorts itself out on its next run.
void NtSocketLeaveRouteWait(IoSocket* sock) {
    CCritSectLock lock(&s_routeWaitLock);
    if (sock->routeLink.IsLinked())
        s_routeWaitList->Unlink(sock);
}

IoListen* IoSocketListen(unsigned port, IoSocketNotifyFunc notifyProc, unsigned sendBufferBytes,
                         unsigned recvBufferBytes, uint32_t localAddr) {
    ExeIoInitialize();
    NtSocketStartup();
    // Held from before the start until the return, so two first callers can't both start the
    // thread, and the thread does not see a half-built record.
    CCritSectLock lock(&s_partLock);
    NtListenStart();
    const int handle = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (handle < 0)
        return nullptr;
    if (!NtSocketBindLocal(handle, sendBufferBytes, recvBufferBytes, localAddr, port)) {
        LogWrite(LOG_ERROR, "Listen bind(port=%u) failed (err=%u)", port, unsigned(errno));
        NtHardCloseHandle(handle);
        return nullptr;
    }
    // Port 0 lets the system choose, so the real port is read back for IoSocketGetListenPort and
    // the accept records.
    if (!port) {
        sockaddr_in local{};
        socklen_t length = sizeof(local);
        if (getsockname(handle, reinterpret_cast<sockaddr*>(&local), &length) != 0 || !local.sin_port) {
            NtHardCloseHandle(handle);
            return nullptr;
        }
        port = ntohs(local.sin_port);
    }
    if (listen(handle, 200) != 0) {
        NtHardCloseHandle(handle);
        return nullptr;
    }
    auto* record = new (MEM_ALLOC(sizeof(IoListen), MEM_FLAG_ZERO)) IoListen();
    record->sock = handle;
    record->localAddr = localAddr;
    record->port = port;
    record->notifyProc = notifyProc;
    s_listenList->LinkTail(record);
    // The counter makes the thread rebuild its watch list, and the signal ends a poll that does
    // not yet include this socket.
    ++s_listenChanges;
    SignalListen();
    return record;
}

// Returns without waking the thread, so the socket may stay open until the current poll ends,
// normally within 250 ms. The caller must not use the record afterwards, as the thread may free it
// at any time.
void IoSocketStopListening(IoListen* listen) {
    if (!listen)
        return;
    CCritSectLock lock(&s_partLock);
    ++s_listenChanges;
    listen->stopped = 1;
}

// A size of 0 leaves that buffer as it is.
void IoSocketSetListenBufferSizes(IoListen* listen, unsigned sendBytes, unsigned recvBytes) {
    ASSERT(listen);
    CCritSectLock lock(&s_partLock);
    if (sendBytes)
        setsockopt(listen->sock, SOL_SOCKET, SO_SNDBUF, &sendBytes, sizeof(sendBytes));
    if (recvBytes)
        setsockopt(listen->sock, SOL_SOCKET, SO_RCVBUF, &recvBytes, sizeof(recvBytes));
}

// Needs no lock, because the port is not changed once the record has been returned.
unsigned IoSocketGetListenPort(const IoListen* listen) {
    ASSERT(listen);
    return listen->port;
}
