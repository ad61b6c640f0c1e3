// The client's connection and the realm's session over TCP on 127.0.0.1:
// the realm accepts by the protocol byte, both ends agree keys and exchange
// messages of every field type. Socket notifications arrive on I/O workers;
// the test thread plays the game thread and feeds both ends.
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Base/Os/ExeAddr.h"
#include "Base/Os/Posix/Exe/Nt/NtSocketTestUtil.h"
#include "Net/Msg/MsgKey.h"
#include "Net/Msg/MsgSocket.h"
#include "Tools/TestRealm/TestRealm.h"
#include "Tools/TestRealm/TestRealmTables.h"
#include "Tools/TestRealm/TestRealmTestUtil.h"

namespace {

// File statics because the two notify procedures below find their end by name, not through a user
// value. I/O workers fill them under each end's mutex, and the test thread empties them with Take.
TestRealmEnd s_server, s_client;

int ServerNotify(IoSocket* sock, unsigned code, void* record, uintptr_t*) {
    return s_server.Notify(sock, code, record);
}
int ClientNotify(IoSocket* sock, unsigned code, void* record, uintptr_t*) {
    return s_client.Notify(sock, code, record);
}

// Filled without a lock, so ClientRecord has to run on the test thread, where Pump feeds the
// client.
std::vector<std::vector<uint8_t>> s_clientGot;
// Copies sizeof(TestAllMsg) bytes whatever the message id, so the realm may send the client
// TEST_MSG_ALL only; a shorter message would be read past its end.
int ClientRecord(const void* msg, void*) {
    const uint8_t* p = static_cast<const uint8_t*>(msg);
    s_clientGot.emplace_back(p, p + sizeof(TestAllMsg));
    return 1;
}

// Carries received bytes from both ends into the message library until done holds. False after 10
// seconds or as soon as one side refuses its bytes. Bytes taken while session or *client is still
// null are dropped, so message traffic must not start before both exist.
template <class Pred>
bool Pump(Pred done, TestRealmSession* session, MsgConn** client) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::vector<uint8_t> up = s_server.Take();
        if (!up.empty() && session && !session->Recv(up.data(), (unsigned)up.size())) {
            ADD_FAILURE() << "the realm dropped the client after " << up.size() << " bytes";
            return false;
        }
        std::vector<uint8_t> down = s_client.Take();
        if (!down.empty() && *client && !MsgConnRecv(*client, down.data(), (unsigned)down.size(), nullptr)) {
            ADD_FAILURE() << "the client dropped the realm after " << down.size() << " bytes";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(TestRealmSocket, KeysAndEveryFieldTypeOverLoopback) {
    TestRealmRegister(ClientRecord);
    IoListen* listen = IoSocketListen(0, nullptr, 0, 0, INADDR_LOOPBACK);
    ASSERT_NE(listen, nullptr);
    IoSocketAddRoute(TEST_REALM_PROTOCOL, 0, 0, ServerNotify);
    // The port comes from the listener, so the test depends on no fixed number.
    const ExeAddr remote = LoopbackAddr(uint16_t(IoSocketGetListenPort(listen)));
    static const uint8_t header[1] = {TEST_REALM_PROTOCOL};
    uint32_t cancelId;
    IoSocketConnect(&cancelId, &remote, ClientNotify, 0, 0, header, 1, 0, 0, 0, 0);

    MsgConn* client = nullptr;
    // Workers write sock under each end's mutex, hence both locks. The lambda ended below takes
    // them in the same order, and Notify holds only its own.
    auto connected = [] {
        std::lock_guard<std::mutex> a(s_client.mutex), b(s_server.mutex);
        return s_client.sock && s_server.sock;
    };
    ASSERT_TRUE(Pump(connected, nullptr, &client));
    // The transports take the socket pointers by value here, so they can be built only once both
    // ends are known to be connected.
    MsgSocketTransport clientOut(s_client.sock), serverOut(s_server.sock);
    TestRealmSession session(&serverOut, TEST_REALM_PROTOCOL);

    unsigned bytes;
    // A statement of its own: bytes is filled by this call and passed to MsgConnOpen next, and the
    // order in which a call's arguments are evaluated is not fixed.
    const void* params = MsgChannelGetKeyParams(&bytes);
    client = MsgConnOpen(&clientOut, TEST_REALM_PROTOCOL, nullptr, bytes, params, 0, nullptr);
    ASSERT_TRUE(client);
    ASSERT_TRUE(Pump([&] { return MsgConnGetMode(client) == MSGCONN_MODE_ENCRYPTED; }, &session, &client));
    MsgConnSetNagle(client, false);

    // Seeds 0 to 7 use each of the four texts twice and element counts 0, 1, 2, 3, 4, 0, 1, 2, so
    // empty and full arrays both cross the wire.
    std::vector<TestAllMsg> sent(8);
    for (unsigned k = 0; k < sent.size(); ++k) {
        TestAllFill(&sent[k], k, TEST_MSG_ALL);
        MsgConnSend(client, sizeof(sent[k]), &sent[k]);
        MsgConnSend(session.Conn(), sizeof(sent[k]), &sent[k]);
    }
    MsgConnFlush(client);
    MsgConnFlush(session.Conn());
    ASSERT_TRUE(Pump([&] { return session.received.size() == sent.size() && s_clientGot.size() == sent.size(); },
                     &session, &client));
    // Compared by index, so a message that arrives out of order fails as well as a damaged one.
    for (unsigned k = 0; k < sent.size(); ++k) {
        EXPECT_STREQ(TestAllCompare(sent[k], session.received[k].data()), "") << k;
        EXPECT_STREQ(TestAllCompare(sent[k], s_clientGot[k].data()), "") << k;
    }

    MsgConnClose(client);
    IoSocketDisconnect(s_client.sock);
    auto ended = [] {
        std::lock_guard<std::mutex> a(s_client.mutex), b(s_server.mutex);
        return s_client.ended && s_server.ended;
    };
    // Not Pump: it would hand late bytes to the client connection that was just closed.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ended() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // EXPECT, not ASSERT, so that the sockets, the route and the listener below are still released
    // after a timeout.
    EXPECT_TRUE(ended());
    IoSocketDelete(s_client.sock);
    IoSocketDelete(s_server.sock);
    IoSocketRemoveRoute(TEST_REALM_PROTOCOL, 0, 0);
    IoSocketStopListening(listen);
}

}  // namespace
