// The socket notifications the test realm's servers handle alike. A server
// keeps its clients in a list under its mutex and is woken through allEnded
// when the last one ends; each client record names its server.
// - accepted: the server listening on the port (none: the socket is
//   refused) makes the client record under its lock and lists it;
// - received: handed to the client;
// - ended: the record leaves the list and is deleted, and the socket with
//   it, all under the server's lock, so that a stopping server never
//   disconnects a deleted socket and is freed only after this.
#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "Base/Os/Socket.h"

template <class Server, class Client>
struct TestSrvHooks {
    Server* (*serverOfPort)(unsigned port);
    // Called under the server's lock.
    Client* (*accept)(Server* server, IoSocket* sock, const IoSocketAcceptRecord& record);
    int (*receive)(Client* client, IoSocketReceiveRecord* read);
    // Called under the server's lock before the record is deleted; may be null.
    void (*left)(Client* client);
};

template <class Server, class Client>
int TestSrvNotify(const TestSrvHooks<Server, Client>& hooks, IoSocket* sock, unsigned code, void* record,
                  uintptr_t* userWord) {
    switch (code) {
        case IO_SOCKET_ACCEPTED: {
            const auto* accept = static_cast<const IoSocketAcceptRecord*>(record);
            Server* server = hooks.serverOfPort(accept->listenPort);
            if (!server)
                return 0;
            std::lock_guard<std::mutex> lock(server->mutex);
            Client* client = hooks.accept(server, sock, *accept);
            *userWord = reinterpret_cast<uintptr_t>(client);
            server->clients.push_back(client);
            return 1;
        }
        case IO_SOCKET_RECEIVED:
            return hooks.receive(reinterpret_cast<Client*>(*userWord), static_cast<IoSocketReceiveRecord*>(record));
        case IO_SOCKET_ENDED: {
            auto* client = reinterpret_cast<Client*>(*userWord);
            if (!client) {
                IoSocketDelete(sock);
                return 0;
            }
            Server* server = client->server;
            std::lock_guard<std::mutex> lock(server->mutex);
            server->clients.erase(std::find(server->clients.begin(), server->clients.end(), client));
            if (hooks.left)
                hooks.left(client);
            delete client;
            IoSocketDelete(sock);
            if (server->clients.empty())
                server->allEnded.notify_all();
            return 0;
        }
        default:
            return 1;
    }
}
