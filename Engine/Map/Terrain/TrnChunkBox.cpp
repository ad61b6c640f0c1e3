// Chunk box sets and their pooled leaf lists.
#include "Engine/Map/Terrain/TrnChunkBox.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Map/Terrain/TrnTables.h"

#include <algorithm>
#include <cstring>

// Marks box splits as bits in a map and turns that map into a list of leaf boxes in curve order.
// Fill and Split change only the bits, count and hash, so the leaf list stays stale until
// TrnBoxSetBuildLeaves walks the tree again. Chains name their blocks by index into a pool shared
// through m_allocator; a set must therefore be bound before a build that yields more than four
// leaves, and destroyed while its pool still exists.
void TrnBoxSetInit(TrnBoxSet* set) {
    set->leafCount = 1;
    set->leaves = TrnChain{};
    set->hash = 0;
    set->mapBlock.reset(new uint8_t[TRN_BOX_MAP_BYTES + TRN_TRI_MAP_BYTES]);
    std::memset(set->mapBlock.get(), 0, TRN_BOX_MAP_BYTES);
    set->mapBlock[0] = 0xFF;
    set->triMap = set->mapBlock.get() + TRN_BOX_MAP_BYTES;
}

void TrnBoxSetDestroy(TrnBoxSet* set) {
    if (set->leaves.m_allocator)
        TrnChainClear(&set->leaves);
    set->mapBlock.reset();
    set->triMap = nullptr;
}

void TrnBoxSetBind(TrnBoxSet* set, TrnChainPool* pool) {
    // Only the pointer changes: block indices already in the chain would then refer to the new
    // pool, so bind while the chain holds no blocks.
    set->leaves.m_allocator = pool;
}

void TrnBoxSetFill(TrnBoxSet* set) {
    std::memset(set->mapBlock.get(), 0xFF, TRN_BOX_MAP_BYTES + TRN_TRI_MAP_BYTES);
    set->leafCount = CHUNK_SIZE * CHUNK_SIZE;
    set->hash = 0xFFFFFFFF;
}

void TrnBoxSetSplit(TrnBoxSet* set, uint32_t box) {
    uint8_t* map = set->BoxMap();
    if (box != 0) {
        ASSERTMSG(set->BoxExists(box), "m_boxMap[offset] & mask");
        ASSERTMSG(box < TRN_SPLIT_BOXES, "index < (MathRaise4(CHUNK_SIZE_LOG2) - 1) / 3");
    }
    // The children 4b + 1 .. 4b + 4 are the bits 4b .. 4b + 3 past byte 0.
    map[1 + (4 * box) / 8] |= uint8_t(15u << ((4 * box) % 8));
    // One leaf turns into four, hence three more.
    set->leafCount += 3;
    // The running leaf count makes the hash depend on split order: after the root, boxes 1 then 2
    // add 6 and 8 in the low half, 2 then 1 add 5 and 11.
    set->hash += (set->leafCount ^ box) | (box << 16);
}

// Climbs by parent index, so 341 goes to 85, 21, 5, 1, 0 until a box exists. A starting box that
// exists is returned as is, even if it is split itself.
uint32_t TrnBoxSetFindLeaf(const TrnBoxSet& set, uint32_t box) {
    while (box != 0) {
        if (set.BoxExists(box))
            return box;
        box = (box - 1) / 4;
    }
    return 0;
}

void TrnBoxSetBuildLeaves(TrnBoxSet* set) {
    const TrnTables& t = TrnTab();
    uint16_t stack[TRN_BOXES];
    uint16_t leaves[CHUNK_SIZE * CHUNK_SIZE];
    uint32_t depth = 0, count = 0;
    stack[depth++] = 0;
    while (depth) {
        const uint32_t p = stack[--depth];
        // A split sets all four child bits at once, so testing the first child is enough. The
        // range check comes first because cells have no children in the map.
        if (p < TRN_SPLIT_BOXES && set->BoxExists(4 * p + 1)) {
            uint32_t order[4];
            order[0] = 4 * p + 1 + t.s_boxCurveEntry[p];
            for (uint32_t k = 1; k < 4; ++k)
                order[k] = t.s_boxCurveNext[order[k - 1]];
            // Pushed last to first, so that the child where the curve enters is popped first and
            // its whole subtree is listed before the next child.
            for (uint32_t k = 4; k-- > 0;)
                stack[depth++] = uint16_t(order[k]);
        } else {
            ASSERT(count < CHUNK_SIZE * CHUNK_SIZE);
            leaves[count++] = uint16_t(p);
        }
    }
    TrnChain& chain = set->leaves;
    // Returning the old blocks before allocating lets a rebuild reuse them instead of growing the
    // pool.
    TrnChainClear(&chain);
    if (count > 4) {
        chain.firstBlock = chain.currentBlock = TrnChainAlloc(chain.m_allocator, count - 4);
    }
    chain.count = uint16_t(count);
    chain.filled = uint16_t(std::min(count, 4u));
    std::copy(leaves, leaves + chain.filled, chain.inlineLeaves);
    while (chain.filled < count) {
        std::vector<TrnChainBlock>& buffer = chain.m_allocator->m_chunkBuffer;
        ASSERTMSG(chain.currentBlock < buffer.size(), "index < m_chunkBuffer.Count()");
        // No block is allocated in this loop, so the reference into the vector stays valid.
        TrnChainBlock& block = buffer[chain.currentBlock];
        const uint32_t n = std::min(count - chain.filled, TRN_CHAIN_BLOCK_BOXES);
        std::copy(leaves + chain.filled, leaves + chain.filled + n, block.boxes);
        chain.currentBlock = block.next;
        chain.filled = uint16_t(chain.filled + n);
    }
    set->leafCount = count;
}

