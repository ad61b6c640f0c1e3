// Fixed-block pools.
#include "Base/Rtl/TPool.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"

#include <algorithm>
#include <cstring>

struct PoolBlock {
    PoolBlock* previous;
};
static_assert(sizeof(PoolBlock) <= POOL_BLOCK_HEADER);

namespace {

// Free elements may sit at any byte offset (the element size need not be a
// multiple of the pointer size), so their link word is copied, not loaded.
void* PoolGetNext(const void* element) {
    void* next;
    memcpy(&next, element, sizeof(next));
    return next;
}

void PoolSetNext(void* element, void* next) {
    memcpy(element, &next, sizeof(next));
}

}  // namespace

void PoolInit(Pool* pool) {
    pool->freeList = nullptr;
    pool->blocks = nullptr;
    pool->blockCount = 0;
}

uint32_t PoolNextBlockCount(uint32_t lastCount, size_t elementBytes) {
    // The first block holds 256 bytes' worth (at least one element); each
    // later one twice the last, up to 32768 bytes' worth but never capped
    // below 512 elements.
    const size_t low = std::max<size_t>(256 / elementBytes, 1);
    const size_t high = std::max<size_t>(32768 / elementBytes, 512);
    size_t count = size_t(lastCount) * 2;
    count = std::clamp(count, low, high);
    return uint32_t(count);
}

void* PoolAlloc(Pool* pool, size_t elementBytes, const char tag[]) {
    ASSERT(pool);
    ASSERT(elementBytes >= sizeof(void*));
    if (!pool->freeList) {
        const uint32_t count = PoolNextBlockCount(pool->blockCount, elementBytes);
        ASSERT(elementBytes <= (MAX_ALLOC - POOL_BLOCK_HEADER) / count);
        auto* block = static_cast<PoolBlock*>(MemAlloc(POOL_BLOCK_HEADER + count * elementBytes, 0, tag, 0));
        block->previous = pool->blocks;
        pool->blocks = block;
        pool->blockCount = count;

        // Pushed from first to last: the block's last element is handed out first.
        auto* element = reinterpret_cast<unsigned char*>(block) + POOL_BLOCK_HEADER;
        for (uint32_t i = 0; i < count; ++i, element += elementBytes) {
            PoolSetNext(element, pool->freeList);
            pool->freeList = element;
        }
    }
    void* element = pool->freeList;
    pool->freeList = PoolGetNext(element);
    return element;
}

void PoolFree(Pool* pool, void* element) {
    ASSERT(pool);
    ASSERT(element);
    PoolSetNext(element, pool->freeList);
    pool->freeList = element;
}

void PoolDestroy(Pool* pool) {
    ASSERT(pool);
    for (PoolBlock* block = pool->blocks; block;) {
        PoolBlock* previous = block->previous;
        MemFree(block);
        block = previous;
    }
    PoolInit(pool);
}
