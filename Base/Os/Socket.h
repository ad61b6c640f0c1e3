// Asynchronous TCP sockets on the I/O layer's completion port: connects that
// carry their first bytes and end at a deadline, receives into a buffer inside
// the socket, sends that never block, and listening sockets that accept and
// route incoming connections by their first bytes. Every notification runs on
// an I/O worker (direct accepts on the "NtListen" thread).
#pragma once

#include "Base/Os/ExeAddr.h"

#include <cstdint>

struct IoSocket;
struct IoListen;

enum IoSocketCode : unsigned {
    IO_SOCKET_CONNECT_FAILED = 0,  // socket null, connect record, user word null
    IO_SOCKET_CONNECTED = 1,       // connect record; 0 answered: receive nothing
    IO_SOCKET_ENDED = 2,           // last reference gone: the owner calls IoSocketDelete
    IO_SOCKET_ACCEPTED = 3,        // accept record
    IO_SOCKET_RECEIVED = 4,        // receive record; store the bytes consumed
    IO_SOCKET_SEND_DONE = 5,       // send record of a send with notification; 0: disconnect
};

constexpr unsigned IO_SOCKET_BUFFER_BYTES = 1460;
constexpr uint32_t IO_SOCKET_DEFAULT_TIMEOUT_MS = 10000;
constexpr uint32_t IO_SOCKET_MIN_SEND_BUFFER = 4096;
constexpr uint32_t IO_SOCKET_BACKLOG_WAIT_MS = 120000;
constexpr uint32_t IO_SOCKET_BACKLOG_AGE_MS = 180000;
constexpr uint32_t IO_SOCKET_ROUTE_WAIT_MS = 10000;

struct IoSocketConnectRecord {
    uintptr_t userValue;
    uint32_t reserved;
    uint8_t zero[24];
    ExeAddr remoteAddr;
    uint32_t protocol;
};

struct IoSocketReceiveRecord {
    uint32_t reserved[2];
    const uint8_t* buffer;  // first unconsumed byte
    uint32_t bytes;         // bytes available
    uint32_t bytesConsumed; // stored by the notify procedure
};

struct IoSocketSendRecord {
    uintptr_t value;
    uint32_t opId;
    const uint8_t* data;
    uint32_t bytes;
    uint32_t bytesHanded;  // 0 when the write could not be started
};

struct IoSocketAcceptRecord {
    uint32_t reserved[2];
    uint8_t zero[24];
    ExeAddr peerAddr;
    uint32_t protocol;
    uint32_t key1;
    uint32_t key2;
    uint32_t listenPort;
    const uint8_t* data;  // bytes behind the routing header
    uint32_t bytes;
    uint32_t bytesConsumed;  // stored by the notify procedure
};

// record points to one of the records above, as the code says; userWord to
// the socket's user word (null for code 0).
using IoSocketNotifyFunc = int (*)(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord);

// Starts a connect that sends data (which must stay valid until code 0 or 1)
// once connected. timeoutMs 0 means 10000; buffer sizes 0 keep the system's.
void IoSocketConnect(uint32_t* cancelId, const ExeAddr* remote, IoSocketNotifyFunc notifyProc,
                     uint32_t localAddr, uintptr_t userValue, const void* data, unsigned bytes,
                     uint32_t timeoutMs, unsigned localPort, unsigned sendBufferBytes,
                     unsigned recvBufferBytes);
// Ends the pending connects of notifyProc with that id (0: all); each reports
// code 0.
void IoSocketConnectCancel(IoSocketNotifyFunc notifyProc, uint32_t cancelId);
// 1 when the bytes were sent or queued; 0 when the socket is closed, the send
// failed, or the send-backlog rule dropped the socket. The data is copied.
int IoSocketSend(IoSocket* sock, const void* data, unsigned bytes);
// Sends without copying: data stays the caller's until code 5 reports it.
int IoSocketSendNotify(IoSocket* sock, const void* data, unsigned bytes, uintptr_t value);
// Hard-closes the connection; the object stays until IoSocketDelete.
void IoSocketDisconnect(IoSocket* sock);
// Frees the socket; only after code 2.
void IoSocketDelete(IoSocket* sock);
void IoSocketSetNotifyProc(IoSocket* sock, IoSocketNotifyFunc notifyProc);
void IoSocketSetMinSendCapacity(IoSocket* sock, unsigned bytes);
void IoSocketSetNagle(IoSocket* sock, bool enable);
// The protocol byte of a connect's first bytes: the first byte, or the second
// when the first is 0 and there are at least 12 bytes.
uint32_t IoSocketProtocolOf(const void* data, unsigned bytes);

// Listens on port (0: the system chooses) of localAddr (host order, 0: any).
// With a notify procedure every accepted socket reports code 3 to it; without
// one accepted sockets are routed by their first bytes. Null on failure.
IoListen* IoSocketListen(unsigned port, IoSocketNotifyFunc notifyProc, unsigned sendBufferBytes,
                         unsigned recvBufferBytes, uint32_t localAddr);
void IoSocketStopListening(IoListen* listen);
void IoSocketSetListenBufferSizes(IoListen* listen, unsigned sendBytes, unsigned recvBytes);
unsigned IoSocketGetListenPort(const IoListen* listen);

// Routes of accepted sockets: a connection whose routing header names
// {protocol, key1, key2} goes to notifyProc (a route with key1 0 takes any
// key1). A one-byte header is {protocol, 0, 0}.
void IoSocketAddRoute(uint32_t protocol, uint32_t key1, uint32_t key2, IoSocketNotifyFunc notifyProc);
void IoSocketRemoveRoute(uint32_t protocol, uint32_t key1, uint32_t key2);
