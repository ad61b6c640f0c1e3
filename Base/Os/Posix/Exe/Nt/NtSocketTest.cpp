// Connects, receives and sends over 127.0.0.1 against a plain POSIX peer.
#include "Base/Os/Io.h"
#include "Base/Os/Posix/Exe/ExeTick.h"
#include "Base/Os/Posix/Exe/Nt/NtSocket.h"
#include "Base/Os/Posix/Exe/Nt/NtSocketTestUtil.h"
#include "Base/Rtl/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <thread>

namespace {

using namespace std::chrono;

uint32_t Connect(Owner* owner, uint16_t port, const std::string& data, uint32_t timeoutMs = 0,
                 IoSocketNotifyFunc notifyProc = OwnerNotify, unsigned sendBuffer = 0) {
    uint32_t cancelId = 0;
    ExeAddr remote = LoopbackAddr(port);
    owner->firstBytes = data;
    IoSocketConnect(&cancelId, &remote, notifyProc, 0, reinterpret_cast<uintptr_t>(owner), owner->firstBytes.data(),
                    unsigned(owner->firstBytes.size()), timeoutMs, 0, sendBuffer, 0);
    return cancelId;
}

// A listener whose accept queue is full, so that further connects hang.
struct Unanswering {
    PlainListener listener{0};
    std::vector<int> fillers;
    Unanswering() {
        // Fill the accept queue with connections nobody accepts.
        for (int i = 0; i < 4; ++i) {
            int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_in remote{};
            remote.sin_family = AF_INET;
            remote.sin_port = htons(listener.port);
            remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof(remote));
            fillers.push_back(fd);
        }
        std::this_thread::sleep_for(milliseconds(50));
    }
    ~Unanswering() {
        for (int fd : fillers)
            close(fd);
    }
};

TEST(NtSocket, ProtocolByteOfFirstBytes) {
    struct Case {
        std::string data;
        uint32_t protocol;
    };
    const Case kCases[] = {
        {"", 0},
        {"\x07hello", 7},
        {std::string("\0\x09", 2) + std::string(10, 'x'), 9},  // 12 bytes starting with 0
        {std::string("\0\x09", 2) + std::string(9, 'x'), 0},   // 11 such bytes
    };
    for (const Case& c : kCases)
        EXPECT_EQ(IoSocketProtocolOf(c.data.data(), unsigned(c.data.size())), c.protocol) << c.data.size();
}

TEST(NtSocket, ConnectCarriesFirstBytesThenReceivesAndEndsOnOrderlyClose) {
    PlainListener listener;
    Owner owner, refused;
    const uint32_t first = Connect(&owner, listener.port, "\x05hello");
    const uint32_t second = Connect(&refused, 1, "x");  // nothing listens on port 1
    EXPECT_EQ(first & 1, 1u);
    EXPECT_EQ(second, first + 2);

    int peer = listener.Accept();
    ASSERT_GE(peer, 0);
    EXPECT_EQ(PlainRead(peer, 6), "\x05hello");
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_CONNECTED));
    ASSERT_TRUE(refused.WaitCode(IO_SOCKET_CONNECT_FAILED));

    PlainWrite(peer, "world");
    ASSERT_TRUE(owner.WaitFor([&] { return owner.received == "world"; }));
    EXPECT_EQ(IoSocketSend(owner.sock, "back", 4), 1);
    EXPECT_EQ(PlainRead(peer, 4), "back");

    close(peer);
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_ENDED));
    std::lock_guard<std::mutex> lock(owner.mutex);
    EXPECT_EQ(owner.Count(IO_SOCKET_ENDED), 1u);
    EXPECT_EQ(refused.codes, (std::vector<unsigned>{IO_SOCKET_CONNECT_FAILED}));
}

TEST(NtSocket, PeerResetEndsTheSocketOnce) {
    PlainListener listener;
    Owner owner;
    Connect(&owner, listener.port, "\x01");
    int peer = listener.Accept();
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_CONNECTED));
    PlainReset(peer);
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_ENDED));
    std::this_thread::sleep_for(milliseconds(50));
    std::lock_guard<std::mutex> lock(owner.mutex);
    EXPECT_EQ(owner.codes, (std::vector<unsigned>{IO_SOCKET_CONNECTED, IO_SOCKET_ENDED}));
}

