// The sky dome's geometry: 11 rings of 24 vertices (the last repeating the
// first's position with u = 0) whose wall rises from the horizon to the
// dome's height at its full radius and whose roof then closes towards the
// apex. The texture's v runs from 1 at the horizon to almost 0 at the apex;
// the vertex grey, (1 - v)^2, tells the haze how high a point lies.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t ENV_SKY_RINGS = 11;
constexpr uint32_t ENV_SKY_RING_VERTICES = 24;

struct EnvSkyVertex {
    float x, y, z;
    uint32_t color;  // ARGB
    float u, v;
};

// The dome at distance d (up is -z): 264 vertices and 1,380 indices.
void EnvSkyDome(float d, std::vector<EnvSkyVertex>* vertices, std::vector<uint16_t>* indices);
