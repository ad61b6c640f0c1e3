// Tile blending of a chunk's cells: each cell's four corners sorted by tile
// type, its layers (the base tile of the lowest type with a random or set
// variation, then one layer per run of a higher type), the low-detail image
// composited from the tiles' pre-blended corner sub-tiles, and the same
// layers as atlas entries for the high-detail cells. The low-detail image
// and the high-detail vertices draw the same random variation per cell
// because both walk the cells in the same order from the same seed.
#pragma once

#include "Base/Rtl/Rand.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Map/Terrain/TrnTables.h"

#include <cstdint>

struct TrnTerrain;
struct TrnTexTiles;

constexpr uint32_t TRN_LORES_TEXELS = 1024;  // the level-0 low-detail image's side

// The tile layers of one cell. A cell has at most three: the base and two
// runs.
struct TrnCellRuns {
    uint32_t baseTile = 0;
    uint32_t variation = 0;  // 0..3: the base tile's quadrant
    uint32_t count = 0;      // runs, 0..2
    uint32_t tile[2] = {};
    uint32_t mask[2] = {};   // the run's corners: bit 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
};

// The corner order byte of a cell from its corners' types: s0 | s1 << 2 |
// s2 << 4 | s3 << 6, ascending by type.
uint8_t TrnCornerOrder(const uint32_t types[4]);
// The layers of a cell; draws exactly one number from rng. False when the
// corners need more layers than a cell holds (the last run is dropped).
bool TrnCellRunsGet(RandPm* rng, const uint8_t ids[4], const uint32_t types[4], uint8_t order, uint32_t blendValue,
                    TrnCellRuns* runs);
// The cell's three atlas entries (tile id | code << 16, TRN_LAYER_NONE for
// none): a run becomes one or two entries by the corner-mask table. False
// when the runs needed more than three (the rest are dropped).
bool TrnCellLayerEntries(const TrnCellRuns& runs, uint32_t entries[3]);
// Whether a cell of these corner tiles and types draws whole: a base and
// at most two more layers. Logs nothing; for tools that make terrain.
bool TrnCellFitsLayers(const uint8_t ids[4], const uint32_t types[4]);

struct TrnTexBlend {
    RandPm rng = {};
    int32_t ordered[2] = {-1, -1};  // the chunk whose corners are ordered
    uint8_t order[32 * 32] = {};
};

void TrnTexSeedChunk(TrnTexBlend* blend, TrnCoord chunk);
// Orders the chunk's corners (nothing when they already are).
void TrnTexBegin(TrnTexBlend* blend, const TrnTerrain* terrain, TrnCoord chunk);
// The layers of cell (col, row) of the ordered chunk, drawing its number.
bool TrnTexCellRuns(TrnTexBlend* blend, const TrnTerrain* terrain, TrnCoord chunk, uint32_t col, uint32_t row,
                    TrnCellRuns* runs);

// Composites cell rows [row0, row1) of the chunk at tile level b (0..3) into
// out, the DXT1 level of 1024 >> b texels a side.
void TrnTexBlendLoRows(TrnTexBlend* blend, const TrnTerrain* terrain, const TrnTexTiles& tiles, TrnCoord chunk,
                       uint32_t b, uint32_t row0, uint32_t row1, uint8_t* out);
// Builds the levels of 64 texels and below of a low-detail image at
// texture level L from the level above each.
void TrnTexBlendLoMips(ImgLevelTable image, uint32_t L);
// The whole low-detail image of a chunk at texture level L (0..3): DXT1,
// 1024 >> L texels, full chain.
ImgLevelTable TrnTexBlendLoChunk(TrnTexBlend* blend, const TrnTerrain* terrain, const TrnTexTiles& tiles,
                                 TrnCoord chunk, uint32_t L);
