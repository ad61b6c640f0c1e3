// Zone population: which props stand in one zone-map chunk (a square of
// 96 x 2^level units), with which variant, orientation and scale. The result
// depends only on the map data and the chunk: the generator is seeded from
// the chunk and the zone, so a dropped chunk comes back the same and every
// client places the same props. The zone map asks for chunks as they come
// into range. Game thread only.
#pragma once

#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Map/Zones/ZnProp.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