TEST(NtSocket, AnsweringZeroToConnectedEndsTheSocket) {
    PlainListener listener;
    Owner owner;
    owner.answerConnected = 0;
    Connect(&owner, listener.port, "\x01");
    int peer = listener.Accept();
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_ENDED));
    EXPECT_TRUE(PlainSeesEnd(peer));  // the hard close resets the peer
    close(peer);
}

TEST(NtSocket, ConnectThatNobodyAnswersFailsAtItsDeadline) {
    Unanswering target;
    Owner owner;
    const auto start = steady_clock::now();
    Connect(&owner, target.listener.port, "\x01", 300);
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_CONNECT_FAILED, 1, 5000));
    const auto waited = duration_cast<milliseconds>(steady_clock::now() - start).count();
    EXPECT_GE(waited, 290);
    // One wait of the listen thread, and slack for a loaded machine under the
    // sanitizers; a connect left to the system would hang for a minute.
    EXPECT_LE(waited, 300 + 250 + 2500);
    std::lock_guard<std::mutex> lock(owner.mutex);
    EXPECT_EQ(owner.codes, (std::vector<unsigned>{IO_SOCKET_CONNECT_FAILED}));
}

TEST(NtSocket, CancelEndsTheConnectsOfOneProcedureOnly) {
    Unanswering target;
    Owner a1, a2, b;
    Connect(&a1, target.listener.port, "\x01", 60000);
    Connect(&a2, target.listener.port, "\x01", 60000);
    const uint32_t bId = Connect(&b, target.listener.port, "\x01", 60000, OwnerNotifyOther);
    IoSocketConnectCancel(OwnerNotify, 0);
    ASSERT_TRUE(a1.WaitCode(IO_SOCKET_CONNECT_FAILED));
    ASSERT_TRUE(a2.WaitCode(IO_SOCKET_CONNECT_FAILED));
    std::this_thread::sleep_for(milliseconds(100));
    {
        std::lock_guard<std::mutex> lock(b.mutex);
        EXPECT_TRUE(b.codes.empty());
    }
    IoSocketConnectCancel(OwnerNotifyOther, bId + 2);  // another id: nothing
    std::this_thread::sleep_for(milliseconds(50));
    {
        std::lock_guard<std::mutex> lock(b.mutex);
        EXPECT_TRUE(b.codes.empty());
    }
    IoSocketConnectCancel(OwnerNotifyOther, bId);
    ASSERT_TRUE(b.WaitCode(IO_SOCKET_CONNECT_FAILED));
    std::this_thread::sleep_for(milliseconds(50));
    for (Owner* owner : {&a1, &a2, &b}) {
        std::lock_guard<std::mutex> lock(owner->mutex);
        EXPECT_EQ(owner->codes, (std::vector<unsigned>{IO_SOCKET_CONNECT_FAILED}));
    }
}

TEST(NtSocket, UnconsumedBytesAreOfferedAgainBeforeNewOnes) {
    PlainListener listener;
    Owner owner;
    owner.consume = {0};  // keep the first 10 bytes, then consume everything
    Connect(&owner, listener.port, "\x01");
    int peer = listener.Accept();
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_CONNECTED));
    PlainWrite(peer, "0123456789");
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_RECEIVED, 1));
    PlainWrite(peer, "abcde");
    ASSERT_TRUE(owner.WaitFor([&] { return owner.received == "0123456789abcde"; }));
    {
        std::lock_guard<std::mutex> lock(owner.mutex);
        ASSERT_GE(owner.offered.size(), 2u);
        EXPECT_EQ(owner.offered[0], "0123456789");
        EXPECT_EQ(owner.offered[1].substr(0, 10), "0123456789");
    }
    close(peer);
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_ENDED));
}

std::string Pattern(size_t bytes) {
    std::string data(bytes, 0);
    for (size_t i = 0; i < bytes; ++i)
        data[i] = char('a' + (i * 7 + i / 26) % 26);
    return data;
}

