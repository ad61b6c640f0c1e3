// Zone population: which props stand in one zone-map chunk (a square of
// 96 x 2^level units), with which variant, orientation and scale. The result
// depends only on the map data and the chunk: the generator is seeded from
// the chunk and the zone, so a dropped chunk comes back the same and every
// client places the same props. The zone map asks for chunks as they come
// into range. Game thread only.
#pragma once

#include "Engine/Map/Zones/ZnApi.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr float ZONE_CHUNK_SIZE = 96.0f;  // level-0 chunk side
constexpr uint32_t ZONE_CANDIDATES = 5;

struct ZnProp {
    uint32_t textureId = 0;  // level 0: the ground-cover texture id (1-based), 0 when it has none
    uint8_t level = 0;
    uint8_t variant = 0;  // index into the definition's variant arrays
    MathVec3 position = {};
    MathVec3 forward = {};
    MathVec3 up = {};
    float scale = 1;
    float fadeTimer = 1.5f;
    float opacity = 1.0f;
    const ZnDef* def = nullptr;
    const ZnDefModel* entry = nullptr;
    uint32_t drawFrame = 0xFFFFFFFF;
    bool dark = false;  // created in complete darkness
};

// A chunk's props in candidate order, and bit k set for an occupied
// candidate k.
struct ZnChunkProps {
    uint32_t occupancy = 0;
    std::vector<ZnProp> props;
};

// The props of a coarser chunk, or null when it holds none (or is out of
// the zone map's reach).
using ZnChunkLookup = std::function<const ZnChunkProps*(uint32_t level, int32_t x, int32_t y)>;

// What ZnGetPlacements reports of one prop.
struct ZnPlacement {
    const std::u16string* name = nullptr;  // the variant's model file
    MathVec3 position = {};
    MathVec3 forward = {};
    MathVec3 up = {};
    float radius = 0;
    float scale = 1;
};

// The map's extent in chunks of a level: the rectangle divided by the chunk
// side, rounded to the nearest whole chunk.
MathRectI ZnLevelBounds(const MathRect& mapRect, uint32_t level);
// The value noise at a chunk, for a zone seed and frequency.
float ZnNoise(int32_t x, int32_t y, uint32_t seed, float frequency);
const float* ZnNoiseTable();

// Terrain test results.
enum : uint32_t {
    ZN_TERRAIN_ACCEPT = 0,
    ZN_TERRAIN_ACCEPT_DARK = 1,
    ZN_TERRAIN_REJECT = 2,
};
// Whether the slope rule of the flags lets a prop stand on ground of this
// normal (gentle-only refuses slopes above 30.03 degrees, steep-only those
// below 60.02 degrees).
bool ZnSlopeAllowed(uint32_t flags, const MathVec3& normal);
// The prop's forward and up vectors for yaw a (radians), flags and the
// ground normal.
void ZnOrient(float yaw, uint32_t flags, const MathVec3& normal, MathVec3* forward, MathVec3* up);

// Fills out with the chunk's props (none when nothing grows there).
// coarser answers the collision test against larger props.
void ZnPopulateChunk(IZones* zones, uint32_t level, int32_t x, int32_t y, const ZnChunkLookup& coarser,
                     ZnChunkProps* out);
