// Listening sockets on 127.0.0.1: direct accepts serving many connections at
// once through the workers, and accepts routed by their first bytes.
#include "Base/Os/Io.h"
#include "Base/Os/Posix/Exe/ExeTick.h"
#include "Base/Os/Posix/Exe/Nt/NtSocket.h"
#include "Base/Os/Posix/Exe/Nt/NtSocketTestUtil.h"
#include "Base/Os/Timer.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace {

using namespace std::chrono;

std::atomic<unsigned> s_echoEnded;

// Sends back whatever arrives.
int EchoNotify(IoSocket* sock, unsigned code, void* record, uintptr_t*) {
    switch (code) {
        case IO_SOCKET_RECEIVED: {
            auto* read = static_cast<IoSocketReceiveRecord*>(record);
            IoSocketSend(sock, read->buffer, read->bytes);
            read->bytesConsumed = read->bytes;
            return 1;
        }
        case IO_SOCKET_ENDED:
            IoSocketDelete(sock);
            s_echoEnded.fetch_add(1);
            return 0;
        default:
            return 1;
    }
}

TEST(NtListen, HundredConnectionsAtOnceThroughTheWorkers) {
    IoListen* listen = IoSocketListen(0, EchoNotify, 0, 0, INADDR_LOOPBACK);
    ASSERT_NE(listen, nullptr);
    const uint16_t port = uint16_t(IoSocketGetListenPort(listen));
    ASSERT_NE(port, 0);
    s_echoEnded = 0;
    const uint32_t accepted = IoPerfGet(IOPERF_ACCEPTS);

    constexpr unsigned kClients = 100;
    std::vector<std::unique_ptr<Owner>> owners;
    for (unsigned i = 0; i < kClients; ++i) {
        owners.push_back(std::make_unique<Owner>());
        Owner* owner = owners.back().get();
        owner->firstBytes = "\x01" "client " + std::to_string(i);
        uint32_t cancelId;
        ExeAddr remote = LoopbackAddr(port);
        IoSocketConnect(&cancelId, &remote, OwnerNotify, 0, reinterpret_cast<uintptr_t>(owner),
                        owner->firstBytes.data(), unsigned(owner->firstBytes.size()), 0, 0, 65535, 65535);
    }
    for (auto& owner : owners) {
        ASSERT_TRUE(owner->WaitFor([&] { return owner->received == owner->firstBytes; }, 10000))
            << owner->firstBytes;
    }
    // Each connection a second time, from the owners' side.
    for (auto& owner : owners)
        EXPECT_EQ(IoSocketSend(owner->sock, "+", 1), 1);
    for (auto& owner : owners)
        ASSERT_TRUE(owner->WaitFor([&] { return owner->received == owner->firstBytes + "+"; }, 10000));
    EXPECT_EQ(IoPerfGet(IOPERF_ACCEPTS), accepted + kClients);

    for (auto& owner : owners) {
        std::lock_guard<std::mutex> lock(owner->mutex);
        IoSocketDisconnect(owner->sock);
    }
    for (auto& owner : owners)
        ASSERT_TRUE(owner->WaitCode(IO_SOCKET_ENDED, 1, 10000));
    auto until = steady_clock::now() + seconds(10);
    while (s_echoEnded.load() < kClients && steady_clock::now() < until)
        std::this_thread::sleep_for(milliseconds(5));
    EXPECT_EQ(s_echoEnded.load(), kClients);
    IoSocketStopListening(listen);
}

Owner* s_routeOwner;

int RouteNotify(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord) {
    if (code == IO_SOCKET_ACCEPTED)
        *userWord = reinterpret_cast<uintptr_t>(s_routeOwner);
    return OwnerNotify(sock, code, record, userWord);
}

std::string Header(uint8_t protocol, uint16_t length, uint32_t key1, uint32_t key2) {
    std::string header(length < 12 ? 12 : length, '\0');
    header[1] = char(protocol);
    header[2] = char(length & 0xFF);
    header[3] = char(length >> 8);
    memcpy(&header[4], &key1, 4);  // little-endian machine
    memcpy(&header[8], &key2, 4);
    return header;
}

