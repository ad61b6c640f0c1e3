// The Terrain chunk's operations. The terrain reports its steps through the
// map's progress tracker; the terrain a bloat keeps in its state for the
// path build holds the data layers only (the terrain opens no tile and
// builds no texture until it is drawn).
#include "Engine/Map/MapTerrainChunk.h"
#include "Engine/Map/Zones/ZnApi.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/Terrain/TrnData.h"

#include <vector>

namespace {

TrnProgress Tracker(MsProgress* progress) {
    TrnProgress p;
    if (!progress)
        return p;
    p.user = progress;
    p.push = [](void* user, float cost) { MsProgressPush(static_cast<MsProgress*>(user), cost); };
    p.pop = [](void* user) { MsProgressPop(static_cast<MsProgress*>(user)); };
    return p;
}

// A Terrain chunk without a dependency chunk names no texture.
const char16_t kNoPaths[1] = {0};

}  // namespace

void MapTerrainChunkCreate(MapDims, uint32_t mapType, uint32_t, MsProgress*, MapData* map) {
    ASSERTMSG(mapType == MAP_TYPE_CLIENT, "Client cannot create server maps");
    ASSERTMSG(!map->terrain, "!map->terrain");
    map->terrain = TrnCreate(MapParamsRect(map->params), map->params.flags);
    ASSERTMSG(map->terrain, "map->terrain");
    if (map->zones)
        ZnSetTerrain(map->zones, map->terrain);
}

void MapTerrainChunkFree(uint32_t stage, MapData* map) {
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    ASSERTMSG(map->terrain, "map->terrain");
    if (map->zones)
        ZnSetTerrain(map->zones, nullptr);
    TrnDestroy(map->terrain);
    map->terrain = nullptr;
}

bool MapTerrainChunkLoad(uint32_t stage, const char16_t[], uint32_t mapType, uint32_t bytes, const uint8_t data[],
                         const char16_t deps[], MsProgress* progress, MapData* map) {
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    ASSERTMSG(mapType != MAP_TYPE_SERVER, "Clients cannot create server maps");
    ASSERTMSG(!map->terrain, "!map->terrain");
    if (mapType != MAP_TYPE_CLIENT || !data || !bytes)
        return false;
    TrnProgress tracker = Tracker(progress);
    map->terrain =
        TrnCreateFromData(MapParamsRect(map->params), map->params.flags, bytes, data, deps ? deps : kNoPaths, &tracker);
    // The zones come earlier in the chunk list; their population reads the
    // ground.
    if (map->terrain && map->zones)
        ZnSetTerrain(map->zones, map->terrain);
    return map->terrain != nullptr;
}

bool MapTerrainChunkBloat(uint32_t stage, uint32_t mapType, uint32_t bytes, const uint8_t data[],
                          const char16_t deps[], MapBloatState* state, MsProgress* progress, TArray<uint8_t>* out) {
    if (stage != MAP_STAGE_BLOAT)
        return true;
    ASSERTMSG(mapType == MAP_TYPE_CLIENT || mapType == MAP_TYPE_FULL, "Clients cannot bloat server maps");
    if (!data)
        return false;
    TrnProgress tracker = Tracker(progress);
    std::vector<uint8_t> bloated;
    if (progress)
        MsProgressPush(progress, 0.5f);
    const bool expanded = TrnDataBloat(MapParamsRect(state->params), bytes, data, &tracker, &bloated);
    if (progress)
        MsProgressPop(progress);
    if (!expanded)
        return false;
    out->Add(bloated.data(), uint32_t(bloated.size()));
    if (progress)
        MsProgressPush(progress, 0.5f);
    ASSERTMSG(!state->terrain, "!state->terrain");
    state->terrain = TrnCreateFromData(MapParamsRect(state->params), state->params.flags, uint32_t(bloated.size()),
                                       bloated.data(), deps ? deps : kNoPaths, &tracker);
    if (progress)
        MsProgressPop(progress);
    return state->terrain != nullptr;
}
