// Connections and the ordered completion of their operations: a connection's
// owner is told about its operations in the order they were issued, whatever
// the order in which they finish.
#include "Base/Os/Posix/Exe/Nt/Nt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"

NtSignal* NtSignalCreate() {
    auto* signal = new (MEM_ALLOC(sizeof(NtSignal), 0)) NtSignal;
    signal->references.store(1);
    return signal;
}

void NtSignalRelease(NtSignal* signal) {
    if (signal->references.fetch_sub(1) == 1) {
        signal->~NtSignal();
        MemFree(signal);
    }
}

void NtConnInit(NtConn* conn, uint32_t ioType, const NtConnOps* ops, uintptr_t userValue) {
    CritSectInit(&conn->lock);
    conn->ioType = ioType;
    conn->handle = -1;
    conn->userValue = userValue;
    conn->ops = ops;
    conn->listHead = conn->listTail = nullptr;
    conn->sequence = 0;
    conn->nextOpId = 0;
    conn->references.store(0);
    conn->delivering = false;
}

uint32_t NtConnQueueOp(NtConn* conn, NtOp* op, bool takesId) {
    CCritSectLock lock(&conn->lock);
    op->conn = conn;
    op->pending = 1;
    op->opId = 0;
    if (takesId) {
        if (++conn->nextOpId == 0)
            conn->nextOpId = 1;
        op->opId = conn->nextOpId;
    }
    op->listNext = nullptr;
    op->listPrev = conn->listTail;
    if (conn->listTail)
        conn->listTail->listNext = op;
    else
        conn->listHead = op;
    conn->listTail = op;
    conn->references.fetch_add(1);
    return op->opId;
}

void NtConnAddRef(NtConn* conn) {
    conn->references.fetch_add(1);
}

void NtConnRelease(NtConn* conn) {
    if (conn->references.fetch_sub(1) != 1)
        return;
    if (conn->ioType <= NT_IO_SOCKET_DELETED && conn->ops && conn->ops->destroy)
        conn->ops->destroy(conn);
    else
        LogWrite(LOG_ERROR, "NtConnCompleteOp %p %u", static_cast<void*>(conn), conn->ioType);
}

namespace {

void Unlink(NtConn* conn, NtOp* op) {
    if (op->listPrev)
        op->listPrev->listNext = op->listNext;
    else
        conn->listHead = op->listNext;
    if (op->listNext)
        op->listNext->listPrev = op->listPrev;
    else
        conn->listTail = op->listPrev;
    op->listPrev = op->listNext = nullptr;
}

}  // namespace

void NtConnCompleteOp(NtConn* conn, NtOp* op) {
    CritSectEnter(&conn->lock);
    op->pending = 0;
    // Another worker delivering this connection, or an earlier operation still
    // in progress: this one waits, marked complete, for its turn.
    if (conn->delivering || conn->listHead != op) {
        CritSectLeave(&conn->lock);
        return;
    }
    conn->delivering = true;
    unsigned released = 0;
    while (conn->listHead && !conn->listHead->pending) {
        NtOp* head = conn->listHead;
        CritSectLeave(&conn->lock);
        if (conn->ops && conn->ops->deliver)
            conn->ops->deliver(conn, head);
        CritSectEnter(&conn->lock);

        if (head->opId) {
            if (++conn->sequence == 0)
                conn->sequence = 1;
        }
        NtSignal* signal = head->signalComplete;
        head->signalComplete = nullptr;
        Unlink(conn, head);
        if (conn->ops && conn->ops->freeOp)
            conn->ops->freeOp(conn, head);
        if (signal) {
            signal->event.Set();
            NtSignalRelease(signal);
        }
        ++released;
    }
    NtOp* next = conn->listHead;
    bool startNext = next && next->opType >= OP_FIRST_HELD_TYPE && next->pending == 1;
    if (startNext)
        next->pending = 2;  // started: no second worker starts it
    conn->delivering = false;
    CritSectLeave(&conn->lock);

    // The connection may be destroyed by the last release; a held operation
    // still counts a reference of its own, so it outlives this.
    while (released--)
        NtConnRelease(conn);
    if (startNext)
        NtDispatch(next, NT_BYTES_START);
}
