// The map's shore row of the chunk table (kind 16): a map without the
// chunk gets an empty shore; a refused chunk fails the map's load.
#include "Engine/Map/MapChunkOps.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/Shore/ShrApi.h"

#include "Base/Rtl/Assert.h"

namespace {

MathRect Rect(const MapData* map) {
    return {map->params.x0, map->params.y0, map->params.x1, map->params.y1};
}

}  // namespace

void MapShoreChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    ASSERT(!map->shore);
    map->shore = ShrCreate(Rect(map));
}

void MapShoreChunkFree(uint32_t, MapData* map) {
    ShrDestroy(map->shore);
    map->shore = nullptr;
}

bool MapShoreChunkLoad(uint32_t, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[],
                       const char16_t deps[], MsProgress*, MapData* map) {
    ASSERT(!map->shore);
    // Dependencies without data: a shore without chains.
    map->shore = data ? ShrLoad(Rect(map), bytes, data, deps) : ShrCreate(Rect(map));
    return map->shore != nullptr;
}
