// Creating and destroying terrains, and the layer accessors others read.
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnQuery.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Map/Terrain/TrnData.h"

#include <algorithm>
#include <cmath>

bool TrnAdjustDims(const MathRect& mapRect, uint32_t adjDims[2], MathRect* terrainRect) {
    const double w = double(mapRect.x1) - mapRect.x0, h = double(mapRect.y1) - mapRect.y0;
    if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0 || !std::isfinite(mapRect.x0) ||
        !std::isfinite(mapRect.y1)) {
        LogWrite(LOG_ERROR, "Terrain: Invalid map rectangle (%g, %g, %g, %g).", double(mapRect.x0),
                 double(mapRect.y0), double(mapRect.x1), double(mapRect.y1));
        return false;
    }
    const double sizes[2] = {w, h};
    for (int i = 0; i < 2; ++i) {
        const double n = std::round(sizes[i] / XY_DIST);
        if (n > TRN_MAX_DIMS) {
            LogWrite(LOG_ERROR, "Terrain: Map rectangle (%g x %g) exceeds %u samples a side.", w, h, TRN_MAX_DIMS);
            return false;
        }
        uint32_t v = uint32_t(n);
        if (v == 0)
            v = 2 * CHUNK_SIZE;
        v = (v + CHUNK_SIZE - 1) / CHUNK_SIZE * CHUNK_SIZE;
        adjDims[i] = v;
    }
    terrainRect->x0 = mapRect.x0;
    terrainRect->y1 = mapRect.y1;
    terrainRect->x1 = mapRect.x0 + float(adjDims[0]) * XY_DIST;
    terrainRect->y0 = mapRect.y1 - float(adjDims[1]) * XY_DIST;
    return true;
}

TrnTerrain* TrnTerrainAlloc(const uint32_t dims[2], const MathRect& rect, uint32_t flags) {
    auto* terrain = new TrnTerrain;
    terrain->type = TERRAIN_TYPE_CLIENT;
    terrain->dims[0] = dims[0];
    terrain->dims[1] = dims[1];
    terrain->gridDims[0] = int32_t(dims[0] / CHUNK_SIZE);
    terrain->gridDims[1] = int32_t(dims[1] / CHUNK_SIZE);
    terrain->flags = flags;
    terrain->mapRect = rect;
    TrnMapMgrInit(&terrain->mapMgr, dims[0], dims[1]);
    TrnChunkMgrInit(&terrain->chunkMgr, dims[0], dims[1]);
    TrnTexInit(&terrain->texMgr);
    TrnUpdaterInit(&terrain->updater);
    TrnPrefsApply(terrain);
    if (flags & TERRAIN_FLAG_ALT_TEXTURE)
        TrnTexSetAltMode(&terrain->texMgr, true);
    return terrain;
}

TrnTerrain* TrnCreate(const MathRect& mapRect, uint32_t flags) {
    uint32_t dims[2];
    MathRect rect;
    if (!TrnAdjustDims(mapRect, dims, &rect))
        return nullptr;
    TrnTerrain* terrain = TrnTerrainAlloc(dims, rect, flags);
    TrnMapMgr& m = terrain->mapMgr;
    TiledLayerFillTiles(&m.heights, -100.0f);
    TiledLayerFillTiles(&m.tileIds, uint8_t(0));
    const uint8_t zeroByte = 0;
    const int32_t zeroType = 0;
    TrnTileBytesSet(&m, 1, &zeroByte);
    TrnTileTypesSet(&m, 1, &zeroType);
    const TrnTexMgr& tex = terrain->texMgr;
    const float light = std::fmin(1.0f, tex.ambient + tex.diffuse * std::sin(tex.elevation));
    TiledLayerFillTiles(&m.intensity, uint8_t(MathRoundToUnsigned(light * 255.0f)));
    TrnShadowStoreFill(&m.shadows);
    TrnTexSetTiles(&terrain->texMgr, {});
    terrain->texMgr.shadowColor = 0;
    return terrain;
}

TrnTerrain* TrnCreateFromData(const MathRect& mapRect, uint32_t flags, size_t length, const uint8_t* data,
                              const char16_t* deps, TrnProgress* progress) {
    ASSERTMSG(length, "bloatDataLength");
    ASSERTMSG(data, "bloatData");
    // A terrain chunk without a dependency chunk has no texture names.
    static const char16_t kNoPaths[1] = {0};
    TrnTerrain* terrain = TrnDataImport(mapRect, flags, length, data, deps ? deps : kNoPaths, progress);
    if (!terrain)
        LogWrite(LOG_ERROR, "Terrain: Failed to import data.");
    return terrain;
}

