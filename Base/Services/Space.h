// The scratch-buffer pool ("space"): temporary blocks for busy code such as
// the renderer. Freed buffers of up to 64 KiB are kept and handed out again,
// largest first, so per-frame work does not churn the heap; the pool only
// grows to the largest set of buffers in use at one time.
#pragma once

#include "Base/Os/Lock.h"
#include "Base/Rtl/THashTable.h"
#include "Base/Rtl/TPool.h"
#include "Base/Rtl/TPriQ.h"

#include <cstddef>
#include <cstdint>

// Buffers up to this size are kept for reuse when freed; larger ones go back
// to the heap, and larger requests never take a kept buffer.
constexpr size_t SPACE_MAX_REUSE_BYTES = 0x10000;

struct SpaceKey {
    const void* buffer;
    uint32_t GetHash() const;
};

struct SpaceRec : SpaceKey {
    size_t size;
    TPriQLink m_priQLink;  // queued while free, its priority the size
    THashLink<SpaceRec> m_hashLink;
    bool operator==(const SpaceKey& key) const { return buffer == key.buffer; }
};

class CSpacePool {
public:
    CSpacePool();
    ~CSpacePool();  // frees every buffer, in use or not
    CSpacePool(const CSpacePool&) = delete;
    CSpacePool& operator=(const CSpacePool&) = delete;

    // A buffer of at least bytes bytes (above 0), zero-filled when asked.
    void* Alloc(size_t bytes, bool zero);
    // Returns a buffer obtained from Alloc.
    void Free(void* buffer);

    unsigned CountFree();
    unsigned CountBuffers();

private:
    CritSect m_lock;
    // Free records, the largest buffer on top.
    TPriQ<SpaceRec, TPriQLink, PriQBeforeLarger> m_free;
    // Every record, free or in use, by buffer address.
    THashTable<SpaceRec, SpaceKey> m_records;
    TPool<SpaceRec> m_recPool;
    unsigned m_buffers;
};

// The process-wide pool.
void* SpaceAlloc(size_t bytes, bool zero = false);
void SpaceFree(void* buffer);
