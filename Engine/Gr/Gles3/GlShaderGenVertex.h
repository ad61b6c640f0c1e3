// The fixed-function vertex shader generator: writes a vs 1.1 token stream
// that transforms (optionally skinned), lights with up to 7 directional and
// 7 point lights into one or two colour outputs, generates texture
// coordinates and computes haze, plus the ConstMap that says which renderer
// constant goes to which registers. The OpenGL ES back-end translates the
// stream with GlslTranslate; the shader cache owns the buffers.
#pragma once

#include <cstdint>
#include <vector>

namespace IGles3 {

// The built-in renderer constants (ids 0-53); ids 54 and up are material
// constants.
enum : uint32_t {
    GR_CONST_PROJECTION = 0,
    GR_CONST_VIEW = 1,
    GR_CONST_VIEW_PROJ = 2,
    GR_CONST_WORLD = 3,
    GR_CONST_WORLD_VIEW = 4,
    GR_CONST_WORLD_VIEW_PROJ = 5,
    GR_CONST_LIGHT_AMBIENT = 6,
    GR_CONST_LIGHT_DIR_DIFFUSE0 = 7,
    GR_CONST_LIGHT_DIR_DIR0 = 15,
    GR_CONST_LIGHT_PT_DIFFUSE0 = 23,
    GR_CONST_LIGHT_PT_POS0 = 31,
    GR_CONST_TEX_TRANS0 = 39,
    GR_CONST_CAMERA_POSITION = 47,
    GR_CONST_MODEL_COLOR = 48,
    GR_CONST_TIME = 49,
    GR_CONST_HAZE_COLOR = 50,
    GR_CONST_HAZE_HEIGHT = 51,
    GR_CONST_HAZE_PARAMS = 52,
    GR_CONST_BONES = 53,
    GR_CONST_BUILTIN_COUNT = 54,
};

// Generator flags (the vertex shader key's flags).
enum : uint32_t {
    VS_FLAG_DIR_LIGHTS_MASK = 0x7,
    VS_FLAG_PT_LIGHTS_SHIFT = 3,
    VS_FLAG_PT_LIGHTS_MASK = 0x38,
    VS_FLAG_HAZE_SHIFT = 6,
    VS_FLAG_HAZE_MASK = 0xC0,
    VS_FLAG_DIFFUSE = 0x100,
    VS_FLAG_DUAL_LIGHTING = 0x200,
    VS_FLAG_FACING = 0x400,
    VS_FLAG_HALF_LAMBERT = 0x800,
    VS_FLAG_HALVE = 0x1000,
};

enum : uint32_t { VS_HAZE_DISTANCE = 0, VS_HAZE_HEIGHT = 1, VS_HAZE_NONE = 2 };

constexpr uint32_t VS_TEXGEN_MAX = 8;  // words in a key; at most 7 used

// One ConstMap entry: constant id and register word (first | count << 16).
struct ConstPair {
    uint32_t id;
    uint32_t regWord;
};
using ConstMap = std::vector<ConstPair>;

// Name of built-in constant id (0-53), or nullptr.
const char* GrConstName(uint32_t id);
// Id of a built-in name, or GR_CONST_BUILTIN_COUNT (54) for any other name.
uint32_t GrConstFind(const char* name);

// Appends the shader's tokens to *tokens (which the cache empties first) and
// its constants to *map. False when the key asks for more than vs 1.1 holds
// (temporaries, constant registers) or for a haze mode or source that does
// not exist; the cache then reduces the key.
bool GenerateVertexShader(std::vector<uint32_t>* tokens, ConstMap* map, uint32_t flags, uint32_t vertexFormat,
                          uint32_t texGenCount, const uint32_t* texGen, uint32_t boneCount);

}  // namespace IGles3
