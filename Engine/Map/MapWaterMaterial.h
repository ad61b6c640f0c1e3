// The water's built-in material data on devices without program
// materials: for each technique a stored material ("OMAT") of one
// technique of one pass whose vertex and pixel programs are GLSL text.
// Textures: technique 0 the pattern; 1 reflection target, colour, pattern,
// noise layer; 2 perturbation, reflection target, colour, pattern; 3 and 4
// perturbation, reflection target, Fresnel ramp, pattern. The programs
// read the constants the water sets on the device each frame
// (MAP_WATER_CONST_*).
#pragma once

#include <cstdint>
#include <vector>

enum MapWaterConst : uint32_t {
    MAP_WATER_CONST_ABSORPTION,  // (r, g, b, a) / 255 of the absorption colour
    MAP_WATER_CONST_FRESNEL,     // fresnel in every channel
    MAP_WATER_CONST_PATTERN,     // (r, g, b, a) / 255 of the pattern colour
    MAP_WATER_CONST_SPECULAR,    // the sun highlight's colour
    MAP_WATER_CONST_STAGE0,      // pattern: offset x, y, scale, 0
    MAP_WATER_CONST_STAGE2,      // perturbation: offset x, y, scale, bump scale
    MAP_WATER_CONST_ORIGIN,      // the disc centre's world x, y and the eye's z
    MAP_WATER_CONSTS,
};

// The pattern texture of a water that names none (or whose texture does
// not load): opaque black, which the pattern colour tints.
constexpr uint32_t MAP_WATER_NO_PATTERN_ARGB = 0xFF000000;

// The constants' names as the programs read them.
const char* MapWaterConstName(uint32_t which);
// The stored material data of a technique (built once; 4 shares 3's).
// With noPattern the pixel program takes the pattern texture's one colour
// (MAP_WATER_NO_PATTERN_ARGB) instead of sampling it: the same picture
// for a lookup less a pixel. The material still names the texture.
const std::vector<uint8_t>& MapWaterMaterialData(uint32_t technique, bool noPattern = false);
// The programs' texts, for validation.
const char* MapWaterVertexText();
const char* MapWaterFragmentTextOf(uint32_t technique, bool noPattern = false);
