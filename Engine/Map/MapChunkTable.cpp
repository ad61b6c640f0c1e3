// The chunk table: every kind's name and operations, and the chunk lists of
// the four map types. A module that owns a kind puts its functions in the
// kind's row; until then the row holds the interim operations.
#include "Engine/Map/MapChunk.h"

#include "Engine/Map/MapChunkOps.h"
#include "Engine/Map/MapPathChunk.h"
#include "Engine/Map/MapTerrainChunk.h"

#include "Base/Rtl/Assert.h"

#include <iterator>

namespace {

MapChunkInfo s_chunkInfo[MAP_CHUNK_KINDS] = {
    /* 0 */ {"Header", nullptr, nullptr, MapHeaderLoad, nullptr},
    /* 1 */ {"Editor (old)", nullptr, nullptr, nullptr, nullptr},
    /* 2 */ {"Terrain", MapTerrainChunkCreate, MapTerrainChunkFree, MapTerrainChunkLoad, MapTerrainChunkBloat},
    /* 3 */ {"Zones", MapZonesChunkCreate, MapZonesChunkFree, MapZonesChunkLoad, MapZonesChunkBloat},
    /* 4 */ {"Props", MapPropsChunkCreate, MapPropsChunkFree, MapPropsChunkLoad, MapPropsChunkBloat},
    /* 5 */ {"Obsolete (1)", nullptr, nullptr, nullptr, nullptr},
    /* 6 */ {"Water", MapWaterChunkCreate, MapWaterChunkFree, MapWaterChunkLoad, nullptr},
    /* 7 */ {"Mission", MapMissionChunkCreate, nullptr, MapMissionChunkLoad, nullptr},
    /* 8 */ {"Path", MapPathChunkCreate, MapPathChunkFree, MapPathChunkLoad, MapPathChunkBloat},
    /* 9 */ {"Environment", MapEnvChunkCreate, MapEnvChunkFree, MapEnvChunkLoad, nullptr},
    /* 10 */ {"Locations", MapLocChunkCreate, MapLocChunkFree, MapLocChunkLoad, MapLocChunkBloat},
    /* 11 */ {"Obsolete (2)", nullptr, nullptr, nullptr, nullptr},
    /* 12 */ {"Map Parameters", MapParamsChunkCreate, nullptr, MapParamsChunkLoad, MapParamsChunkBloat},
    /* 13 */ {"Editor", nullptr, nullptr, nullptr, nullptr},
    /* 14 */ {"Collision", MapCollChunkCreate, MapCollChunkFree, MapCollChunkLoad, MapCollChunkBloat},
    /* 15 */ {"Light", MapLightChunkCreate, MapLightChunkFree, MapLightChunkLoad, nullptr},
    /* 16 */ {"Shore", MapShoreChunkCreate, MapShoreChunkFree, MapShoreChunkLoad, nullptr},
    /* 17 */ {"Sight", MapSightChunkCreate, MapSightChunkFree, MapSightChunkLoad, MapSightChunkBloat},
    /* 18 */ {"Sound", MapSoundChunkCreate, MapSoundChunkFree, MapSoundChunkLoad, nullptr},
    /* 19 */ {"CubeMap", MapCubeChunkCreate, MapCubeChunkFree, MapCubeChunkLoad, nullptr},
    /* 20 */ {"VisData", MapVisChunkCreate, MapVisChunkFree, MapVisChunkLoad, nullptr},
    /* 21 */ {"Occluders", MapOccChunkCreate, MapOccChunkFree, MapOccChunkLoad, nullptr},
    /* 22 */ {"PathEngine", MapPeChunkCreate, MapPeChunkFree, MapPeChunkLoad, nullptr},
};

constexpr MapChunkEntry CLIENT_LIST[] = {
    {MAP_CHUNK_HEADER, 0},     {MAP_CHUNK_PARAMS, 0},    {MAP_CHUNK_PROPS, 0},       {MAP_CHUNK_ZONES, 0},
    {MAP_CHUNK_COLLISION, 0},  {MAP_CHUNK_CUBEMAP, 0},   {MAP_CHUNK_TERRAIN, 0},     {MAP_CHUNK_MISSION, 0},
    {MAP_CHUNK_WATER, 0},      {MAP_CHUNK_PATH, 0},      {MAP_CHUNK_ENVIRONMENT, 0}, {MAP_CHUNK_LOCATIONS, 0},
    {MAP_CHUNK_LIGHT, 0},      {MAP_CHUNK_SHORE, 0},     {MAP_CHUNK_SIGHT, 0},       {MAP_CHUNK_SOUND, 0},
    {MAP_CHUNK_VISDATA, 0},    {MAP_CHUNK_OCCLUDERS, 0}, {MAP_CHUNK_PATHENGINE, 0},
};
constexpr MapChunkEntry EDIT_LIST[] = {
    {MAP_CHUNK_HEADER, 0},     {MAP_CHUNK_PARAMS, 0},      {MAP_CHUNK_EDITOR_OLD, 0}, {MAP_CHUNK_PROPS, 0},
    {MAP_CHUNK_ZONES, 0},      {MAP_CHUNK_COLLISION, 0},   {MAP_CHUNK_CUBEMAP, 0},    {MAP_CHUNK_TERRAIN, 0},
    {MAP_CHUNK_MISSION, 0},    {MAP_CHUNK_WATER, 0},       {MAP_CHUNK_PATH, 0},       {MAP_CHUNK_ENVIRONMENT, 0},
    {MAP_CHUNK_LOCATIONS, 0},  {MAP_CHUNK_LIGHT, 0},       {MAP_CHUNK_SHORE, 0},      {MAP_CHUNK_SIGHT, 0},
    {MAP_CHUNK_SOUND, 0},      {MAP_CHUNK_VISDATA, 0},     {MAP_CHUNK_OCCLUDERS, 0},  {MAP_CHUNK_PATHENGINE, 0},
    {MAP_CHUNK_EDITOR, 0},
};
constexpr MapChunkEntry SERVER_LIST[] = {
    {MAP_CHUNK_HEADER, 0}, {MAP_CHUNK_PARAMS, 0}, {MAP_CHUNK_PROPS, MAP_ENTRY_NO_BLOAT_DEPS},
    {MAP_CHUNK_TERRAIN, MAP_ENTRY_NO_BLOAT_DEPS},  {MAP_CHUNK_MISSION, 0}, {MAP_CHUNK_PATH, 0},
    {MAP_CHUNK_LOCATIONS, 0}, {MAP_CHUNK_SIGHT, 0}, {MAP_CHUNK_PATHENGINE, 0},
};

constexpr MapTypeInfo s_typeInfo[MAP_TYPES] = {
    {CLIENT_LIST, uint32_t(std::size(CLIENT_LIST)), MAP_STAGE_BLOAT, 3},
    {EDIT_LIST, uint32_t(std::size(EDIT_LIST)), MAP_STAGE_RAW, 1},
    {SERVER_LIST, uint32_t(std::size(SERVER_LIST)), MAP_STAGE_BLOAT, 1},
    {EDIT_LIST, uint32_t(std::size(EDIT_LIST)), MAP_STAGE_BLOAT, 1},
};
static_assert(std::size(CLIENT_LIST) == 19 && std::size(EDIT_LIST) == 21 && std::size(SERVER_LIST) == 9);

const char* const s_stageText[MAP_STAGES] = {"Raw", "Stripped", "Bloated"};
const char* const s_typeText[MAP_CHUNK_TYPES] = {"Data", "Dependencies"};

}  // namespace

