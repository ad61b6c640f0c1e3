// Chunk records and the chunk manager: a grid of pointers over the terrain's
// chunks, filled around the camera by the per-frame update and emptied as it
// moves on. Destroyed records wait in a free list and the oldest is reused
// by the next create anywhere in the grid, keeping its peak block, so that
// walking over the map allocates no chunk memory once it has warmed up.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Math.h"
#include "Engine/Map/Terrain/TrnChunkBox.h"
#include "Engine/Map/Terrain/TrnConst.h"
#include "Engine/Map/Terrain/TrnTables.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

enum TrnChunkFlag : uint32_t {
    CHUNK_FLAG_HIGH_DETAIL_PENDING = 0x1,
    CHUNK_FLAG_AWAITING_TRIANGULATION = 0x2,
    CHUNK_FLAG_AWAITING_MODELING = 0x4,
    CHUNK_FLAG_AWAITING_INSTALL = 0x8,
    CHUNK_FLAG_BUILT = 0x10,
    CHUNK_FLAG_BUILD_ACTIVE = 0x20,
    CHUNK_FLAG_LIGHT_ACTIVE = 0x40,
    CHUNK_FLAG_TEXTURE_ACTIVE = 0x80,
    CHUNK_FLAG_DESTROYED = 0x100,
    CHUNK_FLAG_FIRST_BUILD = 0x200,
    CHUNK_FLAG_MODEL_HIGH_DETAIL = 0x400,
    CHUNK_FLAG_FIRST_TRIANGULATION = 0x800,
    CHUNK_FLAG_GEOMETRY_CHANGED = 0x1000,
    CHUNK_FLAG_HIGH_DETAIL = 0x2000,
    CHUNK_FLAG_FULL_DETAIL = 0x4000,
    CHUNK_FLAG_GEOSET_HIGH_DETAIL = 0x8000,
    CHUNK_FLAG_MATERIAL_HIGH_DETAIL = 0x10000,
    CHUNK_FLAG_BUILD_QUEUED = 0x20000,
    CHUNK_FLAG_LIGHT_QUEUED = 0x40000,
    CHUNK_FLAG_PREDECIMATE_QUEUED = 0x80000,
    CHUNK_FLAG_TEXTURE_QUEUED = 0x100000,
};

constexpr uint32_t CHUNK_FLAGS_RESET = CHUNK_FLAG_FIRST_BUILD | CHUNK_FLAG_FIRST_TRIANGULATION;  // 0xA00

// The renderer objects a chunk holds, in the order they are kept.
enum TrnChunkHandle : uint32_t {
    CHUNK_GEOSET_INSTALLED,
    CHUNK_GEOSET_PENDING,
    CHUNK_MATERIAL_INSTALLED,
    CHUNK_MATERIAL_PENDING,
    CHUNK_MODEL,
    CHUNK_TEXTURE,
    CHUNK_BORDER_MODEL,
    CHUNK_HANDLES,
};

struct TrnChunk {
    TrnCoord coord = {};
    MathVec2 origin = {};  // world position of the top-left corner
    TrnChunk* neighbours[DIRECTIONS] = {};
    float detailDistance = 0;
    float corners[4] = {};  // top-left, top-right, bottom-left, bottom-right
    uint8_t* m_errorField = nullptr;
    struct {
        uint32_t indexCount = 0;
        uint32_t vertexCount = 0;
        std::unique_ptr<uint16_t[]> indices;
    } m_indexBuffer;
    // 341 peak values (one per box of levels 0-4), then 341 error bytes;
    // allocated once per record and kept while it is reused.
    std::unique_ptr<uint16_t[]> m_peakField;
    float sampleMin = 0, sampleMax = 0;
    TrnBoxSet current, previous;
    TrnBoxSet* drawing = nullptr;
    uint32_t flags = 0;
    int32_t textureLevel = -1;
    int32_t textureLevelCurrent = -1;
    uint32_t triangleCount = 0;
    std::vector<uint32_t> splitLists[DIRECTIONS];
    uint8_t edgeBits = 0;
    uint8_t m_splitsToBeSent = 0;
    HandleRec* handles[CHUNK_HANDLES] = {};

    bool FlagTest(uint32_t f) const { return (flags & f) != 0; }
};

constexpr uint32_t TRN_PEAK_VALUES = TRN_SPLIT_BOXES;  // 341

struct TrnChunkMgr {
    TrnChainPool pool;                 // the leaf lists' block buffer
    std::vector<TrnChunk*> grid;       // row-major, null where no chunk
    uint32_t m_gridDims[2] = {};
    std::deque<TrnChunk*> freeList;    // destroyed records, oldest first
    std::vector<std::unique_ptr<TrnChunk>> records;  // every record, live or free
};

// Grid dims = sample dims / 32.
void TrnChunkMgrInit(TrnChunkMgr* mgr, uint32_t dimsX, uint32_t dimsY);
void TrnChunkMgrFree(TrnChunkMgr* mgr);
TrnChunk* TrnChunkGet(const TrnChunkMgr* mgr, TrnCoord coord);
// The chunk at coord, made (or taken from the free list and reset) when the
// cell is empty.
TrnChunk* TrnChunkCreate(TrnChunkMgr* mgr, TrnCoord coord);
// Releases the chunk at coord into the free list and empties the cell.
void TrnChunkDestroy(TrnChunkMgr* mgr, TrnCoord coord);
void TrnChunkSetOrigin(TrnChunk* chunk, TrnCoord coord, const MathRect& mapRect);
void TrnChunkSetCorners(TrnChunk* chunk, float tl, float tr, float bl, float br);

// Visits the chunk cells of a grid rectangle row by row (x1, y1 exclusive).
struct TrnChunkIter {
    TrnChunkMgr* m_mgr = nullptr;
    uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint32_t x = 0, y = 0;
};
void TrnChunkIterBegin(TrnChunkIter* iter, TrnChunkMgr* mgr, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1);
// The next cell's coordinate; false after the last.
bool TrnChunkIterNext(TrnChunkIter* iter, TrnCoord* coord);

// Four scratch buffers of 16376 bytes that the terrain queries borrow.
constexpr uint32_t TRN_STACK_SLOTS = 4;
constexpr uint32_t TRN_STACK_BYTES = 16376;
void TrnStackPush(uint32_t index);
uint8_t* TrnStackGet(uint32_t index);
void TrnStackPop(uint32_t index);

// 6144 indices for 1024 quads of four separate vertices: 4k, 4k+1, 4k+2,
// 4k+2, 4k+1, 4k+3 for quad k.
constexpr uint32_t TRN_QUAD_INDICES = 6144;
void TrnQuadIndicesFill(uint16_t indices[TRN_QUAD_INDICES]);
