// The cloud layers: flat, soft-edged discs of cloud drawn at an altitude
// above the map. The zone blending hands the clouds one weight per record
// key each frame (Environment::m_cloudWeights); the two heaviest are kept,
// each becomes a model of the same disc with its record's cloud texture,
// drifting with the wind, and fading out as the eye nears its altitude.
// Where the terrain rises to a layer's altitude an alpha texture made from
// the terrain's heights fades the clouds, so mountains pierce the deck.
//
// The environment owns its clouds; the first EnvCloudsUpdate builds the
// models, so a map that never updates builds nothing. The discs lie around
// the origin: the map draws them under a view centred horizontally on the
// eye. Game thread only.
#pragma once

#include "Engine/Map/Environment/EnvSkyDome.h"

#include "Engine/Gr/GrTypes.h"
#include "Engine/Gr/Img/ImgTypes.h"

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>
#include <functional>
#include <vector>

struct Environment;

constexpr uint32_t ENV_CLOUD_ALPHA_SLOTS = 5;
constexpr uint32_t ENV_CLOUD_LAYERS = 2;
// The disc's texture coordinates run over 1 for every 56,144 world units.
constexpr float ENV_CLOUD_SPAN = 56144.0f;
constexpr float ENV_CLOUD_RADIUS = 28072.0f;
constexpr uint32_t ENV_CLOUD_RINGS = 7;
constexpr uint32_t ENV_CLOUD_RING_VERTICES = 24;
// Render layer, sort group and flags (no depth writes, both faces).
constexpr uint32_t ENV_CLOUD_LAYER = 4;
constexpr uint32_t ENV_CLOUD_SORT = 8;
constexpr uint32_t ENV_CLOUD_MATERIAL_FLAGS = 0xC0;

struct EnvClouds {
    // Alpha textures by altitude (null when a slot is empty).
    HGrTexture alpha[ENV_CLOUD_ALPHA_SLOTS] = {};
    float alphaKey[ENV_CLOUD_ALPHA_SLOTS] = {};
    bool alphaBuilt = false;
    // The kept layers' keys the models were built for, and their weights
    // this frame.
    bool layersBuilt = false;
    std::vector<int32_t> layerKeys;
    float layerWeight[ENV_CLOUD_LAYERS] = {};
    float scrollU = 0, scrollV = 0;
    HGrGeoset disc = nullptr;
    HGrModel models[ENV_CLOUD_LAYERS] = {};
    bool hasAlpha[ENV_CLOUD_LAYERS] = {};
};

// The terrain's heights for the alpha textures: w x h samples (one more
// than the cells each way), height(x, y) for x < w, y < h; z grows
// downwards, so an altitude is a negated height.
struct EnvCloudHeights {
    uint32_t w = 0, h = 0;
    std::function<float(uint32_t x, uint32_t y)> height;
};

EnvClouds* EnvCloudsConstruct();
// Closes the disc, the alpha textures and the layer models.
void EnvCloudsDestroy(EnvClouds* clouds);

// Rebuilds every alpha texture from the heights: one per distinct altitude
// of a record with clouds, a cloud texture and a terrain fade (at most
// five); the layers rebuild at the next update.
void EnvCloudsBuildAlpha(Environment* env, const EnvCloudHeights& heights);
// Once a frame from EnvUpdate: keeps the two heaviest layers, rebuilds the
// models when they or their order changed (or after a fade), and moves the
// drift along the wind.
void EnvCloudsUpdate(Environment* env, float seconds);
// Appends the layers' models for an eye at e.
void EnvCloudsDraw(Environment* env, const MathVec3& eye, TArray<HGrModel>* list);

// The disc: a centre and 7 rings of 24 vertices (169) and 900 indices.
void EnvCloudDisc(std::vector<EnvSkyVertex>* vertices, std::vector<uint16_t>* indices);
// The alpha texture's size for w x h samples: each side the power of two at
// or above it, halved.
Coord2u EnvCloudAlphaDims(uint32_t w, uint32_t h);
// The alpha byte of a terrain point at altitude a under a layer at altitude
// h with terrain fade f: opaque up to h - t, falling to 0 at h (t = 2fh).
uint8_t EnvCloudAlphaByte(float a, float h, float f);
// The layer's model alpha for an eye at altitude eyeAltitude: 0 at the
// layer, full from 500 units away, times opacity and weight.
uint32_t EnvCloudLayerAlpha(float eyeAltitude, float altitude, float opacity, float weight);
