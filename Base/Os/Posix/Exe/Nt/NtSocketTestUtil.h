// Loopback helpers for the socket tests: a plain POSIX peer and a recording
// owner whose notify procedure keeps every code it was given.
#pragma once

#include "Base/Os/Socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

inline ExeAddr LoopbackAddr(uint16_t port) {
    ExeAddr addr{};
    addr.family = EXE_ADDR_FAMILY_INET;
    addr.port = htons(port);
    addr.addr = htonl(INADDR_LOOPBACK);
    return addr;
}

// A blocking listener on 127.0.0.1 with a port of the system's choice.
struct PlainListener {
    int fd = -1;
    uint16_t port = 0;
    explicit PlainListener(int backlog = 16);
    ~PlainListener();
    int Accept(int ms = 5000);  // -1 when nothing came
};

// Connects a plain socket to 127.0.0.1:port; -1 on failure.
int PlainConnect(uint16_t port);
// Reads exactly bytes within ms; returns what came.
std::string PlainRead(int fd, size_t bytes, int ms = 5000);
// True when the peer closed or reset the connection within ms.
bool PlainSeesEnd(int fd, int ms = 5000);
void PlainWrite(int fd, const std::string& data);
// True once the other side's system has taken in every byte written to fd
// (it acknowledged them), within ms.
bool PlainWaitTakenIn(int fd, int ms = 5000);
// True once the other side's system has taken in the end that a shutdown of
// fd's writing sent, within ms.
bool PlainWaitEndTakenIn(int fd, int ms = 5000);
// Polls pred every millisecond until it holds or ms pass.
bool WaitUntil(const std::function<bool()>& pred, int ms = 5000);
void PlainReset(int fd);  // closes with a reset

// A socket owner that records its notifications.
struct Owner {
    std::mutex mutex;
    std::condition_variable cond;
    std::vector<unsigned> codes;
    std::string received;
    std::vector<std::string> offered;  // bytes offered by each code 4
    IoSocket* sock = nullptr;
    int answerConnected = 1;
    // Bytes to consume of each code 4 (in order); all once the list runs out.
    std::vector<uint32_t> consume;
    unsigned consumeIndex = 0;
    IoSocketAcceptRecord accept{};
    std::string acceptData;
    bool deleteOnEnd = true;
    std::string firstBytes;  // kept until the connect reports

    unsigned Count(unsigned code);
    // Waits until pred holds (under the owner's lock) or ms pass.
    bool WaitFor(const std::function<bool()>& pred, int ms = 5000);
    bool WaitCode(unsigned code, unsigned count = 1, int ms = 5000) {
        return WaitFor([&] { return Count(code) >= count; }, ms);
    }
};

// The notify procedure of Owner: the connect's user value and the socket's
// user word are the Owner.
int OwnerNotify(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord);
int OwnerNotifyOther(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord);
