// The line-of-sight build: the client computes the Sight data itself when
// it bloats a map, from the props (and zone props) just bloated and the
// convex collision solids of their model files.
#pragma once

#include "Engine/Map/Props/PrApi.h"

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <array>
#include <cstdint>
#include <vector>

// One obstacle instance.
struct StSource {
    const char16_t* modelName;
    MathVec3 position, forward, up;
    float scale;
    uint32_t key;  // ST_NO_KEY for none
};

// A model file's solids: one flag word and one plane count per solid, the
// planes {nx, ny, nz, d} in sequence. False when it has no collision data.
using StSolidReader = bool (*)(const char16_t modelName[], std::vector<uint32_t>* flags,
                               std::vector<uint32_t>* planeCounts, std::vector<std::array<float, 4>>* planes);
// Tests put in their own reader; null restores the model files' reader.
void StSetSolidReader(StSolidReader reader);

// The sources of the props: every prop without flag 0x80.
void StSourcesFromProps(const MapProps* props, TArray<StSource>* out);

// The tree, placements and models blobs of the Sight payload.
void StBuild(const TArray<StSource>& sources, const MathRect& mapRect, TArray<uint8_t>* tree,
             TArray<uint8_t>* placements, TArray<uint8_t>* models);

// Reads the stripped payload (header and end tag) and appends the bloated
// one built from the props. False when the header or end tag is wrong or
// there are no props.
bool StBloat(const MathRect& mapRect, uint32_t stripDataLength, const uint8_t stripData[], const MapProps* props,
             TArray<uint8_t>* buffer);

// The vertices of a convex solid: every point where three planes meet
// (|n_i . (n_j x n_k)| at least 0.01) that lies within 0.01 of every
// plane's inside. Exposed for tests.
void StSolidVertices(const std::array<float, 4> planes[], uint32_t count, std::vector<std::array<double, 3>>* out);
