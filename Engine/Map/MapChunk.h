// The map file's chunk table. A map file is a chunked container (type 1 or
// 3) whose chunks each belong to one map module. A chunk id is
//   bits 0-23 the kind, bits 24-27 the chunk type (0 data, 1 dependency
//   list), bits 28-31 the stage the chunk is written for.
// Each map type carries a list of kinds in processing order; each kind has up
// to four operations (create, free, load, bloat) that the drivers in MapLoad
// call. A module hangs its chunk on the map by filling its row of the table
// in MapChunkTable.cpp with its own functions.
#pragma once

#include "Engine/Map/Services/MapPath.h"
#include "Engine/Map/Services/MsChunk.h"
#include "Engine/Map/Services/MsProgress.h"

#include "Base/Rtl/TArray.h"

#include <cstdint>

struct MapData;
struct MapBloatState;

enum : uint32_t {
    MAP_TYPE_CLIENT = 0,
    MAP_TYPE_EDIT = 1,
    MAP_TYPE_SERVER = 2,
    MAP_TYPE_FULL = 3,
    MAP_TYPES = 4,
};

enum : uint32_t {
    MAP_CHUNK_HEADER = 0,
    MAP_CHUNK_EDITOR_OLD = 1,
    MAP_CHUNK_TERRAIN = 2,
    MAP_CHUNK_ZONES = 3,
    MAP_CHUNK_PROPS = 4,
    MAP_CHUNK_OBSOLETE1 = 5,
    MAP_CHUNK_WATER = 6,
    MAP_CHUNK_MISSION = 7,
    MAP_CHUNK_PATH = 8,
    MAP_CHUNK_ENVIRONMENT = 9,
    MAP_CHUNK_LOCATIONS = 10,
    MAP_CHUNK_OBSOLETE2 = 11,
    MAP_CHUNK_PARAMS = 12,
    MAP_CHUNK_EDITOR = 13,
    MAP_CHUNK_COLLISION = 14,
    MAP_CHUNK_LIGHT = 15,
    MAP_CHUNK_SHORE = 16,
    MAP_CHUNK_SIGHT = 17,
    MAP_CHUNK_SOUND = 18,
    MAP_CHUNK_CUBEMAP = 19,
    MAP_CHUNK_VISDATA = 20,
    MAP_CHUNK_OCCLUDERS = 21,
    MAP_CHUNK_PATHENGINE = 22,
    MAP_CHUNK_KINDS = 23,
};

enum : uint32_t {
    MAP_CHUNK_TYPE_DATA = 0,
    MAP_CHUNK_TYPE_DEPENDENCIES = 1,
    MAP_CHUNK_TYPES = 2,
};

constexpr unsigned MAP_CHUNK_TYPE_SHIFT = 24;
constexpr unsigned MAP_CHUNK_STAGE_SHIFT = 28;

// The header chunk (kind 0): u32 magic, u32 version.
constexpr uint32_t MAP_HEADER_MAGIC = 0x39871124;
constexpr uint32_t MAP_HEADER_VERSION = 3;

// Every map's extent is a whole number of chunks of this many world units.
constexpr float CHUNK_DIMS = 3072.0f;

// Map dimensions {x1 - x0, y1 - y0} in world units.
struct MapDims {
    float x;
    float y;
};

// A chunk's id from its kind, chunk type and stage.
uint32_t MapChunkId(uint32_t kind, uint32_t chunkType, uint32_t stage);

// The texts of stages ("Raw", "Stripped", "Bloated") and chunk types
// ("Data", "Dependencies") for messages.
const char* MapStageText(uint32_t stage);
const char* MapChunkTypeText(uint32_t chunkType);

// Builds the kind's empty object into the map; called for a kind that has
// neither a data nor a dependency chunk.
using MapChunkCreateFn = void (*)(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress,
                                  MapData* map);
// Releases the kind's object and clears its field of the map.
using MapChunkFreeFn = void (*)(uint32_t stage, MapData* map);
// Builds the kind's object from its chunk. data may be null (only a
// dependency list); deps is null without a dependency chunk, else a
// double-zero-terminated list. False refuses the chunk ("corrupt").
using MapChunkLoadFn = bool (*)(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes,
                                const uint8_t data[], const char16_t deps[], MsProgress* progress, MapData* map);
// Writes the kind's payload for the next stage into out. True with out left
// empty copies the source chunk unchanged; false refuses it ("corrupt").
using MapChunkBloatFn = bool (*)(uint32_t stage, uint32_t mapType, uint32_t bytes, const uint8_t data[],
                                 const char16_t deps[], MapBloatState* state, MsProgress* progress,
                                 TArray<uint8_t>* out);

struct MapChunkInfo {
    const char* name;  // shown in messages
    MapChunkCreateFn create;
    MapChunkFreeFn free;
    MapChunkLoadFn load;
    MapChunkBloatFn bloat;
};

// An entry of a map type's chunk list.
struct MapChunkEntry {
    uint32_t kind;
    uint32_t flags;  // MAP_ENTRY_NO_BLOAT_DEPS: bloating does not read the dependency chunk
};
enum : uint32_t { MAP_ENTRY_NO_BLOAT_DEPS = 1 };

struct MapTypeInfo {
    const MapChunkEntry* entries;
    uint32_t count;
    uint32_t loadStage;      // the stage at which maps of this type are loaded
    uint32_t containerType;  // the container type that bloating writes
};

const MapChunkInfo& MapChunkGetInfo(uint32_t kind);
const MapTypeInfo& MapTypeGetInfo(uint32_t mapType);

// The operations shared by every kind whose module has not taken its row
// yet: create builds nothing, load accepts the chunk, bloat copies it.
void MapChunkInterimCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapChunkInterimFree(uint32_t stage, MapData* map);
bool MapChunkInterimLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes,
                         const uint8_t data[], const char16_t deps[], MsProgress* progress, MapData* map);
bool MapChunkInterimBloat(uint32_t stage, uint32_t mapType, uint32_t bytes, const uint8_t data[],
                          const char16_t deps[], MapBloatState* state, MsProgress* progress, TArray<uint8_t>* out);

// A test or fuzz target swaps a kind's row and puts it back afterwards.
// Returns the row it replaced.
MapChunkInfo MapChunkSwapInfoForTest(uint32_t kind, const MapChunkInfo& info);