uint32_t MapChunkId(uint32_t kind, uint32_t chunkType, uint32_t stage) {
    const uint32_t baseId = kind;
    ASSERT(baseId < (1 << MAP_CHUNK_TYPE_SHIFT));
    ASSERT(chunkType < MAP_CHUNK_TYPES);
    ASSERT(stage < 16);
    return baseId | chunkType << MAP_CHUNK_TYPE_SHIFT | stage << MAP_CHUNK_STAGE_SHIFT;
}

const char* MapStageText(uint32_t mapStage) {
    ASSERT(mapStage < std::size(s_stageText));
    return s_stageText[mapStage];
}

const char* MapChunkTypeText(uint32_t chunkType) {
    ASSERT(chunkType < std::size(s_typeText));
    return s_typeText[chunkType];
}

const MapChunkInfo& MapChunkGetInfo(uint32_t kind) {
    ASSERT(kind < std::size(s_chunkInfo));
    return s_chunkInfo[kind];
}

const MapTypeInfo& MapTypeGetInfo(uint32_t mapType) {
    ASSERT(mapType < MAP_TYPES);
    return s_typeInfo[mapType];
}

MapChunkInfo MapChunkSwapInfoForTest(uint32_t kind, const MapChunkInfo& info) {
    ASSERT(kind < std::size(s_chunkInfo));
    const MapChunkInfo old = s_chunkInfo[kind];
    s_chunkInfo[kind] = info;
    return old;
}
