// The terrain's layer set.
#include "Engine/Map/Terrain/TrnMapMgr.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Map/Terrain/TrnCodecShadow.h"
#include "Engine/Map/Terrain/TrnConst.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <limits>

// Sizes, fills and releases the terrain's sample layers and the data kept per chunk.
// Initialisation comes first, since the later calls rely on its dimensions and array sizes. Height
// ranges start at {0, 0} and mean nothing until they are computed from loaded heights. Shadow
// entries likewise start with no code; the fill gives all chunks one shared empty code, and
// decoding looks a chunk's code up by count and offset.
void TrnMapMgrInit(TrnMapMgr* mgr, uint32_t dimsX, uint32_t dimsY) {
    mgr->dims[0] = dimsX;
    mgr->dims[1] = dimsY;
    const uint32_t gridX = dimsX / CHUNK_SIZE, gridY = dimsY / CHUNK_SIZE;
    const size_t chunks = size_t(gridX) * gridY;
    TiledLayerInit(&mgr->heights, dimsX, dimsY);
    mgr->ranges.assign(chunks, TrnHeightRange{0, 0});
    TiledLayerInit(&mgr->tileIds, dimsX, dimsY);
    mgr->tileTypes.clear();
    mgr->tileBytes.clear();
    TiledLayerInit(&mgr->intensity, dimsX, dimsY);
    TrnShadowStore& s = mgr->shadows;
    s.gridX = gridX;
    s.gridY = gridY;
    s.entries.assign(chunks, TrnShadowEntry{0, 0});
    s.cellMasks.assign(chunks * TRN_CELL_MASK_BYTES, 0);
    s.m_shadowData.clear();
    mgr->blend.dimsX = dimsX;
    mgr->blend.dimsY = dimsY;
    mgr->blend.bytes.assign(size_t(dimsX) * dimsY / 4, 0);
}

// Leaves dims as it was, so the sizes no longer describe the layers until TrnMapMgrInit runs
// again.
void TrnMapMgrFree(TrnMapMgr* mgr) {
    mgr->blend = TrnBlendLayer{};
    mgr->shadows = TrnShadowStore{};
    TiledLayerFree(&mgr->intensity);
    mgr->tileBytes = {};
    mgr->tileTypes = {};
    TiledLayerFree(&mgr->tileIds);
    mgr->ranges = {};
    TiledLayerFree(&mgr->heights);
}

// Border samples belong to more than one chunk: x = 32 counts for chunk columns 0 and 1, and (32,
// 32) for four chunks. After a change to a border height, recompute every chunk that touches it.
// An empty rectangle does nothing.
void TrnMapMgrComputeRanges(TrnMapMgr* mgr, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    const uint32_t gridX = mgr->dims[0] / CHUNK_SIZE;
    ASSERT(x1 <= gridX && y1 <= mgr->dims[1] / CHUNK_SIZE);
    for (uint32_t cy = y0; cy < y1; ++cy)
        for (uint32_t cx = x0; cx < x1; ++cx) {
            // The chunk's 33 x 33 samples row by row: each row's first 32
            // lie together in one tile row, the 33rd in the next tile.
            // Heights are finite (the import refuses others), so the
            // vector minimum and maximum agree with the scalar ones.
            const uint32_t left = cx * CHUNK_SIZE, top = cy * CHUNK_SIZE;
            // Starting from a real sample keeps a made-up bound out of the result; starting at 0
            // would give a chunk with heights 5 to 9 a minimum of 0.
            const float first = *mgr->heights.At(left, top);
#if defined(__SSE2__)
            __m128 lo4 = _mm_set1_ps(first), hi4 = lo4;
#endif
            float lo = first, hi = first;
            // The inclusive bound takes the 33rd row, which for the bottom chunks is the layer's
            // extra vertex row y = dims[1].
            for (uint32_t y = top; y <= top + CHUNK_SIZE; ++y) {
                const float* row = mgr->heights.At(left, y);
#if defined(__SSE2__)
                for (uint32_t i = 0; i < CHUNK_SIZE; i += 4) {
                    const __m128 v = _mm_loadu_ps(row + i);
                    lo4 = _mm_min_ps(lo4, v);
                    hi4 = _mm_max_ps(hi4, v);
                }
#else
                for (uint32_t i = 0; i < CHUNK_SIZE; ++i) {
                    lo = std::min(lo, row[i]);
                    hi = std::max(hi, row[i]);
                }
#endif
                // The 33rd column goes into the scalar bounds in both builds, so the vector build
                // has to merge its lanes into lo and hi afterwards.
                const float last = *mgr->heights.At(left + CHUNK_SIZE, y);
                lo = std::min(lo, last);
                hi = std::max(hi, last);
            }
#if defined(__SSE2__)
            alignas(16) float los[4], his[4];
            _mm_store_ps(los, lo4);
            _mm_store_ps(his, hi4);
            // Folds the four lanes into the scalar bounds: with lo at 2 and lanes 3, 1, 4, 2, lo
            // becomes 1.
            for (int i = 0; i < 4; ++i) {
                lo = std::min(lo, los[i]);
                hi = std::max(hi, his[i]);
            }
#endif
            // In a grid 4 chunks wide, chunk (2, 1) is stored at 1 * 4 + 2 = 6.
            mgr->ranges[size_t(cy) * gridX + cx] = {lo, hi};
        }
}

void TrnMapMgrComputeAllRanges(TrnMapMgr* mgr) {
    TrnMapMgrComputeRanges(mgr, 0, 0, mgr->dims[0] / CHUNK_SIZE, mgr->dims[1] / CHUNK_SIZE);
}

void TrnTileTypesSet(TrnMapMgr* mgr, uint32_t count, const int32_t* values) {
    mgr->tileTypes.assign(values, values + count);
}

// Replaces the whole list, and its length is what GetTileCount reports; the length of tileTypes
// plays no part there.
void TrnTileBytesSet(TrnMapMgr* mgr, uint32_t count, const uint8_t* values) {
    mgr->tileBytes.assign(values, values + count);
}

// All entries share the bytes at offset 0, so editing them in place for one chunk would change
// every chunk. A chunk needs its own bytes and offset before it can differ.
void TrnShadowStoreFill(TrnShadowStore* store) {
    const std::vector<uint8_t>& code = TrnShadowEmptyCode();
    store->m_shadowData = code;
    for (TrnShadowEntry& e : store->entries)
        e = {uint32_t(code.size()), 0};
    std::fill(store->cellMasks.begin(), store->cellMasks.end(), 0);
}

// The caller provides the whole output buffer, one row every TRN_SHADOW_STRIDE bytes, and must
// check the result before using it.
bool TrnShadowStoreDecode(const TrnShadowStore& store, uint32_t chunkIndex, uint8_t* bitmap) {
    ASSERT(chunkIndex < store.entries.size());
    const TrnShadowEntry& e = store.entries[chunkIndex];
    return TrnShadowDecode(e.count, store.m_shadowData.data() + e.offset, bitmap, TRN_SHADOW_SIZE, TRN_SHADOW_STRIDE,
                           TRN_SHADOW_SIZE);
}
