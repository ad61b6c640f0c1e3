// Map, chapter and world tables and the world-map tile lookup.
#include "Game/Const/ConstMission.h"

#include "Game/Const/ConstData.h"

using namespace ConstData;

namespace {

// Each list's length is stored apart from it, in the fourth field of the chapter record below. The
// two must be changed together, as nothing here checks them against each other.
const uint32_t s_chapterList0[] = {3, 0};
const uint32_t s_chapterList1[] = {0, 1};
const uint32_t s_chapterList2[] = {2};
const uint32_t s_chapterList3[] = {4, 5};
const uint32_t s_chapterList4[] = {0, 2, 4};
// Indexed by chapter. The last two chapters share one list and have no maps: MAP_ID_NONE equals
// MISSIONS, so ConstMissionGetClientData refuses it and a caller should compare with it first.
const ConstChapterData s_missionChapterData[CHAPTERS] = {
    {248, 315, 280, 2, s_chapterList0},
    {55, 316, 148, 2, s_chapterList1},
    {194, 317, 416, 1, s_chapterList2},
    {449, 498, 514, 2, s_chapterList3},
    {MAP_ID_NONE, MAP_ID_NONE, MAP_ID_NONE, 3, s_chapterList4},
    {MAP_ID_NONE, MAP_ID_NONE, MAP_ID_NONE, 3, s_chapterList4},
};

// This table and the two after it run parallel to s_missionChapterData, so a new chapter needs an
// entry at the same position in each.
const uint32_t s_chapterTitle[CHAPTERS] = {41844, 41845, 41846, 41847, 57896, 72577};
const uint32_t s_chapterSubtitle[CHAPTERS] = {2153, 2155, 40924, 40926, 57897, 72578};
const uint32_t s_chapterText[CHAPTERS] = {2154, 40923, 40925, 40927, 57898, 72579};

// Indexed by world. The first record has a chunk grid of 16 by 32, a parchment grid of 4 by 8 and
// a satellite grid of 2 by 4. Worlds 7 and 8 have records here although they have no tiles.
const ConstWorldData s_worldData[WORLDS] = {
    {1, 16, 32, 4, 8, 512, 2, 4, 0, 0, 8192, 9216},  {1, 4, 8, 1, 2, 512, 1, 2, 286, 190, 1536, 1440},
    {2, 16, 12, 4, 3, 512, 2, 2, 0, 0, 6144, 4608},  {0, 4, 8, 2, 4, 512, 1, 2, 416, 256, 1632, 1280},
    {3, 16, 12, 4, 3, 512, 2, 2, 0, 0, 6144, 4608},  {3, 4, 8, 2, 4, 512, 1, 2, 384, 0, 1664, 960},
    {4, 8, 16, 2, 4, 512, 2, 4, 0, 0, 4096, 3072},   {1, 16, 32, 4, 8, 512, 2, 4, 0, 0, 8192, 9216},
    {0, 4, 8, 2, 4, 512, 1, 2, 416, 256, 1632, 1280},
};

uint32_t ChapterText(const uint32_t table[CHAPTERS], unsigned chapter) {
    if (chapter >= CHAPTERS) {
        CONST_REFUSE("chapter < CHAPTERS", chapter);
        return TEXT_ID_NONE;
    }
    return table[chapter];
}

// The three tile grids differ only in their dimensions and entries.
enum TileGrid { GRID_CHUNK, GRID_PARCHMENT, GRID_SATELLITE };

// A null result is either quiet, for a world without tiles or an empty grid entry, or logged as
// refused, for an index out of range.
const char16_t* TileLookup(unsigned world, ConstTilePos pos, TileGrid grid) {
    if (world >= WORLDS) {
        CONST_REFUSE("world < WORLDS", world);
        return nullptr;
    }
    // Worlds 7 and 8 are valid, so they return without a log line. The test must come before
    // s_worldTiles is indexed.
    if (world >= CONST_WORLDS_WITH_TILES)
        return nullptr;
    const ConstWorldData& data = s_worldData[world];
    const ConstWorldTiles& tiles = s_worldTiles[world];
    uint32_t cx, cy, count;
    const char16_t* const* files;
    switch (grid) {
        case GRID_CHUNK:
            cx = data.chunkCX, cy = data.chunkCY, count = tiles.chunkCount, files = tiles.chunk;
            break;
        case GRID_PARCHMENT:
            cx = data.parchmentCX, cy = data.parchmentCY, count = tiles.parchmentCount, files = tiles.parchment;
            break;
        default:
            cx = data.satelliteCX, cy = data.satelliteCY, count = tiles.satelliteCount, files = tiles.satellite;
            break;
    }
    // x needs its own check: with x equal to cx the offset would land on the first tile of the
    // next row. The log shows x if x is out of range, otherwise y.
    if (pos.x >= cx || pos.y >= cy) {
        CONST_REFUSE("chunk < world grid", pos.x >= cx ? pos.x : pos.y);
        return nullptr;
    }
    // Rows follow one another: in a grid 16 wide, tile {3, 2} is at 16 * 2 + 3 = 35.
    uint64_t offset = uint64_t(cx) * pos.y + pos.x;
    // The list's length is stored separately from the grid's dimensions, so a position inside the
    // grid could still lie past the end of a shorter list.
    if (offset >= count) {
        CONST_REFUSE("offset < files.count", unsigned(offset));
        return nullptr;
    }
    return files[offset];
}

}  // namespace

