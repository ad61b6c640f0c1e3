// The content kit's writer of the model effects file ("OMET" version 1):
// effects with their texture layers, a texture table of file ids and a
// colour table, every reference a self-relative offset.
#pragma once

#include <cstdint>
#include <vector>

struct ContentEffectLayer {
    uint32_t op = 0;
    uint32_t texFlags = 0;
    int32_t texArray = 0;
    uint32_t texture = 0;  // index into the texture table
};
struct ContentEffect {
    uint32_t type = 0;
    std::vector<ContentEffectLayer> layers;
};

std::vector<uint8_t> ContentEffectsWrite(const std::vector<ContentEffect>& effects,
                                         const std::vector<uint32_t>& textureFileIds,
                                         const std::vector<uint32_t>& colours);
// The effects file the content archive carries.
std::vector<uint8_t> ContentEffectsDefault();
