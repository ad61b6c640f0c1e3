// What a draw batch asks of the shader registry, as a table of hooks: the
// set-up of one pass of a shader and the binding of its program with the
// locations of the built-in constants. The registry installs its hooks;
// without them a small built-in program draws every item once, textured by
// its material's first texture and tinted by its vertex and model colours.
#pragma once

#include "Engine/Gr/Gles3/GlShaderGenTss.h"

#include <GLES3/gl3.h>

#include <cstdint>

namespace IGles3 {

struct GlContext;

constexpr uint32_t GL_PASS_MAX_PIXEL_CONSTS = 16;
constexpr uint32_t GL_BUILTIN_CONSTS = 54;
constexpr uint32_t GL_NO_LOCATION = 0xFFFFFFFF;

// One pass as the draw code uses it.
struct GlDrawPass {
    uint32_t pixelConstCount = 0;
    uint32_t pixelConsts[GL_PASS_MAX_PIXEL_CONSTS][2] = {};  // {constant number, register word}
    uint32_t samplerCount = 0;
    int32_t stageLayer[7] = {-1, -1, -1, -1, -1, -1, -1};  // material layer per sampler stage, -1 none
    uint32_t texCoordCount = 0;
    uint32_t texCoordSources[8] = {};
    uint32_t stageValues[8] = {};
    uint32_t passFlags = 0;
    // When the pass's fragment alpha is 1 (stage shaders only; a material
    // pixel shader's is never known).
    GlTssOpaqueAlpha opaqueAlpha;
};

// A material constant of a draw: id and value, in id order.
struct GlMaterialConstant {
    uint32_t id;
    float value[4];
};

struct GlShaderHooks {
    // The pass of a shader; false when the shader has none (its items are
    // skipped). *isLast says whether more passes follow.
    bool (*getPass)(GlContext* context, uint32_t shaderId, uint32_t pass, GlDrawPass* info, bool* isLast);
    // Makes the pass's program current for the vertex format and light
    // counts and fills table[54] with each built-in constant's uniform
    // location (low 16 bits) and vec4 row count (high 16 bits), or
    // GL_NO_LOCATION; false when nothing can draw the item.
    bool (*bindVertexStage)(GlContext* context, uint32_t shaderId, uint32_t drawFlags, uint32_t pass,
                            uint32_t vertexFormat, uint32_t dirLights, uint32_t omniLights,
                            const GlMaterialConstant* constants, uint32_t constantCount,
                            uint32_t table[GL_BUILTIN_CONSTS]);
    // The program now in use (pixel constants are set by name in it).
    GLuint (*currentProgram)(GlContext* context);
    // Forgets every program of the context (surface change, destroy).
    void (*destroyAll)(GlContext* context);
};

// Null puts the built-in program back.
void GlDrawSetShaderHooks(const GlShaderHooks* hooks);
const GlShaderHooks& GlDrawShaderHooks();

}  // namespace IGles3
