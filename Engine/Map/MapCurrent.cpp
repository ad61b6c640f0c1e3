// The calling thread's current map: created from a file (or the default map
// when the file cannot be used), replaced, destroyed.
#include "Engine/Map/Map.h"

#include "Engine/Map/MapInt.h"
#include "Engine/Map/MapVis.h"
#include "Engine/Map/MapVisData.h"
#include "Engine/Map/MapVisDebug.h"

#include "Engine/Event/Event.h"
#include "Engine/Sound/Snd.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"

bool MapInPlayback() {
    return PropContextGet() && PropGet(PROP_SLOT_EVENT) && EventContextIsPlayback();
}

MapData* MapGetCurrent() {
    return reinterpret_cast<MapData*>(PropGet(PROP_SLOT_MAP));
}

bool MapCreate(const char16_t fileName[], MsProgressCallback callback, uintptr_t user) {
    ASSERT(fileName);
    MsProgress progress;
    MsProgressInit(&progress, callback, user);
    MapData* map = MapLoad(fileName, MAP_TYPE_CLIENT, nullptr, &progress);
    if (map) {
        if (const uint32_t fileId = FileIdFromPath(fileName))
            LogWrite(LOG_DEBUG, "Map: loaded map %#x", fileId);
    } else {
        if (!MapInPlayback())
            LogWrite(LOG_ERROR, "Creating default map");
        if (progress.callback)
            progress.callback(progress.user, progress.m_tasks.Last().start);
        map = MapDataCreate(MAP_TYPE_CLIENT, {MAP_DEFAULT_DIMS, MAP_DEFAULT_DIMS}, &progress);
        ASSERT(map);
    }
    if (MapData* previous = MapGetCurrent()) {
        MapVisDebugRelease();
        MapDataFree(previous);
    }
    PropSet(PROP_SLOT_MAP, reinterpret_cast<uintptr_t>(map));
    // The visibility grid starts over for the new map.
    MapVisReset();
    if (map->visData)
        MapVisSetHeightOffset(map->visData->offset);
    return true;
}

void MapDestroy() {
    MapData* map = MapGetCurrent();
    if (!map)
        return;
    // One sound update lets the map's stopped sounds begin their fades
    // before the map goes.
    SndUpdate();
    MapVisDebugRelease();
    MapDataFree(map);
    PropSet(PROP_SLOT_MAP, 0);
}

bool MapIsCreated() {
    return MapGetCurrent() != nullptr;
}

void MapSetMissionId(uint32_t missionId) {
    MapData* map = MapGetCurrent();
    ASSERT(map);
    map->missionId = missionId;
}

uint32_t MapGetMissionId() {
    const MapData* map = MapGetCurrent();
    ASSERT(map);
    return map->missionId;
}
