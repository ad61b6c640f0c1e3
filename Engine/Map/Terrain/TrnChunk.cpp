// Chunk records, their reset and release, and the chunk manager's grid.
#include "Engine/Map/Terrain/TrnChunk.h"

#include "Base/Rtl/Assert.h"

namespace {

// Creates, recycles and releases chunk records in a grid stored row by row, and also provides
// rectangle iteration, per-thread scratch blocks and quad indices. The manager's record list owns
// the chunks, while the grid and the free list hold plain pointers to them. Creating takes the
// longest-freed record or allocates one, then resets it; destroying closes its handles, clears its
// leaf chains, marks it destroyed and queues it. The manager must be initialised first, since its
// grid dimensions bound every coordinate.
void ChunkReset(TrnChunkMgr* mgr, TrnChunk* chunk) {
    chunk->coord = {0, 0};
    chunk->origin = {0, 0};
    for (TrnChunk*& n : chunk->neighbours)
        n = nullptr;
    chunk->detailDistance = 0;
    for (float& c : chunk->corners)
        c = 0;
    chunk->sampleMin = chunk->sampleMax = 0;
    chunk->m_indexBuffer.indexCount = chunk->m_indexBuffer.vertexCount = 0;
    chunk->m_indexBuffer.indices.reset();
    // Release keeps this block, so a recycled chunk still has it, old contents included; only a
    // new one starts zeroed.
    if (!chunk->m_peakField) {
        ASSERT(!chunk->m_errorField);
        // 341 16-bit peaks and 341 error bytes in one block of 1024 bytes.
        chunk->m_peakField.reset(new uint16_t[512]());
        // Points into the peak block and owns nothing: 682 bytes of peaks and 341 of errors take
        // 1023 of the 1024.
        chunk->m_errorField = reinterpret_cast<uint8_t*>(chunk->m_peakField.get() + TRN_PEAK_VALUES);
    }
    TrnBoxSetBind(&chunk->current, &mgr->pool);
    TrnBoxSetBind(&chunk->previous, &mgr->pool);
    TrnBoxSetFill(&chunk->current);
    TrnBoxSetFill(&chunk->previous);
    // Points into the record itself, so a chunk must not be copied or moved to another address.
    chunk->drawing = &chunk->current;
    chunk->flags = CHUNK_FLAGS_RESET;
    chunk->textureLevel = -1;
    chunk->textureLevelCurrent = -1;
    chunk->triangleCount = 0;
    chunk->edgeBits = 0;
    chunk->m_splitsToBeSent = 0;
    for (std::vector<uint32_t>& list : chunk->splitLists)
        list.clear();
    // Nothing is closed here: ChunkRelease has already closed the handles of a recycled record.
    for (HandleRec*& h : chunk->handles)
        h = nullptr;
}

void ChunkRelease(TrnChunk* chunk) {
    // Must name each handle slot: a missing entry would be zero-filled, and the slot left out
    // would never be closed.
    static const TrnChunkHandle kCloseOrder[CHUNK_HANDLES] = {
        CHUNK_GEOSET_INSTALLED, CHUNK_GEOSET_PENDING, CHUNK_MATERIAL_INSTALLED, CHUNK_MATERIAL_PENDING,
        CHUNK_MODEL,            CHUNK_BORDER_MODEL,  CHUNK_TEXTURE};
    for (TrnChunkHandle slot : kCloseOrder)
        if (chunk->handles[slot]) {
            HandleClose(chunk->handles[slot]);
            chunk->handles[slot] = nullptr;
        }
    chunk->m_indexBuffer.indices.reset();
    chunk->m_indexBuffer.indexCount = 0;
    TrnChainClear(&chunk->current.leaves);
    TrnChainClear(&chunk->previous.leaves);
    chunk->flags |= CHUNK_FLAG_DESTROYED;
}

}  // namespace

