// Chunked container files: parsing, chunk locks and saving.
#include "Base/Services/Riff.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/THashTable.h"

#include <cstring>

namespace {

// Held in a chunk's own m_flags. It has the same value as RIFF_OPEN_IN_PLACE, which lives in the
// container's m_flags, so the two fields must not be mixed.
constexpr uint32_t CHUNK_FLAG_WRITE_LOCK = 1;

struct RiffChunkKey {
    uint32_t m_id = 0;
    // Chunk ids are often small and regular; spread them over the slots.
    uint32_t GetHash() const { return m_id * 0x9E3779B1u; }
    bool operator==(const RiffChunkKey& key) const { return m_id == key.m_id; }
};

struct RiffChunk : RiffChunkKey {
    uint32_t m_flags = 0;
    uint32_t m_readLock = 0;
    // Borrowed pointer, never freed through this field: it points into the opened buffer, or into
    // m_array once a write lock has been released.
    const uint8_t* m_data = nullptr;
    // Zero marks a chunk that is empty or being written. Its record stays in the table, so the id
    // keeps its place, but readers and RiffSave pass over it.
    uint32_t m_bytes = 0;
    TArray<uint8_t> m_array;
    THashLink<RiffChunk> m_link;
};

class CRiff : public CHandleObject {
public:
    ~CRiff() override {
        while (RiffChunk* chunk = m_chunks.Head()) {
            m_chunks.Remove(chunk);
            delete chunk;
        }
        // m_ownedData is filled only when RiffOpen makes a copy; an in-place container leaves the
        // caller's buffer alone.
        if (!(m_flags & RIFF_OPEN_IN_PLACE))
            MemFree(m_ownedData);
    }

    RiffChunk* Find(uint32_t id) const {
        RiffChunkKey key;
        key.m_id = id;
        return m_chunks.Find(key);
    }
    RiffChunk* Add(uint32_t id) {
        RiffChunk* chunk = new RiffChunk;
        chunk->m_id = id;
        m_chunks.Add(chunk);
        return chunk;
    }

    uint32_t m_type = RIFF_TYPE_INVALID;
    uint32_t m_flags = 0;
    // Running total, adjusted whenever a chunk gains or loses content, so RiffGetBytes needs no
    // walk. RiffSave asserts that it equals the bytes really written.
    uint32_t m_bytes = RIFF_HEADER_BYTES;
    uint8_t* m_ownedData = nullptr;
    HASH_DECLARE(RiffChunk, RiffChunkKey, m_link) m_chunks;
};

CRiff* RiffLookup(HRiff riff) {
    ASSERTMSG(riff, "riff");
    // The cast gives null for an object of another class, so a handle of the wrong kind is caught
    // by the assertion below.
    CRiff* object = dynamic_cast<CRiff*>(HandleLookup(HandleRecOf(riff), HANDLE_KEY_ANY));
    ASSERTMSG(object, "riff");
    return object;
}

HRiff RiffNewHandle(CRiff* object) {
    return HandleFromRec<HRiff>(HandleCreate(object, "HRiff", HANDLE_KEY_ANY));
}

}  // namespace

uint32_t RiffGetType(const void* data, uint32_t bytes) {
    ASSERT(data);
    if (bytes < RIFF_HEADER_BYTES)
        return RIFF_TYPE_INVALID;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // Type 0 needs no test of its own here: returning p[4] then already gives RIFF_TYPE_INVALID.
    if (ByteGetLe32(p) != RIFF_SIGNATURE || p[4] >= RIFF_TYPES)
        return RIFF_TYPE_INVALID;
    return p[4];
}

