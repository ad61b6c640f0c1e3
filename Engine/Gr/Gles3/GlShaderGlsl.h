// Translation of Direct3D 9 shader token streams (vs/ps 1.1 to 3.0) into
// GLSL ES 3.00 text. The streams come from material data downloaded from the
// file servers and from the fixed-function vertex shader generator; the
// translator checks every token against the stream's end and answers "invalid
// program" for anything malformed, so the cache can fall back to its default
// shader. The text uses the names shared by every shader of this back-end
// (a_*, v_outputN, v_texcoordN, v_fog, s_texN, fragColor and the
// GlFragmentRenderState block), so translated and generated stages link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace IGles3 {

// The renderer's vertex format bits that decide attribute locations.
enum : uint32_t {
    GLSL_FVF_POSITION = 0x1,
    GLSL_FVF_GROUP = 0x2,  // skinning index (blend indices)
    GLSL_FVF_NORMAL = 0x4,
    GLSL_FVF_COLOR = 0x8,
    GLSL_FVF_TANGENT = 0x10,
    GLSL_FVF_BINORMAL = 0x20,
    GLSL_FVF_TANGENT_FRAME = 0x40,
    GLSL_FVF_TEXCOORD0 = 0x100,  // set i is 0x100 << i
};

// Version tokens: pixel shaders are 0xFFFF0000 and up.
constexpr uint32_t SHADER_VERSION_PIXEL = 0xFFFF0000u;
constexpr uint32_t SHADER_END_TOKEN = 0x0000FFFFu;

// One translation's input. names[i] and regWords[i] describe named constant
// i (register word: first register in the low 16 bits, count in the high 16).
struct GlslSource {
    const uint32_t* tokens = nullptr;
    size_t tokenCount = 0;
    uint32_t constCount = 0;
    const char* const* names = nullptr;
    const uint32_t* regWords = nullptr;
    uint32_t vertexFormat = 0;  // vertex shaders
    uint32_t flipMask = 0;      // fragment shaders: bit s = sampler s read with y flipped
    uint32_t projMask = 0;      // fragment shaders: bit s = ps 1.1-1.3 sampler s projected
};

struct GlslText {
    std::string text;
    bool isPixelShader = false;
    std::string error;  // why the program was refused (empty on success)
};

// The uniform block and depth sampler declared by every fragment shader.
extern const char GLSL_FRAGMENT_RENDER_STATE[];
// The texture factor's uniform in every vertex shader, the line handing it
// on, and its flat input in the fragment shaders that use it.
extern const char GLSL_VERTEX_TEXTURE_FACTOR[];
extern const char GLSL_VERTEX_TEXTURE_FACTOR_PASS[];
extern const char GLSL_FRAGMENT_TEXTURE_FACTOR[];
// The fixed end of every fragment shader: alpha test, depth test, fog.
extern const char GLSL_FRAGMENT_EPILOGUE[];
// The epilogue's tests written unconditionally, for texts made for a draw
// that has the test on.
extern const char GLSL_FRAGMENT_ALPHA_TEST[];
extern const char GLSL_FRAGMENT_SCENE_DEPTH_TEST[];
extern const char GLSL_FRAGMENT_FOG[];

// Translates one token stream. False means "invalid program": out->error says
// why and out->text must not be used.
bool GlslTranslate(const GlslSource& src, GlslText* out);

// True when name can stand in GLSL text as a uniform name: an identifier of
// at most 64 characters that is not reserved ("gl_" prefix, "__").
bool GlslIsSafeName(const char* name);

}  // namespace IGles3
