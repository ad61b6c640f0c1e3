// The zone map: for each zone level a square grid of chunks centred on the
// camera, holding the props of every chunk in it. Moving the camera
// releases the strips that leave a grid and populates those that enter;
// slot rings make that cost only the strips, and prop runs are recycled
// through per-size free lists. Game thread only.
#pragma once

#include "Engine/Map/Zones/ZnCluster.h"
#include "Engine/Map/Zones/ZnProp.h"

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

constexpr uint32_t SLOTS_PER_CHUNK = 5;

struct ZnLevel {
    MathRectI active = {};  // chunks holding their props, half-open; all 0 when empty
    MathRectI bounds = {};  // the map in chunks
    int32_t K = 0;          // half the grid's side
    int32_t W = 0;          // ring side, 2K
    // Per chunk: bits 0-23 first prop of the run, 24-28 occupancy, 29-31 count.
    std::vector<uint32_t> ring;
    int32_t ox = 0, oy = 0;  // the chunk at ring position (px, py)
    int32_t px = 0, py = 0;
};

struct ZnMap {
    MathRect mapRect = {};
    uint32_t flags = 0;
    uint32_t detail = 1;
    bool hasLevels = false;
    ZnLevel levels[ZONE_LEVEL_COUNT];
    // Runs of g records for g = 1 .. 5; a released run's first record keeps
    // the index of the next free run in textureId.
    std::vector<ZnProp> storage[SLOTS_PER_CHUNK + 1];
    uint32_t freeHead[SLOTS_PER_CHUNK + 1] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
    MathVec3 eye = {};
    MathVec3 target = {};
    MathVec3 direction = {};
    float distance = 0;
    bool propsInvalid = true;
    bool occlusionFade = true;
    // The visibility the visible lists were built from (each level's shape
    // and words, kind by kind), so that a change of what is seen rebuilds
    // them under a still camera; and the next frame's, compared with it.
    std::vector<uint32_t> visSeen, visNext;
    // The props seen in the main view (0) and the reflection (1), rebuilt
    // with the view; pointers into the storage runs.
    std::vector<ZnProp*> visible[2];
    ZnGroundCover groundCover;
    // While ZnGetPlacements collects.
    std::vector<ZnPlacement>* collect = nullptr;
    bool obstaclesOnly = false;
    std::set<std::tuple<uint32_t, int32_t, int32_t>> collected;
};

struct IZones;

// Half the grid's side of a level at detail D.
int32_t ZnMapLevelK(uint32_t level, uint32_t detail);
void ZnMapInit(IZones* zones, bool withLevels);
void ZnMapFinishImport(IZones* zones);
void ZnMapDestroy(IZones* zones);
// The chunk's props; false when it holds none or lies outside the active
// rectangle.
bool ZnMapGetChunkProps(const IZones* zones, uint32_t level, int32_t x, int32_t y, ZnChunkView* view);
// Moves level L's grid to centre (cx, cy).
void ZnMapMoveLevel(IZones* zones, uint32_t level, int32_t cx, int32_t cy);
// The chunk's props for drawing; null when it holds none.
ZnProp* ZnMapChunkPropsForDraw(IZones* zones, uint32_t level, int32_t x, int32_t y, uint32_t* count);
// Props in use in all storage runs, for tests and the fuzz target's bound.
size_t ZnMapStoredRecords(const IZones* zones);
