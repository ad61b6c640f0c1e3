// Fragment shaders for the Direct3D-style texture-stage states: the OpenGL
// ES back-end has no fixed-function stages, so a draw without a material
// pixel shader gets a GLSL ES 3.00 text that computes each stage's colour and
// alpha in turn. Also the texts of the default shaders that stand in when a
// shader cannot be made. The names match the translator's (GlShaderGlsl.h).
#pragma once

#include <cstdint>
#include <string>

namespace IGles3 {

constexpr uint32_t TSS_MAX_STAGES = 7;
constexpr uint32_t TSS_STAGE_HALF_TEXEL = 0x1000;  // stage flags: half-texel offset

// Texture-stage state numbers read here.
enum : uint32_t {
    TSS_COLOROP = 1,
    TSS_COLORARG1 = 2,
    TSS_COLORARG2 = 3,
    TSS_ALPHAOP = 4,
    TSS_ALPHAARG1 = 5,
    TSS_ALPHAARG2 = 6,
    TSS_TEXCOORDINDEX = 11,
    // The constant colour (state 32) travels in bit 0 of a stage's mask:
    // state 0 does not exist.
    TSS_CONSTANT_BIT = 0,
};

// Writes the fragment shader for the packed stage words: per stage two
// records {mask, one value per set bit, lowest bit first}, texture-stage
// states then sampler states. False when the words end inside a record.
bool GenerateTssFragmentText(uint32_t flipMask, uint32_t projMask, uint32_t colorFlag, uint32_t stageFlags,
                             uint32_t wordCount, const uint32_t* words, std::string* text);

extern const char GL_DEFAULT_FRAGMENT_SHADER[];  // magenta
extern const char GL_DEFAULT_VERTEX_SHADER[];    // position only

}  // namespace IGles3