void TrnDestroy(TrnTerrain* terrain) {
    ASSERTMSG(terrain, "terrain");
    TrnFlushTasks(&terrain->updater, terrain);
    TrnUpdaterFree(&terrain->updater);
    TrnQueryGeoFree();
    TrnDrapeFree();
    TrnTexFree(&terrain->texMgr);
    TrnChunkMgrFree(&terrain->chunkMgr);
    TrnMapMgrFree(&terrain->mapMgr);
    delete terrain;
}

void TrnGetHeights(const TrnTerrain* terrain, uint32_t outDims[2], std::vector<float>* heights) {
    ASSERTMSG(terrain, "terrain");
    const uint32_t w = terrain->dims[0], h = terrain->dims[1];
    outDims[0] = w;
    outDims[1] = h;
    heights->resize(size_t(w) * h);
    float* out = heights->data();
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t tx = 0; tx < w / TILED_SIZE; ++tx) {
            const float* src = terrain->mapMgr.heights.At(tx * TILED_SIZE, y);
            std::copy(src, src + TILED_SIZE, out + size_t(y) * w + tx * TILED_SIZE);
        }
}

void TrnHeightIterBegin(TiledIter<float>* iter, const TrnTerrain* terrain, uint32_t x0, uint32_t y0, uint32_t x1,
                        uint32_t y1) {
    ASSERTMSG(terrain, "terrain");
    ASSERTMSG(x1 <= terrain->dims[0] + 1, "rect.x1 <= terrain->dims.x + 1");
    ASSERTMSG(y1 <= terrain->dims[1] + 1, "rect.y1 <= terrain->dims.y + 1");
    ASSERTMSG(x0 <= x1, "rect.x0 <= rect.x1");
    ASSERTMSG(y0 <= y1, "rect.y0 <= rect.y1");
    TiledIterInit(iter, &terrain->mapMgr.heights, x0, y0, x1, y1);
}

void TrnByteIterBegin(TiledIter<uint8_t>* iter, const TrnTerrain* terrain, uint32_t x0, uint32_t y0, uint32_t x1,
                      uint32_t y1) {
    ASSERTMSG(terrain, "terrain");
    ASSERTMSG(x1 <= terrain->dims[0] + 1, "rect.x1 <= terrain->dims.x + 1");
    ASSERTMSG(y1 <= terrain->dims[1] + 1, "rect.y1 <= terrain->dims.y + 1");
    ASSERTMSG(x0 <= x1, "rect.x0 <= rect.x1");
    ASSERTMSG(y0 <= y1, "rect.y0 <= rect.y1");
    TiledIterInit(iter, &terrain->mapMgr.tileIds, x0, y0, x1, y1);
}

void TrnChunkBounds(const TrnTerrain* terrain, TrnCoord chunk, TrnChunkBox3* box) {
    const size_t index = size_t(chunk.y) * uint32_t(terrain->gridDims[0]) + chunk.x;
    ASSERTMSG(index < terrain->mapMgr.ranges.size(), "index < m_count");
    box->x0 = terrain->mapRect.x0 + float(chunk.x) * CHUNK_WORLD_SIZE;
    box->x1 = box->x0 + CHUNK_WORLD_SIZE;
    box->y1 = terrain->mapRect.y1 - float(chunk.y) * CHUNK_WORLD_SIZE;
    box->y0 = box->y1 - CHUNK_WORLD_SIZE;
    box->zMin = terrain->mapMgr.ranges[index].min;
    box->zMax = terrain->mapMgr.ranges[index].max;
}

int32_t TrnGetTileType(const TrnTerrain* terrain, uint32_t x, uint32_t y) {
    ASSERTMSG(terrain, "terrain");
    ASSERT(x <= terrain->dims[0] && y <= terrain->dims[1]);
    const uint8_t tileId = *terrain->mapMgr.tileIds.At(x, y);
    ASSERTMSG(tileId < terrain->mapMgr.GetTileCount(), "tileId < terrain->mapMgr.GetTileCount()");
    return terrain->mapMgr.tileTypes[tileId];
}

const int32_t* TrnGetTileTypes(const TrnTerrain* terrain, uint32_t* count) {
    ASSERTMSG(terrain, "terrain");
    ASSERTMSG(count, "count");
    *count = terrain->mapMgr.GetTileCount();
    return terrain->mapMgr.tileTypes.data();
}
