// Stage shaders: a material shader without usable precompiled programs is
// drawn from its stage list. The renderer describes each pass as up to
// seven entries of nine words (texture stages, then a final entry with the
// frame blend); each pass compiles once into a block of words (header,
// per-stage coordinate sources, layers and transforms, the texture-stage and
// sampler-state block of every stage, the render-state block) that applying
// the pass only walks. On OpenGL ES the texture-stage states go to the
// cache's texture-stage fragment shaders. A pass whose final entry names a
// pixel program (and no vertex program) draws its stages' textures through
// that program, translated by the cache, over the generated vertex shader.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Gr/Gles3/GlShaderObject.h"

namespace IGles3 {

// Words of one stage entry.
enum : uint32_t {
    STAGE_FLAGS = 0,
    STAGE_COLOR_OP = 1,
    STAGE_ALPHA_OP = 2,
    STAGE_TEX_FLAGS = 3,
    STAGE_TEX_LAYER = 4,
    STAGE_TEX_ARRAY = 5,
    STAGE_TEX_TRANSFORM = 6,
    STAGE_WORDS = 9,
};

constexpr uint32_t STAGE_TEXFLAG_PROJECTED = 0x1000;
constexpr uint32_t STAGE_TEXFLAG_PROCEDURAL_3D = 0x1000000;
constexpr uint32_t STAGE_BLENDS = 24;

// Pass flags (block word 1).
enum : uint32_t {
    PASS_FLAG_NO_COLOR = 0x4,
    PASS_FLAG_ALPHA_ONLY = 0x8,
    PASS_FLAG_LATER_PASS = 0x10,
    PASS_FLAG_TRANSFORM_MARKED = 0x400,
    PASS_FLAG_TRANSFORM = 0x800,
    PASS_FLAG_MATERIAL_BIT31 = 0x1000,
};

struct GlStageEnv {
    bool trilinear = false;
    uint32_t filterMetric = 0;  // device metric 12: 1 forces anisotropic, trilinear filtering
};

// The fog colour a frame blend puts in place of the device's, or NODEF.
uint32_t StageBlendFogColor(uint32_t blend);

// Appends the block of one pass of n entries to *state. False, with *state
// as it was, when the device cannot run the entries as given (an operation
// without a counterpart, a final entry with words 7 and 8 not both -1, a
// malformed stage): the caller asks again with one entry fewer.
bool StageBuildPass(const uint32_t entries[][STAGE_WORDS], uint32_t n, uint32_t materialFlags, uint32_t pass,
                    const GlStageEnv& env, std::vector<uint32_t>* state);

class GlShaderStage : public GlShaderObject {
public:
    // Compiles passes 0, 1, ... until one fails or the material's last pass
    // is built; the shader is invalid unless the last one was.
    // cache (may be null: no pixel programs) translates the passes' pixel
    // programs.
    GlShaderStage(uint32_t shaderId, const GlShaderEnv& env, GlShaderCache* cache = nullptr);
    ~GlShaderStage() override;

    bool ApplyPass(uint32_t pass, GlPassContext* context, GlPassInfo* out) override;
    uint32_t GetPassCount() const override { return m_passCount; }
    void GetPassPixelInfo(uint32_t pass, uint32_t* pixelShaderId, uint32_t* stageCount) const override;
    GlPassVertexInfo GetPassVertexInfo(uint32_t pass) const override;

    // The pass block, for tests.
    const uint32_t* PassBlock(uint32_t pass) const { return m_state.data() + m_stateOffset[pass]; }
    uint32_t PassEntries(uint32_t pass) const { return m_stageCount[pass]; }

private:
    bool CompilePass(uint32_t pass, const GlShaderEnv& env, const GlStageEnv& stageEnv);
    // The pixel program of a pass's final entry, added to the cache.
    bool AddPixelProgram(uint32_t pass, uint32_t programId, const GlShaderEnv& env);

    GlShaderCache* m_cache = nullptr;
    uint32_t m_pixelShader[SHADER_MAX_PASSES];  // cache ids, SHADER_INVALID_ID for texture-stage passes

    uint32_t m_passCount = 0;
    uint32_t m_stageCount[SHADER_MAX_PASSES] = {};
    uint32_t m_stateOffset[SHADER_MAX_PASSES] = {};
    uint32_t m_layerMask = 0;
    std::vector<uint32_t> m_state;
    std::vector<uint32_t> m_tssWords;  // the texture-stage and sampler blocks of the applied pass
};

}  // namespace IGles3
