// Loopback connections in the realm's tests: one end of a TCP connection
// whose socket notifications, on I/O workers, collect the bytes received for
// the test thread to take; connecting with a protocol byte; waiting.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "Base/Os/Socket.h"

struct TestRealmEnd {
    std::mutex mutex;
    IoSocket* sock = nullptr;
    std::vector<uint8_t> inbox;
    bool ended = false;
    bool failed = false;  // the connect failed
    uint8_t header[1] = {};

    std::vector<uint8_t> Take();
    IoSocket* Socket();
    bool Ended();
    // What a notify procedure that knows its end passes on.
    int Notify(IoSocket* sock, unsigned code, void* record);
};

// Connects end to 127.0.0.1:port with the protocol byte as the first byte;
// the socket's notifications go to end.
void TestRealmConnect(TestRealmEnd* end, unsigned port, uint8_t protocol);

// Polls done every millisecond; false when it is still false after 10 s.
template <class Pred>
bool TestRealmWait(Pred done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
