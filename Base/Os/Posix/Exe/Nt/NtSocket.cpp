// Socket objects: connects with their first bytes, receives into the
// socket's own buffer, sends that go out at once or queue behind the running
// write, and the end of a socket when its last reference goes.
#include "Base/Os/Posix/Exe/Nt/NtSocket.h"

#include "Base/Os/Posix/Exe/ExeApi.h"
#include "Base/Os/Posix/Exe/ExeTick.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

// Runs a socket from its creation to its end, with the connection's reference count deciding how
// long it lives. A connect or a receive in progress holds a reference; ConnectComplete starts the
// first receive, and ReceiveComplete delivers the bytes and starts the next one before it lets go
// of its own. Sends are gathered, written directly or queued in the connection's list, under the
// connection's lock. When the count reaches zero, SocketEnd closes the handle and either reports
// the end to the owner, who then deletes the socket, or destroys it itself.
std::atomic<uint32_t> s_nextConnectCancelId{1};
CritSect s_startLock;
std::atomic<bool> s_started;

// The cast needs conn to stay the first member of IoSocket; in the same way op must stay first in
// NtSendOp and NtConnectOp.
IoSocket* SocketOf(NtOp* op) {
    return reinterpret_cast<IoSocket*>(op->conn);
}

void AssertSocket(const IoSocket* sock) {
    ASSERTMSG(sock->conn.ioType == NT_IO_SOCKET, "sock->ioType == NT_SOCKET");
}

void Destroy(IoSocket* sock) {
    {
        // The lock is released again before NtPollFree, which deletes it together with the socket.
        CCritSectLock lock(&sock->conn.lock);
        NtSocketHardClose(sock);
    }
    IoPerfAdd(IOPERF_SOCKETS_ALIVE, -1);
    NtSocketLeaveRouteWait(sock);
    ASSERTMSG(!sock->opRead.signalComplete, "!signalComplete");
    // Frees the socket now or, while a worker still handles an event of it, leaves that to the
    // worker. Either way the socket must not be touched after this.
    NtPollFree(sock);
}

// The last reference went.
void SocketEnd(NtConn* conn) {
    auto* sock = reinterpret_cast<IoSocket*>(conn);
    IoSocketNotifyFunc notifyProc = nullptr;
    {
        CCritSectLock lock(&sock->conn.lock);
        NtSocketHardClose(sock);
        // A send may have taken a reference meanwhile: the end comes again
        // when that one goes.
        if (sock->conn.references.load() != 0)
            return;
        // Taken and cleared under the lock, so that the end is reported once.
        notifyProc = sock->notifyProc;
        sock->notifyProc = nullptr;
    }
    // A socket with an owner is not destroyed here: it stays until the owner calls IoSocketDelete.
    if (notifyProc) {
        notifyProc(sock, IO_SOCKET_ENDED, nullptr, &sock->conn.userValue);
        return;
    }
    if (sock->conn.ioType != NT_IO_SOCKET) {
        LogWrite(LOG_ERROR, "NtSocketDelete %u %p", sock->conn.ioType, reinterpret_cast<void*>(notifyProc));
        return;
    }
    sock->conn.ioType = NT_IO_SOCKET_DELETED;
    Destroy(sock);
}

void SendDeliver(NtConn* conn, NtOp* op) {
    auto* sock = reinterpret_cast<IoSocket*>(conn);
    auto* send = reinterpret_cast<NtSendOp*>(op);
    // Takes back what IssueSend added to the counter. A send that could not be started has
    // bytesHanded 0, because IssueSend already took its bytes back.
    IoPerfAdd(IOPERF_SOCKET_WRITE_BYTES, -int32_t(send->record.bytesHanded));
    if (!op->notify)
        return;
    IoSocketNotifyFunc notifyProc = sock->notifyProc;
    if (notifyProc && !notifyProc(sock, IO_SOCKET_SEND_DONE, &send->record, &sock->conn.userValue))
        IoSocketDisconnect(sock);
}

