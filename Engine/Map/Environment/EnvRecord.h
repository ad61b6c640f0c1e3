// The environment's parameter record: what one zone (or the whole map)
// says about clouds, post-processing, fog, light, sky, water and wind. The
// map's global record and every zone hold one; the blending of the zones
// around the player produces one each frame.
//
// Colours are bytes b, g, r, a, the memory order of a 32-bit ARGB value.
// Names point at the shared copies of EnvNames.h (never owned by a record).
#pragma once

#include <cstdint>

// Which groups a record sets (the global record sets all).
enum : uint32_t {
    ENV_GROUP_CLOUD = 0x1,
    ENV_GROUP_POST = 0x2,
    ENV_GROUP_FOG = 0x4,
    ENV_GROUP_LIGHT = 0x8,
    ENV_GROUP_NAME = 0x20,
    ENV_GROUP_SKY = 0x40,
    ENV_GROUP_WATER = 0x80,
    ENV_GROUP_WIND = 0x100,
    ENV_GROUP_ALL = 0xFFFFFFFF,
};

struct EnvColor {
    uint8_t b, g, r, a;
};

inline bool operator==(const EnvColor& x, const EnvColor& y) {
    return x.b == y.b && x.g == y.g && x.r == y.r && x.a == y.a;
}

constexpr uint32_t ENV_RECORD_NAMES = 8;
constexpr uint32_t ENV_SKY_LAYERS = 3;

struct EnvRecord {
    // Where the record applies; a fade keeps these of its destination.
    float centre[2];
    float innerSq;  // circle: squared inner radius; polygon: squared fade width
    float outerSq;  // circle: squared outer radius; polygon: squared bounding radius
    uint32_t flags;

    // ENV_GROUP_CLOUD
    float cloudOpacity, cloudTerrainFade, cloudAltitude, cloudTiling, cloudDrift;
    const char16_t* cloudTexture;
    // ENV_GROUP_POST
    float m_postLevel, m_postValue, m_postAmount;
    EnvColor m_postTint;
    // ENV_GROUP_FOG
    EnvColor fogColor;
    float fogStart, fogEnd;
    float hazeStart, hazeEnd;  // the device takes them negated
    // ENV_GROUP_LIGHT: colour 1 is the sun's secondary colour, colour 2 its main
    EnvColor lightColor1;
    float lightIntensity1;
    EnvColor lightColor2;
    float lightIntensity2;
    float sunAngle;  // radians; only the global record's counts
    // ENV_GROUP_NAME
    const char16_t* extraName;
    // ENV_GROUP_SKY
    float skyInnerScale, skyHazeOffset, skyHazeHeight;
    const char16_t* skyTexture[ENV_SKY_LAYERS];
    float skyRotation[2];  // radians per 32 seconds
    float sunSize;
    const char16_t* sunTexture;
    // ENV_GROUP_WATER
    uint32_t waterKind;   // 0 to 3
    uint32_t waterFlags;  // bits 0 to 2: what the water reflects
    float waterLevel, waveAmplitude, noiseScale, perturbStrength, perturbScroll, patternScale, patternScroll,
        fresnel, specular, specularSize;
    EnvColor waterColor[2];
    const char16_t* patternTexture;
    const char16_t* perturbTexture;
    // ENV_GROUP_WIND
    float windAzimuth, windElevation;  // radians
    float windGust;                    // 0 to 1
    float windSpeed;
};

// The built-in default: the global record of a map without an Environment
// chunk, and what the global record holds before a payload's is read.
const EnvRecord& EnvDefaultRecord();

// The record's eight name slots, in a fixed order.
void EnvRecordNameSlots(EnvRecord* record, const char16_t** slots[ENV_RECORD_NAMES]);
