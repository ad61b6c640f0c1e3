// The socket poller, thread "NtSockPoll": stands in for overlapped socket I/O.
// A read, write or connect is first tried at once on the issuing thread; what
// would block waits here for readiness (epoll, edge-triggered) and is finished
// by this thread. Either way the result arrives as a completion packet on the
// port, so workers see sockets exactly as they would see overlapped I/O.
#include "Base/Os/Posix/Exe/Nt/NtSocket.h"

#include "Base/Os/Thread.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"

#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace {

int s_epoll = -1;
int s_wake = -1;
HExeThread s_thread;
std::atomic<bool> s_running;
std::mutex s_freeMutex;
std::vector<IoSocket*>* s_freeList;  // freed after the poller's current batch

void FreeNow(IoSocket* sock) {
    CritSectDelete(&sock->conn.lock);
    sock->~IoSocket();
    MemFree(sock);
}

void Post(NtOp* op, uint32_t bytes) {
    NtPortPost(op, bytes);
}

bool Register(IoSocket* sock) {
    if (sock->pollRegistered)
        return true;
    epoll_event event{};
    event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    event.data.ptr = sock;
    if (epoll_ctl(s_epoll, EPOLL_CTL_ADD, sock->conn.handle, &event) != 0) {
        LogWrite(LOG_ERROR, "NtSockPoll add failed (err=%u)", unsigned(errno));
        return false;
    }
    sock->pollRegistered = true;
    return true;
}

// Reads what is there: true when the operation is finished (bytes set).
bool TryRead(int handle, uint8_t* dst, uint32_t bytes, uint32_t* done) {
    for (;;) {
        ssize_t n = recv(handle, dst, bytes, MSG_DONTWAIT);
        if (n >= 0) {
            *done = uint32_t(n);
            return true;
        }
        if (errno == EINTR)
            continue;
        *done = 0;
        return errno != EAGAIN && errno != EWOULDBLOCK;
    }
}