void SendFreeOp(NtConn*, NtOp* op) {
    MemFree(op);
}

const NtConnOps s_socketOps = {SendDeliver, SendFreeOp, SocketEnd};

// Hands a waiting send to the system; 0 when it could not be started (it
// still completes, with nothing handed over).
int IssueSend(NtSendOp* send) {
    IoSocket* sock = SocketOf(&send->op);
    CCritSectLock lock(&sock->conn.lock);
    ASSERTMSG(send->op.opType == OP_QUEUED_SOCKET_WRITE, "!op->overlapped.hEvent");
    const uint32_t bytes = send->record.bytes;
    IoPerfAdd(IOPERF_SOCKET_QUEUED_BYTES, -int32_t(bytes));
    IoPerfAdd(IOPERF_SOCKET_WRITE_BYTES, int32_t(bytes));
    // Changed before the write starts, since the completion picks its handler by this type: left
    // as queued, a finished write would be started again by QueuedSendStart. It also stops Queue
    // from adding bytes to a buffer that is being written.
    send->op.opType = OP_SOCKET_WRITE;
    send->record.bytesHanded = bytes;
    if (NtPollWrite(sock, &send->op, send->record.data, bytes))
        return 1;
    // NtPollWrite has posted nothing when it fails, so the completion is posted here; without it
    // the operation would stay in the list. Queued sends that start after the socket was closed
    // come this way too.
    send->record.bytesHanded = 0;
    IoPerfAdd(IOPERF_SOCKET_WRITE_BYTES, -int32_t(bytes));
    NtSocketHardClose(sock);
    NtPortPost(&send->op, 0);
    return 0;
}

// With copy, the buffer lies right behind the structure in the same allocation, and only the
// structure is zeroed. Without it the send points at the caller's bytes, and capacity gives no
// room to append.
NtSendOp* NewSend(IoSocket* sock, uint32_t capacity, bool copy) {
    auto* send = static_cast<NtSendOp*>(MEM_ALLOC(sizeof(NtSendOp) + (copy ? capacity : 0), 0));
    memset(send, 0, sizeof(NtSendOp));
    send->op.opType = OP_QUEUED_SOCKET_WRITE;
    send->op.conn = &sock->conn;
    send->queueTick = ExeTickMs();
    send->capacity = capacity;
    return send;
}

