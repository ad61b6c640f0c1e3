// The surf along the coastlines: chains (authored polylines on the water,
// each with its texture, opacity, height over the water and wave
// frequency) read from the map's Shore chunk, the strips' colour from the
// sun and ambient light, and the waves' animation, two instances of every
// strip running half a cycle apart. The strips are built only in the map
// chunks around the camera (ShrMap.h). The map owns the shore (chunk kind
// 16). Game thread only.
#pragma once

#include "Engine/Gr/GrTypes.h"

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t SHR_MAGIC = 0x53484F52;  // "ROHS"
constexpr uint32_t SHR_VERSION = 3;
// The second instance's texture u offset.
constexpr float SHR_SECOND_U = -0.65f;

struct ShrChain {
    float waveFrequency = 0;  // waves a second; 0 holds the phase at 0.5
    float bounds[4] = {};     // min x, min y, max x, max y
    float zOffset = 0;        // above the water
    uint32_t loop = 0;        // 1: the last point joins the first
    float alpha = 1;          // opacity at the shoreline, 0 to 1
    std::u16string texture;
    std::vector<MathVec2> points;  // at least two
    // The texture's width and height once asked (ShrChainTextureSize).
    uint32_t textureSize[2] = {};
};

// The strips of one map chunk: one submodel per chain that enters it, in
// two models (the wave's two instances) sharing geometry and materials.
struct ShrCell {
    std::vector<float> frequency;  // each submodel's chain's
    HGrModel a = nullptr;
    HGrModel b = nullptr;
};

constexpr int32_t SHR_GRID_SIDE = 11;
constexpr float SHR_CHUNK_UNITS = 3072.0f;

struct MapShore {
    MathRect rect = {};
    std::vector<ShrChain> chains;
    MathVec3 sunDir = {0, 0, 1};
    uint8_t color[3] = {0xFF, 0xFF, 0xFF};  // the strips' b, g, r
    double clock = 0;
    float z = 0;  // the strips' height: the water's, never below the zero level
    // The grid of cells around the camera: the camera of the last update
    // (clamped to the map), the chunk rectangles {x0, y0, x1, y1} (upper
    // bounds exclusive) of the cells in use and of the whole map, and the
    // chunk held by cell 0. Chunks count from the map's lower left corner.
    MathVec3 camera = {};
    int32_t active[4] = {};
    int32_t chunks[4] = {};
    int32_t origin[2] = {};
    std::vector<ShrCell> cells;
};

// One instance of a strip at a wave phase: its alpha byte and texture v
// offset.
struct ShrWave {
    uint8_t alpha;
    float v;
};

MapShore* ShrCreate(const MathRect& rect);
// The Shore chunk's payload; null, with the reason logged, when it is
// refused (a bad signature or version, a record past the end, an alpha
// outside 0 to 1, a chain of fewer than two points, a texture index past
// the dependency names, no end tag).
MapShore* ShrLoad(const MathRect& rect, uint32_t bytes, const uint8_t data[], const char16_t deps[]);
void ShrDestroy(MapShore* shore);

// The strips' colour: the sun's light along the downward axis (sunDir.z)
// times the diffuse colour and intensity, plus the ambient's, per channel.
void ShrSetLighting(MapShore* shore, const MathVec3& sunDir, const uint8_t diffuse[3], float diffuseIntensity,
                    const uint8_t ambient[3], float ambientIntensity);
// Moves the grid with the camera (building the chunks that come into it),
// then runs the clock and animates the strips at their height (water z
// above the zero level counts as 0).
void ShrUpdate(MapShore* shore, float seconds, float waterZ, const MathVec3& camera);
// Appends the strip models of the cells whose chunks are visible: words
// holds a bit per chunk of the visibility window of 25 x 25 chunks round
// the camera's chunk (one word per row, the top row first, bit k column k).
void ShrGather(MapShore* shore, const uint32_t* words, TArray<HGrModel>* list);
// The chain's texture size, read once; 128 x 128 (and a log line) when the
// texture gives none.
void ShrChainTextureSize(ShrChain* chain, uint32_t size[2]);

// The two instances' phases of a chain of frequency f at the clock.
void ShrWavePhases(double clock, float frequency, float phases[2]);
// An instance at phase c: a wave sliding up the strip as it shows, then
// back as it fades.
ShrWave ShrWaveAt(float c);
