// The sky dome's rings and triangles.
#include "Engine/Map/Environment/EnvSkyDome.h"

#include <cmath>

namespace {

// Sweeps a fixed profile of rings, listed from the horizon up to the apex, into one vertex and one
// index list. The vertices go in ring by ring, and the triangle pass finds them again by position
// alone, so both loops depend on the same order and ring size.
struct Ring {
    float height, radius, v;
};

const Ring kRings[ENV_SKY_RINGS] = {
    {0.0f, 1.0f, 1.0f},         {1.0f / 32, 1.0f, 31.0f / 32}, {1.0f / 16, 1.0f, 15.0f / 16},
    {1.0f / 8, 1.0f, 7.0f / 8}, {1.0f / 4, 1.0f, 3.0f / 4},    {1.0f, 1.0f, 1.0f / 4},
    {1.0f, 0.5f, 1.0f / 8},     {1.0f, 0.25f, 1.0f / 16},      {1.0f, 0.125f, 1.0f / 32},
    {1.0f, 0.0625f, 1.0f / 64}, {1.0f, 0.0f, 0.001953f},
};

constexpr float kTwoPi = 6.2831855f;

}  // namespace

void EnvSkyDome(float d, std::vector<EnvSkyVertex>* vertices, std::vector<uint16_t>* indices) {
    constexpr uint32_t n = ENV_SKY_RING_VERTICES;
    vertices->clear();
    indices->clear();
    for (const Ring& ring : kRings) {
        // Squaring keeps the grey low near the horizon; the floor of 1 stops it reaching 0 there.
        // At v = 7/8 it is 255 / 64 = 3.98, stored as 3.
        float grey = (1.0f - ring.v) * (1.0f - ring.v) * 255.0f;
        if (grey < 1.0f)
            grey = 1.0f;
        const uint32_t g = uint32_t(grey);
        const uint32_t color = 0xFF000000u | g << 16 | g << 8 | g;
        for (uint32_t i = 0; i < n; ++i) {
            const float t = float(i) / float(n - 1);
            const float theta = t * kTwoPi;
            vertices->push_back({std::cos(theta) * ring.radius * d, std::sin(theta) * ring.radius * d,
                                 -ring.height * d, color, 1.0f - t, ring.v});
        }
    }
    for (uint32_t r = 0; r + 1 < ENV_SKY_RINGS; ++r)
        for (uint32_t i = 0; i + 1 < n; ++i) {
            // On the last pass b and b + 1 both lie at the apex, so every second triangle there
            // has no area.
            const uint16_t a = uint16_t(n * r + i), b = uint16_t(n * (r + 1) + i);
            indices->insert(indices->end(), {a, uint16_t(b + 1), uint16_t(a + 1), a, b, uint16_t(b + 1)});
        }
}
