// The terrain's per-sample layers (its map manager): heights, their range
// per chunk, tile ids with the tile lists, light intensity, the shadow store
// (each chunk's run-length shadow code and its cell mask) and the 2-bit
// blend layer. Heights, tile ids and intensity are tiled layers with the
// vertex column x = dims.x and row y = dims.y.
//
// The import fills them; the terrain's geometry, light and texture work, the
// queries, the map's zones and the path build read them. Game thread only.
#pragma once

#include "Engine/Map/MapIter/TiledLayer.h"

#include <cstdint>
#include <vector>

struct TrnHeightRange {
    float min, max;
};

struct TrnShadowEntry {
    uint32_t count;   // run-code bytes
    uint32_t offset;  // where they start in m_shadowData
};

struct TrnShadowStore {
    uint32_t gridX = 0, gridY = 0;
    std::vector<TrnShadowEntry> entries;  // one per chunk, row-major
    std::vector<uint8_t> cellMasks;       // 128 bytes per chunk: a bit per cell, rows of 4 bytes
    std::vector<uint8_t> m_shadowData;    // the run codes of all chunks
};

constexpr uint32_t TRN_CELL_MASK_BYTES = 128;

// 2 bits per sample, row-major over the whole terrain (dims.x / 4 bytes a row).
struct TrnBlendLayer {
    uint32_t dimsX = 0, dimsY = 0;
    std::vector<uint8_t> bytes;
};

struct TrnMapMgr {
    uint32_t dims[2] = {};
    TiledLayer32 heights;
    std::vector<TrnHeightRange> ranges;  // per chunk, row-major
    TiledLayer8 tileIds;
    std::vector<int32_t> tileTypes;
    std::vector<uint8_t> tileBytes;
    TiledLayer8 intensity;
    TrnShadowStore shadows;
    TrnBlendLayer blend;

    uint32_t GetTileCount() const { return uint32_t(tileBytes.size()); }
};

void TrnMapMgrInit(TrnMapMgr* mgr, uint32_t dimsX, uint32_t dimsY);
void TrnMapMgrFree(TrnMapMgr* mgr);
// The {min, max} of each chunk's 33 x 33 vertices in the chunk rectangle
// [x0, x1) x [y0, y1).
void TrnMapMgrComputeRanges(TrnMapMgr* mgr, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1);
void TrnMapMgrComputeAllRanges(TrnMapMgr* mgr);
void TrnTileTypesSet(TrnMapMgr* mgr, uint32_t count, const int32_t* values);
void TrnTileBytesSet(TrnMapMgr* mgr, uint32_t count, const uint8_t* values);
// Points every chunk at one code of an empty 272 x 272 bitmap and clears
// every cell mask.
void TrnShadowStoreFill(TrnShadowStore* store);
// Decodes one chunk's shadow bitmap (9248 bytes); false when its code is bad.
bool TrnShadowStoreDecode(const TrnShadowStore& store, uint32_t chunkIndex, uint8_t* bitmap);