TEST(NtSocket, ALargeArrivalIsOfferedInOrderABufferAtATime) {
    PlainListener listener;
    Owner owner;
    owner.consume = {1000};  // keeps 460 bytes of the first slice
    Connect(&owner, listener.port, "\x01");
    int peer = listener.Accept();
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_CONNECTED));
    const std::string data = Pattern(3 * NT_SOCKET_RECEIVE_BYTES + 123);
    PlainWrite(peer, data);
    ASSERT_TRUE(owner.WaitFor([&] { return owner.received.size() == data.size(); }, 10000));
    {
        std::lock_guard<std::mutex> lock(owner.mutex);
        EXPECT_EQ(owner.received, data);
        ASSERT_GE(owner.offered.size(), 2u);
        EXPECT_EQ(owner.offered[0], data.substr(0, owner.offered[0].size()));
        EXPECT_EQ(owner.offered[1].substr(0, owner.offered[0].size() - 1000),
                  data.substr(1000, owner.offered[0].size() - 1000));
        for (const std::string& offer : owner.offered)
            EXPECT_LE(offer.size(), IO_SOCKET_BUFFER_BYTES);
    }
    close(peer);
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_ENDED));
}

// Sends every slice it is offered straight back.
int EchoNotify(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord) {
    if (code == IO_SOCKET_RECEIVED) {
        auto* read = static_cast<IoSocketReceiveRecord*>(record);
        if (!IoSocketSend(sock, read->buffer, read->bytes))
            return 0;
        read->bytesConsumed = read->bytes;
        return 1;
    }
    return OwnerNotify(sock, code, record, userWord);
}

TEST(NtSocket, RepliesToTheSlicesOfOneArrivalAllLeaveInOrder) {
    PlainListener listener;
    Owner owner;
    Connect(&owner, listener.port, "\x01", 0, EchoNotify);
    int peer = listener.Accept();
    ASSERT_EQ(PlainRead(peer, 1), "\x01");
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_CONNECTED));
    for (size_t bytes : {size_t(64), size_t(IO_SOCKET_BUFFER_BYTES + 1), size_t(NT_SOCKET_RECEIVE_BYTES) * 2 + 5}) {
        const std::string data = Pattern(bytes);
        PlainWrite(peer, data);
        EXPECT_TRUE(PlainRead(peer, bytes) == data) << bytes;
    }
    close(peer);
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_ENDED));
}

// Many quick round trips: each request is sent as soon as the reply to the
// last one arrives, often before the receive that answered it has started
// waiting again.
TEST(NtSocket, QuickRoundTripsAllArrive) {
    PlainListener listener;
    Owner owner;
    Connect(&owner, listener.port, "\x01", 0, EchoNotify);
    int peer = listener.Accept();
    ASSERT_EQ(PlainRead(peer, 1), "\x01");
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_CONNECTED));
    for (int round = 0; round < 1000; ++round) {
        const std::string request = "r" + std::to_string(round);
        PlainWrite(peer, request);
        ASSERT_EQ(PlainRead(peer, request.size()), request) << round;
    }
    close(peer);
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_ENDED));
}

// Holds the notify procedure at its first receive until the test lets it go,
// so that what the peer sends meanwhile arrives after that receive's read and
// before the next receive starts.
struct ReceiveGate {
    std::atomic<unsigned> entered{0};
    std::mutex hold;
};
ReceiveGate* s_gate;

int GatedNotify(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord) {
    if (code == IO_SOCKET_RECEIVED) {
        s_gate->entered.fetch_add(1);
        std::lock_guard<std::mutex> wait(s_gate->hold);
    }
    return OwnerNotify(sock, code, record, userWord);
}

// A connected socket whose first receive (of "a") is held in its notify
// procedure.
struct HeldReceive {
    PlainListener listener;
    Owner owner;
    ReceiveGate gate;
    std::unique_lock<std::mutex> held{gate.hold};
    int peer = -1;
    HeldReceive() {
        s_gate = &gate;
        Connect(&owner, listener.port, "\x01", 0, GatedNotify);
        peer = listener.Accept();
        EXPECT_EQ(PlainRead(peer, 1), "\x01");
        EXPECT_TRUE(owner.WaitCode(IO_SOCKET_CONNECTED));
        PlainWrite(peer, "a");
        EXPECT_TRUE(WaitUntil([this] { return gate.entered.load() == 1; }));
    }
    ~HeldReceive() {
        if (held.owns_lock())
            held.unlock();
        EXPECT_TRUE(owner.WaitCode(IO_SOCKET_ENDED));
        if (peer >= 0)
            close(peer);
    }
};

