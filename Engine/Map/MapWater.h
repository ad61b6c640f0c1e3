// The map's water: one flat surface at the water level, a disc around the
// viewer textured with a scrolling pattern, the reflection of the scene
// and, on devices with programmable pixels, a perturbation of the
// reflection and a view-angle (Fresnel) ramp.
//
// The map owns the object (the Water chunk, kind 6: a version word and the
// reflection quality; its dependency list names 32 noise textures). Each
// frame the map hands it the environment's blended water values
// (MapWaterUpdate), adds its model to the frame when water can be seen
// (MapWaterGather) and renders the mirrored scene into its reflection
// target first (MapWaterDrawReflection).
//
// Five techniques, the best the device takes:
//   0 pattern only; 1 reflection and 32 animated noise layers; 2 reflection
//   perturbed by a bump map; 3 reflection perturbed, Fresnel ramp and
//   pattern in one program; 4 as 3 with a sun highlight.
// Game thread only. The animation state (waves, scrolling, noise cycle) is
// shared by all water objects.
#pragma once

#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrTypes.h"

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>
#include <string>

constexpr uint32_t MAP_WATER_TECHNIQUES = 5;
constexpr uint32_t MAP_WATER_NONE = 5;  // no technique chosen yet
constexpr uint32_t MAP_WATER_NOISE_LAYERS = 32;
constexpr float MAP_WATER_RADIUS = 28072.0f;
constexpr uint32_t MAP_WATER_DISC_VERTICES = 385;
constexpr uint32_t MAP_WATER_DISC_INDICES = 2142;

// The capability bits of the device's metric 19 the water reads.
constexpr uint32_t MAP_WATER_CAP_PROGRAM_MATERIAL = 0x200;
constexpr uint32_t MAP_WATER_CAP_PIXEL_A = 0x8000;
constexpr uint32_t MAP_WATER_CAP_PIXEL_B = 0x2000000;
constexpr uint32_t MAP_WATER_CAP_REFLECTION = 0x100000;
// Below this much video memory the reflection target stays small.
constexpr uint32_t MAP_WATER_HIGH_QUALITY_MEMORY = 0x4000000;

// The environment's blended water values for one frame.
struct MapWaterParams {
    float level = 0;  // altitude of the surface (positive upwards)
    float radius = MAP_WATER_RADIUS;
    float waveAmplitude = 0;
    float noiseScale = 0;
    float perturbStrength = 0;
    float perturbScroll = 0;
    float patternScale = 0;
    float patternScroll = 0;
    float fresnel = 0;
    float specular = 0;
    float specularSize = 0;
    float flowX = 0, flowY = 0;
    uint32_t absorption = 0;  // ARGB
    uint32_t pattern = 0;     // ARGB
};

struct MapWater {
    uint32_t supported[MAP_WATER_TECHNIQUES] = {1, 1, 1, 1, 1};
    uint32_t colorCache = 0xC0C0C0C0;
    float radius = MAP_WATER_RADIUS;
    HGrMaterial material[MAP_WATER_NOISE_LAYERS] = {};
    HGrModel model = nullptr;
    std::u16string noiseNames[MAP_WATER_NOISE_LAYERS];  // empty: solid layers
    std::u16string patternName, perturbName;
    uint32_t reflectQuality = 0;  // 0 low, 1 high
    float z = 0;                  // surface height (z grows downwards)
    uint32_t technique = MAP_WATER_NONE;
    HGrTexture colorTexture = nullptr;
    HGrTexture fresnelTexture = nullptr;
    HGrTexture noise[MAP_WATER_NOISE_LAYERS] = {};
    HGrTexture patternTexture = nullptr;
    // The pattern texture is the built-in one (no name, or its file did not
    // load): the programs take its one colour without sampling it.
    bool noPattern = false;
    HGrTexture perturbTexture = nullptr;
    HGrTexture reflection = nullptr;
    uint32_t reflectionSize[2] = {0, 0};
    HGrTexture specularTexture = nullptr;
    uint32_t visible = 1;
    bool reflectionWanted = false;
    // The names last handed over by the map's frame (change detection).
    std::u16string givenPattern, givenPerturb;
    bool namesGiven = false;
    // The disc's centre in the world (the viewer: the disc is drawn around
    // the eye) and the eye's height.
    MathVec3 viewer = {0, 0, 0};
};

