// The receive of the test realm's servers whose clients open with connect
// data of a fixed size (the auth and game servers): the connect data is
// gathered across reads and checked once whole; then the client's bytes go
// to its session (what the session cannot take yet stays in the socket),
// every message it decodes is handled in turn and the answers go out
// together. The client record holds mutex, session, connectData,
// connectChecked and dropped (set by a handler to drop the client).
#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Base/Os/Socket.h"
#include "Base/Rtl/Log.h"
#include "Net/Msg/MsgConn.h"

template <class Client>
struct TestSrvSessionHooks {
    const char* name;       // the server's name in the log
    unsigned connectBytes;  // the connect data's size
    // The whole connect data is in client->connectData; false drops the client.
    bool (*connected)(Client* client);
    // The bytes taken from the socket, connect data included; may be null.
    void (*taken)(Client* client, const uint8_t* data, unsigned bytes);
    // The session has just agreed its keys; may be null.
    void (*agreed)(Client* client);
    void (*handle)(Client* client, const std::vector<uint8_t>& msg);
};

// 0 drops the client.
template <class Client>
int TestSrvSessionReceive(const TestSrvSessionHooks<Client>& hooks, Client* client, IoSocketReceiveRecord* read) {
    std::lock_guard<std::mutex> lock(client->mutex);
    const uint8_t* data = read->buffer;
    const unsigned bytes = read->bytes;
    unsigned used = 0;
    if (!client->connectChecked) {
        const unsigned take = std::min(hooks.connectBytes - unsigned(client->connectData.size()), bytes);
        client->connectData.insert(client->connectData.end(), data, data + take);
        used = take;
        if (client->connectData.size() == hooks.connectBytes) {
            if (!hooks.connected(client)) {
                LogWrite(LOG_ERROR, "%s: bad connect data", hooks.name);
                return 0;
            }
            client->connectChecked = true;
        }
    }
    const unsigned ready = client->connectChecked ? client->session.Ready(data + used, bytes - used) : 0;
    if (hooks.taken)
        hooks.taken(client, data, used + ready);
    read->bytesConsumed = used + ready;
    if (!ready)
        return 1;
    const bool wasAgreed = client->session.Agreed();
    if (!client->session.Recv(data + used, ready))
        return 0;
    if (!wasAgreed && client->session.Agreed() && hooks.agreed)
        hooks.agreed(client);
    std::vector<std::vector<uint8_t>> received;
    received.swap(client->session.received);
    for (const std::vector<uint8_t>& msg : received)
        hooks.handle(client, msg);
    if (client->session.Conn())
        MsgConnFlush(client->session.Conn());
    return client->dropped ? 0 : 1;
}
