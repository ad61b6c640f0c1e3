// The map as a whole: its rectangle in world units, a flag word whose top
// byte is the parameter version, and four values for the path and sight
// modules ("Map Parameters" chunk, kind 12). Held inside the map object and
// the bloat state.
//
// Payload (any stage; the bloat copies it): u32 magic 0x5943EEEF, u8 version
// 2, 4 x f32 rectangle, u32 flags, 4 x u32 values scrambled with a key made
// from the name of the file they were read from.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

struct MapDims;

constexpr uint32_t MAP_PARAMS_MAGIC = 0x5943EEEF;
constexpr uint8_t MAP_PARAMS_VERSION = 2;
constexpr uint32_t MAP_PARAMS_BYTES = 41;
constexpr uint32_t MAP_PARAMS_FLAG_V3 = 0x20;  // set for parameter version 3 and above
constexpr unsigned MAP_PARAMS_VALUES = 4;
// The largest map accepted: 128 chunks a side, which the spatial partition
// and the terrain's sample grid are sized for.
constexpr unsigned MAP_MAX_CHUNKS = 128;

struct MapParams {
    float x0, y0, x1, y1;
    uint32_t flags;
    uint32_t values[MAP_PARAMS_VALUES];
};

inline uint32_t MapParamsVersion(const MapParams& params) {
    return params.flags >> 24;
}

// The map's rectangle in world units, as the map's modules are made over it.
inline MathRect MapParamsRect(const MapParams& params) {
    return {params.x0, params.y0, params.x1, params.y1};
}

// The parameters of a map created without a file: dims are whole chunks,
// centred (an odd count puts the extra chunk on the positive side); version
// 3 flags, zero values, and the models' texture preference 1.
void MapParamsCreate(MapParams* params, MapDims dims);
// True when the payload was accepted (params unchanged otherwise). fileName
// is the name the values were scrambled for: the map's file-id path when it
// comes from the archive.
bool MapParamsLoad(MapParams* params, const char16_t fileName[], uint32_t bytes, const uint8_t data[]);
// The key the values are scrambled with for a file name (not empty).
uint32_t MapParamsKey(const char16_t fileName[]);
// Whether a rectangle can be a map: finite, x0 < x1 and y0 < y1, each side a
// whole number of chunks, at most MAP_MAX_CHUNKS of them.
bool MapParamsRectValid(const MapParams& params);