// Bytes that arrive after a receive has read all there was, while its owner
// is still being told, are read by the next receive; arrivals that keep
// coming while nobody reads do not stop the socket from receiving later.
TEST(NtSocket, BytesThatArriveWhileAReceiveIsHandledAreReadNext) {
    for (int arrivals : {1, 5}) {
        HeldReceive socket;
        std::string expected = "a";
        for (int i = 0; i < arrivals; ++i) {
            const std::string more = "b" + std::to_string(i);
            PlainWrite(socket.peer, more);
            ASSERT_TRUE(PlainWaitTakenIn(socket.peer));
            expected += more;
        }
        socket.held.unlock();
        ASSERT_TRUE(socket.owner.WaitFor([&] { return socket.owner.received == expected; })) << arrivals;
        PlainWrite(socket.peer, "later");
        expected += "later";
        ASSERT_TRUE(socket.owner.WaitFor([&] { return socket.owner.received == expected; })) << arrivals;
        close(socket.peer);
        socket.peer = -1;
    }
}

// The peer's end or reset that comes right behind the last bytes, before the
// next receive starts or while it waits, ends the socket once.
TEST(NtSocket, AnEndRightBehindTheLastBytesEndsTheSocket) {
    struct Case {
        bool whileHeld;  // the bytes and the end arrive while "a" is handled
        bool reset;
    };
    const Case kCases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const Case& c : kCases) {
        HeldReceive socket;
        if (c.whileHeld) {
            PlainWrite(socket.peer, "b");
            ASSERT_TRUE(PlainWaitTakenIn(socket.peer));
        } else {
            socket.held.unlock();
            ASSERT_TRUE(socket.owner.WaitFor([&] { return socket.owner.received == "a"; }));
        }
        if (c.reset) {
            PlainReset(socket.peer);
            socket.peer = -1;
        } else {
            shutdown(socket.peer, SHUT_WR);
            // Held, the end waits in the socket behind "b"; otherwise the
            // socket may end (and reset the peer) at once.
            if (c.whileHeld) {
                ASSERT_TRUE(PlainWaitEndTakenIn(socket.peer));
            }
        }
        if (socket.held.owns_lock())
            socket.held.unlock();
        ASSERT_TRUE(socket.owner.WaitCode(IO_SOCKET_ENDED)) << c.whileHeld << c.reset;
        std::lock_guard<std::mutex> lock(socket.owner.mutex);
        EXPECT_EQ(socket.owner.Count(IO_SOCKET_ENDED), 1u);
        if (!c.reset) {
            EXPECT_EQ(socket.owner.received, c.whileHeld ? "ab" : "a");
        }
    }
}

// How a reply leaves, by the index of the slice it answers.
enum ReplyKind { REPLY_SEND, REPLY_NOTIFY, REPLY_LARGE };
struct Replies {
    std::mutex mutex;
    std::vector<ReplyKind> kinds;  // by slice, cycling
    unsigned slices = 0;
    std::deque<std::string> notified;  // bytes of notified sends, kept until done
    std::string expected;              // everything sent, in order
};
Replies* s_replies;

// Answers every slice it is offered, the way s_replies names.
int MixedReplyNotify(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord) {
    if (code != IO_SOCKET_RECEIVED)
        return OwnerNotify(sock, code, record, userWord);
    auto* read = static_cast<IoSocketReceiveRecord*>(record);
    const std::string slice(reinterpret_cast<const char*>(read->buffer), read->bytes);
    int sent = 0;
    {
        std::lock_guard<std::mutex> lock(s_replies->mutex);
        switch (s_replies->kinds[s_replies->slices++ % s_replies->kinds.size()]) {
            case REPLY_SEND:
                s_replies->expected += slice;
                sent = IoSocketSend(sock, slice.data(), unsigned(slice.size()));
                break;
            case REPLY_NOTIFY: {
                const std::string& kept = s_replies->notified.emplace_back(slice);
                s_replies->expected += kept;
                sent = IoSocketSendNotify(sock, kept.data(), unsigned(kept.size()), s_replies->slices);
                break;
            }
            case REPLY_LARGE: {
                // More than the replies of one receive are gathered into.
                const std::string large = slice + Pattern(NT_SOCKET_GATHER_BYTES + 100);
                s_replies->expected += large;
                sent = IoSocketSend(sock, large.data(), unsigned(large.size()));
                break;
            }
        }
    }
    // Recorded as received once its reply is made.
    return OwnerNotify(sock, code, record, userWord) && sent;
}

