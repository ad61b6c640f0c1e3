// The per-map zones object: definitions, the ground-cover registry, the
// streamed zone map and the zone set, built from the map's Zones chunk
// (kind 3). The map loader creates, imports or bloats it and frees it with
// the map; population, streaming and drawing read it. Game thread only.
#pragma once

#include "Engine/Map/Zones/ZnDef.h"
#include "Engine/Map/Zones/ZnMap.h"
#include "Engine/Map/Zones/ZnModel.h"
#include "Engine/Map/Zones/ZnZone.h"

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t ZN_MAGIC = 0x59220320;
constexpr uint32_t ZN_VERSION = 10;

enum : unsigned {
    ZN_TAG_DEFS = 1,
    ZN_TAG_TEXTURES = 2,
    ZN_TAG_ZONES = 3,
    ZN_TAG_MASKS = 4,
};

// A ground-cover texture named by the payload: its id is its index + 1.
struct ZnTextureName {
    std::u16string name;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct ZnVisLevels;

struct IZones {
    MathRect mapRect = {};
    uint32_t paramFlags = 0;
    ZnDefTable defs;
    std::vector<ZnTextureName> textures;
    ZnModelRegistry registry;
    ZnMap map;
    ZnZoneSet zoneSet;
};

// The size of a ground-cover texture from its 4-bit code: width
// 8 << ((k + 1) / 2), height 8 << (k / 2).
void ZnTextureSize(uint32_t code, uint32_t* width, uint32_t* height);

// Sets the zone detail (0 counts as 1) for zones objects made afterwards.
void ZnSetDetail(uint32_t detail);
uint32_t ZnGetDetail();

// An empty zones object, for a map without a Zones chunk.
IZones* ZnCreate(const MathRect& mapRect, uint32_t paramFlags);
// The zones object of a bloated payload, or null (logged) when it is
// malformed. names: the chunk's dependency list, double-zero terminated.
IZones* ZnImport(const MathRect& mapRect, uint32_t paramFlags, uint32_t bytes, const uint8_t data[],
                 const char16_t names[]);
// Appends the bloated form of a stripped payload, computing the coverage
// masks; false (logged) when it is malformed or its masks would pass the
// map's budget.
bool ZnBloat(const MathRect& mapRect, uint32_t paramFlags, uint32_t bytes, const uint8_t data[],
             TArray<uint8_t>* out);
void ZnDestroy(IZones* zones);
void ZnSetTerrain(IZones* zones, struct TrnTerrain* terrain);
void ZnSetEnvironment(IZones* zones, struct Environment* environment);
// Moves the streamed grids after the eye and, when the view changed,
// rebuilds the visible lists from the map's visibility (null: every chunk
// seen).
void ZnUpdateView(IZones* zones, const MathVec3& eye, const MathVec3& target,
                  const ZnVisLevels* vis = nullptr);
// Every prop of the whole map at minLevel and above (obstaclesOnly: those
// with a radius); levels below minLevel keep their props, the others are
// restored as they were.
void ZnGetPlacements(IZones* zones, uint32_t minLevel, bool obstaclesOnly, std::vector<ZnPlacement>* out);
