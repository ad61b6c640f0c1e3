// A map's environment: the global parameter record that holds for the
// whole map, and zones (circles or polygons of the ground) with records of
// their own. Each frame the records of the zones around the player's focus
// are blended by weight with the global record, and the blend drives the
// device fog and haze, post-processing, the wind that sways models, the sun
// and fill lights, and the sky and cloud layers' choice of records. Tagged
// zones let scripts and the server swap one zone's values (or the global
// record's) for another's (EnvFade).
//
// The map loader owns the environment: EnvCreateDefault for a map without
// an Environment chunk, EnvLoad for one with it, EnvDestroy with the map.
// Game thread only; the shared names are program-wide (EnvNames.h).
#pragma once

#include "Engine/Map/Environment/EnvLayerWeights.h"
#include "Engine/Map/Environment/EnvLight.h"
#include "Engine/Map/Environment/EnvRecord.h"

#include "Engine/Services/Partition.h"

#include "Engine/Gr/GrTypes.h"

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>
#include <memory>
#include <vector>

struct EnvClouds;
struct EnvFireworks;
struct EnvSky;

constexpr uint32_t ENV_TAG_GLOBAL = 0xFFFFFFFF;  // a tag's index naming the global zone

struct EnvTag {
    uint32_t tagId = 0;
    uint32_t index = ENV_TAG_GLOBAL;  // the zone's index in envArray
    uint32_t disabled = 0;            // such a zone is left out of blending but serves as a fade's source
};

struct EnvZone {
    EnvRecord record = {};
    int32_t index = -1;  // position in envArray; -1 for the global zone
    PartitionEntry entry;
    EnvTag* tag = nullptr;
    TArray<MathVec2> polygon{32};  // empty for a circle zone
};

struct Environment {
    // The records the cloud layers and the sky may show this frame, by key.
    EnvLayerWeights m_cloudWeights;
    EnvLayerWeights m_skyWeights;
    // Set by a fade or a change of show: clouds and sky rebuild their layers.
    bool m_cloudsInvalid = true;
    bool m_skyInvalid = true;
    float m_skyFarDist = 0;
    EnvSky* m_sky = nullptr;
    EnvClouds* m_clouds = nullptr;
    // A fireworks show while one runs, and the global record it replaced
    // with night values.
    EnvFireworks* m_fireworks = nullptr;
    EnvRecord m_saved = {};
    EnvLight m_light;
    EnvRecord m_current = {};  // the record the last update blended
    uint32_t m_waterVisible = 0;
    float m_fogScale = 1.0f;  // the fog scale of the fog now on the device
    MathVec3 m_windDir = {1, 0, 0};
    MathVec3 m_wind = {0, 0, 0};  // the wind last handed to the models
    EnvZone m_global;
    TArray<EnvZone*> envArray{64};
    Partition m_partition;
    std::vector<std::unique_ptr<EnvTag>> m_tags;  // in payload order
    MathRect m_rect = {};
    TArray<void*> m_scratch{64};  // the zone query's
};

// A new environment over the map rectangle with the default global record,
// no zones and no tags.
Environment* EnvCreateDefault(const MathRect& rect);
// The Environment chunk's payload (EnvDataImport.h) made ready for frames;
// null when the payload is refused.
Environment* EnvLoad(const MathRect& rect, uint32_t bytes, const uint8_t data[], const char16_t deps[]);
void EnvDestroy(Environment* env);

// Blends the zones around the focus and hands the result to the device fog
// and haze, post-processing, the wind and the lights. viewDir is a unit
// vector.
void EnvUpdate(Environment* env, float seconds, const MathVec3& focus, const MathVec3& viewDir);
// Appends the sky's models (the dome and the sun) and the cloud layers',
// placed around the origin: the caller draws them under a view centred horizontally on the
// eye.
void EnvDraw(Environment* env, const MathVec3& eye, TArray<HGrModel>* list);
// Starts a fireworks show unless one runs: four particle texture names, a
// sky texture to cache, a sound (names may be null) and the palette (any
// value but 0 is the second). The global record takes night values (dim
// lights, black fog, no sun, the sky's ramp without its clouds) until
// EnvStopFireworks (or EnvDestroy) gives it back.
void EnvStartFireworks(Environment* env, const char16_t* const textures[4], const char16_t skyTexture[],
                       const char16_t sound[], uint32_t palette);
void EnvStopFireworks(Environment* env);
// Copies the record of the zone tagged `to` into the zone tagged `from`
// (the global record when `from` is not a tag); at once, whatever the
// seconds. An unknown `to` is logged and changes nothing.
void EnvFade(Environment* env, uint32_t fromTag, uint32_t toTag, float seconds);

// Whether and how much a zone applies at the point: 1 inside a circle's
// inner radius, falling linearly in the squared distance to 0 at the outer
// radius; inside a polygon, the squared distance to its nearest edge over
// the fade width, up to 1.
bool EnvZoneWeight(const MathVec2& point, const EnvZone& zone, float* weight);
// The first tag of that id, or null.
EnvTag* EnvFindTag(Environment* env, uint32_t tagId);

// Light parameters of the current (which 0) or global (which 1) record.
struct EnvLightParams {
    EnvColor color1;
    float intensity1;
    EnvColor color2;
    float intensity2;
    float sunAngle;
};
EnvLightParams EnvGetLightParams(const Environment* env, uint32_t which);
MathVec3 EnvGetSunDir(const Environment* env);
EnvColor EnvGetFogColor(const Environment* env);
// Fog end x (s + 0.5 when the fog scale s is above 1, else s).
float EnvGetFogEnd(const Environment* env);
// The program's fog scale (map display preferences), at least 0.1.
void EnvSetFogScale(float scale);
float EnvGetFogScale();
float EnvGetWaterLevel(const Environment* env);
uint32_t EnvGetWaterKind(const Environment* env);
uint32_t EnvGetWaterFlags(const Environment* env);
uint32_t EnvGetWaterVisible(const Environment* env);
// Wind speed / 800: how far models sway.
float EnvGetWindSway(const Environment* env);
void EnvSelectLightZone(const Environment* env, uint32_t zone);

// Building blocks of the import and of EnvCreateDefault.
Environment* EnvConstruct();
EnvZone* EnvZoneConstruct();
// Lights, partition and device fog once the zones are in.
void EnvInit(Environment* env, const MathRect& rect);
// Frees a constructed environment (no device calls; EnvDestroy makes them).
void EnvFree(Environment* env);
// The wind clock back to 0 (tests).
void EnvResetWindClock();
// Rounds a blended colour to bytes.
EnvColor EnvColorToBytes(const float bgra[4]);
