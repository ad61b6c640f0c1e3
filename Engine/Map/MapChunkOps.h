// The chunk operations of the kinds the map itself owns (header, parameters,
// mission), named in the chunk table. The contracts are those of MapChunk.h.
#pragma once

#include "Engine/Map/MapChunk.h"

bool MapHeaderLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes, const uint8_t data[],
                   const char16_t deps[], MsProgress* progress, MapData* map);

void MapParamsChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
bool MapParamsChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes,
                        const uint8_t data[], const char16_t deps[], MsProgress* progress, MapData* map);
bool MapParamsChunkBloat(uint32_t stage, uint32_t mapType, uint32_t bytes, const uint8_t data[], const char16_t deps[],
                         MapBloatState* state, MsProgress* progress, TArray<uint8_t>* out);

void MapMissionChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
bool MapMissionChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes,
                         const uint8_t data[], const char16_t deps[], MsProgress* progress, MapData* map);