// Replies to the slices of one arrival are gathered and leave together; a
// notified send, a reply larger than what is gathered, and a socket whose
// send buffer is full take their turn in the order they were made.
TEST(NtSocket, GatheredRepliesLeaveInTheOrderTheyWereMade) {
    struct Case {
        std::vector<ReplyKind> kinds;
        unsigned sendBuffer;  // 0: the system's
    };
    const Case kCases[] = {
        {{REPLY_SEND}, 0},
        {{REPLY_SEND, REPLY_SEND, REPLY_NOTIFY}, 0},
        {{REPLY_SEND, REPLY_LARGE, REPLY_SEND, REPLY_NOTIFY}, 0},
        {{REPLY_LARGE, REPLY_NOTIFY, REPLY_SEND}, 4096},  // more than the buffers hold
    };
    for (const Case& c : kCases) {
        Replies replies;
        replies.kinds = c.kinds;
        s_replies = &replies;
        PlainListener listener;
        Owner owner;
        Connect(&owner, listener.port, "\x01", 0, MixedReplyNotify, c.sendBuffer);
        int peer = listener.Accept();
        ASSERT_EQ(PlainRead(peer, 1), "\x01");
        ASSERT_TRUE(owner.WaitCode(IO_SOCKET_CONNECTED));
        const std::string data = Pattern(NT_SOCKET_RECEIVE_BYTES * 2 + 5);
        PlainWrite(peer, data);
        // All of it is offered before the peer reads a byte of the replies.
        ASSERT_TRUE(owner.WaitFor([&] { return owner.received.size() == data.size(); }, 10000));
        std::string expected;
        size_t notifies;
        {
            std::lock_guard<std::mutex> lock(replies.mutex);
            expected = replies.expected;
            notifies = replies.notified.size();
        }
        EXPECT_TRUE(PlainRead(peer, expected.size(), 10000) == expected) << c.kinds.size() << " " << c.sendBuffer;
        EXPECT_TRUE(owner.WaitCode(IO_SOCKET_SEND_DONE, unsigned(notifies)));
        close(peer);
        ASSERT_TRUE(owner.WaitCode(IO_SOCKET_ENDED));
        std::lock_guard<std::mutex> lock(owner.mutex);
        EXPECT_EQ(owner.Count(IO_SOCKET_SEND_DONE), notifies);
    }
}

TEST(NtSocket, ClaimingMoreThanOfferedStopsReceivingWithALogLine) {
    static std::atomic<unsigned> s_dispatchErrors;
    s_dispatchErrors = 0;
    LogSink sink = [](unsigned, const char16_t text[]) {
        if (std::u16string(text).find(u"SocketDispatchRead error") != std::u16string::npos)
            s_dispatchErrors.fetch_add(1);
    };
    ASSERT_TRUE(LogAddSink(sink));
    PlainListener listener;
    Owner owner;
    owner.consume = {50};
    Connect(&owner, listener.port, "\x01");
    int peer = listener.Accept();
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_CONNECTED));
    PlainWrite(peer, "0123456789");
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_RECEIVED));
    // Receiving stops; with no send holding it the socket ends.
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_ENDED));
    std::this_thread::sleep_for(milliseconds(50));
    LogRemoveSink(sink);
    EXPECT_EQ(s_dispatchErrors.load(), 1u);
    std::lock_guard<std::mutex> lock(owner.mutex);
    EXPECT_EQ(owner.codes, (std::vector<unsigned>{IO_SOCKET_CONNECTED, IO_SOCKET_RECEIVED, IO_SOCKET_ENDED}));
    close(peer);
}