// Copies bytes behind the earlier sends, into the newest waiting buffer as
// far as it has room. Null when the backlog rule dropped the socket.
NtSendOp* Queue(IoSocket* sock, const uint8_t* data, uint32_t bytes) {
    const uint32_t now = ExeTickMs();
    NtSendOp* firstWaiting = nullptr;
    // The head may be a write already running, so the first send that still waits is searched for.
    for (NtOp* op = sock->conn.listHead; op; op = op->listNext) {
        if (op->opType == OP_QUEUED_SOCKET_WRITE) {
            firstWaiting = reinterpret_cast<NtSendOp*>(op);
            break;
        }
    }
    if (firstWaiting) {
        // The signed difference stays right when the tick counter wraps: a tick of 0xFFFFFFFB and
        // a now of 5 give 10.
        const int32_t waited = int32_t(now - firstWaiting->queueTick);
        const int32_t age = int32_t(now - sock->createTick);
        // Both limits must be reached, so a young socket is not dropped for a slow start.
        if (waited >= int32_t(IO_SOCKET_BACKLOG_WAIT_MS) && age >= int32_t(IO_SOCKET_BACKLOG_AGE_MS)) {
            IoPerfAdd(IOPERF_BACKLOG_DROPS, 1);
            if (sock->protocol)
                LogWrite(LOG_PERF, "Backlog, c:%u q:%u, i:%u", sock->protocol, unsigned(waited), unsigned(age));
            NtSocketHardClose(sock);
            return nullptr;
        }
        NtOp* last = sock->conn.listTail;
        // Ends at firstWaiting at the latest, so it never runs off the front of the list.
        while (last->opType != OP_QUEUED_SOCKET_WRITE)
            last = last->listPrev;
        auto* lastSend = reinterpret_cast<NtSendOp*>(last);
        // A send with notify uses the caller's memory and has no buffer of its own to append to.
        if (!last->notify) {
            // With a capacity of 100, 70 bytes in use and 50 new ones, 30 go in here and the other
            // 20 start a new buffer.
            const uint32_t take = std::min(lastSend->capacity - lastSend->record.bytes, bytes);
            memcpy(lastSend->Copy() + lastSend->record.bytes, data, take);
            lastSend->record.bytes += take;
            lastSend->record.bytesHanded = lastSend->record.bytes;
            IoPerfAdd(IOPERF_SOCKET_QUEUED_BYTES, int32_t(take));
            data += take;
            bytes -= take;
            if (!bytes)
                return lastSend;
        }
    }
    // Made larger than a small send needs, so that the sends after it can be appended.
    const uint32_t capacity = std::max({bytes, sock->minSendCapacity, IO_SOCKET_MIN_SEND_BUFFER});
    NtSendOp* send = NewSend(sock, capacity, true);
    send->record.data = send->Copy();
    send->record.bytes = send->record.bytesHanded = bytes;
    memcpy(send->Copy(), data, bytes);
    send->record.opId = NtConnQueueOp(&sock->conn, &send->op, true);
    IoPerfAdd(IOPERF_SOCKET_QUEUED_BYTES, int32_t(bytes));
    return send;
}

void ConnectComplete(NtOp* op, uint32_t) {
    auto* connect = reinterpret_cast<NtConnectOp*>(op);
    IoSocket* sock = connect->sock;
    {
        // The part lock is released before the socket's lock is taken, so the two are not nested
        // here.
        CCritSectLock lock(NtSocketPartLock());
        NtConnectListRemove(connect);
    }
    bool connected;
    {
        CCritSectLock lock(&sock->conn.lock);
        // Both are needed: a socket that connected but was closed before this completion ran
        // counts as failed.
        connected = sock->conn.handle >= 0 && sock->connected;
    }
    IoSocketConnectRecord record{};
    record.userValue = connect->userValue;
    record.remoteAddr = connect->remote;
    record.protocol = sock->protocol;
    if (connected) {
        IoSocketNotifyFunc notifyProc = sock->notifyProc;
        if (notifyProc && notifyProc(sock, IO_SOCKET_CONNECTED, &record, &sock->conn.userValue))
            NtSocketStartReceive(sock);
    } else {
        // The owner gets no socket on failure. Clearing the notify function afterwards makes
        // SocketEnd destroy the socket without reporting an end.
        connect->notifyProc(nullptr, IO_SOCKET_CONNECT_FAILED, &record, nullptr);
        CCritSectLock lock(&sock->conn.lock);
        sock->notifyProc = nullptr;
    }
    ASSERTMSG(!connect->link.IsLinked(), "!op->link.IsLinked()");
    ASSERTMSG(!op->signalComplete, "!op->signalComplete");
    connect->~NtConnectOp();
    MemFree(connect);
    IoPerfAdd(IOPERF_CONNECTS_PENDING, -1);
    // Drops the reference the socket was created with. A receive started above holds its own, so
    // the socket lives on; if none was started and nothing else holds it, it ends here.
    NtConnRelease(&sock->conn);
}

// Bytes that are already waiting when the next receive starts are handled
// here at once, a bounded number of times, rather than by another trip
// through the port.
constexpr unsigned RECEIVE_INLINE_ROUNDS = 16;

