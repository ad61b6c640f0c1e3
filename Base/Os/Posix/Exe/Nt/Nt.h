// The I/O layer's engine, shared by its file and socket parts: the completion
// port the workers wait on, operation records, connections and their ordered
// completion.
#pragma once

#include "Base/Os/Io.h"
#include "Base/Os/Lock.h"
#include "Base/Os/Posix/Exe/ExeEvent.h"

#include <atomic>
#include <cstdint>

enum NtOpType : uint32_t {
    OP_SOCKET_CONNECT = 0,
    OP_SOCKET_WRITE = 1,
    OP_SOCKET_READ = 2,
    OP_FILE_READ = 3,
    OP_FILE_WRITE = 4,
    OP_CALLBACK = 5,
    OP_FILE_MARKER = 6,
    OP_FILE_FLUSH = 7,
    OP_QUEUED_SOCKET_WRITE = 8,
    OP_QUEUED_FILE_WRITE = 9,
    OP_QUEUED_FILE_READ = 10,
    NUM_OP_TYPES = 11,
};

// Types from here on start only when they reach the head of their list.
constexpr uint32_t OP_FIRST_HELD_TYPE = OP_FILE_MARKER;
// The byte count that starts a held operation instead of completing one.
constexpr uint32_t NT_BYTES_START = 0xFFFFFFFF;

// Shared by an operation and a synchronous waiter; the last reference frees it.
struct NtSignal {
    std::atomic<uint32_t> references;
    CExeEvent event{true};
};
NtSignal* NtSignalCreate();  // one reference
void NtSignalRelease(NtSignal* signal);

struct NtConn;

// The head of every queued operation and posted callback.
struct NtOp {
    NtOp* portNext;      // link in the port's queue
    uint32_t portBytes;  // byte count of the completion packet
    uint32_t opType;
    uint32_t opId;     // 0: does not advance the connection's sequence
    uint32_t notify;   // 1: the owner is told when it completes
    uint32_t pending;  // nonzero while still in progress
    NtSignal* signalComplete;
    NtConn* conn;
    NtOp* listPrev;
    NtOp* listNext;
    IoCallbackFunc function;  // posted callbacks
    void* argument;
};

// What a connection's part does with its operations.
struct NtConnOps {
    // Tells the owner about one completed operation, in issue order, with no
    // lock held.
    void (*deliver)(NtConn* conn, NtOp* op);
    // Frees an operation record once it has been delivered.
    void (*freeOp)(NtConn* conn, NtOp* op);
    // The last reference went away.
    void (*destroy)(NtConn* conn);
};

enum NtIoType : uint32_t {
    NT_IO_FILE = 0,
    NT_IO_SOCKET = 1,
    NT_IO_SOCKET_DELETED = 2,
};

// The common head of a file and a socket object.
struct NtConn {
    CritSect lock;
    uint32_t ioType;
    int handle;
    uintptr_t userValue;
    const NtConnOps* ops;
    NtOp* listHead;
    NtOp* listTail;
    uint32_t sequence;  // operation id of the last completed operation; skips 0
    uint32_t nextOpId;  // skips 0
    std::atomic<uint32_t> references;
    bool delivering;  // a worker is delivering this connection's completions
};

void NtConnInit(NtConn* conn, uint32_t ioType, const NtConnOps* ops, uintptr_t userValue);
// Adds an operation at the end of the list, gives it the next operation id
// when it takes one, and counts a reference. Returns the id (or 0).
uint32_t NtConnQueueOp(NtConn* conn, NtOp* op, bool takesId);
void NtConnAddRef(NtConn* conn);
void NtConnRelease(NtConn* conn);
// The completion of one operation: delivers it and every completed operation
// behind it in issue order, then starts a held operation that reached the
// head.
void NtConnCompleteOp(NtConn* conn, NtOp* op);

// Handlers of the operation types that the file and socket parts own; type 5
// (posted callbacks) is the layer's own.
using NtOpHandler = void (*)(NtOp* op, uint32_t bytes);
void NtSetOpHandler(uint32_t opType, NtOpHandler handler);

// Posts a completion packet; a null operation is an empty packet that wakes a
// worker.
void NtPortPost(NtOp* op, uint32_t bytes);
// Runs one packet on the calling thread as a worker would.
void NtDispatch(NtOp* op, uint32_t bytes);
// Posts the completion of an operation that the calling thread saw finish.
// A thread that keeps its own completions (the workers and the listen
// thread, while they run code that may not wait) runs it itself, in posting
// order, once the handler it is running has returned, so that no other
// thread is woken for it and no owner is called back from inside its own
// call; other threads, and workers inside poll callbacks, which may wait,
// post it to the port.
void NtPortPostOwn(NtOp* op, uint32_t bytes);
// Makes the calling thread keep its own completions (or post them again);
// returns whether it kept them before.
bool NtKeepOwnCompletions(bool keep);
// Runs the completions the calling thread kept, also those they add; only
// where no handler is running.
void NtRunOwnCompletions();
// The epoll set the workers wait on (-1 while the port is down). Sockets add
// themselves with a nonzero key; a worker that receives the key's event calls
// NtPollEvent with it.
int NtPortEpoll();
void NtPollEvent(uint64_t key, uint32_t events);

// The socket part's stop: the listen thread before the workers stop, the
// socket poller after them.
void NtSocketStop(uint32_t ms);
void NtSocketStopPoller();

// Engine operations behind the facade.
void NtInit();
void NtRun();
void NtSignalExit();
// Clears an exit no run has taken yet.
void NtForgetExit();
void NtShutdown(uint32_t ms);
bool NtIsRunning();
void NtAddPollCallback(IoPollFunc function);
void NtRemovePollCallback(IoPollFunc function);
uint32_t NtRunPollCallbacks(uint32_t now, uint32_t worker);
unsigned NtGetPollCallbackCount();
