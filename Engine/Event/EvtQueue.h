// The event queue: a first-in first-out store of variable-size event records
// in recycled blocks. Any thread may put records; the context's thread drains
// them with a reader, which takes every pending block in one step under the
// lock, so posting threads never wait for handlers.
#pragma once

#include "Base/Os/Lock.h"
#include "Base/Rtl/TList.h"

#include <cstdint>

// The record header: id in bits 0-14, bit 15 marks a live record; then the
// payload bytes, padded to the next multiple of 4.
constexpr uint16_t SOURCE_FLAG = 0x8000;
struct QueueHdr {
    uint16_t id;
    uint16_t bytes;
};
static_assert(sizeof(QueueHdr) == 4);

constexpr uint32_t EVT_QUEUE_BLOCK_BYTES = 8192;
constexpr uint32_t EVT_QUEUE_MAX_PAYLOAD = 0xFFFF;

struct EvtBlock {
    TLink<EvtBlock> link;
    uint8_t* read;
    uint8_t* write;
    uint32_t dataSize;
    uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
};

enum : uint32_t {
    EVT_QUEUE_CLOSED = 0x1,  // event 6 was queued; nothing more is taken
    EVT_QUEUE_LIVE = 0x2,    // records put without an explicit mark are live
};

enum EvtLiveMark : int {
    EVT_MARK_QUEUE = -1,  // the queue's own mark
    EVT_MARK_RECORDED = 0,
    EVT_MARK_LIVE = 1,
};

struct EvtQueue {
    EvtQueue();
    ~EvtQueue();
    EvtQueue(const EvtQueue&) = delete;
    EvtQueue& operator=(const EvtQueue&) = delete;

    uint32_t flags = 0;
    unsigned readers = 0;
    TList<EvtBlock> pending;
    TList<EvtBlock> free;
    CritSect lock;
};

// Puts data followed by data2 as one record. False when the queue is closed
// or the payload does not fit a record. Event 6 closes the queue (the record
// itself is still stored).
bool EvtQueuePut(EvtQueue* queue, uint32_t id, uint32_t bytes, const void* data, uint32_t bytes2,
                 const void* data2, int liveMark = EVT_MARK_QUEUE);
// Puts an application message (event 36): the message header, then the parts
// one after another. False when closed or too large.
bool EvtQueuePostMsg(EvtQueue* queue, uint32_t target, uint32_t code, unsigned parts, const uint32_t bytes[],
                     const void* const data[]);
bool EvtQueueIsEmpty(EvtQueue* queue);
uint32_t EvtQueuePendingBytes(EvtQueue* queue);
void EvtQueueSetLive(EvtQueue* queue, bool live);
bool EvtQueueIsClosed(EvtQueue* queue);

// A reader sees exactly the records queued when it attached; records put
// back or left unread go to the front of the queue when it ends.
struct EvtReader {
    EvtReader();
    ~EvtReader();
    EvtReader(const EvtReader&) = delete;
    EvtReader& operator=(const EvtReader&) = delete;

    EvtQueue* queue = nullptr;
    TList<EvtBlock> blocks;
};

struct EvtRecord {
    uint32_t id;
    uint32_t bytes;
    bool live;
    const void* data;
};

void EvtReaderAttach(EvtReader* reader, EvtQueue* queue);
// The next record, or false when the reader has none left.
bool EvtReaderNext(EvtReader* reader, EvtRecord* record);
// Steps back over the record just read.
void EvtReaderPutBack(EvtReader* reader, const EvtRecord& record);
void EvtReaderEnd(EvtReader* reader);