void TrnChunkMgrInit(TrnChunkMgr* mgr, uint32_t dimsX, uint32_t dimsY) {
    mgr->pool = TrnChainPool{};
    // Integer division, so a remainder smaller than CHUNK_SIZE gets no cell.
    mgr->m_gridDims[0] = dimsX / CHUNK_SIZE;
    mgr->m_gridDims[1] = dimsY / CHUNK_SIZE;
    mgr->grid.assign(size_t(mgr->m_gridDims[0]) * mgr->m_gridDims[1], nullptr);
    mgr->freeList.clear();
    mgr->records.clear();
}

void TrnChunkMgrFree(TrnChunkMgr* mgr) {
    for (TrnChunk*& cell : mgr->grid)
        if (cell) {
            ChunkRelease(cell);
            cell = nullptr;
        }
    // Covers live and freed chunks alike, as the list owns both. Their box sets are destroyed
    // before the pool they are bound to is replaced.
    for (std::unique_ptr<TrnChunk>& record : mgr->records) {
        ASSERTMSG(record->m_peakField, "m_peakField");
        TrnBoxSetDestroy(&record->current);
        TrnBoxSetDestroy(&record->previous);
    }
    mgr->freeList.clear();
    mgr->records.clear();
    mgr->grid.clear();
    mgr->grid.shrink_to_fit();
    mgr->pool = TrnChainPool{};
}

TrnChunk* TrnChunkGet(const TrnChunkMgr* mgr, TrnCoord coord) {
    ASSERTMSG(coord.x < mgr->m_gridDims[0], "coord.x < m_gridDims.x");
    ASSERTMSG(coord.y < mgr->m_gridDims[1], "coord.y < m_gridDims.y");
    // Null where no chunk has been created. In a grid 4 wide, (1, 2) is cell 2 * 4 + 1 = 9.
    return mgr->grid[size_t(coord.y) * mgr->m_gridDims[0] + coord.x];
}

TrnChunk* TrnChunkCreate(TrnChunkMgr* mgr, TrnCoord coord) {
    ASSERTMSG(coord.x < mgr->m_gridDims[0], "coord.x < m_gridDims.x");
    ASSERTMSG(coord.y < mgr->m_gridDims[1], "coord.y < m_gridDims.y");
    // A reference, so the assignment at the end fills the grid cell itself.
    TrnChunk*& cell = mgr->grid[size_t(coord.y) * mgr->m_gridDims[0] + coord.x];
    // A chunk already there is returned as it is, without a reset.
    if (cell)
        return cell;
    TrnChunk* chunk;
    if (!mgr->freeList.empty()) {
        chunk = mgr->freeList.front();
        ASSERTMSG(chunk->FlagTest(CHUNK_FLAG_DESTROYED), "chunk->FlagTest(CHUNK_FLAG_DESTROYED)");
        mgr->freeList.pop_front();
    } else {
        mgr->records.push_back(std::make_unique<TrnChunk>());
        chunk = mgr->records.back().get();
        // Done once per record: recycling only clears the leaf chains, and the sets are destroyed
        // in TrnChunkMgrFree.
        TrnBoxSetInit(&chunk->current);
        TrnBoxSetInit(&chunk->previous);
    }
    ChunkReset(mgr, chunk);
    cell = chunk;
    return chunk;
}

void TrnChunkDestroy(TrnChunkMgr* mgr, TrnCoord coord) {
    TrnChunk* chunk = TrnChunkGet(mgr, coord);
    ASSERTMSG(chunk, "chunk");
    ChunkRelease(chunk);
    // The record stays allocated, so old pointers to it remain valid but may later stand for
    // another coordinate.
    mgr->freeList.push_back(chunk);
    mgr->grid[size_t(coord.y) * mgr->m_gridDims[0] + coord.x] = nullptr;
}

