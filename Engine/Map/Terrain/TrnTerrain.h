// The terrain object: one height field over a map, sampled every 96 units
// and cut into chunks of 32 x 32 samples, with its layers (the map manager),
// the chunk grid, the texture manager's light parameters and the updater.
// The map creates one per loaded map, empty over its rectangle or from the
// map file's terrain payload, and destroys it when the map goes.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Map/MapIter/TiledLayer.h"
#include "Engine/Map/Terrain/TrnChunk.h"
#include "Engine/Map/Terrain/TrnMapMgr.h"
#include "Engine/Map/Terrain/TrnTask.h"
#include "Engine/Map/Terrain/TrnTex.h"
#include "Engine/Map/Terrain/TrnUpdate.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t TERRAIN_TYPE_CLIENT = 0;
constexpr uint32_t TRN_MAX_DIMS = 4096;  // samples a side: 128 chunks

enum TrnTerrainFlag : uint32_t {
    TERRAIN_FLAG_ZERO_FLOOR = 0x1,   // the plane z = 0 is a floor for altitudes and rays
    TERRAIN_FLAG_SHINE_PATH = 0x8,   // the first dependency path names the shine texture
    TERRAIN_FLAG_ALT_TEXTURE = 0x20, // the texture manager's alternative mode
};

struct TrnTerrain {
    uint32_t type = TERRAIN_TYPE_CLIENT;
    uint32_t dims[2] = {};
    int32_t gridDims[2] = {};
    uint32_t flags = 0;
    MathRect mapRect = {};
    TrnMapMgr mapMgr;
    TrnChunkMgr chunkMgr;
    TrnTaskMgr taskMgr;
    TrnTexMgr texMgr;
    TrnUpdater updater;
};

// Reports the steps of a long load to the map's progress tracker: each step
// pushes its share of the running task and pops it when done. Either
// function may be null.
struct TrnProgress {
    void* user = nullptr;
    void (*push)(void* user, float cost) = nullptr;
    void (*pop)(void* user) = nullptr;
};

// The terrain's size in samples for a map rectangle: the nearest whole number
// of 96-unit samples each way, 0 made 64, raised to a multiple of 32; the
// terrain rectangle keeps the map's top-left corner. Returns false with a log
// line when the rectangle is inverted, not finite, or more than 4096 samples
// a side.
bool TrnAdjustDims(const MathRect& mapRect, uint32_t adjDims[2], MathRect* terrainRect);
// An empty terrain over the map rectangle: heights -100 (0 in the extra
// column and row), one tile, full light, no shadow. Null when the rectangle
// is refused.
TrnTerrain* TrnCreate(const MathRect& mapRect, uint32_t flags);
// A terrain from a bloated payload; deps is the dependency path list
// (UTF-16 names each ended by a zero, then an empty name) or null for none.
// Null, with "Terrain: Failed to import data." logged, when the import fails.
TrnTerrain* TrnCreateFromData(const MathRect& mapRect, uint32_t flags, size_t length, const uint8_t* data,
                              const char16_t* deps, TrnProgress* progress);
void TrnDestroy(TrnTerrain* terrain);

// The members of a new terrain of dims samples over rect, no layer filled.
TrnTerrain* TrnTerrainAlloc(const uint32_t dims[2], const MathRect& rect, uint32_t flags);

// dims out; heights row-major without the extra column and row.
void TrnGetHeights(const TrnTerrain* terrain, uint32_t outDims[2], std::vector<float>* heights);
// Iterators over a sample rectangle [x0, x1) x [y0, y1) of the height or
// tile-id layer (x1 <= dims.x + 1, y1 <= dims.y + 1).
void TrnHeightIterBegin(TiledIter<float>* iter, const TrnTerrain* terrain, uint32_t x0, uint32_t y0, uint32_t x1,
                        uint32_t y1);
void TrnByteIterBegin(TiledIter<uint8_t>* iter, const TrnTerrain* terrain, uint32_t x0, uint32_t y0, uint32_t x1,
                      uint32_t y1);

// A chunk's world box and height range.
struct TrnChunkBox3 {
    float x0, y0, x1, y1, zMin, zMax;
};
void TrnChunkBounds(const TrnTerrain* terrain, TrnCoord chunk, TrnChunkBox3* box);

int32_t TrnGetTileType(const TrnTerrain* terrain, uint32_t x, uint32_t y);
const int32_t* TrnGetTileTypes(const TrnTerrain* terrain, uint32_t* count);
