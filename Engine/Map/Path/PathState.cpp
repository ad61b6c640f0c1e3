// The path state's life and the small queries of the map's data: props,
// blocked layers, sync, and whether a point lies clear on the ground.
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathInt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Event/Event.h"
#include "Engine/Map/Map.h"

// The count must already be zero on deletion, which is why the PathState destructor lowers it
// first.
PathStaticData::~PathStaticData() {
    ASSERTMSG(refCount == 0, "refCount == 0");
}

PathState::PathState() = default;

PathState::~PathState() {
    if (debugModel)
        GrModelClose(debugModel);
    // The queue is emptied while its nodes still exist; the loop after it hands them back to the
    // pool.
    openQueue.PriQClear();
    for (IPath::PathNode* node : nodeList)
        nodePool.Delete(node);
    if (staticData) {
        --staticData->refCount;
        delete staticData;
    }
}

// The tests run from left to right, so the event context is asked about playback only once a
// property context with an event slot is present.
bool PathLogQuiet() {
    // Recorded events being played back repeat searches already logged.
    return PropContextGet() && PropGet(PROP_SLOT_EVENT) && EventContextIsPlayback();
}

uint32_t PathLogMissionId() {
    return MapIsCreated() ? MapGetMissionId() : 0;
}

// startPoints holds x, y pairs, so it needs 2 * startCount floats: point 1 is at indices 2 and 3.
// A null guid skips the copy. The caller releases the result with PathDestroy.
PathState* PathCreate(const uint32_t guid[4], unsigned startCount, const float startPoints[]) {
    ASSERTMSG(!startCount || startPoints, "!startCount || startPoints");
    PathState* path = new PathState;
    path->staticData = new PathStaticData;
    path->staticData->refCount = 1;
    if (guid)
        for (unsigned i = 0; i < 4; ++i)
            path->staticData->guid[i] = guid[i];
    for (unsigned i = 0; i < startCount; ++i)
        path->staticData->startPoints.push_back(PathSeed{startPoints[2 * i], startPoints[2 * i + 1]});
    PathSizeSearch(path);
    return path;
}

// Sizes the search tables from the static data as it stands, so it has to run again after maps or
// trapezoids are added. It also clears every blocked flag.
void PathSizeSearch(PathState* path) {
    path->mapFlags.assign(path->staticData->map.size(), 0);
    path->nodeTable.assign(path->staticData->trapezoidTotal, nullptr);
    IdCacheReserve(&path->nodeCache, 512);
}

void PathDestroy(PathState* path) {
    ASSERTMSG(path, "path");
    delete path;
}

unsigned PathGetMapCount(const PathState* path) {
    return unsigned(path->staticData->map.size());
}

bool PathIsInSync(const PathState* path) {
    return !path->staticData->syncFlag;
}

// A map index out of range is logged and gives PATH_NONE for both values, so the outputs are set
// on either path.
void PathGetProp(const PathState* path, uint32_t map, uint32_t* propIndex, uint32_t* propLayer) {
    ASSERTMSG(propIndex && propLayer, "propIndex && propLayer");
    const PathStaticData& data = *path->staticData;
    if (map >= data.map.size()) {
        // A caller's plane that the map does not hold: answered as the ground.
        LogWrite(1, "PathGetProp: Map=%d (guid=%08x-%08x-%08x-%08x)", int(map), data.guid[0], data.guid[1],
                 data.guid[2], data.guid[3]);
        LogWrite(1, "PathGetProp: mission=%d map=%d", int(PathLogMissionId()), int(map));
        *propIndex = PATH_NONE;
        *propLayer = PATH_NONE;
        return;
    }
    *propIndex = data.map[map].propIndex;
    *propLayer = data.map[map].propLayer;
}

uint32_t PathFindPropMap(const PathState* path, uint16_t propIndex, uint16_t layer) {
    const auto& index = path->staticData->propIndex;
    // The key packs both numbers: prop 3, layer 2 is 0x00030002. An unknown pair gives 0, which is
    // the ground map's index.
    const auto found = index.find((uint32_t(propIndex) << 16) | layer);
    return found == index.end() ? 0 : found->second;
}

// Sets a single bit and keeps the others. An index past the table is ignored, here and in
// PathUnblockMap.
void PathBlockMap(PathState* path, uint32_t map) {
    if (map < path->mapFlags.size())
        path->mapFlags[map] |= PATH_MAP_BLOCKED;
}

void PathUnblockMap(PathState* path, uint32_t map) {
    if (map < path->mapFlags.size())
        path->mapFlags[map] &= ~PATH_MAP_BLOCKED;
}

bool PathIsPointOnMap(PathState* path, const AgentPoint& p) {
    AgentPoint located;
    return PathLocate(path, p, &located) != nullptr;
}

// Location may answer with a shifted point, so the exact comparison accepts only points that
// already stood on the map. The obstacles are looked up only after that.
bool PathIsPointClear(PathState* path, const MathRect& mapRect, const AgentPoint& p) {
    AgentPoint located;
    if (!PathLocate(path, p, &located) || located.x != p.x || located.y != p.y)
        return false;
    return !PathObstacleContains(path, mapRect, MathVec2{p.x, p.y});
}
