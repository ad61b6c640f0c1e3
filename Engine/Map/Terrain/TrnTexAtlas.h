// The high-detail tile atlas: the tiles' 256 x 256 images side by side in
// one texture per terrain, slot 0 holding a transparent blank tile, and the
// texture coordinates each cell's layers read from it. A cell maps to a
// 111-texel window starting 8.5 texels inside a 128 x 128 tile quadrant, so
// filtering stays inside the quadrant.
#pragma once

#include <cstdint>

constexpr uint32_t MAP_TILE_MAX_COUNT = 63;
constexpr uint32_t TRN_ATLAS_SLOT_TEXELS = 256;
constexpr uint32_t TRN_CELL_LAYERS = 3;
constexpr uint32_t TRN_LAYER_NONE = 0xFFFF0000;  // a layer entry with no tile

struct TrnTexAtlas {
    uint32_t m_tileDims[2] = {};    // slots across and down
    uint32_t m_advTilePos[2] = {};  // the next free slot
    float cursor[2] = {};           // its texture coordinate
    float slotSize[2] = {};
    float texelSize[2] = {};
    float cellSpan[2] = {};
    float blankCentre[2] = {};
    float quadrantOffset[4][2] = {};
};

// Lays the atlas out for count tiles (at most MAP_TILE_MAX_COUNT) with the
// blank tile in slot 0, and moves the cursor past it.
void TrnTexAtlasInit(TrnTexAtlas* atlas, uint32_t count);
// The next slot's texture coordinate and texel position, then advances.
void TrnTexAtlasAdd(TrnTexAtlas* atlas, float origin[2], uint32_t texel[2]);

// The texture coordinates of one layer entry (tile id | code << 16, or
// TRN_LAYER_NONE) for the cell's four vertices: top-left, top-right,
// bottom-left, bottom-right. origin: the entry's tile's atlas origin.
void TrnTexAtlasLayerUv(const TrnTexAtlas& atlas, uint32_t entry, const float origin[2], float uv[4][2]);
