// The sky around the eye: an outer dome carrying, for each of at most two
// blended sky records, its colour ramp with a rotating cloud texture over
// it; on a device with pixel programs an inner dome, smaller, carrying each
// record's third texture tinted by the horizon haze, and the domes fading
// into the haze near the horizon (EnvSkyMaterial.h); and a textured sun
// billboard opposite the sun's light. The zone blending hands the sky one
// weight per record key each frame (Environment::m_skyWeights); the sky
// keeps the two heaviest, builds the domes' materials for them when they
// change and blends them by weight (through shader constants, or the outer
// dome's colour on a device without pixel programs).
//
// The environment owns its sky; the first EnvSkyUpdate builds it, so a map
// that never updates (a tool's) builds nothing. The dome and the sun are
// placed around the origin: the map draws them under a view centred
// horizontally on the eye. Game thread only.
#pragma once

#include "Engine/Map/Environment/EnvRecord.h"

#include "Engine/Gr/GrTypes.h"

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct Environment;

constexpr uint32_t ENV_SKY_MAX_LAYERS = 2;
// Ramp textures the sky keeps loaded for the environment's life.
constexpr uint32_t ENV_SKY_CACHE_MAX = 1024;
// The dome's render layer and sort groups (the dome opaque, the sun blended).
constexpr uint32_t ENV_SKY_LAYER = 4;
constexpr uint32_t ENV_SKY_DOME_SORT = 3;
constexpr uint32_t ENV_SKY_SUN_SORT = 4;
// No depth writes, both faces, no fog: the sky lies past everything.
constexpr uint32_t ENV_SKY_MATERIAL_FLAGS = 0x1C0;
// The programmed domes' material flags: the outer dome's haze is its fog.
constexpr uint32_t ENV_SKY_OUTER_PROGRAM_FLAGS = 0xC0;
constexpr uint32_t ENV_SKY_INNER_PROGRAM_FLAGS = 0x1C1;
// The capability bits of pixel programs the domes' programs need.
constexpr uint32_t ENV_SKY_CAPS_PROGRAMS = 0x8000 | 0x2000000;
// A haze height of 0: no haze.
constexpr float ENV_SKY_NO_HAZE = 1e8f;

struct EnvSky {
    bool initialised = false;
    bool layersBuilt = false;
    uint32_t thirdTexture = 1;  // a kept record names a third texture
    float domeDistance = 0;
    float rotation[2] = {0.0f, 1.5707964f};  // radians; the second starts a quarter turn ahead
    bool useShaders = false;
    bool outerProgrammed = false;  // the outer dome's material is its program's
    HGrModel outerDome = nullptr;
    HGrModel innerDome = nullptr;  // only with shaders
    HGrModel sun = nullptr;
    HGrTexture placeholder = nullptr;  // transparent black, for every missing texture
    std::unordered_map<std::u16string, HGrTexture> cache;
    std::vector<int32_t> layerKeys;  // the keys the dome's material was built for
    // What the material blends: the kept layers and whether each has a cloud texture.
    uint32_t layerCount = 0;
    bool layerSecond[ENV_SKY_MAX_LAYERS] = {};
};

EnvSky* EnvSkyConstruct();
// Closes every model, texture and cache entry.
void EnvSkyDestroy(EnvSky* sky);

// Once a frame from EnvUpdate, after the lights, with the blended record
// (env->m_current still holds the previous frame's).
void EnvSkyUpdate(Environment* env, float seconds, const EnvRecord& blended);
// Appends the dome and the sun.
void EnvSkyDraw(EnvSky* sky, const EnvRecord& current, TArray<HGrModel>* list);
// Caches the texture of one name (none for null or a cached name).
void EnvSkyPreload(EnvSky* sky, const char16_t name[]);

// The sun billboard's four corners (opposite the unit light direction s,
// half side h, at distance d): top left, top right, bottom left, bottom
// right, with up towards -z.
void EnvSkySunCorners(const MathVec3& s, float h, float d, MathVec3 corners[4]);
// The dome colour that blends two layers (all four bytes 255 - w0 x 255).
uint32_t EnvSkyBlendColor(float firstWeight);
// The cloud texture's horizontal scroll for a rotation: its turns, 0 to 1.
float EnvSkyScroll(float rotation);
// The haze constant of a record's sky group: (1 / h^2, -offset, 0, 0) for
// haze height h, ENV_SKY_NO_HAZE for h 0.
void EnvSkyHazeScale(const EnvRecord& record, float out[4]);
// The inner dome's size against the outer: 0.5 + 0.5 x min(scale, 0.95).
float EnvSkyInnerScale(float innerScale);
