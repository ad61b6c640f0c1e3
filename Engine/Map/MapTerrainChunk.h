// The Terrain chunk's operations in the map's chunk table: an empty terrain
// over the map's rectangle for a map without one, the terrain imported from
// a bloated payload, and the expansion of a stripped payload when a client
// map is bloated. The contracts are those of MapChunk.h.
#pragma once

#include "Engine/Map/MapChunk.h"

void MapTerrainChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapTerrainChunkFree(uint32_t stage, MapData* map);
bool MapTerrainChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes,
                         const uint8_t data[], const char16_t deps[], MsProgress* progress, MapData* map);
bool MapTerrainChunkBloat(uint32_t stage, uint32_t mapType, uint32_t bytes, const uint8_t data[],
                          const char16_t deps[], MapBloatState* state, MsProgress* progress, TArray<uint8_t>* out);