HRiff RiffOpen(uint32_t flags, uint32_t dataBytes, const void* data) {
    ASSERT(data);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // Type 0 is never written, so saving such a container again could not
    // give it a header: it is no container.
    if (dataBytes < RIFF_HEADER_BYTES || ByteGetLe32(p) != RIFF_SIGNATURE || p[4] == RIFF_TYPE_INVALID ||
        p[4] >= RIFF_TYPES) {
        LogWrite(LOG_ERROR, "Riff: Not a container (%u bytes)", dataBytes);
        return nullptr;
    }

    CRiff* riff = new CRiff;
    riff->m_flags = flags;
    riff->m_type = p[4];
    if (!(flags & RIFF_OPEN_IN_PLACE)) {
        riff->m_ownedData = static_cast<uint8_t*>(MemAllocCopy(data, dataBytes, 0, __FILE__, __LINE__));
        p = riff->m_ownedData;
    }

    uint32_t offset = RIFF_HEADER_BYTES;
    // offset never passes dataBytes, so the unsigned subtraction cannot wrap. A tail of 1 to 7
    // bytes is too short for a chunk header and ends the loop.
    while (dataBytes - offset >= RIFF_CHUNK_HEADER_BYTES) {
        const uint32_t id = ByteGetLe32(p + offset);
        const uint32_t length = ByteGetLe32(p + offset + 4);
        offset += RIFF_CHUNK_HEADER_BYTES;
        // A chunk running past the end is a truncated last chunk: ignore it.
        if (length > dataBytes - offset)
            break;
        // offset is already past the header, so the loop still advances. An earlier chunk with the
        // same id keeps its data, since this comes before the lookup.
        if (!length) {
            LogWrite(LOG_PERF, "Riff: Discarding zero byte chunk %u", id);
            continue;
        }
        RiffChunk* chunk = riff->Find(id);
        // A repeated id gives back its old size first. With 10 bytes replaced by 4, the total goes
        // 23 - 18 + 12 = 17.
        if (chunk)
            riff->m_bytes -= chunk->m_bytes + RIFF_CHUNK_HEADER_BYTES;
        else
            chunk = riff->Add(id);
        chunk->m_data = p + offset;
        chunk->m_bytes = length;
        riff->m_bytes += length + RIFF_CHUNK_HEADER_BYTES;
        offset += length;
    }
    return RiffNewHandle(riff);
}

HRiff RiffCreate(uint32_t type) {
    ASSERTMSG(type != RIFF_TYPE_INVALID && type < RIFF_TYPES,
              "type != RIFF_TYPE_INVALID && type < RIFF_TYPES");
    CRiff* riff = new CRiff;
    riff->m_type = type;
    riff->m_flags = RIFF_CREATE_WRITE;
    return RiffNewHandle(riff);
}

void RiffClose(HRiff riff) {
    // Called only for its checks, so that a handle of another kind is caught before HandleClose.
    RiffLookup(riff);
    HandleClose(HandleRecOf(riff));
}

uint32_t RiffGetContainerType(HRiff riff) {
    return RiffLookup(riff)->m_type;
}

uint32_t RiffGetBytes(HRiff riff) {
    return RiffLookup(riff)->m_bytes;
}

void RiffGetChunkIds(HRiff handle, TArray<uint32_t>* ids) {
    CRiff* riff = RiffLookup(handle);
    ASSERT(ids);
    ids->SetCount(0);
    // A write-locked chunk has m_bytes 0, so its id is missing from the list until the lock is
    // released.
    for (RiffChunk* chunk = riff->m_chunks.Head(); chunk; chunk = riff->m_chunks.Next(chunk))
        if (chunk->m_bytes)
            ids->Add(chunk->m_id);
}

const uint8_t* RiffLockChunk(HRiff handle, uint32_t id, uint32_t* bytes) {
    CRiff* riff = RiffLookup(handle);
    ASSERT(bytes);
    RiffChunk* chunk = riff->Find(id);
    ASSERT(!chunk || !(chunk->m_flags & CHUNK_FLAG_WRITE_LOCK));
    // No read count is taken on this path, so a null result must not be paired with
    // RiffUnlockChunk, which asserts a count above zero.
    if (!chunk || !chunk->m_bytes) {
        *bytes = 0;
        return nullptr;
    }
    // While the count is above zero, RiffLockChunkWrite refuses this chunk, which keeps the
    // returned pointer from losing its data to a rewrite.
    ++chunk->m_readLock;
    *bytes = chunk->m_bytes;
    return chunk->m_data;
}

void RiffUnlockChunk(HRiff handle, uint32_t id) {
    CRiff* riff = RiffLookup(handle);
    RiffChunk* chunk = riff->Find(id);
    ASSERT(chunk);
    ASSERT(chunk->m_readLock);
    --chunk->m_readLock;
}

