// The water's rules that need no device: which technique, the reflection
// target's size, the generated textures' texels, the disc and the shared
// animation (see MapWater.h).
#include "Engine/Map/MapWater.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kWaveSpeed[3] = {2.3271058f, 0.9336085f, 0.2861196f};
constexpr float kWaveWeight[3] = {0.25f, 0.5f, 0.75f};

MapWaterAnimation s_animation;

uint32_t FloorPow2(uint32_t v) {
    uint32_t p = 1;
    while (p <= v / 2)
        p *= 2;
    return p;
}

}  // namespace

uint32_t MapWaterWantedTechnique(const MapWaterParams& params) {
    if (params.fresnel > 0)
        return params.specular != 0 ? 4 : 3;
    return params.perturbStrength > 0 ? 2 : 1;
}

void MapWaterApplyCaps(uint32_t caps, uint32_t supported[MAP_WATER_TECHNIQUES]) {
    if (!(caps & MAP_WATER_CAP_REFLECTION))
        for (uint32_t t = 1; t < MAP_WATER_TECHNIQUES; ++t)
            supported[t] = 0;
    if (!(caps & MAP_WATER_CAP_PIXEL_A) || !(caps & MAP_WATER_CAP_PIXEL_B))
        supported[3] = supported[4] = 0;
}

bool MapWaterUsesReflection(uint32_t technique) {
    return technique >= 1 && technique <= 4;
}

void MapWaterReflectionSize(uint32_t* quality, uint32_t videoMemory, uint32_t width, uint32_t height,
                            uint32_t size[2]) {
    if (*quality == 1 && videoMemory < MAP_WATER_HIGH_QUALITY_MEMORY)
        *quality = 0;
    if (width < 2 || height < 2) {
        size[0] = size[1] = 0;
        return;
    }
    uint32_t w, h;
    if (*quality == 1) {
        w = std::min(FloorPow2(width), 1024u);
        h = std::min(FloorPow2(height), 512u);
    } else {
        w = std::min(FloorPow2(width) / 2, 512u);
        h = std::min(FloorPow2(height) / 2, 256u);
    }
    if (w < h)
        h = w;
    else if (8 * h < w)
        w = 8 * h;
    size[0] = w;
    size[1] = h;
}

uint8_t MapWaterFresnelTexel(uint32_t i, uint32_t n) {
    const float v = 255.0f / std::pow(1.0f + float(i) / float(n), 8.0f);
    return uint8_t(std::clamp(std::floor(v), 0.0f, 255.0f));
}

void MapWaterPerturbTexel(uint32_t row, uint32_t column, uint32_t n, float e, int8_t* du, int8_t* dv) {
    const float h = float(row) / float(n) - 0.5f, u = float(column) / float(n) - 0.5f;
    const float a1 = (0.85f * h - u) * 80.0f, a2 = (h + u) * 55.0f, a3 = (h + u) * 140.0f,
                a4 = (0.85f * u - h) * 150.0f;
    const float x = 32 * e * std::cos(a2) + 32 * e * std::cos(a1) + 24 * e * std::cos(a3) + 24 * e * std::cos(a4);
    const float y = 32 * e * std::sin(a2) + 32 * e * std::sin(a1) + 24 * e * std::sin(a3) + 24 * e * std::sin(a4);
    // The sum of the amplitudes is 112 at level 0: within a signed byte.
    *du = int8_t(std::lround(x));
    *dv = int8_t(std::lround(y));
}

uint8_t MapWaterSpecularTexel(uint32_t row, uint32_t column, uint32_t n) {
    const float di = float(row) / float(n) - 0.5f, dj = float(column) / float(n) - 0.5f;
    const float r = std::sqrt(di * di + dj * dj);
    const float v = 255.0f * std::pow(1.0f - r / 0.6f, 8.0f);
    return uint8_t(std::floor(std::clamp(v, 0.0f, 255.0f)));
}

void MapWaterDisc(float radius, float positions[MAP_WATER_DISC_VERTICES][3],
                  uint16_t indices[MAP_WATER_DISC_INDICES]) {
    positions[0][0] = positions[0][1] = positions[0][2] = 0;
    uint32_t v = 1;
    for (uint32_t r = 0; r < 16; ++r) {
        const float ringRadius = float(r * r) / 225.0f * radius;
        for (uint32_t a = 0; a < 24; ++a, ++v) {
            const float angle = float(a) / 23.0f * kTwoPi;
            positions[v][0] = std::cos(angle) * ringRadius;
            positions[v][1] = std::sin(angle) * ringRadius;
            positions[v][2] = 0;
        }
    }
    uint32_t k = 0;
    for (uint16_t s = 0; s <= 22; ++s) {
        indices[k++] = 0;
        indices[k++] = uint16_t(s + 2);
        indices[k++] = uint16_t(s + 1);
    }
    indices[k++] = 0;
    indices[k++] = 1;
    indices[k++] = 24;
    for (uint32_t r = 0; r <= 14; ++r)
        for (uint32_t a = 0; a <= 22; ++a) {
            const uint16_t i = uint16_t(r * 24 + a + 1), j = uint16_t(r * 24 + (a + 1) % 24 + 1);
            indices[k++] = i;
            indices[k++] = j;
            indices[k++] = uint16_t(j + 24);
            indices[k++] = i;
            indices[k++] = uint16_t(j + 24);
            indices[k++] = uint16_t(i + 24);
        }
}

MapWaterAnimation* MapWaterGetAnimation() {
    return &s_animation;
}

float MapWaterWaves(MapWaterAnimation* anim, float dt, float waveAmplitude, float level) {
    float s = 0;
    for (uint32_t k = 0; k < 3; ++k) {
        anim->phase[k] += dt * kWaveSpeed[k];
        if (anim->phase[k] >= kTwoPi)
            anim->phase[k] -= kTwoPi;
        s += kWaveWeight[k] * std::sin(anim->phase[k]);
    }
    return 2.0f * s * waveAmplitude - level;
}

uint32_t MapWaterNoiseStep(MapWaterAnimation* anim, float dt, float noiseScale) {
    if (noiseScale == 0)
        return anim->layer;
    anim->layerPosition = std::fmod(anim->layerPosition + dt * 32.0f / 3.0f, 32.0f);
    // A non-finite step (hostile dt) leaves the cycle where it stood.
    if (!std::isfinite(anim->layerPosition))
        anim->layerPosition = 0;
    anim->layer = uint32_t(std::floor(anim->layerPosition)) & 31;
    return anim->layer;
}