void TrnChunkSetOrigin(TrnChunk* chunk, TrnCoord coord, const MathRect& mapRect) {
    ASSERTMSG(!chunk->FlagTest(CHUNK_FLAG_DESTROYED), "!FlagTest(CHUNK_FLAG_DESTROYED)");
    chunk->coord = coord;
    // Rows count down from the rectangle's y1: coordinate (2, 1) lies two chunk sizes right of x0
    // and one below y1.
    chunk->origin = {mapRect.x0 + float(coord.x) * CHUNK_WORLD_SIZE, mapRect.y1 - float(coord.y) * CHUNK_WORLD_SIZE};
}

void TrnChunkSetCorners(TrnChunk* chunk, float tl, float tr, float bl, float br) {
    chunk->corners[0] = tl;
    chunk->corners[1] = tr;
    chunk->corners[2] = bl;
    chunk->corners[3] = br;
}

void TrnChunkIterBegin(TrnChunkIter* iter, TrnChunkMgr* mgr, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    ASSERTMSG(x1 <= mgr->m_gridDims[0] && y1 <= mgr->m_gridDims[1],
              "rect.x1 <= m_mgr->m_gridDims.x && rect.y1 <= m_mgr->m_gridDims.y");
    ASSERTMSG(x1 >= x0 && y1 >= y0, "rect.x1 >= rect.x0 && rect.y1 >= rect.y0");
    *iter = {mgr, x0, y0, x1, y1, x0, y0};
}

bool TrnChunkIterNext(TrnChunkIter* iter, TrnCoord* coord) {
    ASSERTMSG(iter->m_mgr, "m_mgr");
    // An empty width needs its own test, since x starts at x0 and would be handed out once before
    // wrapping. An empty height is caught by the second test.
    if (iter->x0 == iter->x1 || iter->y >= iter->y1)
        return false;
    *coord = {iter->x, iter->y};
    // Goes row by row with x1 and y1 excluded: a 2 by 2 rectangle at 0 gives (0, 0), (1, 0), (0,
    // 1), (1, 1).
    if (++iter->x >= iter->x1) {
        iter->x = iter->x0;
        ++iter->y;
    }
    return true;
}

namespace {
// Each thread has its own slots, so a block must be pushed, used and popped on the same thread.
thread_local std::unique_ptr<uint8_t[]> s_stack[TRN_STACK_SLOTS];
}  // namespace

void TrnStackPush(uint32_t index) {
    ASSERTMSG(index < TRN_STACK_SLOTS, "index < arrsize(s_stack)");
    ASSERTMSG(!s_stack[index], "!s_stack[index]");
    // The bytes are not initialised; write them before reading.
    s_stack[index].reset(new uint8_t[TRN_STACK_BYTES]);
}

uint8_t* TrnStackGet(uint32_t index) {
    ASSERTMSG(index < TRN_STACK_SLOTS, "index < arrsize(s_stack)");
    ASSERTMSG(s_stack[index], "s_stack[index]");
    return s_stack[index].get();
}

void TrnStackPop(uint32_t index) {
    ASSERTMSG(index < TRN_STACK_SLOTS, "index < arrsize(s_stack)");
    ASSERTMSG(s_stack[index], "s_stack[index]");
    s_stack[index].reset();
}

// Each quad of four vertices becomes two triangles sharing the edge b + 1 to b + 2, with the same
// winding: k = 1 gives 4, 5, 6 and 6, 5, 7. With 16-bit indices at most 16384 quads can be
// addressed.
void TrnQuadIndicesFill(uint16_t indices[TRN_QUAD_INDICES]) {
    for (uint32_t k = 0; k < TRN_QUAD_INDICES / 6; ++k) {
        const uint16_t b = uint16_t(4 * k);
        uint16_t* q = indices + 6 * k;
        q[0] = b, q[1] = uint16_t(b + 1), q[2] = uint16_t(b + 2), q[3] = uint16_t(b + 2), q[4] = uint16_t(b + 1),
        q[5] = uint16_t(b + 3);
    }
}
