// Corner ordering, cell layers and low-detail compositing.
#include "Engine/Map/Terrain/TrnTexBlend.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Map/Terrain/TrnConst.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnTexBlock.h"
#include "Engine/Map/Terrain/TrnTexTiles.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The sub-tiles that are the tile's quadrants 0..3 unturned.
constexpr uint32_t kBaseSubTile[4] = {12, 2, 5, 8};
constexpr uint8_t kZeroBlock[TRN_DXT3_BLOCK_BYTES] = {};

uint32_t TileType(const TrnTerrain* terrain, uint8_t id) {
    const auto& bytes = terrain->mapMgr.tileBytes;
    return id < bytes.size() ? bytes[id] : 0;
}

// The corners' tile ids and types of cell (col, row) of a chunk.
void CellCorners(const TrnTerrain* terrain, TrnCoord chunk, uint32_t col, uint32_t row, uint8_t ids[4],
                 uint32_t types[4]) {
    const uint32_t x = chunk.x * CHUNK_SIZE + col, y = chunk.y * CHUNK_SIZE + row;
    const TiledLayer8& layer = terrain->mapMgr.tileIds;
    ids[0] = *layer.At(x, y);
    ids[1] = *layer.At(x + 1, y);
    ids[2] = *layer.At(x, y + 1);
    ids[3] = *layer.At(x + 1, y + 1);
    for (uint32_t i = 0; i < 4; ++i)
        types[i] = TileType(terrain, ids[i]);
}

// The 2-bit blend value of a sample; 0 where the layer has none.
uint32_t BlendValue(const TrnTerrain* terrain, uint32_t x, uint32_t y) {
    const TrnBlendLayer& blend = terrain->mapMgr.blend;
    const size_t at = size_t(blend.dimsX) * y / 4 + x / 4;
    if (x >= blend.dimsX || y >= blend.dimsY || at >= blend.bytes.size())
        return 0;
    return blend.bytes[at] >> 2 * (x % 4) & 3;
}

}  // namespace

uint8_t TrnCornerOrder(const uint32_t types[4]) {
    uint32_t pos[4] = {0, 1, 2, 3};
    constexpr uint32_t kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (const auto& p : kPairs)
        if (types[pos[p[0]]] > types[pos[p[1]]])
            std::swap(pos[p[0]], pos[p[1]]);
    return uint8_t(pos[0] | pos[1] << 2 | pos[2] << 4 | pos[3] << 6);
}

namespace {

// The base and the runs of a cell's corners, without the variation; false
// when a third run was needed.
bool CollectRuns(const uint8_t ids[4], const uint32_t types[4], uint8_t order, TrnCellRuns* runs) {
    const uint32_t base = order & 3;
    runs->baseTile = ids[base];
    uint32_t runType = 0;
    bool open = false;
    for (uint32_t k = 1; k < 4; ++k) {
        const uint32_t corner = order >> 2 * k & 3;
        if (types[corner] == types[base])
            continue;
        if (open && types[corner] == runType) {
            runs->mask[runs->count - 1] |= 1u << corner;
            continue;
        }
        if (runs->count == 2)
            return false;
        runs->tile[runs->count] = ids[corner];
        runs->mask[runs->count] = 1u << corner;
        ++runs->count;
        runType = types[corner];
        open = true;
    }
    return true;
}

// The runs' atlas entries after the base's; false when they needed more
// than the cell holds.
bool CollectEntries(const TrnCellRuns& runs, uint32_t entries[3]) {
    entries[0] = runs.baseTile | runs.variation << 16;
    entries[1] = entries[2] = TRN_LAYER_NONE;
    uint32_t n = 1;
    bool fits = true;
    for (uint32_t i = 0; i < runs.count; ++i) {
        const TrnTileMaskCodes codes = TrnTileGetMaskCodes(runs.mask[i]);
        for (const int32_t code : {codes.first, codes.second}) {
            if (code < 0)
                continue;
            if (n == TRN_CELL_LAYERS) {
                fits = false;
                continue;
            }
            entries[n++] = runs.tile[i] | uint32_t(code) << 16;
        }
    }
    return fits;
}

}  // namespace

bool TrnCellRunsGet(RandPm* rng, const uint8_t ids[4], const uint32_t types[4], uint8_t order, uint32_t blendValue,
                    TrnCellRuns* runs) {
    *runs = TrnCellRuns{};
    // Exactly one number per cell, so that the sequence depends only on the
    // cell's place in the walk.
    const uint32_t drawn = RandPmNext(rng);
    runs->variation = blendValue ? blendValue : drawn & 3;
    const bool fits = CollectRuns(ids, types, order, runs);
    if (!fits)
        LOG_ONCE(LOG_ERROR, "Terrain: a cell meets four tile types; it draws the lowest three");
    return fits;
}

bool TrnCellLayerEntries(const TrnCellRuns& runs, uint32_t entries[3]) {
    const bool fits = CollectEntries(runs, entries);
    if (!fits)
        LOG_ONCE(LOG_ERROR, "Terrain: a cell's tiles need more than three layers; it draws the first three");
    return fits;
}

bool TrnCellFitsLayers(const uint8_t ids[4], const uint32_t types[4]) {
    TrnCellRuns runs;
    uint32_t entries[3];
    return CollectRuns(ids, types, TrnCornerOrder(types), &runs) && CollectEntries(runs, entries);
}

void TrnTexSeedChunk(TrnTexBlend* blend, TrnCoord chunk) {
    RandPmSeed(&blend->rng, chunk.x << 16 ^ chunk.y);
}

