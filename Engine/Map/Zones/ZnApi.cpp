// Creating and destroying the zones object, and the process-wide detail.
#include "Engine/Map/Zones/ZnApi.h"

#include "Base/Rtl/Assert.h"

namespace {

uint32_t s_detail = 1;

}  // namespace

// Even codes give a square and odd ones twice the width: code 5 gives 8 << 3 = 64 by 8 << 2 = 32.
void ZnTextureSize(uint32_t code, uint32_t* width, uint32_t* height) {
    *width = 8u << ((code + 1) / 2);
    *height = 8u << (code / 2);
}

void ZnSetDetail(uint32_t detail) {
    // The initial value is 1 too, so ZnGetDetail never returns 0.
    s_detail = detail ? detail : 1;
}

uint32_t ZnGetDetail() {
    return s_detail;
}

IZones* ZnCreate(const MathRect& mapRect, uint32_t paramFlags) {
    auto* zones = new IZones;
    zones->mapRect = mapRect;
    zones->paramFlags = paramFlags;
    ZnMapInit(zones, true);
    ZnZoneSetInit(&zones->zoneSet, mapRect, true);
    return zones;
}

// Unreferenced definitions are deleted last, because releasing the zone set still takes the
// definition table.
void ZnDestroy(IZones* zones) {
    ASSERTMSG(zones, "zones");
    ZnZoneSetReleaseAll(&zones->zoneSet, &zones->defs);
    ZnMapDestroy(zones);
    ZnDefDeleteUnreferenced(&zones->defs);
    delete zones;
}

// Null is allowed: the clusters' default light reader then finds no texture, and new clusters stay
// one-layer.
void ZnSetTerrain(IZones* zones, TrnTerrain* terrain) {
    ASSERTMSG(zones, "zones");
    zones->zoneSet.terrain = terrain;
}

void ZnSetEnvironment(IZones* zones, Environment* environment) {
    ASSERTMSG(zones, "zones");
    zones->zoneSet.environment = environment;
}
