// The PathEngine row of the chunk table (kind 22): the path-finder bridge of
// the map. A map without the chunk gets an empty bridge; the chunk's bytes
// make the bridge at the bloated stage (a damaged ground mesh fails the
// map's load, another format leaves the bridge empty); the bloat copies the
// chunk as it came.
#include "Engine/Map/MapChunkOps.h"

#include "Engine/Map/MapData.h"
#include "Engine/Map/PathEngine/PeBridge.h"

#include "Base/Rtl/Assert.h"

void MapPeChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    ASSERTMSG(!map->pathEngine, "!map->pathEngine");
    map->pathEngine = PeCreate();
}

void MapPeChunkFree(uint32_t, MapData* map) {
    ASSERTMSG(map->pathEngine, "map->pathEngine");
    PeDestroy(map->pathEngine);
    map->pathEngine = nullptr;
}

bool MapPeChunkLoad(uint32_t stage, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[],
                    const char16_t[], MsProgress*, MapData* map) {
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    ASSERTMSG(!map->pathEngine, "!map->pathEngine");
    const MapParams& p = map->params;
    map->pathEngine = PeCreateFromMesh(data, data ? bytes : 0, MathRect{p.x0, p.y0, p.x1, p.y1});
    return map->pathEngine != nullptr;
}
