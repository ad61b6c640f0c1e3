// The glow material of two-texture model materials whose pixel shader id
// asks for it: a base texture lit by the vertex colour with a glow texture
// added over it. Devices with material programs draw it through the glow
// program (a GLSL ES 3.00 fragment program reading twelve named constants);
// the others draw built-in stored materials ("OMAT" with fixed-function
// layers), in an opaque and a blended form and a three-texture form, each
// lighting at single or double intensity.
#pragma once

#include "Engine/Gr/GrMatProgram.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum : uint32_t {
    MODEL_GLOW_OPAQUE = 0,   // sort 2 without fading
    MODEL_GLOW_BLENDED = 1,  // every other two-texture case
    MODEL_GLOW_THREE = 2,    // three textures, the third modulating at double intensity
};

// The constant names of the glow program, in the order it reads them.
extern const char* const kModelGlowConstants[12];

HGrMaterialProgram ModelGlowProgramCreate();
// The stored material of a kind; modulate2x: the texture preference's form.
const std::vector<uint8_t>& ModelGlowMaterialData(uint32_t kind, bool modulate2x);
