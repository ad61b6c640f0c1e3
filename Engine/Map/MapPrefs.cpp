// The map's display preferences (see MapPrefs.h).
#include "Engine/Map/MapPrefs.h"

#include "Engine/Map/Map.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnUpdate.h"
#include "Engine/Model/MdlInst.h"

#include "Base/Rtl/Log.h"

namespace {

struct Prefs {
    uint32_t visDebug = 0;
    uint32_t reflections = 2;
    uint32_t texQuality = 3;
    uint32_t highDetail = 0;
};

Prefs g_prefs;
MapDetailHooks g_hooks = {};

uint32_t Clamp(uint32_t pref, uint32_t value, uint32_t term) {
    if (value < term)
        return value;
    LogWrite(LOG_ERROR, "Map: preference %u value %u is out of range; using %u", pref, value, term - 1);
    return term - 1;
}

void ApplyDetail(bool high) {
    if (g_hooks.setFogScale)
        g_hooks.setFogScale(high ? 1.55f : 1.0f);
    if (g_hooks.setZoneDetail)
        g_hooks.setZoneDetail(high ? 2 : 1);
    if (g_hooks.setPropDistanceScale)
        g_hooks.setPropDistanceScale(high ? 2.0f : 1.0f);
    TrnSetRadiusScale(high ? 2.0f : 1.0f);
    const MapData* map = MapGetCurrent();
    TrnSetLodScale(map ? map->terrain : nullptr, high ? 10.0f : 1.0f);
    const int step = high ? 1 : -1;
    ModelAddFullLodRef(step);
    ModelAddHighDetailRef(step);
}

}  // namespace

uint32_t MapPrefGet(uint32_t pref) {
    switch (pref) {
    case MAP_PREF_VIS_DEBUG:
        return g_prefs.visDebug;
    case MAP_PREF_REFLECTIONS:
        return g_prefs.reflections;
    case MAP_PREF_TEX_QUALITY:
        return TrnGetTexQuality();
    case MAP_PREF_HIGH_DETAIL:
        return g_prefs.highDetail;
    default:
        LogWrite(LOG_ERROR, "Map: no preference %u", pref);
        return 0;
    }
}

void MapPrefSet(uint32_t pref, uint32_t value) {
    switch (pref) {
    case MAP_PREF_VIS_DEBUG:
        g_prefs.visDebug = value;
        break;
    case MAP_PREF_REFLECTIONS:
        g_prefs.reflections = Clamp(pref, value, MAP_PREF_REFLECTIONS_TERM);
        TrnSetReflections(g_prefs.reflections);
        break;
    case MAP_PREF_TEX_QUALITY:
        g_prefs.texQuality = Clamp(pref, value, MAP_PREF_TEX_QUALITY_TERM);
        TrnSetTexQuality(g_prefs.texQuality);
        break;
    case MAP_PREF_HIGH_DETAIL: {
        const uint32_t high = value != 0;
        if (high == g_prefs.highDetail)
            break;
        g_prefs.highDetail = high;
        ApplyDetail(high != 0);
        break;
    }
    default:
        break;
    }
}

void MapApplyTexturePref() {
    if (const MapData* map = MapGetCurrent())
        TrnPrefsApply(map->terrain);
}

void MapSetTerrainBudget(uint32_t budget) {
    if (budget >= MAP_TERRAIN_BUDGETS) {
        LogWrite(LOG_ERROR, "Map: no terrain budget %u", budget);
        return;
    }
    TrnSetBudget(budget);
}

void MapEnableTerrainUpdates(bool enable) {
    TrnEnableUpdates(enable);
}

void MapSetDetailHooks(const MapDetailHooks* hooks) {
    g_hooks = hooks ? *hooks : MapDetailHooks{};
}

void MapPrefsReset() {
    if (g_prefs.highDetail)
        ApplyDetail(false);
    g_prefs = Prefs();
    TrnPrefsReset();
}
