// The server's side of the message protocol for tests: it holds the key pair
// that matches the client's built-in parameter block, answers the key
// exchange, and then encodes and decodes with the server's channel tables.
#pragma once

#include <cstdint>
#include <vector>

#include "Net/Msg/MsgConn.h"

// The owner key under which the realm registers its channels: a non-null key
// swaps the field limits to the server's (4096 sent, 512 received).
extern const char g_testRealmOwner;

// Bytes written by one side, kept for the test to read or feed onward.
class TestRealmPipe final : public MsgTransport {
public:
    void Write(const void* data, unsigned bytes) override;
    void SetNagle(bool enable) override { nagle = enable; }
    std::vector<uint8_t> Take();

    std::vector<uint8_t> bytes;
    unsigned writes = 0;
    bool nagle = true;
};

// One server-side session.
class TestRealmSession {
public:
    // ownerKey: the channel the realm registered the protocol under.
    TestRealmSession(MsgTransport* out, uint32_t protocol, const void* ownerKey = &g_testRealmOwner);
    ~TestRealmSession();

    // Feeds bytes from the client: the key-exchange packet first, then
    // encrypted messages. 0 when the session must drop the client.
    int Recv(const void* data, unsigned bytes);
    // How many of the bytes the client sent (from the first not yet fed)
    // Recv can take now: a key-exchange packet only whole, so the socket
    // keeps a partial one until the rest arrives (its length byte is below
    // the socket's buffer size).
    unsigned Ready(const uint8_t* data, unsigned bytes) const;
    // Answers the key exchange with an error packet instead of the key.
    void RefuseWith(uint32_t code) { m_refuseCode = code; }

    MsgConn* Conn() const { return m_conn; }
    bool Agreed() const { return m_conn != nullptr; }

    // Every message the session decoded, each as its message struct.
    std::vector<std::vector<uint8_t>> received;

private:
    MsgTransport* m_out;
    uint32_t m_protocol;
    const void* m_ownerKey;
    uint32_t m_refuseCode = 0;
    MsgConn* m_conn = nullptr;
};

// A receive handler for realm channels: records the message struct in the
// session passed as the receive parameter.
int TestRealmRecord(const void* msg, void* param);
