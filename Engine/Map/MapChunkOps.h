// The chunk operations of the kinds the map itself owns (header, parameters,
// mission) and of the map's own modules, named in the chunk table. The contracts are those of MapChunk.h.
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

// The modules' rows: lights, visibility heights, collision, locations,
// ambient sound, cube maps and the environment.
void MapLightChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapLightChunkFree(uint32_t stage, MapData* map);
bool MapLightChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes, const uint8_t data[],
                    const char16_t deps[], MsProgress* progress, MapData* map);
void MapVisChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapVisChunkFree(uint32_t stage, MapData* map);
bool MapVisChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes, const uint8_t data[],
                    const char16_t deps[], MsProgress* progress, MapData* map);
void MapCollChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapCollChunkFree(uint32_t stage, MapData* map);
bool MapCollChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes, const uint8_t data[],
                    const char16_t deps[], MsProgress* progress, MapData* map);
void MapLocChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapLocChunkFree(uint32_t stage, MapData* map);
bool MapLocChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes, const uint8_t data[],
                    const char16_t deps[], MsProgress* progress, MapData* map);
void MapSoundChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapSoundChunkFree(uint32_t stage, MapData* map);
bool MapSoundChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes, const uint8_t data[],
                    const char16_t deps[], MsProgress* progress, MapData* map);
void MapOccChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapOccChunkFree(uint32_t stage, MapData* map);
bool MapOccChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes, const uint8_t data[],
                     const char16_t deps[], MsProgress* progress, MapData* map);
void MapCubeChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapCubeChunkFree(uint32_t stage, MapData* map);
bool MapCubeChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes, const uint8_t data[],
                    const char16_t deps[], MsProgress* progress, MapData* map);
// Water (kind 6): a map without the chunk gets an empty water object.
void MapWaterChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapWaterChunkFree(uint32_t stage, MapData* map);
bool MapWaterChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes,
                       const uint8_t data[], const char16_t deps[], MsProgress* progress, MapData* map);
// Shore (kind 16): a map without the chunk gets an empty shore.
void MapShoreChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapShoreChunkFree(uint32_t stage, MapData* map);
bool MapShoreChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes,
                       const uint8_t data[], const char16_t deps[], MsProgress* progress, MapData* map);
void MapEnvChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapEnvChunkFree(uint32_t stage, MapData* map);
bool MapEnvChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes, const uint8_t data[],
                     const char16_t deps[], MsProgress* progress, MapData* map);
// The cloud layers' alpha textures from the terrain's heights (a map with
// an environment and a terrain, on the device's thread).
void MapEnvBuildCloudAlpha(MapData* map);
bool MapCollChunkBloat(uint32_t stage, uint32_t mapType, uint32_t bytes, const uint8_t data[], const char16_t deps[],
                     MapBloatState* state, MsProgress* progress, TArray<uint8_t>* out);
bool MapLocChunkBloat(uint32_t stage, uint32_t mapType, uint32_t bytes, const uint8_t data[], const char16_t deps[],
                     MapBloatState* state, MsProgress* progress, TArray<uint8_t>* out);

// Zones of procedural props.
void MapZonesChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapZonesChunkFree(uint32_t stage, MapData* map);
bool MapZonesChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes,
                       const uint8_t data[], const char16_t deps[], MsProgress* progress, MapData* map);
bool MapZonesChunkBloat(uint32_t stage, uint32_t mapType, uint32_t bytes, const uint8_t data[], const char16_t deps[],
                        MapBloatState* state, MsProgress* progress, TArray<uint8_t>* out);

// Props and line of sight.
void MapPropsChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapPropsChunkFree(uint32_t stage, MapData* map);
bool MapPropsChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes,
                       const uint8_t data[], const char16_t deps[], MsProgress* progress, MapData* map);
bool MapPropsChunkBloat(uint32_t stage, uint32_t mapType, uint32_t bytes, const uint8_t data[], const char16_t deps[],
                        MapBloatState* state, MsProgress* progress, TArray<uint8_t>* out);
void MapSightChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapSightChunkFree(uint32_t stage, MapData* map);
bool MapSightChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes,
                       const uint8_t data[], const char16_t deps[], MsProgress* progress, MapData* map);
bool MapSightChunkBloat(uint32_t stage, uint32_t mapType, uint32_t bytes, const uint8_t data[], const char16_t deps[],
                        MapBloatState* state, MsProgress* progress, TArray<uint8_t>* out);

// The path-finder bridge (PathEngine/PeBridge.h); the bloat copies its
// chunk as it is.
void MapPeChunkCreate(MapDims dims, uint32_t mapType, uint32_t stage, MsProgress* progress, MapData* map);
void MapPeChunkFree(uint32_t stage, MapData* map);
bool MapPeChunkLoad(uint32_t stage, const char16_t fileName[], uint32_t mapType, uint32_t bytes, const uint8_t data[],
                    const char16_t deps[], MsProgress* progress, MapData* map);