// Writes the rest of the waiting write: true when finished or failed.
bool TryWrite(IoSocket* sock) {
    while (sock->pollWriteDone < sock->pollWriteBytes) {
        ssize_t n = send(sock->conn.handle, sock->pollWriteData + sock->pollWriteDone,
                         sock->pollWriteBytes - sock->pollWriteDone, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            sock->pollWriteDone += uint32_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false;
        return true;  // failed: the receive side learns of it
    }
    return true;
}

// The connect in progress: true when it is finished (connected or failed) and
// its first bytes have been written.
bool TryConnect(IoSocket* sock) {
    if (!sock->connected) {
        int error = 0;
        socklen_t length = sizeof(error);
        if (getsockopt(sock->conn.handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            return true;
        if (error == EINPROGRESS || error == EALREADY)
            return false;
        if (error != 0)
            return true;
        // SO_ERROR is 0 also while still connecting: a peer name says done.
        sockaddr_in peer{};
        socklen_t peerLength = sizeof(peer);
        if (getpeername(sock->conn.handle, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
            return errno != ENOTCONN;
        sock->connected = true;
    }
    return TryWrite(sock);
}

void FinishWrite(IoSocket* sock, NtOp** op, uint32_t* bytes) {
    *op = sock->pollWrite;
    *bytes = sock->pollWriteDone;
    if (sock->pollConnect)
        sock->pollConnect->bytesSent = sock->pollWriteDone;
    sock->pollWrite = nullptr;
    sock->pollConnect = nullptr;
}

void HandleEvent(IoSocket* sock, uint32_t events) {
    NtOp* readOp = nullptr;
    NtOp* writeOp = nullptr;
    uint32_t readBytes = 0, writeBytes = 0;
    {
        CCritSectLock lock(&sock->conn.lock);
        if (sock->conn.handle < 0)
            return;
        if (sock->pollRead && (events & (EPOLLIN | EPOLLERR | EPOLLHUP | EPOLLRDHUP))) {
            if (TryRead(sock->conn.handle, sock->pollReadDst, sock->pollReadBytes, &readBytes)) {
                readOp = sock->pollRead;
                sock->pollRead = nullptr;
            }
        }
        if (sock->pollWrite && (events & (EPOLLOUT | EPOLLERR | EPOLLHUP))) {
            bool finished = sock->pollConnect ? TryConnect(sock) : TryWrite(sock);
            if (finished)
                FinishWrite(sock, &writeOp, &writeBytes);
        }
    }
    if (readOp)
        Post(readOp, readBytes);
    if (writeOp)
        Post(writeOp, writeBytes);
}

uint32_t PollThread(ExeThread*) {
    epoll_event events[64];
    std::vector<IoSocket*> freeing;
    while (s_running.load()) {
        int count = epoll_wait(s_epoll, events, 64, -1);
        if (count < 0 && errno != EINTR) {
            LogWrite(LOG_ERROR, "NtSockPoll wait failed (err=%u)", unsigned(errno));
            break;
        }
        for (int i = 0; i < count; ++i) {
            if (!events[i].data.ptr) {
                uint64_t value;
                if (read(s_wake, &value, sizeof(value)) < 0) {
                    // Nothing to drain; the counter is read again next time.
                }
                continue;
            }
            HandleEvent(static_cast<IoSocket*>(events[i].data.ptr), events[i].events);
        }
        // Sockets closed before this point have left the poller, so no later
        // batch names them.
        {
            std::lock_guard<std::mutex> lock(s_freeMutex);
            freeing.swap(*s_freeList);
        }
        for (IoSocket* sock : freeing)
            FreeNow(sock);
        freeing.clear();
    }
    return 0;
}

void Wake() {
    uint64_t one = 1;
    if (write(s_wake, &one, sizeof(one)) < 0) {
        // The counter is already nonzero: the thread wakes anyway.
    }
}

}  // namespace

void NtPollStart() {
    if (s_running.load())
        return;
    s_epoll = epoll_create1(EPOLL_CLOEXEC);
    s_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (s_epoll < 0 || s_wake < 0)
        FATAL("NtSockPoll");
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.ptr = nullptr;
    epoll_ctl(s_epoll, EPOLL_CTL_ADD, s_wake, &event);
    s_freeList = new std::vector<IoSocket*>;
    s_running.store(true);
    s_thread = ExeThreadCreate(PollThread, 0, u"NtSockPoll");
}

void NtPollStop() {
    if (!s_running.load())
        return;
    s_running.store(false);
    Wake();
    ExeThreadJoin(s_thread);
    s_thread = nullptr;
    for (IoSocket* sock : *s_freeList)
        FreeNow(sock);
    delete s_freeList;
    s_freeList = nullptr;
    close(s_epoll);
    close(s_wake);
    s_epoll = s_wake = -1;
}

uint32_t NtPollRead(IoSocket* sock, NtOp* op, uint8_t* dst, uint32_t bytes, bool mayAnswer) {
    uint32_t done = 0;
    if (sock->conn.handle < 0 || TryRead(sock->conn.handle, dst, bytes, &done)) {
        if (mayAnswer && done)
            return done;
        Post(op, done);
        return 0;
    }
    ASSERT(!sock->pollRead);
    if (!Register(sock)) {
        Post(op, 0);
        return 0;
    }
    sock->pollRead = op;
    sock->pollReadDst = dst;
    sock->pollReadBytes = bytes;
    return 0;
}

bool NtPollWrite(IoSocket* sock, NtOp* op, const uint8_t* data, uint32_t bytes) {
    if (sock->conn.handle < 0)
        return false;
    ASSERT(!sock->pollWrite);
    sock->pollWriteData = data;
    sock->pollWriteBytes = bytes;
    sock->pollWriteDone = 0;
    if (TryWrite(sock)) {
        if (sock->pollWriteDone < bytes)
            return false;
        Post(op, bytes);
        return true;
    }
    if (!Register(sock))
        return false;
    sock->pollWrite = op;
    return true;
}

void NtPollConnect(IoSocket* sock, NtConnectOp* connect) {
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = connect->remote.port;
    remote.sin_addr.s_addr = connect->remote.addr;
    int result;
    do {
        result = ::connect(sock->conn.handle, reinterpret_cast<sockaddr*>(&remote), sizeof(remote));
    } while (result != 0 && errno == EINTR);
    if ((result != 0 && errno != EINPROGRESS) || !Register(sock)) {
        Post(&connect->op, 0);
        return;
    }
    sock->pollWrite = &connect->op;
    sock->pollConnect = connect;
    sock->pollWriteData = static_cast<const uint8_t*>(connect->data);
    sock->pollWriteBytes = connect->bytes;
    sock->pollWriteDone = 0;
    // Registration reports the socket's state: the event finishes the connect.
}

void NtPollForget(IoSocket* sock) {
    if (sock->pollRegistered && sock->conn.handle >= 0)
        epoll_ctl(s_epoll, EPOLL_CTL_DEL, sock->conn.handle, nullptr);
    if (sock->pollRead) {
        Post(sock->pollRead, 0);
        sock->pollRead = nullptr;
    }
    if (sock->pollWrite) {
        NtOp* op;
        uint32_t bytes;
        FinishWrite(sock, &op, &bytes);
        Post(op, bytes);
    }
}

void NtPollFree(IoSocket* sock) {
    if (sock->pollRegistered && s_running.load()) {
        std::lock_guard<std::mutex> lock(s_freeMutex);
        s_freeList->push_back(sock);
        Wake();
        return;
    }
    FreeNow(sock);
}
