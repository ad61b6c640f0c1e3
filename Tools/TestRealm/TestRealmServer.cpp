// The test realm's TCP server: one session per accepted socket, fed from the
// socket's notifications on I/O workers under the client's own lock, with
// every decoded message sent straight back.
#include "Tools/TestRealm/TestRealmServer.h"

#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "Base/Os/Socket.h"
#include "Base/Rtl/Log.h"
#include "Net/Msg/MsgSocket.h"
#include "Tools/TestRealm/TestRealm.h"
#include "Tools/TestRealm/TestRealmTables.h"
#include "Tools/TestRealm/TestSrvNotify.h"

namespace {

struct Client;

}  // namespace

struct TestRealmServer {
    IoListen* listen = nullptr;
    unsigned port = 0;
    std::atomic<unsigned> echoed{0};
    std::mutex mutex;  // guards clients
    std::condition_variable allEnded;
    std::vector<Client*> clients;
};

namespace {

struct Client {
    Client(TestRealmServer* owner, IoSocket* sock, const ExeAddr& peer)
        : server(owner), out(sock), session(&out, TEST_REALM_PROTOCOL) {
        ExeAddrToString(&peer, peerText, 32, 1);
    }

    TestRealmServer* server;
    std::mutex mutex;  // notifications of one socket may run on any worker
    MsgSocketTransport out;
    TestRealmSession session;
    bool protocolSeen = false;
    char16_t peerText[32];
};

// Servers by listening port: a direct accept names only its port.
std::mutex s_serversMutex;
std::vector<TestRealmServer*> s_servers;

TestRealmServer* ServerOfPort(unsigned port) {
    std::lock_guard<std::mutex> lock(s_serversMutex);
    for (TestRealmServer* server : s_servers)
        if (server->port == port)
            return server;
    return nullptr;
}

// 0 to drop the client.
int Receive(Client* client, IoSocketReceiveRecord* read) {
    std::lock_guard<std::mutex> lock(client->mutex);
    const uint8_t* data = read->buffer;
    unsigned bytes = read->bytes;
    read->bytesConsumed = 0;
    if (!client->protocolSeen) {
        if (data[0] != TEST_REALM_PROTOCOL) {
            LogWrite(LOG_ERROR, u"TestRealm: %s opened protocol %u, not %u", client->peerText,
                     unsigned(data[0]), TEST_REALM_PROTOCOL);
            return 0;
        }
        client->protocolSeen = true;
        ++data;
        --bytes;
        read->bytesConsumed = 1;
    }
    const bool wasAgreed = client->session.Agreed();
    const unsigned ready = client->session.Ready(data, bytes);
    if (!ready)
        return 1;
    if (!client->session.Recv(data, ready)) {
        LogWrite(LOG_ERROR, u"TestRealm: dropping %s", client->peerText);
        return 0;
    }
    read->bytesConsumed += ready;
    if (!wasAgreed && client->session.Agreed())
        LogWrite(LOG_DEBUG, u"TestRealm: keys agreed with %s", client->peerText);
    MsgConn* conn = client->session.Conn();
    // A decoded struct keeps slack after its fields; a send takes the exact size.
    for (const std::vector<uint8_t>& msg : client->session.received) {
        uint32_t id;
        memcpy(&id, msg.data(), 4);
        MsgConnSend(conn, TestRealmMsgBytes(id), msg.data());
    }
    if (!client->session.received.empty()) {
        client->server->echoed += unsigned(client->session.received.size());
        client->session.received.clear();
        MsgConnFlush(conn);
    }
    return 1;
}

Client* Accept(TestRealmServer* server, IoSocket* sock, const IoSocketAcceptRecord& record) {
    auto* client = new Client(server, sock, record.peerAddr);
    LogWrite(LOG_DEBUG, u"TestRealm: %s connected", client->peerText);
    return client;
}

void Left(Client* client) {
    LogWrite(LOG_DEBUG, u"TestRealm: %s left", client->peerText);
}

int Notify(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord) {
    static const TestSrvHooks<TestRealmServer, Client> s_hooks = {ServerOfPort, Accept, Receive, Left};
    return TestSrvNotify(s_hooks, sock, code, record, userWord);
}

void Register(TestRealmServer* server) {
    std::lock_guard<std::mutex> lock(s_serversMutex);
    s_servers.push_back(server);
}

void Unregister(TestRealmServer* server) {
    std::lock_guard<std::mutex> lock(s_serversMutex);
    auto found = std::find(s_servers.begin(), s_servers.end(), server);
    if (found != s_servers.end())
        s_servers.erase(found);
}

}  // namespace

TestRealmServer* TestRealmServerStart(unsigned port) {
    // The listen thread holds the socket layer's lock while it reports an
    // accept, which looks the server up: the registry's lock is never held
    // around a call into the layer. A known port is registered before the
    // first accept can come; a chosen one cannot be known to a client yet.
    auto* server = new TestRealmServer;
    server->port = port;
    if (port)
        Register(server);
    server->listen = IoSocketListen(port, Notify, 0, 0, INADDR_LOOPBACK);
    if (!server->listen) {
        LogWrite(LOG_ERROR, "TestRealm: cannot listen on 127.0.0.1:%u", port);
        Unregister(server);
        delete server;
        return nullptr;
    }
    if (!port) {
        server->port = IoSocketGetListenPort(server->listen);
        Register(server);
    }
    LogWrite(LOG_DEBUG, "TestRealm: listening on 127.0.0.1:%u", server->port);
    return server;
}

unsigned TestRealmServerGetPort(const TestRealmServer* server) {
    return server->port;
}

unsigned TestRealmServerGetEchoed(const TestRealmServer* server) {
    return server->echoed.load();
}

void TestRealmServerStop(TestRealmServer* server) {
    IoSocketStopListening(server->listen);
    Unregister(server);
    {
        std::unique_lock<std::mutex> lock(server->mutex);
        for (Client* client : server->clients)
            IoSocketDisconnect(client->out.Socket());
        if (!server->allEnded.wait_for(lock, std::chrono::seconds(10),
                                       [&] { return server->clients.empty(); })) {
            // A socket that never ends would use the freed server; keep it.
            LogWrite(LOG_ERROR, "TestRealm: %u clients did not end; the server is left behind",
                     unsigned(server->clients.size()));
            return;
        }
    }
    delete server;
}
