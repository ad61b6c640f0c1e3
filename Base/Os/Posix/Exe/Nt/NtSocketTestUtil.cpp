// Loopback helpers for the socket tests.
#include "Base/Os/Posix/Exe/Nt/NtSocketTestUtil.h"

#include <gtest/gtest.h>

#include <linux/sockios.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <thread>

// Binding with the port left at zero makes the system pick a free one, and getsockname reads it
// back into port, so tests need no agreed number. The socket is bound and listening once the
// constructor ends, so a client may connect before Accept is called.
PlainListener::PlainListener(int backlog) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)), 0);
    socklen_t length = sizeof(local);
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    port = ntohs(local.sin_port);
    EXPECT_EQ(listen(fd, backlog), 0);
}

PlainListener::~PlainListener() {
    close(fd);
}

int PlainListener::Accept(int ms) {
    pollfd p{fd, POLLIN, 0};
    // The descriptor blocks, so accept4 alone could wait without limit; poll bounds the wait. A
    // timeout and a poll error both give -1, and a descriptor that is returned is the caller's to
    // close.
    if (poll(&p, 1, ms) <= 0)
        return -1;
    return accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
}

int PlainConnect(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof(remote)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::string PlainRead(int fd, size_t bytes, int ms) {
    std::string data;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (data.size() < bytes) {
        // The time left is worked out again each round, so all chunks share one deadline. With ms
        // = 5000 and a chunk after 1200 ms, the next poll waits at most about 3800 ms.
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                           .count());
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, left) <= 0)
            break;
        char chunk[65536];
        // The cap leaves bytes past the request in the socket for the next read. For 70000 bytes,
        // a full first chunk of 65536 leaves at most 4464 to ask for.
        ssize_t n = recv(fd, chunk, std::min(sizeof(chunk), bytes - data.size()), 0);
        if (n <= 0)
            break;
        data.append(chunk, size_t(n));
    }
    return data;
}

bool PlainSeesEnd(int fd, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                           .count());
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, left) <= 0)
            return false;
        // Data that arrives ahead of the end is read and dropped, so payload a test still needs
        // must be read before this call.
        char chunk[4096];
        ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
        // Zero is an orderly close and a negative result an error such as a reset; both count as
        // the end.
        if (n <= 0)
            return true;
    }
}

void PlainWrite(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL makes writing to a closed connection fail here instead of raising SIGPIPE,
        // which would end the test process. A send may take part of the data, so done marks where
        // the next one starts.
        ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        ASSERT_GT(n, 0);
        done += size_t(n);
    }
}

bool WaitUntil(const std::function<bool()>& pred, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The predicate is tried before the clock, so it runs at least once even with ms = 0, and once
    // more after the last sleep.
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool PlainWaitTakenIn(int fd, int ms) {
    return WaitUntil(
        [fd] {
            int unacknowledged = -1;
            // An acknowledgement means the peer's system holds the bytes, not that the peer's
            // program has read them.
            return ioctl(fd, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
        },
        ms);
}

bool PlainWaitEndTakenIn(int fd, int ms) {
    return WaitUntil(
        [fd] {
            tcp_info info{};
            socklen_t length = sizeof(info);
            // After the shutdown the socket is in FIN_WAIT1 and moves to FIN_WAIT2 when the end is
            // acknowledged. The peer must keep its own side open meanwhile, since its end would
            // move the state on.
            return getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 && info.tcpi_state == TCP_FIN_WAIT2;
        },
        ms);
}

void PlainReset(int fd) {
    // Lingering switched on with a time of zero makes close drop unsent data and send a reset
    // instead of a normal end.
    linger hard{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    close(fd);
}

// Takes no lock itself: the caller holds the mutex, as a predicate run by WaitFor does.
unsigned Owner::Count(unsigned code) {
    return unsigned(std::count(codes.begin(), codes.end(), code));
}

bool Owner::WaitFor(const std::function<bool()>& pred, int ms) {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate runs with the mutex held, so it may read the fields directly but must not lock
    // the mutex again.
    return cond.wait_for(lock, std::chrono::milliseconds(ms), pred);
}

int OwnerNotify(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord) {
    // A connect reports before the user word holds the owner, and a failed one has no user word,
    // so these two codes find the owner through the record. The connected case then stores it for
    // later codes.
    Owner* owner;
    if (code == IO_SOCKET_CONNECT_FAILED || code == IO_SOCKET_CONNECTED)
        owner = reinterpret_cast<Owner*>(static_cast<IoSocketConnectRecord*>(record)->userValue);
    else
        owner = reinterpret_cast<Owner*>(*userWord);
    int answer = 1;
    std::lock_guard<std::mutex> lock(owner->mutex);
    switch (code) {
        case IO_SOCKET_CONNECT_FAILED:
            EXPECT_EQ(sock, nullptr);
            EXPECT_EQ(userWord, nullptr);
            break;
        case IO_SOCKET_CONNECTED:
            *userWord = reinterpret_cast<uintptr_t>(owner);
            owner->sock = sock;
            answer = owner->answerConnected;
            break;
        case IO_SOCKET_RECEIVED: {
            auto* read = static_cast<IoSocketReceiveRecord*>(record);
            owner->offered.emplace_back(reinterpret_cast<const char*>(read->buffer), read->bytes);
            uint32_t take = read->bytes;
            if (owner->consumeIndex < owner->consume.size())
                take = owner->consume[owner->consumeIndex++];
            // With consume = {3} and 10 bytes offered, received gains 3 bytes and the next offer
            // is taken whole. A count above the offer is still reported but copies nothing, as
            // that would read past the buffer.
            if (take <= read->bytes)
                owner->received.append(reinterpret_cast<const char*>(read->buffer), take);
            read->bytesConsumed = take;
            break;
        }
        case IO_SOCKET_ACCEPTED: {
            auto* accept = static_cast<IoSocketAcceptRecord*>(record);
            owner->accept = *accept;
            owner->acceptData.assign(reinterpret_cast<const char*>(accept->data), accept->bytes);
            accept->bytesConsumed = accept->bytes;
            owner->sock = sock;
            break;
        }
        default:
            break;
    }
    owner->codes.push_back(code);
    if (code == IO_SOCKET_ENDED && owner->deleteOnEnd) {
        IoSocketDelete(sock);
        // Cleared under the same lock, so a waiting test does not see the handle of a deleted
        // socket.
        owner->sock = nullptr;
    }
    owner->cond.notify_all();
    return answer;
}

int OwnerNotifyOther(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord) {
    return OwnerNotify(sock, code, record, userWord);
}
