// The socket part of the I/O layer: the socket object and the readiness
// poller that turns non-blocking reads, writes and connects into completion
// packets on the port, the way overlapped operations complete.
#pragma once

#include "Base/Os/Posix/Exe/Nt/Nt.h"
#include "Base/Os/Socket.h"
#include "Base/Rtl/TList.h"

struct NtConnectOp;

// A receive takes as many bytes as are waiting, up to this many, and hands
// them to the owner through the 1460-byte buffer a slice at a time.
constexpr uint32_t NT_SOCKET_RECEIVE_BYTES = 65536;
// Replies to the slices of one receive gathered for one send, at most.
constexpr uint32_t NT_SOCKET_GATHER_BYTES = 65536;

struct IoSocket {
    NtConn conn;  // handle, user word, list of sends, references
    TLink<IoSocket> routeLink;
    uint32_t protocol;
    IoSocketNotifyFunc notifyProc;
    uint32_t bytesHeld;
    NtOp opRead;
    IoSocketReceiveRecord readRecord;
    uint32_t minSendCapacity;
    uint32_t createTick;

    // Poller state, under conn.lock.
    bool pollRegistered;  // added to the port's epoll set
    uint32_t pollSerial;  // of that registration, in the key of its events
    bool connected;       // the connect finished without error
    NtOp* pollRead;       // a read waiting for the socket to become readable
    uint8_t* pollReadDst;
    uint32_t pollReadBytes;
    NtOp* pollWrite;  // a write (or a connect) waiting to become writable
    const uint8_t* pollWriteData;
    uint32_t pollWriteBytes;
    uint32_t pollWriteDone;
    NtConnectOp* pollConnect;  // the connect in progress, when pollWrite is its operation

    // Under conn.lock: while the owner is handed the slices of one receive,
    // sends that would go out at once are gathered here instead, and leave
    // with the last slice's send (or at the end of the receive) in one system
    // call. Holds nothing while a send waits in the connection's list.
    bool sendMore;
    uint32_t gatheredBytes;
    uint8_t gathered[NT_SOCKET_GATHER_BYTES];

    // Under the poller's table lock: workers handling an event of this
    // socket, and whether the last of them frees it.
    uint32_t pollHolders;
    bool pollFreeLater;

    uint8_t buffer[IO_SOCKET_BUFFER_BYTES];
    // Bytes received and not yet moved into buffer, used by the receive in
    // progress only.
    uint32_t receivedBegin;
    uint32_t receivedEnd;
    uint8_t received[NT_SOCKET_RECEIVE_BYTES];
};

struct NtConnectOp {
    NtOp op;
    TLink<NtConnectOp> link;  // in the pending-connect list
    uint32_t cancelId;
    ExeAddr remote;
    IoSocketNotifyFunc notifyProc;
    uintptr_t userValue;
    uint32_t deadline;
    uint32_t bytesSent;
    const void* data;
    uint32_t bytes;
    IoSocket* sock;
};

// A send: the record, then for a copying send the data itself.
struct NtSendOp {
    NtOp op;
    uint32_t queueTick;
    uint32_t capacity;
    IoSocketSendRecord record;
    // capacity bytes follow for a copying send
    uint8_t* Copy() { return reinterpret_cast<uint8_t*>(this + 1); }
};

// Makes a socket object for an OS handle (or -1) with one reference.
IoSocket* NtSocketCreate(int handle, uint32_t protocol, IoSocketNotifyFunc notifyProc);
// Starts the next receive into the received bytes; under nobody's lock.
// With mayAnswer, bytes already waiting are returned (the receive's
// reference held) instead of completing through the port.
uint32_t NtSocketStartReceive(IoSocket* sock, bool mayAnswer = false);
// Hard-closes the handle (linger 0), under the socket's lock; pending polled
// operations complete with 0 bytes.
void NtSocketHardClose(IoSocket* sock);
// Hard-closes an OS handle that has no socket object.
void NtHardCloseHandle(int handle);
// Sets the buffer sizes asked for (0 keeps the system's) and binds the handle
// to localAddr:port (both in host order, 0 for any). False, with errno from
// bind, when the bind fails.
bool NtSocketBindLocal(int handle, unsigned sendBufferBytes, unsigned recvBufferBytes, uint32_t localAddr,
                       unsigned port);
// Registers the operation handlers once and starts the poller.
void NtSocketStartup();
// The first receive of an accepted socket without notify procedure: finds
// its route by the routing header.
int NtSocketRouteDispatch(IoSocket* sock);
void NtSocketLeaveRouteWait(IoSocket* sock);

// The poller, all under the socket's lock. A socket is watched only while
// an operation waits, for what that operation waits for, and one event at a
// time: a thread that reads or writes on its own raises no event that would
// wake a worker for nothing.
uint32_t NtPollRead(IoSocket* sock, NtOp* op, uint8_t* dst, uint32_t bytes, bool mayAnswer);
// False when the write could not be started (nothing is posted then).
bool NtPollWrite(IoSocket* sock, NtOp* op, const uint8_t* data, uint32_t bytes);
void NtPollConnect(IoSocket* sock, NtConnectOp* connect);
// Removes the handle from the poller and completes its waiting operations.
void NtPollForget(IoSocket* sock);
// Frees the object, later when the poller may still hold an event for it.
void NtPollFree(IoSocket* sock);
void NtPollStart();
void NtPollStop();

// The listen part: the thread, deadlines, accepts and the socket timer.
void NtListenStart();  // under the socket-part lock
void NtListenStop(uint32_t ms);
CritSect* NtSocketPartLock();
void NtConnectListInsert(NtConnectOp* connect);  // under the socket-part lock
void NtConnectListRemove(NtConnectOp* connect);  // under the socket-part lock
// The socket timer: closes accepted sockets that no route claimed within
// 10000 ms; returns the time until the next one is due (at least 2000 ms) or
// EXE_TIMER_UNARMED when none waits.
uint32_t NtRouteTimerCallback(uintptr_t);
