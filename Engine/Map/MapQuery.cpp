// The map's geometry queries over its modules.
#include "Engine/Map/MapQuery.h"

#include "Engine/Map/MapData.h"
#include "Engine/Map/Sight/StApi.h"
#include "Engine/Map/Terrain/TrnQuery.h"

#include "Base/Rtl/Assert.h"

namespace {

MapData* Current() {
    MapData* map = MapGetCurrent();
    ASSERTMSG(map, "map");
    return map;
}

}  // namespace

uint32_t MapLineOfSight(const MathVec3& from, const MathVec3& to, uint32_t flags, float* distance, float value) {
    ASSERTMSG(distance, "distance");
    MapData* map = Current();
    if (from.x == to.x && from.y == to.y && from.z == to.z)
        return 0;
    bool blocked = map->sight && StQuery(map->sight, from, to, flags, distance, value);
    if (flags & MAP_SIGHT_TERRAIN) {
        float t = 1;
        if (map->terrain && TrnQuerySegment(map->terrain, from, to, &t) && (!blocked || t < *distance)) {
            *distance = t;
            blocked = true;
        }
    }
    return blocked;
}

void MapLineOfSightSet(uint32_t key, uint32_t value) {
    MapData* map = Current();
    if (map->sight)
        StSetState(map->sight, key, value);
}
