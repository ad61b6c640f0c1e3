// The map object: one per loaded map, built chunk kind by chunk kind by the
// drivers in MapLoad. Each module's object hangs off its field here (null
// while its kind has not been created or loaded); the parameters and the
// mission data are held in the object itself. The current map of a thread
// lives in its property context (MapCreate, MapDestroy).
#pragma once

#include "Engine/Map/MapChunk.h"
#include "Engine/Map/MapMission.h"
#include "Engine/Map/MapParams.h"

#include "Engine/Gr/GrTypes.h"

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>

// The modules' objects, each defined by its module.
struct MapLocations;
struct MapPathData;
struct MapProps;
struct PeObject;
struct MapSight;
struct TrnTerrain;
struct MapCollision;
struct MapCubeMaps;
struct Environment;
struct MapLights;
struct MapOccluders;
struct MapOverlays;
struct MapShore;
struct MapSound;
struct MapVisData;
struct MapWater;
struct IZones;

struct MapData {
    uint32_t type = 0;
    MapParams params = {};
    MapLocations* locations = nullptr;
    MapMission mission;
    MapPathData* path = nullptr;
    PeObject* pathEngine = nullptr;
    MapProps* props = nullptr;
    MapSight* sight = nullptr;
    TrnTerrain* terrain = nullptr;
    MapCollision* collision = nullptr;
    uint32_t missionId = 0;
    uint32_t frameCounter = 0;
    MathVec3 eye = {0, 0, 0};
    MathVec3 target = {0, 0, 0};
    MathVec3 up = {0, 0, 0};
    uint32_t cinematic = 0;
    uint32_t updateFlags = 0;
    MapCubeMaps* cubeMap = nullptr;
    uint32_t pathingShown = 0;
    Environment* environment = nullptr;
    MapLights* light = nullptr;
    uint32_t renderFlags = ~0u;
    MapOccluders* occluders = nullptr;
    MapShore* shore = nullptr;
    MapSound* sound = nullptr;
    MapVisData* visData = nullptr;
    MapWater* water = nullptr;
    IZones* zones = nullptr;

    // The frame's view direction: kept when the eye meets the target.
    MathVec3 viewDir = {0, 1, 0};
    // Filled and emptied within one reflection or snapshot call.
    TArray<HGrModel> renderModels;
    // The game view's frame: the models MapRender gathered and its clear
    // outputs, drawn and emptied by MapRenderPost.
    TArray<HGrModel> frameModels;
    bool frameClear = false;
    uint32_t frameClearColor = 0;
    bool collecting = false;
    // The decals laid on this map; made with the first one.
    MapOverlays* overlays = nullptr;
};

// What one bloat carries from kind to kind: the parameters read from the
// fresh output, and the objects built from freshly bloated data for the
// kinds later in the list that need them. The driver frees what it holds
// when the bloat ends (terrain, props, zones, collision, in that order).
struct MapBloatState {
    MapParams params = {};
    MapProps* props = nullptr;
    IZones* zones = nullptr;
    TrnTerrain* terrain = nullptr;
    MapCollision* collision = nullptr;
};

// The calling thread's current map, or null.
MapData* MapGetCurrent();