const ConstMissionData* ConstMissionGetClientData(MapId mapId) {
    if (mapId >= MISSIONS) {
        CONST_REFUSE("index < arrsize(s_missionClientData)", mapId);
        return nullptr;
    }
    return &s_missionClientData[mapId];
}

const ConstChapterData* ConstMissionGetChapterData(unsigned chapter) {
    if (chapter >= CHAPTERS) {
        CONST_REFUSE("index < arrsize(s_missionChapterData)", chapter);
        return nullptr;
    }
    return &s_missionChapterData[chapter];
}

const uint32_t* ConstMissionGetWorldMaps(unsigned world, unsigned* count) {
    // count is written on both paths, so a loop over it runs zero times for a refused world.
    if (world >= CONST_WORLDS_WITH_MAPS) {
        CONST_REFUSE("index < arrsize(s_worldMissions)", world);
        *count = 0;
        return nullptr;
    }
    *count = s_worldMissions[world].mapsCount;
    return s_worldMissions[world].maps;
}

// The range includes both ends. Ids are not checked against MISSIONS, so MAP_ID_NONE simply gives
// false.
bool ConstMissionIsSealedDeckMap(MapId mapId) {
    return mapId == 796 || (mapId >= 823 && mapId <= 836);
}

bool ConstMissionIsAllSkillsMap(MapId mapId) {
    return mapId >= 721 && mapId <= 725;
}

uint32_t ConstChapterGetTitleTextId(unsigned chapter) {
    return ChapterText(s_chapterTitle, chapter);
}

uint32_t ConstChapterGetSubtitleTextId(unsigned chapter) {
    return ChapterText(s_chapterSubtitle, chapter);
}

uint32_t ConstChapterGetTextId(unsigned chapter) {
    return ChapterText(s_chapterText, chapter);
}

// Accepts all nine worlds, including the two for which the tile getters below return null.
const ConstWorldData* ConstWorldGetData(unsigned world) {
    if (world >= WORLDS) {
        CONST_REFUSE("index < arrsize(s_worldData)", world);
        return nullptr;
    }
    return &s_worldData[world];
}

const char16_t* ConstWorldMapGetChunkFile(unsigned world, ConstTilePos chunk) {
    return TileLookup(world, chunk, GRID_CHUNK);
}

const char16_t* ConstWorldMapGetParchmentFile(unsigned world, ConstTilePos chunk) {
    return TileLookup(world, chunk, GRID_PARCHMENT);
}

const char16_t* ConstWorldMapGetSatelliteFile(unsigned world, ConstTilePos chunk) {
    return TileLookup(world, chunk, GRID_SATELLITE);
}