void TrnBoxSetCopy(TrnBoxSet* dst, TrnBoxSet* src) {
    ASSERTMSG(dst != src, "rhs != this");
    dst->leafCount = src->leafCount;
    TrnChainMove(&dst->leaves, &src->leaves);
    // triMap is not copied, since it points into each set's own block.
    std::memcpy(dst->mapBlock.get(), src->mapBlock.get(), TRN_BOX_MAP_BYTES + TRN_TRI_MAP_BYTES);
    dst->hash = src->hash;
}

// The count, maps and hash of both sets stay as they were; only the list changes owner.
void TrnBoxSetMoveLeaves(TrnBoxSet* dst, TrnBoxSet* src) {
    ASSERTMSG(dst != src, "rhs != this");
    TrnChainMove(&dst->leaves, &src->leaves);
}

void TrnChainClear(TrnChain* chain) {
    if (chain->firstBlock)
        TrnChainFree(chain->m_allocator, chain->firstBlock);
    chain->firstBlock = chain->currentBlock = 0;
    chain->count = chain->filled = 0;
}

void TrnChainMove(TrnChain* dst, TrnChain* src) {
    TrnChainClear(dst);
    ASSERTMSG(src->m_allocator == dst->m_allocator, "rhs->m_allocator == m_allocator");
    std::copy(src->inlineLeaves, src->inlineLeaves + 4, dst->inlineLeaves);
    dst->firstBlock = src->firstBlock;
    dst->currentBlock = src->currentBlock;
    dst->count = src->count;
    dst->filled = src->filled;
    // Emptying src leaves one owner per block; otherwise both chains would free the same ones.
    src->firstBlock = src->currentBlock = 0;
    src->count = src->filled = 0;
}

// Rounds n up to whole blocks and prepends each: 20 leaves on a fresh pool take blocks 1 and 2 and
// return 2, which links to 1. Zero leaves return 0.
uint16_t TrnChainAlloc(TrnChainPool* pool, uint32_t n) {
    uint16_t first = 0;
    for (uint32_t i = 0; i < (n + TRN_CHAIN_BLOCK_BOXES - 1) / TRN_CHAIN_BLOCK_BOXES; ++i) {
        uint16_t block = pool->freeHead;
        if (block) {
            pool->freeHead = pool->m_chunkBuffer[block].next;
        } else {
            ASSERTMSG(pool->m_chunkBuffer.size() < (1u << 16) - 1, "m_chunkBuffer.Count() < (1 << 16) - 1");
            block = uint16_t(pool->m_chunkBuffer.size());
            // Growth may move the buffer, which is why chains keep indices and not pointers.
            pool->m_chunkBuffer.push_back(TrnChainBlock{});
        }
        pool->m_chunkBuffer[block].next = first;
        first = block;
    }
    return first;
}

void TrnChainFree(TrnChainPool* pool, uint16_t first) {
    while (first) {
        ASSERTMSG(first < pool->m_chunkBuffer.size(), "index < m_chunkBuffer.Count()");
        // Read before the link is overwritten to join the free list.
        const uint16_t next = pool->m_chunkBuffer[first].next;
        pool->m_chunkBuffer[first].next = pool->freeHead;
        pool->freeHead = first;
        first = next;
    }
}

// Follows links from the first block, so the cost grows with i: leaf 30 becomes 26 past the inline
// four, one hop and entry 10.
uint16_t TrnChainLeaf(const TrnChain& chain, uint32_t i) {
    ASSERT(i < chain.count);
    if (i < 4)
        return chain.inlineLeaves[i];
    i -= 4;
    uint16_t block = chain.firstBlock;
    while (i >= TRN_CHAIN_BLOCK_BOXES) {
        block = chain.m_allocator->m_chunkBuffer[block].next;
        i -= TRN_CHAIN_BLOCK_BOXES;
    }
    return chain.m_allocator->m_chunkBuffer[block].boxes[i];
}
