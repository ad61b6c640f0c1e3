// The map's environment row of the chunk table (kind 9) and the map-level
// entry that fades a tagged environment. A map without an Environment chunk
// gets the default environment.
#include "Engine/Map/MapChunkOps.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/MapOps.h"

#include "Engine/Map/Environment/EnvApi.h"
#include "Engine/Map/Environment/EnvClouds.h"
#include "Engine/Map/Terrain/TrnGeo.h"
#include "Engine/Map/Terrain/TrnQueryGrid.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"

// Takes its rectangle from map->params, so the parameters must be in place before this row runs.
// The load below depends on the same order.
void MapEnvChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    ASSERT(!map->environment);
    map->environment = EnvCreateDefault(MapParamsRect(map->params));
}

void MapEnvChunkFree(uint32_t, MapData* map) {
    // Expects an environment, so it must not run after a refused load, which leaves the pointer
    // null. Clearing the pointer lets a later create or load pass its own assertion.
    ASSERT(map->environment);
    EnvDestroy(map->environment);
    map->environment = nullptr;
}

bool MapEnvChunkLoad(uint32_t, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[],
                     const char16_t deps[], MsProgress*, MapData* map) {
    ASSERT(!map->environment);
    // A chunk without data is refused, not replaced by the default environment.
    map->environment = data ? EnvLoad(MapParamsRect(map->params), bytes, data, deps) : nullptr;
    return map->environment != nullptr;
}

void MapEnvFade(uint32_t fromTag, uint32_t toTag, float seconds) {
    MapData* map = MapGetCurrent();
    if (!map || !map->environment) {
        LogWrite(LOG_ERROR, "Map: environment fade %u to %u without a map", fromTag, toTag);
        return;
    }
    EnvFade(map->environment, fromTag, toTag, seconds);
}

void MapEnvStartFireworks(const uint32_t fileIds[6], uint32_t palette) {
    MapData* map = MapGetCurrent();
    if (!map || !map->environment) {
        LogWrite(LOG_ERROR, "Map: fireworks without a map");
        return;
    }
    // The names point into these buffers, so both arrays have to live until the call below
    // returns. An id of 0 or above FILE_ID_MAX leaves its name null.
    char16_t paths[6][FILE_ID_MAX_PATH] = {};
    const char16_t* names[6] = {};
    for (uint32_t i = 0; i < 6; ++i)
        if (fileIds[i] && fileIds[i] <= FILE_ID_MAX) {
            FileIdToPath(fileIds[i], paths[i]);
            names[i] = paths[i];
        }
    EnvStartFireworks(map->environment, names, names[4], names[5], palette);
}

// Unlike the start, stopping without a map is silent.
void MapEnvStopFireworks() {
    MapData* map = MapGetCurrent();
    if (map && map->environment)
        EnvStopFireworks(map->environment);
}

void MapEnvBuildCloudAlpha(MapData* map) {
    ASSERT(map->environment && map->terrain);
    const TrnTerrain* terrain = map->terrain;
    MathRectI samples;
    TrnGetVertexRectAll(&samples, terrain);
    EnvCloudHeights heights;
    // Uses x1 and y1 as the sample counts, which relies on the vertex rectangle starting at 0.
    heights.w = uint32_t(samples.x1);
    heights.h = uint32_t(samples.y1);
    // Captures the terrain pointer, so the terrain must outlive each use of heights.
    heights.height = [terrain](uint32_t x, uint32_t y) { return TrnSampleHeight(terrain, int32_t(x), int32_t(y)); };
    EnvCloudsBuildAlpha(map->environment, heights);
}