// --- The object and its chunk -------------------------------------------
MapWater* MapWaterCreate();
// payload: version u32 (1), quality u8 (0 low, else high); no payload is
// high quality, any other payload low. deps: the dependency list (names
// ended by zero, the list by a second zero). Fewer than 32 non-empty
// names gives no noise names (solid layers), with a log line.
MapWater* MapWaterLoad(uint32_t bytes, const uint8_t data[], const char16_t deps[]);
void MapWaterDestroy(MapWater* water);
float MapWaterGetLevel(const MapWater* water);
// A new name drops everything; the next update rebuilds (empty: none).
void MapWaterSetPatternTexture(MapWater* water, const char16_t name[]);
void MapWaterSetPerturbationTexture(MapWater* water, const char16_t name[]);

// --- Per frame -------------------------------------------------------------
// Where the viewer stands this frame (before the update).
void MapWaterSetViewer(MapWater* water, const MathVec3& eye);
// Waves, technique, transforms, constants and noise cycle; answers whether
// a reflection is wanted. sunColor is ARGB. Needs a created device. A
// water whose colours' alphas are both 0 is not drawn and builds nothing.
bool MapWaterUpdate(MapWater* water, float dt, const MathVec3& focus, const MathVec3& sunDir, uint32_t sunColor,
                    const MapWaterParams& params);
void MapWaterGather(const MapWater* water, TArray<HGrModel>* list);
// Renders the models (captured under the mirrored camera) into the
// reflection target, clipped to what lies above the surface, over the
// backdrop colour (ARGB; the map's fog colour).
void MapWaterDrawReflection(MapWater* water, uint32_t count, const HGrModel models[], uint32_t backdrop);

// --- The rules, for the frame and the tests --------------------------------
// The technique the parameters ask for.
uint32_t MapWaterWantedTechnique(const MapWaterParams& params);
// Clears supported[] for what the capability word cannot do.
void MapWaterApplyCaps(uint32_t caps, uint32_t supported[MAP_WATER_TECHNIQUES]);
// Tries 4, 3, 2, then 1 as far as wanted and supported allow; a technique
// whose build fails (tryBuild false) is marked unsupported; 0 remains.
template <typename Try>
uint32_t MapWaterChooseTechnique(uint32_t wanted, uint32_t supported[MAP_WATER_TECHNIQUES], Try tryBuild) {
    for (uint32_t t = 4; t >= 1; --t) {
        if (wanted < t || !supported[t])
            continue;
        if (tryBuild(t))
            return t;
        supported[t] = 0;
    }
    return 0;
}
// Whether a technique uses the reflection target.
bool MapWaterUsesReflection(uint32_t technique);
// The reflection target's size for a back buffer of width x height; a
// high quality (1) below 64 MB of video memory falls to low (0) in *quality.
void MapWaterReflectionSize(uint32_t* quality, uint32_t videoMemory, uint32_t width, uint32_t height,
                            uint32_t size[2]);
// Texels of the generated textures at level size n.
uint8_t MapWaterFresnelTexel(uint32_t i, uint32_t n);
void MapWaterPerturbTexel(uint32_t row, uint32_t column, uint32_t n, float amplitude, int8_t* du, int8_t* dv);
uint8_t MapWaterSpecularTexel(uint32_t row, uint32_t column, uint32_t n);
// The disc: 385 positions (x, y, z) and 2142 indices.
void MapWaterDisc(float radius, float positions[MAP_WATER_DISC_VERTICES][3],
                  uint16_t indices[MAP_WATER_DISC_INDICES]);

// The shared animation state (tests read and reset it).
struct MapWaterAnimation {
    float phase[3] = {0, 0, 0};
    float offset0[2] = {0, 0};
    float offset2[2] = {0, 0};
    float layerPosition = 0;
    uint32_t layer = 0;
};
MapWaterAnimation* MapWaterGetAnimation();
// The first step of the update: the three waves advance, the surface height
// (z grows downwards) is answered.
float MapWaterWaves(MapWaterAnimation* anim, float dt, float waveAmplitude, float level);
// The noise cycle of technique 1: answers the layer now current.
uint32_t MapWaterNoiseStep(MapWaterAnimation* anim, float dt, float noiseScale);