TEST(NtListen, AcceptedSocketsFollowTheRouteTheirFirstBytesName) {
    IoListen* listen = IoSocketListen(0, nullptr, 0, 0, INADDR_LOOPBACK);
    ASSERT_NE(listen, nullptr);
    const uint16_t port = uint16_t(IoSocketGetListenPort(listen));
    IoSocketAddRoute(9, 0, 0, RouteNotify);
    IoSocketAddRoute(3, 0, 77, RouteNotify);  // any key 1

    struct Case {
        std::string first;
        uint32_t protocol, key1, key2;
        std::string rest;
    };
    const Case kCases[] = {
        {"\x09" "payload", 9, 0, 0, "payload"},
        {Header(3, 16, 5, 77) + "abcd" + "tail", 3, 5, 77, "abcdtail"},  // header of 16 bytes
    };
    for (const Case& c : kCases) {
        Owner owner;
        s_routeOwner = &owner;
        int fd = PlainConnect(port);
        ASSERT_GE(fd, 0);
        PlainWrite(fd, c.first);
        ASSERT_TRUE(owner.WaitCode(IO_SOCKET_ACCEPTED)) << c.protocol;
        {
            std::lock_guard<std::mutex> lock(owner.mutex);
            EXPECT_EQ(owner.accept.protocol, c.protocol);
            EXPECT_EQ(owner.accept.key1, c.key1);
            EXPECT_EQ(owner.accept.key2, c.key2);
            EXPECT_EQ(owner.accept.listenPort, port);
            EXPECT_EQ(owner.accept.peerAddr.addr, htonl(INADDR_LOOPBACK));
            EXPECT_EQ(owner.acceptData, c.rest);
        }
        PlainWrite(fd, "more");
        ASSERT_TRUE(owner.WaitFor([&] { return owner.received == "more"; }));
        close(fd);
        ASSERT_TRUE(owner.WaitCode(IO_SOCKET_ENDED));
    }
    IoSocketRemoveRoute(9, 0, 0);
    IoSocketRemoveRoute(3, 0, 77);
    IoSocketStopListening(listen);
}

TEST(NtListen, FirstBytesThatNameNoRouteCloseTheSocket) {
    IoListen* listen = IoSocketListen(0, nullptr, 0, 0, INADDR_LOOPBACK);
    ASSERT_NE(listen, nullptr);
    const uint16_t port = uint16_t(IoSocketGetListenPort(listen));
    IoSocketAddRoute(3, 0, 77, RouteNotify);
    const std::string kMisses[] = {
        "\x0b" "no such protocol",
        Header(3, 11, 5, 77) + "x",  // header length below 12
        Header(3, 40, 5, 77).substr(0, 20),  // header longer than what came
    };
    s_routeOwner = nullptr;  // a route taken here would fail the test
    for (const std::string& first : kMisses) {
        const uint32_t misses = IoPerfGet(IOPERF_ROUTE_MISSES);
        int fd = PlainConnect(port);
        ASSERT_GE(fd, 0);
        PlainWrite(fd, first);
        EXPECT_TRUE(PlainSeesEnd(fd));
        EXPECT_EQ(IoPerfGet(IOPERF_ROUTE_MISSES), misses + 1);
        close(fd);
    }
    IoSocketRemoveRoute(3, 0, 77);
    IoSocketStopListening(listen);
}

TEST(NtListen, SocketTimerClosesAcceptedSocketsThatNoRouteClaimed) {
    IoListen* listen = IoSocketListen(0, nullptr, 0, 0, INADDR_LOOPBACK);
    ASSERT_NE(listen, nullptr);
    const uint32_t accepted = IoPerfGet(IOPERF_ACCEPTS);
    int fd = PlainConnect(uint16_t(IoSocketGetListenPort(listen)));  // says nothing
    ASSERT_GE(fd, 0);
    auto until = steady_clock::now() + seconds(5);
    while (IoPerfGet(IOPERF_ACCEPTS) == accepted && steady_clock::now() < until)
        std::this_thread::sleep_for(milliseconds(2));
    ASSERT_EQ(IoPerfGet(IOPERF_ACCEPTS), accepted + 1);
    // The accept is counted before the socket joins the unrouted list: wait
    // until the timer sees it (a fresh socket is far from its deadline).
    while (NtRouteTimerCallback(0) == EXE_TIMER_UNARMED && steady_clock::now() < until)
        std::this_thread::sleep_for(milliseconds(2));

    const uint32_t closed = IoPerfGet(IOPERF_UNROUTED_CLOSES);
    g_exeTickOffset.fetch_add(9500);
    EXPECT_EQ(NtRouteTimerCallback(0), 2000u);  // 500 ms left: at least 2000
    EXPECT_EQ(IoPerfGet(IOPERF_UNROUTED_CLOSES), closed);
    g_exeTickOffset.fetch_add(600);
    EXPECT_EQ(NtRouteTimerCallback(0), EXE_TIMER_UNARMED);
    g_exeTickOffset.fetch_sub(10100);
    EXPECT_EQ(IoPerfGet(IOPERF_UNROUTED_CLOSES), closed + 1);
    EXPECT_TRUE(PlainSeesEnd(fd));
    close(fd);
    IoSocketStopListening(listen);
}

