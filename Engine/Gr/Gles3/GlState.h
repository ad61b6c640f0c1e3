// Shader state blocks on the OpenGL ES device: render-state and
// sampler-state blocks (mask words followed by one value per named state)
// applied through a per-context cache that sends only what changes, the
// translation of each supported render and sampler state into GL state,
// sampler objects and the fragment uniform block, and the reset of every
// state when the device's surface is (re)made. Render thread only.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>

namespace IGles3 {

struct GlContext;

constexpr uint32_t SHADER_RS_COUNT = 64;
constexpr uint32_t SHADER_SAMPLER_STATE_COUNT = 32;
constexpr uint32_t SHADER_TSS_COUNT = 32;
constexpr uint32_t NODEF = 0xFFFFFFFF;
constexpr uint32_t GL_SAMPLER_UNITS = 8;
constexpr uint32_t GL_DEPTH_SAMPLER_UNIT = 8;

// Render-state numbers the device translates.
enum : uint32_t {
    RS_FILLMODE = 8,
    RS_ALPHATESTENABLE = 15,
    RS_SRCBLEND = 19,
    RS_DESTBLEND = 20,
    RS_CULLMODE = 22,
    RS_ALPHAREF = 24,
    RS_ALPHAFUNC = 25,
    RS_ALPHABLENDENABLE = 27,
    RS_FOGENABLE = 28,
    RS_FOGCOLOR = 34,
    RS_STENCILPASS = 55,
    RS_STENCILFUNC = 56,
    RS_TEXTUREFACTOR = 60,
};
enum : uint32_t {
    SAMP_ADDRESSU = 1,
    SAMP_ADDRESSV = 2,
    SAMP_ADDRESSW = 3,
    SAMP_MAGFILTER = 5,
    SAMP_MINFILTER = 6,
    SAMP_MIPFILTER = 7,
    SAMP_MIPMAPLODBIAS = 8,
    SAMP_MAXANISOTROPY = 10,
};

// The fragment uniform block, std140, at uniform-buffer binding 0.
struct GlFragmentRenderState {
    float textureFactor[4];
    float fogColor[4];
    float samplerBiases[8];
    float bumpEnvMat[8][4];
    float discardSettings[4];
};
static_assert(sizeof(GlFragmentRenderState) == 208);

struct GlStateCache {
    uint32_t renderSet[2] = {};
    uint32_t renderExternal[2] = {};  // set directly by device code; blocks never reset them
    uint32_t render[SHADER_RS_COUNT] = {};
    uint32_t samplerSet[GL_SAMPLER_UNITS] = {};
    uint32_t sampler[GL_SAMPLER_UNITS][SHADER_SAMPLER_STATE_COUNT] = {};
    GlFragmentRenderState block = {};
    bool blockDirty = false;
    GLuint uniformBuffer = 0;
    GLuint uniformBufferBound = 0;
    GLuint samplers[GL_SAMPLER_UNITS] = {};
    GLuint depthSampler = 0;
    bool made = false;
};

uint32_t ShaderGetRenderStateDefault(uint32_t state);
uint32_t ShaderGetSamplerStateDefault(uint32_t state);
uint32_t ShaderGetStageStateDefault(uint32_t stage, uint32_t state);

void ShaderApplyRenderStates(GlContext* context, uint32_t count, const uint32_t words[]);
void ShaderApplySamplerStates(GlContext* context, uint32_t stage, uint32_t count, const uint32_t words[]);
void ShaderSetRenderState(GlContext* context, uint32_t state, uint32_t value);
// The value in effect: cached when set (by a block or the device), else the default.
uint32_t ShaderGetRenderState(const GlContext* context, uint32_t state);
void ShaderResetDeviceStates(GlContext* context);
// Uploads the fragment uniform block when a member changed.
void ShaderUploadFragmentBlock(GlContext* context);
// Deletes the sampler objects and the uniform buffer (context must be current).
void ShaderDestroyDeviceStates(GlContext* context);

}  // namespace IGles3
