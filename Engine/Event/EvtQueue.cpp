// Event queues: records in 8-KiB blocks (larger records get a block of their
// own size rounded to 1 KiB), blocks recycled through a free list.
#include "Engine/Event/EvtQueue.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"

#include <cstring>
#include <new>

namespace {

// Rounds up to a multiple of four, for example 9 to 12 and 12 to 12. Writers and readers must both
// step by this padded size, or the reader would look for the next header in the wrong place.
constexpr uint32_t Pad4(uint32_t bytes) {
    return (bytes + 3) & ~3u;
}

// The block header and its data are one allocation, built with placement new, so a block must be
// released through BlockFree and never with delete.
EvtBlock* BlockAlloc(uint32_t dataSize) {
    void* memory = MEM_ALLOC(sizeof(EvtBlock) + dataSize, 0);
    auto* block = new (memory) EvtBlock;
    block->dataSize = dataSize;
    block->read = block->write = block->Data();
    return block;
}

void BlockFree(EvtBlock* block) {
    block->~EvtBlock();
    MemFree(block);
}

// The loop ends only because destroying a block also takes it out of the list it is linked in.
void FreeAll(TList<EvtBlock>* list) {
    while (EvtBlock* block = list->Head())
        BlockFree(block);
}

uint32_t BlockRoom(EvtBlock* block) {
    return uint32_t(block->Data() + block->dataSize - block->write);
}

// With the queue locked: a block at the end of the pending list with room for
// `need` bytes behind its write position.
EvtBlock* ReserveLocked(EvtQueue* queue, uint32_t need) {
    // Only the last pending block may be extended. Filling a gap in an earlier one would put the
    // new record ahead of older ones.
    EvtBlock* last = queue->pending.Tail();
    if (last && BlockRoom(last) >= need)
        return last;
    EvtBlock* block = nullptr;
    // First fit: an oversized block left by a large record may be reused for small ones.
    for (EvtBlock* candidate = queue->free.Head(); candidate; candidate = queue->free.Next(candidate)) {
        if (candidate->dataSize >= need) {
            block = candidate;
            break;
        }
    }
    // A need of 9000 bytes exceeds the standard block and is rounded up to 9216, nine times 1024.
    if (!block)
        block = BlockAlloc(need <= EVT_QUEUE_BLOCK_BYTES ? EVT_QUEUE_BLOCK_BYTES : (need + 1023) & ~1023u);
    ASSERTMSG(block->dataSize >= need, "node->dataSize >= totalBytes");
    block->read = block->write = block->Data();
    // Both lists use the same link member, so this also takes a recycled block out of the free
    // list.
    queue->pending.LinkTail(block);
    return block;
}

// The live mark shares the 16-bit id field with the id itself, which is why ids must stay below
// SOURCE_FLAG. EVT_MARK_QUEUE takes the mark from the queue's flag; the other marks override it
// for the one record.
uint16_t HeaderId(EvtQueue* queue, uint32_t id, int liveMark) {
    ASSERTMSG(id < SOURCE_FLAG, "hdr.id < SOURCE_FLAG");
    bool live = liveMark == EVT_MARK_QUEUE ? (queue->flags & EVT_QUEUE_LIVE) != 0 : liveMark == EVT_MARK_LIVE;
    return uint16_t(live ? id | SOURCE_FLAG : id);
}

// Returns an exhausted block to its queue's free list, or frees it when the
// reader has no queue.
void ReleaseBlock(EvtReader* reader, EvtBlock* block) {
    // The caller has unlinked the block already. With a queue attached, the free list is shared
    // with the threads that put records, so it is changed under the lock.
    if (!reader->queue) {
        BlockFree(block);
        return;
    }
    CCritSectLock lock(&reader->queue->lock);
    block->read = block->write = block->Data();
    reader->queue->free.LinkTail(block);
}

}  // namespace

EvtQueue::EvtQueue() : pending(LINK_OFFSET(EvtBlock, link)), free(LINK_OFFSET(EvtBlock, link)) {}

EvtQueue::~EvtQueue() {
    // An attached reader holds blocks that it will hand back to this queue, so the queue must
    // outlive it.
    ASSERTMSG(!readers, "queue");
    FreeAll(&pending);
    FreeAll(&free);
}