// The threads that ran the notifications of one accepted socket.
struct ThreadLog {
    std::mutex mutex;
    std::condition_variable cond;
    IoSocket* sock = nullptr;
    std::thread::id accepted;
    std::thread::id received[2];
    std::thread::id secondSendDone;
    unsigned receives = 0;
    unsigned sendsDone = 0;
    bool receiveReturned = false;
    bool secondSendDoneAfterReturn = false;
    bool ended = false;
    bool WaitFor(const std::function<bool()>& pred) {
        std::unique_lock<std::mutex> lock(mutex);
        return cond.wait_for(lock, seconds(10), pred);
    }
};
ThreadLog* s_threads;

// Answers every arrival with a send whose completion it is told of.
int ThreadNotify(IoSocket* sock, unsigned code, void* record, uintptr_t*) {
    ThreadLog& log = *s_threads;
    switch (code) {
        case IO_SOCKET_ACCEPTED: {
            // The accept waits until the client's bytes are there, so that its
            // first receive finds them waiting.
            pollfd ready{sock->conn.handle, POLLIN, 0};
            poll(&ready, 1, 5000);
            std::lock_guard<std::mutex> lock(log.mutex);
            log.sock = sock;
            log.accepted = std::this_thread::get_id();
            return 1;
        }
        case IO_SOCKET_RECEIVED: {
            auto* read = static_cast<IoSocketReceiveRecord*>(record);
            read->bytesConsumed = read->bytes;
            unsigned index;
            {
                std::lock_guard<std::mutex> lock(log.mutex);
                index = log.receives++;
                log.received[index < 2 ? index : 1] = std::this_thread::get_id();
                log.receiveReturned = false;
            }
            static const char kReply[] = "r";
            IoSocketSendNotify(sock, kReply, 1, index);
            std::lock_guard<std::mutex> lock(log.mutex);
            log.receiveReturned = true;
            return 1;
        }
        case IO_SOCKET_SEND_DONE: {
            std::lock_guard<std::mutex> lock(log.mutex);
            if (static_cast<IoSocketSendRecord*>(record)->value == 1) {
                log.secondSendDone = std::this_thread::get_id();
                log.secondSendDoneAfterReturn = log.receiveReturned;
            }
            ++log.sendsDone;
            log.cond.notify_all();
            return 1;
        }
        case IO_SOCKET_ENDED: {
            IoSocketDelete(sock);
            std::lock_guard<std::mutex> lock(log.mutex);
            log.ended = true;
            log.cond.notify_all();
            return 0;
        }
        default:
            return 1;
    }
}

// Bytes that came with the connection are received on the listen thread that
// accepted it; a send that finishes at once completes on the worker that
// made it, once the notification that made it has returned.
TEST(NtListen, CompletionsRunOnTheThreadThatSawThem) {
    ThreadLog log;
    s_threads = &log;
    IoListen* listen = IoSocketListen(0, ThreadNotify, 0, 0, INADDR_LOOPBACK);
    ASSERT_NE(listen, nullptr);
    int fd = PlainConnect(uint16_t(IoSocketGetListenPort(listen)));
    ASSERT_GE(fd, 0);
    PlainWrite(fd, "1");
    EXPECT_EQ(PlainRead(fd, 1), "r");
    ASSERT_TRUE(log.WaitFor([&] { return log.sendsDone == 1; }));
    // The first send leaves the socket's list just after its notification,
    // and the next receive waits for readiness once the first has ended: then
    // the next arrival is seen by a worker, and its reply finds the list
    // empty and goes out at once.
    auto settling = [&] {
        CCritSectLock lock(&log.sock->conn.lock);
        return log.sock->conn.listHead != nullptr || log.sock->pollRead == nullptr;
    };
    for (auto until = steady_clock::now() + seconds(10); settling() && steady_clock::now() < until;)
        std::this_thread::yield();
    ASSERT_FALSE(settling());
    PlainWrite(fd, "2");
    EXPECT_EQ(PlainRead(fd, 1), "r");
    ASSERT_TRUE(log.WaitFor([&] { return log.sendsDone == 2; }));
    {
        std::lock_guard<std::mutex> lock(log.mutex);
        EXPECT_EQ(log.received[0], log.accepted);
        EXPECT_EQ(log.secondSendDone, log.received[1]);
        EXPECT_TRUE(log.secondSendDoneAfterReturn);
    }
    close(fd);
    ASSERT_TRUE(log.WaitFor([&] { return log.ended; }));
    IoSocketStopListening(listen);
}

