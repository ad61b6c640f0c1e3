// The made-up map records of the world map's tests.
#include "Game/Ui/Game/Map/GmMapWorldTestUtil.h"

#include "Game/Const/ConstText.h"

#include <algorithm>

// Stands in for the world map's data source. The constructor installs a table of hooks with
// GmMapSetWorld, and those hooks answer from whichever instance s_active points at. Add and Remove
// keep two containers in step: the records by map, and the map order by continent. The destructor
// uninstalls the table unconditionally, so instances should not overlap.
GmMapWorldFakeMaps* GmMapWorldFakeMaps::s_active = nullptr;

GmMapWorldFakeMaps::GmMapWorldFakeMaps() {
    s_active = this;
    // The hooks capture nothing and reach the instance through s_active, so they may be called
    // only while one is alive.
    m_world.record = [](MapId map) -> const ConstMissionData* {
        auto it = s_active->m_records.find(map);
        return it == s_active->m_records.end() ? nullptr : &it->second;
    };
    m_world.currentMap = [] { return s_active->current; };
    m_world.questMap = [] { return s_active->quest; };
    m_world.allowedMask = [] { return s_active->allowedChapters; };
    m_world.continent = [] {
        auto it = s_active->m_records.find(s_active->current);
        return it == s_active->m_records.end() ? uint32_t(0) : it->second.world;
    };
    // The current map spans 128 x 128 map units: world (0, 0) is its
    // rectangle's bottom left.
    m_world.mapRect = [](MathRect* rect) {
        *rect = {0, 0, 128 * 96, 128 * 96};
        return true;
    };
    GmMapSetWorld(&m_world);
}

GmMapWorldFakeMaps::~GmMapWorldFakeMaps() {
    GmMapSetWorld(nullptr);
    s_active = nullptr;
}

ConstMissionData GmMapWorldFakeRecord(uint32_t continent, uint32_t x, uint32_t y, uint32_t type) {
    ConstMissionData r = {};
    r.world = continent;
    r.type = type;
    r.successor = MAP_ID_NONE;
    r.iconX = x, r.iconY = y;
    // Both coordinates must be 0 to leave the rectangles empty. The lower edges clamp at 0 because
    // the subtraction is unsigned: x = 100 gives 36 to 164, x = 30 gives 0 to 94.
    if (x || y) {
        // A rectangle of 128 x 128 map units round the point.
        r.rect1[0] = r.rect2[0] = x > 64 ? x - 64 : 0;
        r.rect1[1] = r.rect2[1] = y > 64 ? y - 64 : 0;
        r.rect1[2] = r.rect2[2] = x + 64;
        r.rect1[3] = r.rect2[3] = y + 64;
    }
    r.nameTextId = TEXT_ID_NONE;
    r.textId2 = TEXT_ID_NONE;
    return r;
}

ConstMissionData& GmMapWorldFakeMaps::Add(MapId map, uint32_t continent, uint32_t x, uint32_t y, uint32_t type) {
    const ConstMissionData r = GmMapWorldFakeRecord(continent, x, y, type);
    // Adding a known map again replaces it; without this step it would be listed twice, or under
    // two continents.
    Remove(map);
    m_continents[continent].push_back(map);
    return m_records[map] = r;
}

void GmMapWorldFakeMaps::Remove(MapId map) {
    auto it = m_records.find(map);
    if (it == m_records.end())
        return;
    // The list is found through the record's own world field, so that field must still hold the
    // continent given to Add.
    auto& list = m_continents[it->second.world];
    list.erase(std::remove(list.begin(), list.end(), map), list.end());
    m_records.erase(it);
}

const uint32_t* GmMapWorldFakeMaps::Continent(unsigned continent, unsigned* count) const {
    auto it = m_continents.find(continent);
    *count = it == m_continents.end() ? 0 : unsigned(it->second.size());
    // A continent whose maps were all removed keeps an empty list, and answers null and 0 like an
    // unknown one.
    return it == m_continents.end() || it->second.empty() ? nullptr : it->second.data();
}
