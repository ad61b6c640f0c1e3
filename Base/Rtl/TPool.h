// Fixed-block pools: many small records of one size served from blocks of
// many elements, with a free list threaded through the free elements. Blocks
// grow geometrically and are tagged with the element type's name, so a leak
// report names what leaked. Elements go back to the free list, never to the
// heap one by one; only PoolDestroy frees the blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

struct PoolBlock;

struct Pool {
    void* freeList;       // first free element; each free element's first word links the next
    PoolBlock* blocks;    // most recent block; each block links the one allocated before it
    uint32_t blockCount;  // elements in the last block allocated, 0 before the first
};

// Elements of a block start this many bytes into it, which keeps them aligned
// as strictly as the heap aligns its blocks.
constexpr size_t POOL_BLOCK_HEADER = 16;

void PoolInit(Pool* pool);
// An uninitialised element of elementBytes bytes (at least one pointer; the
// same size on every call for one pool). The tag names the element type.
void* PoolAlloc(Pool* pool, size_t elementBytes, const char tag[]);
void PoolFree(Pool* pool, void* element);
// Frees every block; elements are not destructed, so the owner releases
// whatever they hold first. The next PoolAlloc starts at the smallest block.
void PoolDestroy(Pool* pool);

// The number of elements the next block holds after a block of lastCount
// elements (0: the first block).
uint32_t PoolNextBlockCount(uint32_t lastCount, size_t elementBytes);

// A pool of one element type. New constructs in place, Delete destructs and
// returns the element to the free list.
template <class T>
class TPool {
    static_assert(sizeof(T) >= sizeof(void*), "pool elements hold at least one pointer");
    static_assert(alignof(T) <= POOL_BLOCK_HEADER, "pool elements are aligned to the block header");

public:
    explicit TPool(const char tag[]) : m_tag(tag) { PoolInit(&m_pool); }
    ~TPool() { PoolDestroy(&m_pool); }
    TPool(const TPool&) = delete;
    TPool& operator=(const TPool&) = delete;

    T* Alloc() { return static_cast<T*>(PoolAlloc(&m_pool, sizeof(T), m_tag)); }
    void Free(T* element) { PoolFree(&m_pool, element); }

    template <class... Args>
    T* New(Args&&... args) {
        return new (Alloc()) T(std::forward<Args>(args)...);
    }
    void Delete(T* element) {
        if (!element)
            return;
        element->~T();
        Free(element);
    }

    void Destroy() { PoolDestroy(&m_pool); }
    uint32_t BlockCount() const { return m_pool.blockCount; }

private:
    Pool m_pool;
    const char* m_tag;
};
