// A made-up set of map records for the world map's tests: a few maps on a
// large continent (0, which zooms) and one on a small one (1), answered
// through the map helpers' record hook, with every map unlocked.
#pragma once

#include "Game/Const/ConstMission.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"

#include <map>
#include <vector>

// A made-up map's record: a point (0, 0 for none) on a continent with a
// rectangle of 128 x 128 map units round it, no successor and no names.
ConstMissionData GmMapWorldFakeRecord(uint32_t continent, uint32_t x, uint32_t y, uint32_t type = 1);

class GmMapWorldFakeMaps {
public:
    GmMapWorldFakeMaps();
    ~GmMapWorldFakeMaps();
    // A map with a point (0, 0 for none) on a continent; the record may be
    // changed through the returned reference until the next Add.
    ConstMissionData& Add(MapId map, uint32_t continent, uint32_t x, uint32_t y, uint32_t type = 1);
    void Remove(MapId map);
    // The maps of a continent in the order they were added.
    const uint32_t* Continent(unsigned continent, unsigned* count) const;
    MapId current = MAP_ID_NONE;
    MapId quest = MAP_ID_NONE;
    uint32_t allowedChapters = ~0u;  // bit i: port table row i

    static GmMapWorldFakeMaps* s_active;

private:
    std::map<MapId, ConstMissionData> m_records;
    std::map<unsigned, std::vector<uint32_t>> m_continents;
    GmMapWorld m_world = {};
};