// After the inline rounds the next receive goes through the port even on a
// thread that keeps its own completions: kept, it would run on this thread
// again at once, and a peer that never stops sending would hold the thread
// (a worker, or the listen thread and every accept behind it) for good.
void StartReceiveThroughPort(IoSocket* sock) {
    const bool kept = NtKeepOwnCompletions(false);
    NtSocketStartReceive(sock, false);
    NtKeepOwnCompletions(kept);
}

// Sends what was gathered and then data (either may be empty) in one system
// call; what the system does not take now queues, in that order, and goes out
// behind it. 0 when the socket failed. Under the socket's lock, with no send
// waiting in the list.
int SendGathered(IoSocket* sock, const uint8_t* data, uint32_t bytes) {
    iovec parts[2];
    int count = 0;
    const uint32_t gathered = sock->gatheredBytes;
    // The bytes themselves stay in place under the lock, for the system call and for Queue to copy
    // the rest.
    sock->gatheredBytes = 0;
    if (gathered)
        parts[count++] = iovec{sock->gathered, gathered};
    if (bytes)
        parts[count++] = iovec{const_cast<uint8_t*>(data), bytes};
    if (!count)
        return 1;
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = size_t(count);
    ssize_t sent;
    do {
        sent = sendmsg(sock->conn.handle, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            NtSocketHardClose(sock);
            return 0;
        }
        // A full send buffer is no failure: it counts as nothing sent, and everything is queued.
        sent = 0;
    }
    // The gathered bytes are counted first, as they went first. With 300 gathered, 500 of data and
    // 400 sent, this gives 300 and 100, and the last 400 of data are queued.
    const auto fromGathered = uint32_t(std::min<ssize_t>(sent, gathered));
    const auto fromData = uint32_t(sent) - fromGathered;
    if (fromGathered == gathered && fromData == bytes)
        return 1;
    NtSendOp* first = nullptr;
    if (fromGathered < gathered)
        first = Queue(sock, sock->gathered + fromGathered, gathered - fromGathered);
    if (fromData < bytes) {
        NtSendOp* send = Queue(sock, data + fromData, bytes - fromData);
        if (!first)
            first = send;
    }
    if (!first)
        return 0;  // dropped with the socket by the backlog rule
    // Only the first is started; bytes that did not fit into its buffer wait in the list behind
    // it.
    return IssueSend(first);
}

// Replies to the slices of one receive are gathered and leave together.
void SetSendMore(IoSocket* sock, bool more) {
    CCritSectLock lock(&sock->conn.lock);
    sock->sendMore = more;
}

void SendHeld(IoSocket* sock) {
    CCritSectLock lock(&sock->conn.lock);
    sock->sendMore = false;
    // Gathered bytes imply an empty list: bytes are gathered only while it is empty, and a send
    // that would fill it flushes them first. So they cannot overtake a queued send.
    if (sock->gatheredBytes && sock->conn.handle >= 0)
        SendGathered(sock, nullptr, 0);
}

