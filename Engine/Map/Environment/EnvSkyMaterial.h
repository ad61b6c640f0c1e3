// The sky's built-in material data for devices with pixel programs: stored
// materials of one pass whose GLSL programs blend the domes' layers and
// fade them into the haze near the horizon.
//
// Outer dome (textures ramp 0, second 0 and, for two layers, ramp 1,
// second 1): each ramp weighted by its own alpha, its second texture (the
// clouds, scrolled by skyCloudScroll1) laid over it by theirs; two layers
// blended by skyBlendWeights0.w; then faded into the fog colour by the haze
// factor f = vertex red x skyHazeScale.x + skyHazeScale.y (the dome's
// vertex grey is 1 at the apex and 0 at the horizon). Opaque.
//
// Inner dome (each layer's third texture, scrolled by skyCloudScroll2):
// tinted by the fog colour where the haze factor is below 1, weighted by
// its alpha and blended over the outer dome.
#pragma once

#include <cstdint>
#include <vector>

enum EnvSkyConst : uint32_t {
    ENV_SKY_CONST_HAZE_SCALE,    // 1 / haze height squared, -haze offset
    ENV_SKY_CONST_BLEND0,        // w: the first layer's weight
    ENV_SKY_CONST_BLEND1,        // w: the second layer's weight
    ENV_SKY_CONST_CLOUD_SCROLL1, // x: the outer dome's clouds' turns
    ENV_SKY_CONST_CLOUD_SCROLL2, // x: the inner dome's
    ENV_SKY_CONSTS,
};

const char* EnvSkyConstName(uint32_t which);
// The data of the outer or inner dome for one or two layers (built once).
const std::vector<uint8_t>& EnvSkyMaterialData(bool inner, uint32_t layers);
// The programs' texts, for validation.
const char* EnvSkyVertexText(bool inner);
const char* EnvSkyFragmentText(bool inner, uint32_t layers);
