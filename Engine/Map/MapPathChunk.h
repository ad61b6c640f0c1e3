// The Path row of the chunk table (kind 8): the map's path data, made with a
// single start point when the map has no path chunk, loaded from the bloated
// chunk, and built from the stripped one when a downloaded map is bloated.
// Its hooks give the map's entry points the tile map and the sync state.
#pragma once

#include "Engine/Map/MapChunk.h"
#include "Engine/Map/MapOps.h"

struct PathState;

void MapPathChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapPathChunkFree(uint32_t stage, MapData* map);
bool MapPathChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes,
                      const uint8_t data[], const char16_t deps[], MsProgress* progress, MapData* map);
// Builds the full chunk from the stripped one over the terrain the bloat
// made earlier. Collision outlines, the props' walkable layers and the
// zones' obstacles are not handed over yet: the ground is built from the
// terrain and the start points alone.
bool MapPathChunkBloat(uint32_t stage, uint32_t mapType, uint32_t bytes, const uint8_t data[],
                       const char16_t deps[], MapBloatState* state, MsProgress* progress,
                       TArray<uint8_t>* out);

// The path data's own state, for its hooks and tests.
PathState* MapPathGetState(const MapPathData* path);
// The hooks the path data offers: the tile map (made once, on first use)
// and whether the data is in step with the server's.
const MapPathHooks& MapPathDataHooks();