// Hands the received bytes to the owner through the buffer, a slice at a
// time; true when all were taken and the next receive should start. Notes in
// gathered whether replies were gathered for a while (the socket's lock is
// taken only when that changes, not for every slice).
bool DeliverReceived(IoSocket* sock, bool* gathered) {
    bool gathering = false;
    while (sock->receivedBegin < sock->receivedEnd) {
        // If the buffer held 1000 bytes and 2500 arrived, an owner that takes everything would get
        // 1000, 1000 and 500. Gathering is on for the first two slices and off before the last, so
        // a reply to the last one takes the gathered ones along. The take is never 0, because a
        // full buffer ends the loop below.
        const uint32_t take =
            std::min(IO_SOCKET_BUFFER_BYTES - sock->bytesHeld, sock->receivedEnd - sock->receivedBegin);
        memcpy(sock->buffer + sock->bytesHeld, sock->received + sock->receivedBegin, take);
        sock->receivedBegin += take;
        const bool slicesFollow = sock->receivedBegin < sock->receivedEnd;
        if (slicesFollow != gathering) {
            SetSendMore(sock, slicesFollow);
            gathering = slicesFollow;
            *gathered = *gathered || slicesFollow;
        }
        const uint32_t oldHeld = sock->bytesHeld;
        sock->bytesHeld += take;
        // The record starts with the bytes held over from earlier, so an owner sees an incomplete
        // message again with more behind it.
        sock->readRecord = IoSocketReceiveRecord{{0, 0}, sock->buffer, sock->bytesHeld, 0};
        IoSocketNotifyFunc notifyProc = sock->notifyProc;
        // Without a notify function the socket has no owner yet, and the bytes go to the routes.
        const int more = notifyProc
                             ? notifyProc(sock, IO_SOCKET_RECEIVED, &sock->readRecord, &sock->conn.userValue)
                             : NtSocketRouteDispatch(sock);
        if (!more)
            return false;
        const uint32_t consumed = sock->readRecord.bytesConsumed;
        const uint32_t held = sock->bytesHeld - consumed;
        if (held == 0) {
            sock->bytesHeld = 0;
            continue;
        }
        // Also catches an owner that claims more than it was given: 10 held less 12 consumed wraps
        // to a huge unsigned number.
        if (held > IO_SOCKET_BUFFER_BYTES || oldHeld > IO_SOCKET_BUFFER_BYTES) {
            LogWrite(LOG_ERROR, "SocketDispatchRead error for %p: %d %d %d\r\n",
                     reinterpret_cast<void*>(notifyProc), int(held), int(sock->bytesHeld), int(consumed));
            return false;
        }
        if (consumed)
            memmove(sock->buffer, sock->buffer + consumed, held);
        sock->bytesHeld = held;
        // A full buffer that the owner took nothing from: no receive follows.
        if (held == IO_SOCKET_BUFFER_BYTES)
            return false;
    }
    return true;
}

void ReceiveComplete(NtOp* op, uint32_t bytes) {
    IoSocket* sock = SocketOf(op);
    AssertSocket(sock);
    for (unsigned round = 1;; ++round) {
        // The peer finished, the read failed or the socket was closed. No new receive follows, so
        // the reference goes without a successor, and with the last one the socket ends.
        if (bytes == 0) {
            NtConnRelease(&sock->conn);
            return;
        }
        sock->receivedBegin = 0;
        sock->receivedEnd = bytes;
        bool gathered = false;
        const bool startNext = DeliverReceived(sock, &gathered);
        // Needed even when delivery stopped early, since it may have left sendMore set with
        // replies still gathered.
        if (gathered)
            SendHeld(sock);
        // A nonzero next means the receive was answered at once and has no completion coming, so
        // this loop must handle it. Rounds 1 to 15 may go on inline; round 16 goes through the
        // port. The new receive takes its reference before the old one is released, which keeps
        // the count from touching zero in between.
        uint32_t next = 0;
        if (startNext && round < RECEIVE_INLINE_ROUNDS)
            next = NtSocketStartReceive(sock, true);
        else if (startNext)
            StartReceiveThroughPort(sock);
        NtConnRelease(&sock->conn);  // the completed receive's reference
        if (!next)
            return;
        bytes = next;
    }
}

void SendComplete(NtOp* op, uint32_t) {
    NtConnCompleteOp(op->conn, op);
}

// The start signal of a send that waited in the list: it arrives as a completion while the type is
// still the queued one, with NT_BYTES_START in place of a byte count.
void QueuedSendStart(NtOp* op, uint32_t bytes) {
    ASSERT(bytes == NT_BYTES_START);
    IssueSend(reinterpret_cast<NtSendOp*>(op));
}

}  // namespace

