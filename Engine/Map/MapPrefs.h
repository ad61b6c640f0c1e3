// The map's display preferences, process-wide: the visibility debug image,
// water reflections, terrain texture quality and the high-detail switch.
// The options window reads and sets them; the start-up applies the stored
// ones. Values come from the preferences file, so out-of-range ones are
// clamped with a log line rather than trusted.
#pragma once

#include <cstdint>

enum : uint32_t {
    MAP_PREF_VIS_DEBUG = 0,
    MAP_PREF_REFLECTIONS = 1,
    MAP_PREF_TEX_QUALITY = 2,
    MAP_PREF_HIGH_DETAIL = 3,
    MAP_PREFS = 4,
};
constexpr uint32_t MAP_PREF_REFLECTIONS_TERM = 4;
constexpr uint32_t MAP_PREF_TEX_QUALITY_TERM = 5;
constexpr uint32_t MAP_TERRAIN_BUDGETS = 3;

// The stored value; the texture quality is the terrain's. Unknown prefs
// answer 0 with a log line.
uint32_t MapPrefGet(uint32_t pref);
// Stores and applies; prefs from 4 on do nothing.
void MapPrefSet(uint32_t pref, uint32_t value);
// Applies the texture quality to the current map's terrain; nothing
// without a map.
void MapApplyTexturePref();
void MapSetTerrainBudget(uint32_t budget);
void MapEnableTerrainUpdates(bool enable);

// What the high-detail switch changes outside the terrain: the modules that
// own those settings install their setters here (the fog scale, zone
// detail and prop distance scale). Null entries are skipped.
struct MapDetailHooks {
    void (*setFogScale)(float scale);
    void (*setZoneDetail)(uint32_t detail);
    void (*setPropDistanceScale)(float scale);
};
void MapSetDetailHooks(const MapDetailHooks* hooks);

// Back to the start values. For tests.
void MapPrefsReset();
