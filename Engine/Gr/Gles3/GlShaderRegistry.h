// The shader registry of an OpenGL ES context: one shader object per
// material shader id, made on first use (a precompiled program when the
// material carries usable data, else a stage shader), the per-pass lookup of
// the draw code, and the draw-time binding of the vertex stage: the vertex
// shader for the draw's lights, haze and format, the program linking it with
// the pass's fragment shader, and the constants it reads, each sent only
// when it differs from what the program holds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Gr/Gles3/GlDrawShader.h"
#include "Engine/Gr/Gles3/GlShaderCompile.h"
#include "Engine/Gr/Gles3/GlShaderObject.h"

struct GrDdiCallbacks;

namespace IGles3 {

// One material constant of a draw (GlDrawShader.h); draws hand them in
// sorted by id.
using GlMaterialConst = GlMaterialConstant;

// The draw's side of binding the vertex stage.
struct GlVertexStage {
    uint32_t drawFlags = 0;  // 0x100: no haze, 0x800: adds 8 to the program flags
    uint32_t pass = 0;
    uint32_t vertexFormat = 0;
    uint32_t dirLights = 0;
    uint32_t ptLights = 0;
    const GlMaterialConst* consts = nullptr;
    uint32_t constCount = 0;
    bool fogOn = false;
    uint32_t fogMode = VS_HAZE_DISTANCE;  // the context's haze mode while fog is on
    uint32_t boneCount = 0;
    uint32_t fragmentVariant = FRAG_VARIANT_DYNAMIC;  // for a stage shader's fragment shader
};

static_assert(GL_BUILTIN_CONSTS == GR_CONST_BUILTIN_COUNT);
// Shader ids are small device-object ids; one past this is refused rather
// than growing the registry without bound.
constexpr uint32_t GL_SHADER_ID_LIMIT = 1u << 20;

// The registry's view of the renderer through its callback table.
GlShaderEnv GlShaderEnvFromCallbacks(const GrDdiCallbacks* callbacks, uint32_t deviceId);

class GlShaderRegistry {
public:
    // compiler null: the registry compiles with OpenGL ES in the current context.
    GlShaderRegistry(GlShaderEnv env, GlShaderCompiler* compiler = nullptr);
    ~GlShaderRegistry();
    GlShaderRegistry(const GlShaderRegistry&) = delete;
    GlShaderRegistry& operator=(const GlShaderRegistry&) = delete;

    GlShaderCache* Cache();
    // The shader object of an id, made on first use; null only for an id
    // past GL_SHADER_ID_LIMIT.
    GlShaderObject* Get(uint32_t shaderId);
    // DDI_CMD_PREPARE_SHADER: DDI_RESULT_OK for a usable shader, else
    // DDI_RESULT_UNSUPPORTED.
    int32_t Prepare(uint32_t shaderId);
    // DDI_CMD_FREE of a shader: destroys it and the programs linked for it.
    void Free(uint32_t shaderId);
    // Destroys every shader in creation order, then the cache.
    void DestroyAll();

    // Applies pass `pass` of the shader and selects it for the draw; null
    // when the shader has no passes (the draw skips the item).
    GlShaderObject* GetPass(uint32_t shaderId, uint32_t pass, GlPassContext* context, GlPassInfo* out,
                            bool* isLast);
    // Selects the vertex shader for the draw, makes the program of the
    // selected fragment and vertex shaders current and sends the constants
    // that changed; builtin[i] is the location (low 16 bits) and vec4 rows
    // (high 16 bits) of built-in constant i, or 0xFFFFFFFF. False when no
    // pass of the shader is selected.
    bool BindVertexStage(uint32_t shaderId, const GlVertexStage& stage, uint32_t builtin[GL_BUILTIN_CONSTS]);
    // Sends the texture factor to the bound program when it reads one and
    // it changed there.
    void SendTextureFactor(const float factor[4]);
    // The program record of the selected fragment and vertex shader.
    GlProgramRecord* GetProgram(GlShaderObject* shader);

    struct Selected {
        GlShaderObject* shader = nullptr;
        uint32_t pass = 0;
        uint32_t fragmentShader = 0;
        GlTssRequest tss;  // a stage shader's pass: its fragment shader is made at binding
        uint32_t tssVariant = 0;  // the variant fragmentShader was made for
        uint32_t vertexShader = 0;
        GlProgramRecord* program = nullptr;
    };
    const Selected& DrawSelected() const { return m_selected; }
    uint32_t ShaderCount() const;

    // Counters for tests and the performance overlay.
    uint32_t UniformSends() const { return m_uniformSends; }
    uint32_t ProgramSwitches() const { return m_programSwitches; }
    uint32_t ProgramLinks() const { return m_programLinks; }

private:
    void Destroy(uint32_t shaderId);
    int32_t Location(GlProgramRecord* record, uint32_t constId);
    void SendConstant(GlProgramRecord* record, int32_t location, const float value[4]);

    GlShaderEnv m_env;
    GlShaderCompilerGles m_glCompiler;
    GlShaderCompiler* m_compiler;
    std::unique_ptr<GlShaderCache> m_cache;
    std::vector<std::unique_ptr<GlShaderObject>> m_shaders;  // by id
    std::vector<uint32_t> m_order;                           // ids in creation order
    Selected m_selected;
    uint32_t m_currentProgram = 0;
    uint32_t m_uniformSends = 0;
    uint32_t m_programSwitches = 0;
    uint32_t m_programLinks = 0;
};

}  // namespace IGles3
