// The map's water row of the chunk table (kind 6).
#include "Engine/Map/MapChunkOps.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/MapWater.h"

#include "Base/Rtl/Assert.h"

void MapWaterChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    ASSERT(!map->water);
    map->water = MapWaterCreate();
}

void MapWaterChunkFree(uint32_t, MapData* map) {
    ASSERT(map->water);
    MapWaterDestroy(map->water);
    map->water = nullptr;
}

bool MapWaterChunkLoad(uint32_t, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[],
                       const char16_t deps[], MsProgress*, MapData* map) {
    ASSERT(!map->water);
    map->water = MapWaterLoad(bytes, data, deps);
    return true;
}
