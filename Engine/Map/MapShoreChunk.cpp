// The map's shore row of the chunk table (kind 16): a map without the
// chunk gets an empty shore; a refused chunk fails the map's load.
#include "Engine/Map/MapChunkOps.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/Shore/ShrApi.h"

#include "Base/Rtl/Assert.h"

void MapShoreChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    ASSERT(!map->shore);
    map->shore = ShrCreate(MapParamsRect(map->params));
}

void MapShoreChunkFree(uint32_t, MapData* map) {
    ShrDestroy(map->shore);
    map->shore = nullptr;
}

bool MapShoreChunkLoad(uint32_t, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[],
                       const char16_t deps[], MsProgress*, MapData* map) {
    ASSERT(!map->shore);
    // Dependencies without data: a shore without chains.
    map->shore = data ? ShrLoad(MapParamsRect(map->params), bytes, data, deps) : ShrCreate(MapParamsRect(map->params));
    return map->shore != nullptr;
}
