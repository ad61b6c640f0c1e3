// Chunk box sets: which boxes of a chunk's quadtree are split (a bit per
// box, with the per-triangle bit map the triangulation reads), the leaf
// count, a change hash that lets the detail code compare two sets without
// walking them, and the list of leaf boxes in curve order. The leaf lists of
// all chunks of a terrain draw 16-entry blocks from one shared pool (block 0
// is never handed out, so 0 means none); the first four leaves live inline,
// so the coarsest chunks need no block.
//
// The detail selection splits boxes, the triangulation reads the leaves and
// the triangle map. Game thread only.
#pragma once

#include "Engine/Map/Terrain/TrnConst.h"

#include <cstdint>
#include <memory>
#include <vector>

constexpr uint32_t TRN_CHAIN_BLOCK_BOXES = 16;
constexpr uint32_t TRN_CHAIN_MAX_BLOCKS = (1u << 16) - 2;  // 0xFFFF is never a block
constexpr uint32_t TRN_BOX_MAP_BYTES = 172;               // byte 0, then a bit per box 1..1364
constexpr uint32_t TRN_TRI_MAP_BYTES = 512;               // a bit per template triangle slot

struct TrnChainBlock {
    uint16_t next;  // 0: the end
    uint16_t boxes[TRN_CHAIN_BLOCK_BOXES];
};

// The block buffer of a terrain's leaf lists and its free list.
struct TrnChainPool {
    std::vector<TrnChainBlock> m_chunkBuffer = std::vector<TrnChainBlock>(1);
    uint16_t freeHead = 0;
};

struct TrnChain {
    TrnChainPool* m_allocator = nullptr;
    uint16_t inlineLeaves[4] = {};
    uint16_t firstBlock = 0;
    uint16_t currentBlock = 0;
    uint16_t count = 0;
    uint16_t filled = 0;
};

struct TrnBoxSet {
    uint32_t leafCount = 1;
    TrnChain leaves;
    std::unique_ptr<uint8_t[]> mapBlock;  // box map, then triangle map
    uint32_t hash = 0;
    uint8_t* triMap = nullptr;

    uint8_t* BoxMap() const { return mapBlock.get(); }
    bool BoxExists(uint32_t box) const {
        return box == 0 || (mapBlock[1 + (box - 1) / 8] >> ((box - 1) % 8)) & 1;
    }
};

// Leaf count 1, no pool, no leaves, hash 0, box map cleared (byte 0 0xFF).
void TrnBoxSetInit(TrnBoxSet* set);
// Returns the leaf blocks and frees the maps.
void TrnBoxSetDestroy(TrnBoxSet* set);
void TrnBoxSetBind(TrnBoxSet* set, TrnChainPool* pool);
// Every box split: every bit of both maps set, 1024 leaves, hash 0xFFFFFFFF;
// the leaf list is not touched.
void TrnBoxSetFill(TrnBoxSet* set);
// Splits an existing box of index 0..340 that is not yet split.
void TrnBoxSetSplit(TrnBoxSet* set, uint32_t box);
// The nearest existing box on the way from box to the root.
uint32_t TrnBoxSetFindLeaf(const TrnBoxSet& set, uint32_t box);
// Rebuilds the leaf list from the box map, in curve order.
void TrnBoxSetBuildLeaves(TrnBoxSet* set);
// Copies count, maps and hash; moves the leaves (src keeps none).
void TrnBoxSetCopy(TrnBoxSet* dst, TrnBoxSet* src);
void TrnBoxSetMoveLeaves(TrnBoxSet* dst, TrnBoxSet* src);

void TrnChainClear(TrnChain* chain);
void TrnChainMove(TrnChain* dst, TrnChain* src);
// First block of a new chain with room for n leaves; the block taken last
// comes first.
uint16_t TrnChainAlloc(TrnChainPool* pool, uint32_t n);
void TrnChainFree(TrnChainPool* pool, uint16_t first);
// Leaf i of the chain (i < count).
uint16_t TrnChainLeaf(const TrnChain& chain, uint32_t i);
