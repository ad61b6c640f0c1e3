// The handle table: records in chunks of 256 under one lock, with two free
// lists so that a closed record is not reused at once. Chunks are kept for the
// life of the process, even after the last handle closes, so a stale handle
// always points at a record that is still readable and its lookup fails on
// the record's cleared object instead of reading freed memory. The table
// therefore holds as many chunks as the most handles ever open at once.
#include "Base/Rtl/Handle.h"

#include "Base/Os/Lock.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/TList.h"

#include <cinttypes>
#include <cstdio>
#include <new>

namespace {

struct HandleChunk {
    HandleRec rec[HANDLE_CHUNK_RECORDS];
    TLink<HandleChunk> link;
};

// Records are taken from free list (selector ^ 1) and closed records go on
// free list (selector), so a closed record waits until the other list runs
// dry; meanwhile a lookup through the stale handle still finds it closed.
struct HandleTable {
    CritSect lock;
    TList<HandleChunk> chunks{LINK_OFFSET(HandleChunk, link)};
    unsigned allocCount = 0;
    unsigned chunkCount = 0;
    HandleRec* freeList[2] = {};
    unsigned selector = 0;
};

// Built on first use and never destroyed, so handles may be created by
// static initialisers and closed by exit handlers in any order.
HandleTable& GetTable() {
    alignas(HandleTable) static unsigned char s_storage[sizeof(HandleTable)];
    static HandleTable* s_table = new (s_storage) HandleTable;
    return *s_table;
}

struct HandleTableInit {
    HandleTableInit() { GetTable(); }
} s_tableInit;

HandleRec* HandleAllocRec(HandleTable& table) {
    unsigned from = table.selector ^ 1;
    if (!table.freeList[from]) {
        table.selector ^= 1;
        from = table.selector ^ 1;
    }
    HandleRec* rec = table.freeList[from];
    if (rec) {
        table.freeList[from] = rec->nextFree;
        return rec;
    }

    // Every record is in use: add a chunk, hand out its first record and
    // queue the others in address order.
    ASSERT(table.allocCount == table.chunkCount * HANDLE_CHUNK_RECORDS);
    ++table.chunkCount;
    auto* chunk = static_cast<HandleChunk*>(MEM_ALLOC(sizeof(HandleChunk), 0));
    new (chunk) HandleChunk;
    table.chunks.LinkTail(chunk);
    HandleRec* next = table.freeList[from];
    for (unsigned i = HANDLE_CHUNK_RECORDS; i-- > 1;) {
        HandleRec* record = &chunk->rec[i];
        record->object = nullptr;
        record->accessKey = HANDLE_KEY_FREE;
        record->nextFree = next;
        next = record;
    }
    table.freeList[from] = next;
    return &chunk->rec[0];
}

}  // namespace

CHandleObject::~CHandleObject() {
    ASSERT(!m_refCount);
}

HandleRec* HandleCreate(CHandleObject* object, const char typeName[], uint32_t accessKey,
                        HandleCloseFunc closeFunc, HandleDuplicateFunc duplicateFunc) {
    ASSERT(object);
    object->m_refCount.fetch_add(1);

    HandleTable& table = GetTable();
    HandleRec* rec;
    {
        CCritSectLock guard(&table.lock);
        rec = HandleAllocRec(table);
        ++table.allocCount;
    }
    rec->object = object;
    rec->typeName = typeName;
    rec->accessKey = accessKey;
    rec->closeFunc = closeFunc;
    rec->duplicateFunc = duplicateFunc;
    return rec;
}

CHandleObject* HandleLookup(const HandleRec* handle, uint32_t accessKey) {
    if (!handle)
        return nullptr;
    const HandleRec* rec = handle;
    ASSERT(rec->object);
    if (rec->accessKey != HANDLE_KEY_ANY && rec->accessKey != accessKey) {
        // Wider than the classic 80 characters: the object address has 64 bits.
        char text[96];
        snprintf(text, sizeof(text), "accessKey (0x%x) != rec->accessKey (0x%x),  recObject (0x%" PRIxPTR ")",
                 accessKey, rec->accessKey, reinterpret_cast<uintptr_t>(rec->object));
        ErrAssertFail(text, __FILE__, __LINE__);
    }
    return rec->object;
}

void HandleClose(HandleRec* handle) {
    ASSERT(handle);
    HandleRec* rec = handle;
    ASSERT(rec->object);

    CHandleObject* object = rec->object;
    const uint32_t prevCount = object->m_refCount.fetch_sub(1);
    ASSERT(prevCount);
    if (prevCount == 1)
        delete object;

    const HandleCloseFunc closeFunc = rec->closeFunc;
    rec->object = nullptr;
    rec->accessKey = HANDLE_KEY_FREE;
    if (closeFunc)
        closeFunc(rec);

    HandleTable& table = GetTable();
    CCritSectLock guard(&table.lock);
    rec->nextFree = table.freeList[table.selector];
    table.freeList[table.selector] = rec;
    ASSERT(table.allocCount);
    --table.allocCount;
}

void HandleCloseSafe(HandleRec* handle) {
    if (handle)
        HandleClose(handle);
}

HandleRec* HandleDuplicate(HandleRec* handle) {
    ASSERT(handle);
    HandleRec* rec = handle;
    ASSERT(rec->object);
    HandleRec* copy =
        HandleCreate(rec->object, rec->typeName, rec->accessKey, rec->closeFunc, rec->duplicateFunc);
    if (rec->duplicateFunc)
        rec->duplicateFunc(rec, copy);
    return copy;
}

unsigned HandleCountOpen() {
    HandleTable& table = GetTable();
    CCritSectLock guard(&table.lock);
    return table.allocCount;
}

unsigned HandleCountChunks() {
    HandleTable& table = GetTable();
    CCritSectLock guard(&table.lock);
    return table.chunkCount;
}
