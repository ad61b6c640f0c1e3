// What of the map round the camera can be seen at all, decided once a frame
// and cheaply. A square window of 400 x 400 blocks (2 x 2 terrain cells,
// 192 world units a side) is centred on the camera's chunk; a horizon sweep
// over per-block height ranges finds the blocks that terrain does not hide,
// the view frustum clears those outside it, and the answers are kept as a
// pyramid of five levels of bits (one bit of level L covers 2^L x 2^L
// blocks) of two kinds: something on the terrain may be seen (kind 0), the
// water surface in or beyond the block may be seen (kind 1).
//
// Heights grow downwards: a block's top is its smallest z. All state is
// process-wide and serves the game thread's current map.
#pragma once

#include "Engine/Gr/GrCullGrid.h"

#include <cstdint>

constexpr uint32_t MAP_CX = 400;
constexpr uint32_t MAP_CY = 400;
constexpr uint32_t MAP_CX_DWORDS = 13;
constexpr uint32_t MAP_CHUNK_SIZE = 32;
constexpr uint32_t BLOCKS_PER_CHUNK_X = 16;
constexpr uint32_t BLOCKS_PER_CHUNK_Y = 16;
constexpr uint32_t CAMERA_CHUNK_X = 12;
constexpr uint32_t CAMERA_CHUNK_Y = 12;
constexpr uint32_t MAP_VIS_LEVELS = 5;
constexpr float MAP_VIS_BLOCK_SIZE = 192.0f;
constexpr float MAP_VIS_HEIGHT_OFFSET = 240.0f;
constexpr uint32_t MAP_VIS_CHUNK_SAMPLES = MAP_CHUNK_SIZE + 1;  // heights a chunk side

enum : uint32_t {
    MAP_VIS_TYPE_TERRAIN = 0,
    MAP_VIS_TYPE_WATER = 1,
    MAP_VIS_TYPES = 2,
};

// Allocates the level arrays and the pair table once (later calls do
// nothing).
void MapVisInit();
// A new map: every cached chunk invalid, eye height and window top +inf,
// height offset 240.
void MapVisReset();
void MapVisSetHeightOffset(float offset);
// Flips whether the map's visibility heights lower the block tops, then
// resets.
void MapVisToggleVisData();
bool MapVisAppliesVisData();
// The frame's step for the camera at (x, y, z) and the water level E (the
// negated environment water level; +inf without water). changed: the window
// moved or the horizon was swept again; waterVisible: any water bit is set.
void MapVisUpdate(float x, float y, float z, float waterLevel, bool* changed, bool* waterVisible);
// Every bit of every level set (the first frame after a load draws all).
void MapVisSetAllVisible();
// The words of a kind's level, row 0 the window's top row; end (may be
// null) receives the word after the last.
const uint32_t* MapVisGetLevel(uint32_t kind, uint32_t level, const uint32_t** end);
uint32_t MapVisLevelWordsPerRow(uint32_t level);

// Where the grid's inputs come from; the terrain and the renderer's frustum
// by default. heights: the 33 x 33 heights (row-major) of the cells from
// (cellX, cellY), rows counting down from the map's top edge. spans: the
// frustum's column spans (absolute block columns, end exclusive) of rows
// firstRow .. firstRow + 399 of the 192-unit grid.
struct MapVisSources {
    void (*heights)(uint32_t cellX, uint32_t cellY, float out[MAP_VIS_CHUNK_SAMPLES * MAP_VIS_CHUNK_SAMPLES]);
    void (*spans)(int32_t firstRow, GrCullRange out[MAP_CY]);
};
// Null puts the defaults back. For tests and tools.
void MapVisSetSources(const MapVisSources* sources);

// What the last update left, for the debug view and tests.
struct MapVisState {
    int32_t originCol, originRow;  // window's top-left cell (may be negative)
    uint32_t intersection[4];      // {x0, y0, x1, y1} in cells
    uint32_t cameraBlock[2];
    float eyeHeight;
    float windowTop;
    uint32_t sweeps;  // horizon sweeps run since start
};
const MapVisState& MapVisGetState();
// A block's {top, bottom} in the grid, and the raw (unclipped) sweep bit.
void MapVisGetBlock(uint32_t x, uint32_t y, float* top, float* bottom);
bool MapVisRawBit(uint32_t kind, uint32_t x, uint32_t y);
// Builds level 0 from the raw bits through the given spans and the pyramid
// above it (what MapVisUpdate does after the sweep).
void MapVisBuildLevels(const GrCullRange spans[MAP_CY]);