TArray<uint8_t>* RiffLockChunkWrite(HRiff handle, uint32_t id) {
    CRiff* riff = RiffLookup(handle);
    ASSERT(riff->m_flags & (RIFF_CREATE_WRITE | RIFF_CREATE_APPEND));
    RiffChunk* chunk = riff->Find(id);
    if (chunk) {
        // In append mode any id with a record is refused, even one whose chunk was written empty.
        ASSERT(!(riff->m_flags & RIFF_CREATE_APPEND));
        ASSERT(!(chunk->m_flags & CHUNK_FLAG_WRITE_LOCK));
        ASSERT(!chunk->m_readLock);
        // The old size leaves the total now and the new one enters at unlock. For a 30-byte chunk
        // alone, 43 drops to 5, and a one-byte rewrite then makes it 14.
        if (chunk->m_bytes) {
            ASSERTMSG(riff->m_bytes > chunk->m_bytes + RIFF_CHUNK_HEADER_BYTES,
                      "riff->bytes > chunk->bytes + sizeof(ChunkHdr)");
            riff->m_bytes -= chunk->m_bytes + RIFF_CHUNK_HEADER_BYTES;
        }
        chunk->m_data = nullptr;
        chunk->m_bytes = 0;
    } else {
        chunk = riff->Add(id);
    }
    chunk->m_flags |= CHUNK_FLAG_WRITE_LOCK;
    chunk->m_array.SetCount(0);
    // Each chunk is a heap object of its own, so adding further chunks does not move the array
    // returned here.
    return &chunk->m_array;
}

void RiffUnlockChunkWrite(HRiff handle, uint32_t id) {
    CRiff* riff = RiffLookup(handle);
    ASSERT(riff->m_flags & (RIFF_CREATE_WRITE | RIFF_CREATE_APPEND));
    RiffChunk* chunk = riff->Find(id);
    ASSERT(chunk);
    ASSERT(chunk->m_flags & CHUNK_FLAG_WRITE_LOCK);
    chunk->m_flags &= ~CHUNK_FLAG_WRITE_LOCK;
    // Pointer and size are taken only now, because filling the array may move its storage.
    // Changing the array after this call would leave both stale.
    chunk->m_data = chunk->m_array.Ptr();
    chunk->m_bytes = chunk->m_array.Count();
    if (chunk->m_bytes) {
        ASSERT(riff->m_bytes <= UINT32_MAX - RIFF_CHUNK_HEADER_BYTES - chunk->m_bytes);
        riff->m_bytes += chunk->m_bytes + RIFF_CHUNK_HEADER_BYTES;
    }
}

void RiffSave(HRiff handle, TArray<uint8_t>* bytes) {
    CRiff* riff = RiffLookup(handle);
    ASSERT(bytes);
    const unsigned start = bytes->Count();
    // One allocation for the whole container.
    bytes->SetCount(start + riff->m_bytes);
    // The append functions write at Count(), so the count must be back at start before they run.
    bytes->ShrinkCount(start);
    RiffAppendHeader(riff->m_type, bytes);
    for (RiffChunk* chunk = riff->m_chunks.Head(); chunk; chunk = riff->m_chunks.Next(chunk)) {
        // A chunk still being written has m_bytes 0, so it passes this check and is left out of
        // the output.
        ASSERT(!chunk->m_bytes || !(chunk->m_flags & CHUNK_FLAG_WRITE_LOCK));
        RiffAppendChunk(chunk->m_id, chunk->m_bytes, chunk->m_data, bytes);
    }
    ASSERTMSG(bytes->Count() - start == riff->m_bytes, "ptr == term");
}

void RiffAppendHeader(uint32_t type, TArray<uint8_t>* bytes) {
    ASSERT(type != RIFF_TYPE_INVALID && type < RIFF_TYPES);
    ASSERT(bytes);
    const unsigned at = bytes->Count();
    bytes->SetCount(at + RIFF_HEADER_BYTES);
    // Taken after SetCount, since growing the array may move its storage; that is why the position
    // is kept as an index.
    uint8_t* ptr = bytes->Ptr() + at;
    BytePutLe32(ptr, RIFF_SIGNATURE);
    ptr[4] = uint8_t(type);
}

void RiffAppendChunk(uint32_t id, uint32_t chunkBytes, const void* data, TArray<uint8_t>* bytes) {
    ASSERT(bytes);
    // Returns before data is checked, so an empty chunk may come with a null pointer.
    if (!chunkBytes)
        return;
    ASSERT(data);
    ASSERT(bytes->Count() <= UINT32_MAX - RIFF_CHUNK_HEADER_BYTES - chunkBytes);
    const unsigned at = bytes->Count();
    bytes->SetCount(at + RIFF_CHUNK_HEADER_BYTES + chunkBytes);
    uint8_t* ptr = bytes->Ptr() + at;
    BytePutLe32(ptr, id);
    BytePutLe32(ptr + 4, chunkBytes);
    memcpy(ptr + RIFF_CHUNK_HEADER_BYTES, data, chunkBytes);
}