// Takes whatever arrives and notes which sockets it came on.
struct Sink {
    std::mutex mutex;
    std::set<IoSocket*> sockets;
    uint64_t bytes = 0;
    std::atomic<unsigned> ended{0};
};
Sink* s_sink;

int SinkNotify(IoSocket* sock, unsigned code, void* record, uintptr_t*) {
    switch (code) {
        case IO_SOCKET_RECEIVED: {
            auto* read = static_cast<IoSocketReceiveRecord*>(record);
            // A consumer slower than its peer, as a busy game is: bytes are
            // always waiting when the next receive starts.
            std::this_thread::sleep_for(microseconds(50));
            std::lock_guard<std::mutex> lock(s_sink->mutex);
            s_sink->sockets.insert(sock);
            s_sink->bytes += read->bytes;
            read->bytesConsumed = read->bytes;
            return 1;
        }
        case IO_SOCKET_ENDED:
            IoSocketDelete(sock);
            s_sink->ended.fetch_add(1);
            return 0;
        default:
            return 1;
    }
}

// A peer that never stops sending gets its receives handled a bounded number
// of rounds at a time: the connection after it is still accepted and heard,
// though the first peer's bytes were first received on the listen thread.
TEST(NtListen, APeerThatNeverStopsSendingLeavesRoomForTheNextConnection) {
    Sink sink;
    s_sink = &sink;
    IoListen* listen = IoSocketListen(0, SinkNotify, 0, 0, INADDR_LOOPBACK);
    ASSERT_NE(listen, nullptr);
    const uint16_t port = uint16_t(IoSocketGetListenPort(listen));
    std::atomic<bool> stop{false};
    std::atomic<bool> boundReached{false};
    int flood = PlainConnect(port);
    ASSERT_GE(flood, 0);
    // The first burst goes at once, so that the listen thread usually finds
    // bytes waiting when it accepts and handles the first receives itself.
    std::vector<char> burst(64 * 1024, 'f');
    while (send(flood, burst.data(), burst.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0) {
    }
    std::thread sender([&] {
        // Bounded by bytes, not time: without the bound a stuck receiver
        // would leave the test waiting for ever.
        std::vector<char> block(64 * 1024, 'f');
        uint64_t sent = 0;
        while (!stop.load() && sent < (uint64_t(256) << 20)) {
            ssize_t n = send(flood, block.data(), block.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) {
                sent += uint64_t(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd p{flood, POLLOUT, 0};
                poll(&p, 1, 10);
            } else {
                break;
            }
        }
        boundReached = !stop.load();
    });
    auto heard = [&](size_t sockets, uint64_t bytes) {
        std::lock_guard<std::mutex> lock(sink.mutex);
        return sink.sockets.size() >= sockets && sink.bytes >= bytes;
    };
    while (!heard(1, 1 << 20) && !boundReached.load())
        std::this_thread::sleep_for(milliseconds(1));
    int next = PlainConnect(port);
    ASSERT_GE(next, 0);
    PlainWrite(next, "n");
    while (!heard(2, 0) && !boundReached.load())
        std::this_thread::sleep_for(milliseconds(1));
    stop = true;
    sender.join();
    EXPECT_TRUE(heard(2, 0)) << "the second connection was never heard while the first kept sending";
    close(next);
    close(flood);
    for (auto until = steady_clock::now() + seconds(10); sink.ended.load() < 2 && steady_clock::now() < until;)
        std::this_thread::sleep_for(milliseconds(1));
    EXPECT_EQ(sink.ended.load(), 2u);
    IoSocketStopListening(listen);
}

TEST(NtListen, ListenOnAPortInUseFails) {
    PlainListener taken;
    EXPECT_EQ(IoSocketListen(taken.port, nullptr, 0, 0, INADDR_LOOPBACK), nullptr);
}

}  // namespace