// The payload may come in two pieces, which are stored back to back and read as one. Returns
// false, with nothing queued, if the payload is too large or the queue is closed.
bool EvtQueuePut(EvtQueue* queue, uint32_t id, uint32_t bytes, const void* data, uint32_t bytes2,
                 const void* data2, int liveMark) {
    ASSERTMSG(queue, "queue");
    ASSERTMSG(!bytes || data, "!bytes || data");
    ASSERTMSG(!bytes2 || data2, "!bytes2 || data2");
    const uint16_t hdrId = HeaderId(queue, id, liveMark);
    // Summed in 64 bits so that two huge sizes can't wrap round and pass the limit.
    const uint64_t total = uint64_t(bytes) + bytes2;
    if (total > EVT_QUEUE_MAX_PAYLOAD)
        return false;

    CCritSectLock lock(&queue->lock);
    if (queue->flags & EVT_QUEUE_CLOSED)
        return false;
    // The record with id 6 closes the queue but is itself still stored, as the closed check came
    // before. Whatever is put after it, a second 6 included, is refused.
    if (id == 6)
        queue->flags |= EVT_QUEUE_CLOSED;
    EvtBlock* block = ReserveLocked(queue, Pad4(uint32_t(sizeof(QueueHdr) + total)));
    // The header keeps the unpadded size, so the reader gets the exact payload length and works
    // out the padding again.
    QueueHdr hdr = {hdrId, uint16_t(total)};
    memcpy(block->write, &hdr, sizeof(hdr));
    if (bytes)
        memcpy(block->write + sizeof(hdr), data, bytes);
    if (bytes2)
        memcpy(block->write + sizeof(hdr) + bytes, data2, bytes2);
    block->write += Pad4(uint32_t(sizeof(hdr) + total));
    return true;
}

// Queues a record with id 36 whose payload is three words (code, target, message size) followed by
// the parts joined together. Parts of 5 and 3 bytes give a message size of 8 and a payload of 20.
// Fails under the same conditions as EvtQueuePut.
bool EvtQueuePostMsg(EvtQueue* queue, uint32_t target, uint32_t code, unsigned parts, const uint32_t bytes[],
                     const void* const data[]) {
    ASSERTMSG(queue, "queue");
    uint64_t messageBytes = 0;
    for (unsigned i = 0; i < parts; ++i) {
        ASSERTMSG(!bytes[i] || data[i], "!bytes || data");
        messageBytes += bytes[i];
    }
    const uint64_t total = messageBytes + 12;
    if (total > EVT_QUEUE_MAX_PAYLOAD)
        return false;
    const uint16_t hdrId = HeaderId(queue, 36, EVT_MARK_QUEUE);

    CCritSectLock lock(&queue->lock);
    if (queue->flags & EVT_QUEUE_CLOSED)
        return false;
    EvtBlock* block = ReserveLocked(queue, Pad4(uint32_t(sizeof(QueueHdr) + total)));
    uint8_t* out = block->write;
    QueueHdr hdr = {hdrId, uint16_t(total)};
    memcpy(out, &hdr, sizeof(hdr));
    out += sizeof(hdr);
    const uint32_t msg[3] = {code, target, uint32_t(messageBytes)};
    memcpy(out, msg, sizeof(msg));
    out += sizeof(msg);
    for (unsigned i = 0; i < parts; ++i) {
        // An empty part may have a null pointer, which must not be handed to memcpy.
        if (bytes[i])
            memcpy(out, data[i], bytes[i]);
        out += bytes[i];
    }
    block->write += Pad4(uint32_t(sizeof(hdr) + total));
    return true;
}

// Blocks that an attached reader has taken are no longer in the pending list, so its unread
// records don't count here or in EvtQueuePendingBytes.
bool EvtQueueIsEmpty(EvtQueue* queue) {
    CCritSectLock lock(&queue->lock);
    for (EvtBlock* block = queue->pending.Head(); block; block = queue->pending.Next(block)) {
        if (block->read != block->write)
            return false;
    }
    return true;
}

// The sum includes each record's header and padding, so it is larger than the payloads alone.
uint32_t EvtQueuePendingBytes(EvtQueue* queue) {
    CCritSectLock lock(&queue->lock);
    uint32_t bytes = 0;
    for (EvtBlock* block = queue->pending.Head(); block; block = queue->pending.Next(block))
        bytes += uint32_t(block->write - block->read);
    return bytes;
}

