// The map, chapter and world tables: one record per map of the game indexed
// by its map id, the chapters' maps and text ids, the worlds' dimensions and
// the file ids of their world-map tiles.
#pragma once

#include <cstdint>

using MapId = uint32_t;
constexpr unsigned MISSIONS = 877;
constexpr MapId MAP_ID_NONE = MISSIONS;
constexpr unsigned CHAPTERS = 6;
constexpr unsigned WORLDS = 9;
constexpr unsigned CONST_WORLDS_WITH_MAPS = 6;
constexpr unsigned CONST_WORLDS_WITH_TILES = 7;

// Flag bits of ConstMissionData::flags that the map's users test.
constexpr uint32_t MISSION_FLAG_SUCCESSOR = 0x8000000;  // the map stands for its successor

struct ConstMissionData {
    uint32_t chapter;     // 0..5
    uint32_t world;       // 0..5, or 9 for a few maps
    uint32_t region;      // 0..27
    uint32_t type;        // 0..21
    uint32_t flags;
    uint32_t mapFileId;   // 0 for a few
    uint32_t partyMin;
    uint32_t partyMax;
    uint32_t field8;
    uint32_t partyLimit;
    uint32_t field10;
    uint32_t field11;
    uint32_t levelMin;
    uint32_t levelMax;
    uint32_t field14;
    uint32_t successor;   // MAP_ID_NONE for none
    uint32_t iconX;
    uint32_t iconY;
    uint32_t rect1[4];    // {x0, y0, x1, y1} on the world map
    uint32_t rect2[4];
    uint32_t fileId26;
    uint32_t field27;
    uint32_t field28;
    uint32_t nameTextId;  // TEXT_ID_NONE for none
    uint32_t textId2;
};
static_assert(sizeof(ConstMissionData) == 124);

struct ConstChapterData {
    MapId mapA, mapB, mapC;
    uint32_t listCount;
    const uint32_t* list;
};

struct ConstWorldMissions {
    uint32_t mapsCount;
    const uint32_t* maps;
};

struct ConstWorldData {
    uint32_t group;
    uint32_t chunkCX, chunkCY;
    uint32_t parchmentCX, parchmentCY;
    uint32_t tileSize;
    uint32_t satelliteCX, satelliteCY;
    uint32_t originX, originY;
    uint32_t width, height;
};

struct ConstWorldTiles {
    uint32_t chunkCount;
    const char16_t* const* chunk;  // row by row; null where no tile exists
    uint32_t parchmentCount;
    const char16_t* const* parchment;
    uint32_t satelliteCount;
    const char16_t* const* satellite;
};

struct ConstTilePos {
    uint32_t x, y;
};

const ConstMissionData* ConstMissionGetClientData(MapId mapId);
const ConstChapterData* ConstMissionGetChapterData(unsigned chapter);
// The world's map ids (worlds 0..5); null and a count of 0 beyond them.
const uint32_t* ConstMissionGetWorldMaps(unsigned world, unsigned* count);
bool ConstMissionIsSealedDeckMap(MapId mapId);
bool ConstMissionIsAllSkillsMap(MapId mapId);

// TEXT_ID_NONE for a chapter at or beyond CHAPTERS.
uint32_t ConstChapterGetTitleTextId(unsigned chapter);
uint32_t ConstChapterGetSubtitleTextId(unsigned chapter);
uint32_t ConstChapterGetTextId(unsigned chapter);

const ConstWorldData* ConstWorldGetData(unsigned world);
// The tile's file-id path, or null: for worlds without tiles, for positions
// outside the world's grid, and where the grid holds no tile.
const char16_t* ConstWorldMapGetChunkFile(unsigned world, ConstTilePos chunk);
const char16_t* ConstWorldMapGetParchmentFile(unsigned world, ConstTilePos chunk);
const char16_t* ConstWorldMapGetSatelliteFile(unsigned world, ConstTilePos chunk);
