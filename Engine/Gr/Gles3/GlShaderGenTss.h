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

// What a draw needs of a stage fragment shader besides its stages. On a
// software rasteriser every instruction runs for every pixel, branches on
// uniforms included, so a draw gets a text with only the tests it has on:
//   FRAG_VARIANT_ALPHA_TEST   discard below the alpha reference;
//   FRAG_VARIANT_SCENE_DEPTH  discard behind the scene depth texture;
//   FRAG_VARIANT_FOG          blend towards the fog colour;
//   bit FRAG_VARIANT_SOLID_SHIFT + i: stage i's texture has one colour in
//   every texel, taken from the fragment block instead of sampled.
// FRAG_VARIANT_DYNAMIC writes every test, each switched by the fragment
// block at run time (the form material programs use).
constexpr uint32_t FRAG_VARIANT_ALPHA_TEST = 0x1;
constexpr uint32_t FRAG_VARIANT_SCENE_DEPTH = 0x2;
constexpr uint32_t FRAG_VARIANT_FOG = 0x4;
constexpr uint32_t FRAG_VARIANT_SOLID_SHIFT = 8;
constexpr uint32_t FRAG_VARIANT_DYNAMIC = 0x80000000u;

// Writes the fragment shader for the packed stage words: per stage two
// records {mask, one value per set bit, lowest bit first}, texture-stage
// states then sampler states. False when the words end inside a record.
bool GenerateTssFragmentText(uint32_t flipMask, uint32_t projMask, uint32_t colorFlag, uint32_t stageFlags,
                             uint32_t wordCount, const uint32_t* words, std::string* text,
                             uint32_t variant = FRAG_VARIANT_DYNAMIC);

// When the alpha a stage fragment shader writes is exactly 1: always, or
// when the textures of the stages in textureMask have alpha 1 in every texel
// and, with factor, the texture factor's alpha is 1. Not possible when it
// can fall below 1 whatever they hold (a vertex colour's alpha, a
// complement, an operation other than a selection or a product). A draw
// whose alpha is 1 blends over the target as if it wrote it.
struct GlTssOpaqueAlpha {
    bool possible = false;
    uint32_t textureMask = 0;
    bool factor = false;
};
GlTssOpaqueAlpha TssOpaqueAlpha(uint32_t colorFlag, uint32_t wordCount, const uint32_t* words);

extern const char GL_DEFAULT_FRAGMENT_SHADER[];  // magenta
extern const char GL_DEFAULT_VERTEX_SHADER[];    // position only

}  // namespace IGles3