void NtSocketStartup() {
    if (s_started.load())
        return;
    CCritSectLock lock(&s_startLock);
    // Asked again under the lock, as another thread may have finished the start meanwhile. The
    // flag is set last, so whoever sees it finds the handlers in place.
    if (s_started.load())
        return;
    NtSetOpHandler(OP_SOCKET_CONNECT, ConnectComplete);
    NtSetOpHandler(OP_SOCKET_READ, ReceiveComplete);
    NtSetOpHandler(OP_SOCKET_WRITE, SendComplete);
    NtSetOpHandler(OP_QUEUED_SOCKET_WRITE, QueuedSendStart);
    NtPollStart();
    s_started.store(true);
}

void NtSocketStop(uint32_t ms) {
    if (!s_started.load())
        return;
    NtListenStop(ms);
}

void NtSocketStopPoller() {
    if (s_started.load())
        NtPollStop();
}

// The zeroed memory gives the counters and poll fields their starting values. The one reference
// belongs to whoever creates the socket; for a connect, ConnectComplete releases it. The read
// operation is part of the socket, so only one receive can be under way at a time.
IoSocket* NtSocketCreate(int handle, uint32_t protocol, IoSocketNotifyFunc notifyProc) {
    auto* sock = new (MEM_ALLOC(sizeof(IoSocket), MEM_FLAG_ZERO)) IoSocket();
    NtConnInit(&sock->conn, NT_IO_SOCKET, &s_socketOps, 0);
    sock->conn.handle = handle;
    sock->conn.references.store(1);
    sock->protocol = protocol;
    sock->notifyProc = notifyProc;
    sock->opRead.opType = OP_SOCKET_READ;
    sock->opRead.conn = &sock->conn;
    sock->createTick = ExeTickMs();
    IoPerfAdd(IOPERF_SOCKETS_ALIVE, 1);
    return sock;
}

