// A crash-report relay on loopback for tests: it takes one connection and
// answers as a mail server does (multi-line replies, two recipients), or
// hangs up after its greeting, or greets and then says nothing until the
// client goes, or answers every line it gets for as long as the client
// stays, or talks on and on without ever finishing a reply.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class TestRelay {
public:
    enum Mode { COMPLETE, CLOSE_AFTER_GREETING, SILENT_AFTER_GREETING, ENDLESS_ANSWERS, CHATTER };
    explicit TestRelay(Mode mode = COMPLETE);
    // Waits for the conversation to end.
    ~TestRelay();
    uint16_t Port() const { return m_port; }
    // "127.0.0.1:<port>"
    std::string RelayText() const;
    // Everything the client sent; valid once the conversation is over.
    const std::string& Received() const { return m_received; }
    // Waits for the conversation to end; a client that has not connected
    // by now is not waited for.
    void Join();

private:
    bool ReadUntil(int sock, const std::string& end);
    void Serve();

    Mode m_mode;
    int m_listen = -1;
    uint16_t m_port = 0;
    std::string m_received;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