// A connected socket whose peer does not read, so that a send stays queued.
struct Stalled {
    PlainListener listener;
    Owner owner;
    int peer = -1;
    std::string sent;
    explicit Stalled(const std::string& first) {
        owner.deleteOnEnd = false;
        Connect(&owner, listener.port, first, 0, OwnerNotify, 4096);
        peer = listener.Accept();
        EXPECT_TRUE(owner.WaitCode(IO_SOCKET_CONNECTED));
        sent = first;
        // Fill the path until a write has to wait in the poller, and past
        // what the kernel buffers can take: a write waiting while the kernel
        // still has room starts as soon as a worker gets to it.
        int peerBuffer = 0;
        socklen_t size = sizeof(peerBuffer);
        EXPECT_EQ(getsockopt(peer, SOL_SOCKET, SO_RCVBUF, &peerBuffer, &size), 0);
        const size_t beyondKernel = 2 * size_t(peerBuffer) + (1 << 20);
        std::string block(65536, 'a');
        for (int i = 0; i < 512 && (Waiting().empty() || sent.size() < beyondKernel); ++i) {
            block[0] = char('a' + i % 26);
            EXPECT_EQ(IoSocketSend(owner.sock, block.data(), unsigned(block.size())), 1);
            sent += block;
        }
        EXPECT_FALSE(Waiting().empty());
    }
    // Sends that wait behind the running write, copied under the socket's
    // lock: once it is released a send may leave and its record be freed.
    struct WaitingSend {
        uint32_t capacity;
        uint32_t bytes;
        std::string data;
    };
    std::vector<WaitingSend> Waiting() {
        CCritSectLock lock(&owner.sock->conn.lock);
        std::vector<WaitingSend> waiting;
        for (NtOp* op = owner.sock->conn.listHead; op; op = op->listNext) {
            if (op->opType != OP_QUEUED_SOCKET_WRITE)
                continue;
            const NtSendOp* send = reinterpret_cast<const NtSendOp*>(op);
            waiting.push_back({send->capacity, send->record.bytes,
                               std::string(reinterpret_cast<const char*>(send->record.data), send->record.bytes)});
        }
        return waiting;
    }
    ~Stalled() {
        if (peer >= 0)
            close(peer);
        if (owner.sock) {
            IoSocketDisconnect(owner.sock);
            EXPECT_TRUE(owner.WaitCode(IO_SOCKET_ENDED, 1, 10000));
            IoSocketDelete(owner.sock);
        }
    }
};

TEST(NtSocket, SmallSendsBehindARunningWriteLeaveTogetherInOrder) {
    Stalled stalled("\x01");
    std::vector<Stalled::WaitingSend> before = stalled.Waiting();
    std::string small;
    for (int i = 0; i < 3; ++i) {
        std::string part(100, char('0' + i));
        EXPECT_EQ(IoSocketSend(stalled.owner.sock, part.data(), 100), 1);
        small += part;
    }
    std::vector<Stalled::WaitingSend> after = stalled.Waiting();
    ASSERT_FALSE(after.empty());
    EXPECT_LE(after.size(), before.size() + 1);  // at most one new buffer for all three
    const Stalled::WaitingSend& last = after.back();
    EXPECT_GE(last.capacity, IO_SOCKET_MIN_SEND_BUFFER);
    ASSERT_GE(last.bytes, 300u);
    EXPECT_EQ(last.data.substr(last.bytes - 300), small);

    std::string expected = stalled.sent + small;
    EXPECT_EQ(PlainRead(stalled.peer, expected.size(), 10000), expected);
}

TEST(NtSocket, MinimumSendCapacitySizesNewBuffers) {
    struct Case {
        unsigned minimum, capacity;
    };
    for (const Case& c : {Case{1000, 4096}, Case{16384, 16384}}) {
        Stalled stalled("\x01");
        // Let the waiting sends drain into the running one: only a new
        // buffer is made from here on.
        IoSocketSetMinSendCapacity(stalled.owner.sock, c.minimum);
        std::vector<Stalled::WaitingSend> before = stalled.Waiting();
        std::string big(5000, 'z');
        // Fill the newest buffer so the next bytes need a new one.
        unsigned room = before.empty() ? 0 : before.back().capacity - before.back().bytes;
        std::string filler(room ? room : 1, 'f');
        EXPECT_EQ(IoSocketSend(stalled.owner.sock, filler.data(), unsigned(filler.size())), 1);
        EXPECT_EQ(IoSocketSend(stalled.owner.sock, "x", 1), 1);
        std::vector<Stalled::WaitingSend> after = stalled.Waiting();
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.back().capacity, c.capacity) << c.minimum;
    }
}