void NtHardCloseHandle(int handle) {
    // Lingering for zero seconds makes close reset the connection and discard unsent bytes instead
    // of finishing in the background.
    linger hard{1, 0};
    setsockopt(handle, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    close(handle);
}

// Takes address and port in host byte order, unlike ExeAddr, whose fields go into the system's
// structures unchanged. A buffer size of 0 keeps the system's default and port 0 lets the system
// choose one. The sizes are set before connecting because TCP settles its window scaling during
// the handshake.
bool NtSocketBindLocal(int handle, unsigned sendBufferBytes, unsigned recvBufferBytes, uint32_t localAddr,
                       unsigned port) {
    if (sendBufferBytes)
        setsockopt(handle, SOL_SOCKET, SO_SNDBUF, &sendBufferBytes, sizeof(sendBufferBytes));
    if (recvBufferBytes)
        setsockopt(handle, SOL_SOCKET, SO_RCVBUF, &recvBufferBytes, sizeof(recvBufferBytes));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(uint16_t(port));
    local.sin_addr.s_addr = htonl(localAddr);
    return bind(handle, reinterpret_cast<sockaddr*>(&local), sizeof(local)) == 0;
}

// Call with the socket's lock held; a second call does nothing. The poller must forget the socket
// while the handle is still known and open, because the system may give the number to a new socket
// right after the close. Waiting operations are posted as completed, so their handlers still run
// and release what they hold.
void NtSocketHardClose(IoSocket* sock) {
    if (sock->conn.handle < 0)
        return;
    NtPollForget(sock);
    const int handle = sock->conn.handle;
    sock->conn.handle = -1;
    sock->gatheredBytes = 0;
    NtHardCloseHandle(handle);
}

uint32_t NtSocketStartReceive(IoSocket* sock, bool mayAnswer) {
    CCritSectLock lock(&sock->conn.lock);
    if (sock->conn.handle < 0)
        return 0;
    // Taken before the read, which may complete on another thread at once. ReceiveComplete
    // releases it, also when the bytes are returned directly.
    NtConnAddRef(&sock->conn);
    return NtPollRead(sock, &sock->opRead, sock->received, NT_SOCKET_RECEIVE_BYTES, mayAnswer);
}

// Reads the protocol as the routes do: {5, ...} gives 5, and {0, 7, ...} gives 7 once there are 12
// bytes. The header's length field is not checked here.
uint32_t IoSocketProtocolOf(const void* data, unsigned bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (!p || !bytes)
        return 0;
    if (p[0])
        return p[0];
    return bytes >= 12 ? p[1] : 0;
}

// Every outcome is reported through notifyProc, including a socket that could not be made or
// bound. The first bytes are not copied: data must stay valid until the connect has completed.
void IoSocketConnect(uint32_t* cancelId, const ExeAddr* remote, IoSocketNotifyFunc notifyProc,
                     uint32_t localAddr, uintptr_t userValue, const void* data, unsigned bytes,
                     uint32_t timeoutMs, unsigned localPort, unsigned sendBufferBytes,
                     unsigned recvBufferBytes) {
    ASSERTMSG(cancelId, "cancelId");
    ASSERTMSG(remote, "addr");
    ASSERTMSG(notifyProc, "notifyProc");
    ASSERTMSG(data || !bytes, "data");
    ExeIoInitialize();
    NtSocketStartup();

    IoSocket* sock = NtSocketCreate(-1, IoSocketProtocolOf(data, bytes), notifyProc);
    // Starting at 1 and stepping by 2 keeps the ids odd, so even after wrapping none is 0.
    ASSERTMSG(s_nextConnectCancelId.load() & 1, "s_nextConnectCancelId & 1");
    *cancelId = s_nextConnectCancelId.fetch_add(2);

    auto* connect = new (MEM_ALLOC(sizeof(NtConnectOp), MEM_FLAG_ZERO)) NtConnectOp();
    connect->op.opType = OP_SOCKET_CONNECT;
    connect->op.conn = &sock->conn;
    connect->cancelId = *cancelId;
    connect->remote = *remote;
    connect->notifyProc = notifyProc;
    connect->userValue = userValue;
    connect->deadline = sock->createTick + (timeoutMs ? timeoutMs : IO_SOCKET_DEFAULT_TIMEOUT_MS);
    connect->data = data;
    connect->bytes = bytes;
    connect->sock = sock;
    IoPerfAdd(IOPERF_CONNECTS_PENDING, 1);
    IoPerfAdd(IOPERF_CONNECTS_STARTED, 1);

    bool ready = false;
    const int handle = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (handle >= 0) {
        sock->conn.handle = handle;
        if (NtSocketBindLocal(handle, sendBufferBytes, recvBufferBytes, localAddr, localPort))
            ready = true;
        else
            LogWrite(LOG_ERROR, "Connect bind(port=%u) failed (err=%u)", localPort, unsigned(errno));
    }
    {
        CCritSectLock lock(NtSocketPartLock());
        NtListenStart();
        // Listed before the connect starts, because ConnectComplete takes it off the list again.
        NtConnectListInsert(connect);
    }
    CCritSectLock lock(&sock->conn.lock);
    // The handle is looked at again under the lock, as the socket may have been closed once the
    // connect was in the list.
    if (ready && sock->conn.handle >= 0)
        NtPollConnect(sock, connect);
    else
        NtPortPost(&connect->op, 0);
}

// Returns 1 when the bytes were accepted, which may mean only gathered or queued. They are sent or
// copied before the return, so the caller may reuse its memory.
int IoSocketSend(IoSocket* sock, const void* data, unsigned bytes) {
    ASSERTMSG(sock, "sock");
    ASSERTMSG(data, "data");
    ASSERTMSG(bytes, "bytes");
    AssertSocket(sock);
    CCritSectLock lock(&sock->conn.lock);
    if (sock->conn.handle < 0)
        return 0;
    const auto* p = static_cast<const uint8_t*>(data);
    // Behind a waiting send: copied behind it.
    if (sock->conn.listHead)
        return Queue(sock, p, bytes) ? 1 : 0;
    // More slices of the receive in hand: gathered while there is room.
    if (sock->sendMore && bytes <= NT_SOCKET_GATHER_BYTES - sock->gatheredBytes) {
        memcpy(sock->gathered + sock->gatheredBytes, p, bytes);
        sock->gatheredBytes += bytes;
        return 1;
    }
    // A send too large for the gathering room takes the gathered bytes with it in the same call,
    // ahead of its own.
    return SendGathered(sock, p, bytes);
}

// Sends from the caller's memory without a copy, so the bytes must stay unchanged until
// IO_SOCKET_SEND_DONE. A 0 for a closed socket means no operation was made, while a 0 from
// IssueSend still has its completion on the way.
int IoSocketSendNotify(IoSocket* sock, const void* data, unsigned bytes, uintptr_t value) {
    ASSERTMSG(sock, "sock");
    ASSERTMSG(data, "buffer");
    ASSERTMSG(bytes, "bytes");
    AssertSocket(sock);
    CCritSectLock lock(&sock->conn.lock);
    if (sock->conn.handle < 0)
        return 0;
    // What was gathered before goes first.
    if (sock->gatheredBytes && !SendGathered(sock, nullptr, 0))
        return 0;
    NtSendOp* send = NewSend(sock, bytes, false);
    send->op.notify = 1;
    send->record.value = value;
    send->record.data = static_cast<const uint8_t*>(data);
    send->record.bytes = send->record.bytesHanded = bytes;
    // Asked before queueing, which fills the list. A send that is not first is started later
    // through QueuedSendStart.
    const bool first = !sock->conn.listHead;
    send->record.opId = NtConnQueueOp(&sock->conn, &send->op, true);
    IoPerfAdd(IOPERF_SOCKET_QUEUED_BYTES, int32_t(bytes));
    return first ? IssueSend(send) : 1;
}

// Closes the connection but keeps the socket object. A waiting receive completes with 0 bytes and
// gives up its reference, which leads to SocketEnd once no other is left.
void IoSocketDisconnect(IoSocket* sock) {
    ASSERTMSG(sock, "sock");
    AssertSocket(sock);
    CCritSectLock lock(&sock->conn.lock);
    NtSocketHardClose(sock);
}

// Destroys the socket without looking at the reference count, so no operation may still be using
// it. The usual moment is after IO_SOCKET_ENDED, when the count has reached zero.
void IoSocketDelete(IoSocket* sock) {
    ASSERTMSG(sock, "sock");
    if (sock->conn.ioType != NT_IO_SOCKET) {
        LogWrite(LOG_ERROR, "NtSocketDelete %u %p", sock->conn.ioType, reinterpret_cast<void*>(sock->notifyProc));
        return;
    }
    sock->conn.ioType = NT_IO_SOCKET_DELETED;
    Destroy(sock);
}

// Null turns the socket back into one without an owner: its next bytes go to the routes, and
// SocketEnd destroys it without a report.
void IoSocketSetNotifyProc(IoSocket* sock, IoSocketNotifyFunc notifyProc) {
    ASSERTMSG(sock, "sock");
    AssertSocket(sock);
    CCritSectLock lock(&sock->conn.lock);
    sock->notifyProc = notifyProc;
}

// Applies to buffers made from now on; those already waiting keep their capacity.
void IoSocketSetMinSendCapacity(IoSocket* sock, unsigned bytes) {
    ASSERTMSG(sock, "sock");
    AssertSocket(sock);
    CCritSectLock lock(&sock->conn.lock);
    sock->minSendCapacity = bytes;
}

void IoSocketSetNagle(IoSocket* sock, bool enable) {
    ASSERTMSG(sock, "sock");
    AssertSocket(sock);
    CCritSectLock lock(&sock->conn.lock);
    if (sock->conn.handle < 0)
        return;
    // The system's option is the reverse of the parameter: 1 turns the Nagle delay off.
    int noDelay = enable ? 0 : 1;
    setsockopt(sock->conn.handle, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
}