// Affects only records put from now on with EVT_MARK_QUEUE; those already queued carry their mark
// in their headers.
void EvtQueueSetLive(EvtQueue* queue, bool live) {
    CCritSectLock lock(&queue->lock);
    queue->flags = live ? queue->flags | EVT_QUEUE_LIVE : queue->flags & ~EVT_QUEUE_LIVE;
}

bool EvtQueueIsClosed(EvtQueue* queue) {
    CCritSectLock lock(&queue->lock);
    return queue->flags & EVT_QUEUE_CLOSED;
}

EvtReader::EvtReader() : blocks(LINK_OFFSET(EvtBlock, link)) {}

// Ending the reader hands unread records back to the queue. Blocks remain to be freed here only if
// the reader had no queue.
EvtReader::~EvtReader() {
    if (queue)
        EvtReaderEnd(this);
    FreeAll(&blocks);
}

void EvtReaderAttach(EvtReader* reader, EvtQueue* queue) {
    ASSERTMSG(queue, "queue");
    ASSERTMSG(!reader->queue, "!reader->queue");
    CCritSectLock lock(&queue->lock);
    // Spare blocks beyond what the traffic needs are given back whenever
    // records are waiting; the drained blocks refill the free list.
    if (!queue->pending.Empty())
        FreeAll(&queue->free);
    ++queue->readers;
    reader->queue = queue;
    // Takes the whole pending list at once. Later puts then start in other blocks, so the reader
    // can walk its own without the lock, and records queued by a handler wait for the next attach.
    reader->blocks.ListSplice(&queue->pending, nullptr, nullptr, LIST_LINK_BEFORE, nullptr);
}

// Takes the next record in order. record->data points into the block and holds only until the next
// call, which may recycle that block.
bool EvtReaderNext(EvtReader* reader, EvtRecord* record) {
    for (;;) {
        EvtBlock* block = reader->blocks.Head();
        if (!block)
            return false;
        // A used-up block is released one call late, so that the record just returned stays
        // readable and can still be put back.
        if (block->read == block->write) {
            reader->blocks.Unlink(block);
            ReleaseBlock(reader, block);
            continue;
        }
        QueueHdr hdr;
        memcpy(&hdr, block->read, sizeof(hdr));
        ASSERTMSG(block->read + Pad4(sizeof(hdr) + hdr.bytes) <= block->write,
                  "node->term + bytes <= node->data + node->dataSize");
        record->id = hdr.id & ~SOURCE_FLAG;
        record->live = (hdr.id & SOURCE_FLAG) != 0;
        record->bytes = hdr.bytes;
        record->data = block->read + sizeof(hdr);
        block->read += Pad4(uint32_t(sizeof(hdr) + hdr.bytes));
        return true;
    }
}

// Undoes the latest EvtReaderNext only: the record must end exactly at the read position. Moving
// that position back to the header makes the next call return the same record.
void EvtReaderPutBack(EvtReader* reader, const EvtRecord& record) {
    EvtBlock* block = reader->blocks.Head();
    ASSERTMSG(block, "node->curr != NULL");
    uint8_t* start = static_cast<uint8_t*>(const_cast<void*>(record.data)) - sizeof(QueueHdr);
    ASSERTMSG(start >= block->Data() && start + Pad4(sizeof(QueueHdr) + record.bytes) == block->read,
              "(int)(bytes + sizeof(QueueHdr)) <= node->curr - node->data");
    QueueHdr hdr;
    memcpy(&hdr, start, sizeof(hdr));
    ASSERTMSG(hdr.id == (record.live ? record.id | SOURCE_FLAG : record.id) && hdr.bytes == record.bytes,
              "((QueueHdr *)node->curr)->id == source ? id & SOURCE_FLAG : id");
    block->read = start;
}

void EvtReaderEnd(EvtReader* reader) {
    EvtQueue* queue = reader->queue;
    ASSERTMSG(queue, "queue");
    CCritSectLock lock(&queue->lock);
    // Only the first block can be used up, because EvtReaderNext releases it before it moves on to
    // the following one.
    EvtBlock* first = reader->blocks.Head();
    if (first && first->read == first->write) {
        reader->blocks.Unlink(first);
        first->read = first->write = first->Data();
        queue->free.LinkTail(first);
    }
    // Unread records go back ahead of whatever was queued meanwhile.
    queue->pending.ListSplice(&reader->blocks, nullptr, nullptr, LIST_LINK_AFTER, nullptr);
    --queue->readers;
    // With its queue cleared the reader may be attached again.
    reader->queue = nullptr;
}