TEST(NtSocket, BacklogDropIsReportedAsAFailure) {
    static std::atomic<unsigned> s_backlogLines;
    static std::u16string s_line;
    s_backlogLines = 0;
    LogSink sink = [](unsigned, const char16_t text[]) {
        std::u16string line(text);
        if (line.find(u"Backlog, c:") != std::u16string::npos) {
            s_line = line;
            s_backlogLines.fetch_add(1);
        }
    };
    ASSERT_TRUE(LogAddSink(sink));
    const uint32_t drops = IoPerfGet(IOPERF_BACKLOG_DROPS);
    Stalled stalled("\x07hello");
    ASSERT_FALSE(stalled.Waiting().empty());
    // Young socket: never dropped, however long its sends wait.
    g_exeTickOffset.fetch_add(150000);
    EXPECT_EQ(IoSocketSend(stalled.owner.sock, "y", 1), 1);
    // Old socket whose oldest waiting send waited two minutes: dropped.
    g_exeTickOffset.fetch_add(50000);
    EXPECT_EQ(IoSocketSend(stalled.owner.sock, "z", 1), 0);
    g_exeTickOffset.fetch_sub(200000);
    EXPECT_EQ(IoPerfGet(IOPERF_BACKLOG_DROPS), drops + 1);
    EXPECT_EQ(IoSocketSend(stalled.owner.sock, "z", 1), 0);  // closed from now on
    LogRemoveSink(sink);
    EXPECT_EQ(s_backlogLines.load(), 1u);
    EXPECT_EQ(s_line.rfind(u"Backlog, c:7 q:", 0), 0u);
    EXPECT_TRUE(PlainSeesEnd(stalled.peer, 10000));
}

TEST(NtSocket, SendNotifyReportsCompletionAndSendAfterDisconnectFails) {
    PlainListener listener;
    Owner owner;
    owner.deleteOnEnd = false;  // the socket is used after its end below
    Connect(&owner, listener.port, "\x01");
    int peer = listener.Accept();
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_CONNECTED));
    IoSocket* sock = owner.sock;
    static const char kData[] = "notify me";
    EXPECT_EQ(IoSocketSendNotify(sock, kData, 9, 42), 1);
    EXPECT_EQ(PlainRead(peer, 10), "\x01notify me");
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_SEND_DONE));
    IoSocketSetNagle(sock, false);
    IoSocketDisconnect(sock);
    EXPECT_EQ(IoSocketSend(sock, "x", 1), 0);
    EXPECT_EQ(IoSocketSendNotify(sock, kData, 9, 43), 0);
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_ENDED));
    IoSocketDelete(sock);
    EXPECT_TRUE(PlainSeesEnd(peer));
    close(peer);
}

// The socket a poll callback below works on, and what the callback saw: -1
// before it ran, then whether each completion it waited for arrived.
std::atomic<Owner*> s_pollOwner;
std::atomic<int> s_pollSawSendDone{-1};
std::atomic<int> s_pollSawEnd{-1};

// Like the game's shutdown in its frame: sends, then closes, and waits for
// each to complete before it returns.
uint32_t SendCloseAndWait(uint32_t, uint32_t) {
    Owner* owner = s_pollOwner.exchange(nullptr);
    if (!owner)
        return IO_POLL_NO_WISH;
    static const char kData[] = "bye";
    IoSocketSendNotify(owner->sock, kData, 3, 7);
    s_pollSawSendDone.store(owner->WaitCode(IO_SOCKET_SEND_DONE, 1, 10000) ? 1 : 0);
    IoSocketDisconnect(owner->sock);
    s_pollSawEnd.store(owner->WaitCode(IO_SOCKET_ENDED, 1, 10000) ? 1 : 0);
    return IO_POLL_NO_WISH;
}

// A poll callback may wait: the send it makes and the receive its close ends
// complete on another worker, not after the callback that waits for them.
TEST(NtSocket, PollCallbackThatWaitsForItsOwnSendAndCloseIsAnswered) {
    PlainListener listener;
    Owner owner;
    Connect(&owner, listener.port, "\x01");
    int peer = listener.Accept();
    ASSERT_TRUE(owner.WaitCode(IO_SOCKET_CONNECTED));
    s_pollSawSendDone.store(-1);
    s_pollSawEnd.store(-1);
    s_pollOwner.store(&owner);
    IoAddPollCallback(SendCloseAndWait);
    // Empty packets send idle workers to the poll callbacks, as IoRun does.
    for (auto until = steady_clock::now() + seconds(30);
         s_pollSawEnd.load() < 0 && steady_clock::now() < until;) {
        NtPortPost(nullptr, 0);
        std::this_thread::sleep_for(milliseconds(5));
    }
    IoRemovePollCallback(SendCloseAndWait);
    EXPECT_EQ(s_pollSawSendDone.load(), 1);
    EXPECT_EQ(s_pollSawEnd.load(), 1);
    EXPECT_EQ(PlainRead(peer, 4), "\x01" "bye");
    close(peer);
}

}  // namespace
