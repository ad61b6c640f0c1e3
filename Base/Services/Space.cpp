// The scratch-buffer pool.
#include "Base/Services/Space.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Hash.h"
#include "Base/Rtl/Mem.h"

#include <cstring>
#include <new>

uint32_t SpaceKey::GetHash() const {
    // Heap addresses share their low bits' alignment: hash every byte of the
    // address so that the table's low bits still spread.
    const uintptr_t address = reinterpret_cast<uintptr_t>(buffer);
    HashState hash;
    HashBytes(&hash, &address, sizeof(address));
    return hash.value;
}

CSpacePool::CSpacePool()
    : m_free(LINK_OFFSET(SpaceRec, m_priQLink)),
      m_records(HASH_OFFSET(SpaceRec, m_hashLink)),
      m_recPool("SpaceRec"),
      m_buffers(0) {
    CritSectInit(&m_lock);
}

CSpacePool::~CSpacePool() {
    while (SpaceRec* rec = m_records.Head()) {
        m_records.Remove(rec);
        MemFree(const_cast<void*>(rec->buffer));
        m_recPool.Delete(rec);
    }
    CritSectDelete(&m_lock);
}

void* CSpacePool::Alloc(size_t bytes, bool zero) {
    ASSERT(bytes > 0);
    void* buffer;
    {
        CCritSectLock guard(&m_lock);
        SpaceRec* rec;
        if (m_free.Count() && bytes <= SPACE_MAX_REUSE_BYTES) {
            // The largest free buffer, even when it is much larger than asked.
            rec = m_free.PriQPop();
            if (rec->size < bytes) {
                // Grow it, in place when the heap can; the contents need not
                // survive. The address may change, so it is rehashed.
                m_records.Remove(rec);
                void* block = const_cast<void*>(rec->buffer);
                void* grown = MEM_REALLOC(block, bytes, MEM_FLAG_INPLACE);
                if (!grown) {
                    MemFree(block);
                    grown = MEM_ALLOC(bytes, 0);
                }
                rec->buffer = grown;
                rec->size = bytes;
                m_records.Add(rec);
            }
        } else {
            rec = m_recPool.New();
            rec->buffer = MEM_ALLOC(bytes, 0);
            rec->size = bytes;
            m_records.Add(rec);
            ++m_buffers;
        }
        buffer = const_cast<void*>(rec->buffer);
    }
    if (zero)
        memset(buffer, 0, bytes);
    return buffer;
}

void CSpacePool::Free(void* buffer) {
    ASSERT(buffer);
    CCritSectLock guard(&m_lock);
    SpaceRec* space = m_records.Find(SpaceKey{buffer});
    ASSERT(space);
    ASSERT(!space->m_priQLink.IsLinked());
    if (space->size <= SPACE_MAX_REUSE_BYTES) {
        space->m_priQLink.PriQLinkSetPriority(uint32_t(space->size));
        m_free.PriQAdd(space);
        return;
    }
    m_records.Remove(space);
    MemFree(buffer);
    m_recPool.Delete(space);
    --m_buffers;
}

unsigned CSpacePool::CountFree() {
    CCritSectLock guard(&m_lock);
    return m_free.Count();
}

unsigned CSpacePool::CountBuffers() {
    CCritSectLock guard(&m_lock);
    return m_buffers;
}

namespace {

// Built on first use and never destroyed, so buffers may be freed by exit
// handlers in any order.
CSpacePool& SpaceGetPool() {
    alignas(CSpacePool) static unsigned char s_storage[sizeof(CSpacePool)];
    static CSpacePool* s_pool = new (s_storage) CSpacePool;
    return *s_pool;
}

struct SpacePoolInit {
    SpacePoolInit() { SpaceGetPool(); }
} s_poolInit;

}  // namespace

void* SpaceAlloc(size_t bytes, bool zero) {
    return SpaceGetPool().Alloc(bytes, zero);
}

void SpaceFree(void* buffer) {
    SpaceGetPool().Free(buffer);
}