void TrnTexBegin(TrnTexBlend* blend, const TrnTerrain* terrain, TrnCoord chunk) {
    if (blend->ordered[0] == int32_t(chunk.x) && blend->ordered[1] == int32_t(chunk.y))
        return;
    for (uint32_t row = 0; row < CHUNK_SIZE; ++row)
        for (uint32_t col = 0; col < CHUNK_SIZE; ++col) {
            uint8_t ids[4];
            uint32_t types[4];
            CellCorners(terrain, chunk, col, row, ids, types);
            blend->order[row * CHUNK_SIZE + col] = TrnCornerOrder(types);
        }
    blend->ordered[0] = int32_t(chunk.x);
    blend->ordered[1] = int32_t(chunk.y);
}

bool TrnTexCellRuns(TrnTexBlend* blend, const TrnTerrain* terrain, TrnCoord chunk, uint32_t col, uint32_t row,
                    TrnCellRuns* runs) {
    uint8_t ids[4];
    uint32_t types[4];
    CellCorners(terrain, chunk, col, row, ids, types);
    const uint32_t v = BlendValue(terrain, chunk.x * CHUNK_SIZE + col, chunk.y * CHUNK_SIZE + row);
    return TrnCellRunsGet(&blend->rng, ids, types, blend->order[row * CHUNK_SIZE + col], v, runs);
}

void TrnTexBlendLoRows(TrnTexBlend* blend, const TrnTerrain* terrain, const TrnTexTiles& tiles, TrnCoord chunk,
                       uint32_t b, uint32_t row0, uint32_t row1, uint8_t* out) {
    ASSERTMSG(b < LTILE_LEVELS, "level < TILE_LEVELS");
    TrnTexBegin(blend, terrain, chunk);
    const uint32_t w = 8u >> b;  // blocks per cell side
    const uint32_t rowBlocks = CHUNK_SIZE * w;
    for (uint32_t row = row0; row < row1; ++row)
        for (uint32_t col = 0; col < CHUNK_SIZE; ++col) {
            TrnCellRuns runs;
            TrnTexCellRuns(blend, terrain, chunk, col, row, &runs);
            const uint8_t* layers[3] = {kZeroBlock, kZeroBlock, kZeroBlock};
            const uint32_t tileIds[3] = {runs.baseTile, runs.tile[0], runs.tile[1]};
            const uint32_t subTiles[3] = {kBaseSubTile[runs.variation], runs.mask[0], runs.mask[1]};
            for (uint32_t i = 0; i < 1 + runs.count; ++i)
                layers[i] = TrnTexTilesGet(tiles, tileIds[i])->lowDetail[b] +
                            size_t(subTiles[i]) * w * w * TRN_DXT3_BLOCK_BYTES;
            for (uint32_t r = 0; r < w; ++r)
                for (uint32_t c = 0; c < w; ++c) {
                    uint8_t* dst = out + (size_t(row * w + r) * rowBlocks + col * w + c) * TRN_DXT1_BLOCK_BYTES;
                    TrnComposeColorBlock(layers[0], layers[1], layers[2], dst);
                    for (uint32_t i = 0; i < 1 + runs.count; ++i)
                        layers[i] += TRN_DXT3_BLOCK_BYTES;
                }
        }
}

void TrnTexBlendLoMips(ImgLevelTable image, uint32_t L) {
    const uint32_t side = TRN_LORES_TEXELS >> L;
    const uint32_t levels = GrImageCalcLevels({side, side});
    for (uint32_t m = LTILE_LEVELS - L; m < levels; ++m) {
        const uint32_t srcBlocks = std::max(1u, (side >> (m - 1)) / 4);
        const uint32_t dstBlocks = std::max(1u, (side >> m) / 4);
        for (uint32_t by = 0; by < dstBlocks; ++by)
            for (uint32_t bx = 0; bx < dstBlocks; ++bx) {
                const uint8_t* src = image[m - 1] + (size_t(2 * by) * srcBlocks + 2 * bx) * TRN_DXT1_BLOCK_BYTES;
                uint8_t* dst = image[m] + (size_t(by) * dstBlocks + bx) * TRN_DXT1_BLOCK_BYTES;
                if (srcBlocks > 1) {
                    TrnColorBlockMip(src, srcBlocks, dst);
                } else {
                    // A one-block level: its texels' 2 x 2 means go to the
                    // top-left of the block, the block repeated for the rest.
                    uint8_t group[4 * TRN_DXT1_BLOCK_BYTES];
                    for (uint32_t i = 0; i < 4; ++i)
                        memcpy(group + i * TRN_DXT1_BLOCK_BYTES, src, TRN_DXT1_BLOCK_BYTES);
                    TrnColorBlockMip(group, 2, dst);
                }
            }
    }
}

ImgLevelTable TrnTexBlendLoChunk(TrnTexBlend* blend, const TrnTerrain* terrain, const TrnTexTiles& tiles,
                                 TrnCoord chunk, uint32_t L) {
    ASSERTMSG(L < LTILE_LEVELS, "level < TILE_LEVELS");
    const uint32_t side = TRN_LORES_TEXELS >> L;
    ImgLevelTable image = GrImageAlloc(GR_FORMAT_DXT1, {side, side}, 0, nullptr);
    for (uint32_t b = L; b < LTILE_LEVELS; ++b) {
        // Every level repeats the chunk's sequence, so its cells take the
        // same variations.
        TrnTexSeedChunk(blend, chunk);
        TrnTexBlendLoRows(blend, terrain, tiles, chunk, b, 0, CHUNK_SIZE, image[b - L]);
    }
    TrnTexSeedChunk(blend, chunk);
    TrnTexBlendLoMips(image, L);
    return image;
}
