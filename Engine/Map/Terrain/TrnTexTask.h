// A chunk's texture task, run by the per-frame update in steps metered in
// cost units: the shadow bitmap (phase 1), the light map shaded and encoded
// (phase 2), for a decimated chunk the low-detail image blended level by
// level (phase 3) and its small levels (phase 4), then the chunk's textures
// and its material (phase 5). A high-detail chunk gets its light map (at
// level 0) and a material that lays its cells' three tile layers from the
// terrain's atlas texture (its vertices carry their atlas coordinates),
// then the light map, over each other.
#pragma once

#include "Engine/Gr/GrTypes.h"
#include "Engine/Map/Terrain/TrnLightMap.h"
#include "Engine/Map/Terrain/TrnTexBlend.h"
#include "Engine/Map/Terrain/TrnTexTiles.h"

#include <cstdint>
#include <vector>

struct TrnTerrain;
struct TrnChunk;
struct TrnTask;

enum TrnTexPhase : uint32_t {
    TRN_TEX_PHASE_BEGIN = 0,
    TRN_TEX_PHASE_SHADOW = 1,
    TRN_TEX_PHASE_LIGHT = 2,
    TRN_TEX_PHASE_BLEND = 3,
    TRN_TEX_PHASE_MIPS = 4,
    TRN_TEX_PHASE_FINISH = 5,
    TRN_TEX_PHASE_DONE = 6,
};

struct TrnTexWork {
    TrnTexTiles tiles;
    bool tilesLoaded = false;
    TrnTexBlend blend;
    std::vector<uint8_t> shadow = std::vector<uint8_t>(TRN_SHADOW_BITMAP_BYTES);
    std::vector<uint8_t> light = std::vector<uint8_t>(TRN_LIGHT_BUFFER_BYTES);
    ImgLevelTable m_lightMap = nullptr;
    ImgLevelTable m_loResBuffer = nullptr;
    HGrTexture atlas = nullptr;  // made from the tiles' atlas image at the first high-detail chunk

    ~TrnTexWork();
};

// One step of the chunk's texture task (phase and step in the record).
// Returns 0, doing nothing, when *units cannot cover the step; the task is
// done when its phase becomes TRN_TEX_PHASE_DONE, the chunk then holding its
// light map and a pending material.
uint32_t TrnTexTaskStep(TrnTerrain* terrain, TrnChunk* chunk, TrnTask* task, int64_t* units);
// Writes the atlas coordinates of each cell's three tile layers into a
// high-detail chunk's vertices (four per cell, row-major cells).
struct TrnHighVertex;
void TrnTexFillCellLayers(TrnTerrain* terrain, TrnCoord chunk, TrnHighVertex* vertices);
// Sets the display mode (TrnDisplayMode) and re-textures every chunk; the
// mode already set does nothing.
void TrnTexSetDisplayMode(TrnTerrain* terrain, uint32_t mode);
// The overlay texture of TRN_DISPLAY_OVERLAY (the manager keeps a
// duplicate; null: none), and re-textures every chunk.
void TrnTexSetOverlay(TrnTerrain* terrain, HGrTexture overlay);
// The light setters of a running terrain: store the value, then relight and
// re-texture the visible chunks.
void TrnSetLightAngle(TrnTerrain* terrain, float a);
void TrnSetShadowColorRgb(TrnTerrain* terrain, uint32_t bgr);
void TrnSetShadowColor565(TrnTerrain* terrain, uint16_t c565);
// The average colour of each tile id (loading the tile records when they
// are not yet), and their count.
const uint16_t* TrnTexGetTileColors(TrnTerrain* terrain, uint32_t* count);
// Frees the images of a texture task that was cancelled.
void TrnTexDropWork(TrnTerrain* terrain);
