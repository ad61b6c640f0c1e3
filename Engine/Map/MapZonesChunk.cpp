// The Zones (kind 3) row of the chunk table: an empty zones object for a map
// without the chunk, the import of the bloated payload, and the bloat, whose
// fresh output is imported once more for the kinds bloated after it.
#include "Engine/Map/MapChunkOps.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/Zones/ZnApi.h"

#include "Base/Rtl/Assert.h"

void MapZonesChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    ASSERTMSG(!map->zones, "!map->zones");
    map->zones = ZnCreate(MapParamsRect(map->params), map->params.flags);
}

void MapZonesChunkFree(uint32_t, MapData* map) {
    ASSERTMSG(map->zones, "map->zones");
    ZnDestroy(map->zones);
    map->zones = nullptr;
}

bool MapZonesChunkLoad(uint32_t stage, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[],
                       const char16_t deps[], MsProgress*, MapData* map) {
    ASSERTMSG(!map->zones, "!map->zones");
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    map->zones = ZnImport(MapParamsRect(map->params), map->params.flags, data ? bytes : 0, data, deps);
    return map->zones != nullptr;
}

bool MapZonesChunkBloat(uint32_t stage, uint32_t, uint32_t bytes, const uint8_t data[], const char16_t deps[],
                        MapBloatState* state, MsProgress*, TArray<uint8_t>* out) {
    if (stage != MAP_STAGE_BLOAT)
        return true;
    const MathRect rect = MapParamsRect(state->params);
    if (!ZnBloat(rect, state->params.flags, data ? bytes : 0, data, out))
        return false;
    IZones* zones = ZnImport(rect, state->params.flags, out->Count(), out->Ptr(), deps);
    if (!zones)
        return false;
    if (state->zones)
        ZnDestroy(state->zones);
    state->zones = zones;
    return true;
}
