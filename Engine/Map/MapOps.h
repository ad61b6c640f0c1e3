// Map-level entry points that reach a module of the calling thread's
// current map: cube maps, water height, the debug displays the game view's
// debug keys switch, and the pathing map drawn over the terrain. Unless
// said otherwise each needs a current map.
#pragma once

#include "Engine/Agent/Agent.h"
#include "Engine/Gr/GrTypes.h"

#include "Base/Rtl/Math.h"

#include <cstdint>

struct MapPathData;

// The cube texture nearest a point (owned by the map).
HGrTexture MapCubeMapFind(MathVec3 point);
// A new handle to the first cube sample's texture, or null (also without
// a current map). The caller closes it.
HGrTexture MapCubeMapGetFirst(uint32_t which);
// The water's surface height; 0 without water.
float MapGetWaterHeight();
// Copies the environment tagged toTag into the one tagged fromTag (the
// global record when fromTag is no tag); the server's fade message.
void MapEnvFade(uint32_t fromTag, uint32_t toTag, float seconds);
// The server's fireworks: the show's files (four particle textures, the
// sky texture, the sound) and its palette; and their end.
void MapEnvStartFireworks(const uint32_t fileIds[6], uint32_t palette);
void MapEnvStopFireworks();

void MapOccluderDebug();
void MapTerrainToggleBorders();
bool MapTerrainBordersShown();
void MapPathToggleDebug();
// True when the path data is idle (no path work pending); true without
// path data.
bool MapPathCheck();
// Shows or hides the pathing map on the terrain.
void MapTogglePathingTexture();

// What the path data offers these entry points; installed by the path
// module. Null entries mean the path data lacks that part.
struct MapPathHooks {
    // The tile map: dims and one byte per tile (non-zero = blocked).
    bool (*getTileMap)(const MapPathData* path, uint32_t* width, uint32_t* height, const uint8_t** tiles);
    bool (*isIdle)(const MapPathData* path);
    void (*toggleDebug)(MapPathData* path);
    // Up to maxCount points of a path from `from` toward `to` (the start not
    // included) within the search limit; *count 0 when there is none.
    void (*find)(MapPathData* path, const AgentPoint& from, const AgentPoint& to, float maxCost, unsigned maxCount,
                 unsigned* count, AgentPoint points[]);
    // The prop index and layer of a walkable plane above 0.
    void (*getProp)(const MapPathData* path, uint32_t plane, uint32_t* propIndex, uint32_t* layer);
    // The plane of a prop's walkable layer, 0 when it has none.
    uint32_t (*findPlane)(const MapPathData* path, uint32_t propIndex, uint32_t layer);
};
// The installed hooks (all null until the path module installs its own).
const MapPathHooks& MapGetPathHooks();
void MapSetPathHooks(const MapPathHooks* hooks);

// Texel value of a fully blocked tile: 15 in bits 11 to 14.
constexpr uint16_t MAP_PATH_TEXEL_BLOCKED = 0x7800;
// Resamples the tile map (w x h bytes) into dst (dstW x dstH texels,
// powers of two at least as large): each texel holds the blocked share of
// the tiles it covers, 0 to 15, in bits 11 to 14.
void MapPathTextureResample(uint32_t w, uint32_t h, const uint8_t src[], uint32_t dstW, uint32_t dstH,
                            uint16_t dst[]);
// The pathing texture's size for a tile map: width max(W, H) and height H
// for w and h rounded up to powers of two. False, with a log line, when a
// side is 0 or passes the device's largest texture (maxW x maxH).
bool MapPathTextureDims(uint32_t w, uint32_t h, uint32_t maxW, uint32_t maxH, uint32_t* dstW, uint32_t* dstH);
