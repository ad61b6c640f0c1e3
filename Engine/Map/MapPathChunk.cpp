// The Path row of the chunk table and the hooks of the map's path data.
#include "Engine/Map/MapPathChunk.h"

#include "Engine/Map/MapData.h"
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathBloat.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <vector>

// Owns a map's path data and connects it to the chunk table. Creating and loading both end in
// Install, which ties a PathState to the map together with its rectangle, and MapPathChunkFree
// releases both. Bloating needs no map: it turns stripped bytes and the terrain in the bloat state
// into the chunk that loading reads later. The tile map is made on first request and kept here,
// which is why the hooks need the data to stay alive.
struct MapPathData {
    PathState* state = nullptr;
    MathRect rect{};
    bool tilesMade = false;
    std::vector<uint8_t> tiles;
    uint32_t tileWidth = 0, tileHeight = 0;
};

namespace {

// Takes ownership of state. The map's parameters must already be filled in, as the rectangle comes
// from them.
void Install(MapData* map, PathState* state) {
    MapPathData* path = new MapPathData;
    path->state = state;
    path->rect = MapParamsRect(map->params);
    PathSetMapRect(state, path->rect);
    map->path = path;
}

bool TileMap(const MapPathData* constPath, uint32_t* width, uint32_t* height, const uint8_t** tiles) {
    // The tile map is kept with the data it was made from.
    MapPathData* path = const_cast<MapPathData*>(constPath);
    if (!path->tilesMade) {
        // Set before the attempt so that a failure is remembered too; an empty tiles vector then
        // means there is no tile map, and later calls do not try again.
        path->tilesMade = true;
        if (!PathGetTileMap(path->state, path->rect, &path->tiles, &path->tileWidth, &path->tileHeight))
            path->tiles.clear();
    }
    // On failure the outputs are left as they were. On success they point into this object, so
    // they last until MapPathChunkFree.
    if (path->tiles.empty())
        return false;
    *width = path->tileWidth;
    *height = path->tileHeight;
    *tiles = path->tiles.data();
    return true;
}

bool InSync(const MapPathData* path) {
    return PathIsInSync(path->state);
}

const MapPathHooks s_hooks = {TileMap, InSync, nullptr, nullptr, nullptr, nullptr};

}  // namespace

void MapPathChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    ASSERTMSG(!map->path, "!map->path");
    const float origin[2] = {0, 0};
    Install(map, PathCreate(map->params.values, 1, origin));
}

void MapPathChunkFree(uint32_t, MapData* map) {
    ASSERTMSG(map->path, "map->path");
    // The state goes first because its only pointer here is inside the object deleted next.
    PathDestroy(map->path->state);
    delete map->path;
    map->path = nullptr;
}

bool MapPathChunkLoad(uint32_t stage, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[],
                      const char16_t[], MsProgress* progress, MapData* map) {
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    ASSERTMSG(!map->path, "!map->path");
    // A missing chunk body and a failed PathLoad end the same way: the load fails and map->path
    // stays null.
    PathState* state = data ? PathLoad(map->params.values, bytes, data, progress) : nullptr;
    if (!state)
        return false;
    Install(map, state);
    return true;
}

bool MapPathChunkBloat(uint32_t stage, uint32_t mapType, uint32_t bytes, const uint8_t data[],
                       const char16_t[], MapBloatState* state, MsProgress*, TArray<uint8_t>* out) {
    // Only the bloat stage has work to do; any other succeeds with nothing written.
    if (stage != MAP_STAGE_BLOAT)
        return true;
    ASSERTMSG(mapType != MAP_TYPE_SERVER, "Only servers can bloat server maps");
    if (!state->terrain) {
        LogWrite(LOG_ERROR, "Path: the map has no terrain to build its path data on");
        return false;
    }
    // A map without props builds as one whose props have no walkable layer.
    PathBloatSource source;
    // The version is the top 8 bits of the flags, so the cast loses nothing.
    source.mapClass = uint8_t(MapParamsVersion(state->params));
    source.rect = MapParamsRect(state->params);
    source.parameters = state->params.values[0];
    std::vector<float> heights;
    PathBloatSourceSetHeights(&source, state->terrain, &heights);
    source.props = {0};  // the ground's entry
    // Without data the length is passed as 0, so pointer and size agree.
    return PathBloatBuild(source, data ? bytes : 0, data, out);
}

PathState* MapPathGetState(const MapPathData* path) {
    return path->state;
}

const MapPathHooks& MapPathDataHooks() {
    return s_hooks;
}
