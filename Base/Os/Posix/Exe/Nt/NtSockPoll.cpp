// The socket poller: stands in for overlapped socket I/O. A read, write or
// connect is first tried at once on the issuing thread; what would block
// waits for readiness in the port's epoll set, and the worker that receives
// the event finishes the operation and runs its completion itself, as if it
// had taken the completion packet from the port. A socket is armed for one
// event (EPOLLONESHOT) of the kinds its waiting operations need, and armed
// again while any still waits, so that bytes a thread reads on its own and
// room that frees up behind a finished write wake no worker.
//
// A read that has to wait costs a read that finds nothing and a re-arm. Both
// were tried away (a read that took fewer bytes than asked for trusted to
// have emptied the socket; sockets watched by edges for good, so nothing is
// re-armed) and round trips got slower, most of all on a busy machine: the
// read before waiting often finds the peer's next bytes and spares the
// worker a sleep and a wake-up, and a socket watched by edges wakes other
// workers for arrivals that nobody waits for yet.
#include "Base/Os/Posix/Exe/Nt/NtSocket.h"

#include "Base/Os/Thread.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"

#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace {

// Sockets by handle for the events the workers receive: an event names a
// handle and the serial number of its registration, so an event of a socket
// that has since closed (or whose handle number was reused) finds nothing.
// A worker holds a socket while it handles its event; the socket's memory
// is freed by the last holder.
struct PollEntry {
    IoSocket* sock;
    uint32_t serial;
};
std::mutex s_tableMutex;
std::vector<PollEntry>* s_table;
uint32_t s_nextSerial;

void FreeNow(IoSocket* sock) {
    CritSectDelete(&sock->conn.lock);
    sock->~IoSocket();
    MemFree(sock);
}

// An operation that finished on this thread completes on it too (the port
// when this thread runs no completions).
void Post(NtOp* op, uint32_t bytes) {
    NtPortPostOwn(op, bytes);
}

// Arms the socket for one event of what its waiting operations need.
bool Arm(IoSocket* sock) {
    const int epoll = NtPortEpoll();
    const int handle = sock->conn.handle;
    epoll_event event{};
    event.events = EPOLLONESHOT;
    if (sock->pollRead)
        event.events |= EPOLLIN | EPOLLRDHUP;
    if (sock->pollWrite)
        event.events |= EPOLLOUT;
    if (sock->pollRegistered) {
        event.data.u64 = (uint64_t(sock->pollSerial) << 32) | uint32_t(handle);
        if (epoll >= 0 && epoll_ctl(epoll, EPOLL_CTL_MOD, handle, &event) == 0)
            return true;
        LogWrite(LOG_ERROR, "NtSockPoll arm failed (err=%u)", unsigned(errno));
        return false;
    }
    uint32_t serial;
    {
        std::lock_guard<std::mutex> lock(s_tableMutex);
        if (!s_table)
            s_table = new std::vector<PollEntry>;
        if (size_t(handle) >= s_table->size())
            s_table->resize(size_t(handle) + 64, PollEntry{nullptr, 0});
        if (++s_nextSerial == 0)
            s_nextSerial = 1;
        serial = s_nextSerial;
        (*s_table)[size_t(handle)] = PollEntry{sock, serial};
    }
    event.data.u64 = (uint64_t(serial) << 32) | uint32_t(handle);
    if (epoll < 0 || epoll_ctl(epoll, EPOLL_CTL_ADD, handle, &event) != 0) {
        LogWrite(LOG_ERROR, "NtSockPoll add failed (err=%u)", unsigned(errno));
        std::lock_guard<std::mutex> lock(s_tableMutex);
        (*s_table)[size_t(handle)] = PollEntry{nullptr, 0};
        return false;
    }
    sock->pollRegistered = true;
    sock->pollSerial = serial;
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
        // Still waiting: armed again (an operation that cannot wait any
        // more ends as the socket's handle would have ended it).
        if ((sock->pollRead || sock->pollWrite) && !Arm(sock))
            NtSocketHardClose(sock);
    }
    // Both operations hold references of their own, so the socket outlives
    // the first completion.
    if (readOp)
        NtDispatch(readOp, readBytes);
    if (writeOp)
        NtDispatch(writeOp, writeBytes);
}

}  // namespace

void NtPollEvent(uint64_t key, uint32_t events) {
    const auto handle = size_t(uint32_t(key));
    const auto serial = uint32_t(key >> 32);
    IoSocket* sock = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_tableMutex);
        if (s_table && handle < s_table->size() && (*s_table)[handle].serial == serial) {
            sock = (*s_table)[handle].sock;
            if (sock)
                ++sock->pollHolders;
        }
    }
    if (!sock)
        return;
    HandleEvent(sock, events);
    bool freeNow;
    {
        std::lock_guard<std::mutex> lock(s_tableMutex);
        freeNow = --sock->pollHolders == 0 && sock->pollFreeLater;
    }
    if (freeNow)
        FreeNow(sock);
}

void NtPollStart() {
    // The workers wait on the port's epoll set; nothing of its own to start.
}

void NtPollStop() {
    // Every worker has stopped: no event is being handled any more.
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
    sock->pollRead = op;
    sock->pollReadDst = dst;
    sock->pollReadBytes = bytes;
    if (!Arm(sock)) {
        sock->pollRead = nullptr;
        Post(op, 0);
    }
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
    sock->pollWrite = op;
    if (!Arm(sock)) {
        sock->pollWrite = nullptr;
        return false;
    }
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
    if (result != 0 && errno != EINPROGRESS) {
        Post(&connect->op, 0);
        return;
    }
    sock->pollWrite = &connect->op;
    sock->pollConnect = connect;
    sock->pollWriteData = static_cast<const uint8_t*>(connect->data);
    sock->pollWriteBytes = connect->bytes;
    sock->pollWriteDone = 0;
    // Arming reports the socket's state: the event finishes the connect.
    if (!Arm(sock)) {
        sock->pollWrite = nullptr;
        sock->pollConnect = nullptr;
        Post(&connect->op, 0);
    }
}

void NtPollForget(IoSocket* sock) {
    if (sock->pollRegistered && sock->conn.handle >= 0) {
        const int epoll = NtPortEpoll();
        if (epoll >= 0)
            epoll_ctl(epoll, EPOLL_CTL_DEL, sock->conn.handle, nullptr);
        std::lock_guard<std::mutex> lock(s_tableMutex);
        PollEntry& entry = (*s_table)[size_t(sock->conn.handle)];
        if (entry.sock == sock)
            entry = PollEntry{nullptr, 0};
    }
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
    {
        std::lock_guard<std::mutex> lock(s_tableMutex);
        if (sock->pollHolders) {
            sock->pollFreeLater = true;
            return;
        }
    }
    FreeNow(sock);
}
