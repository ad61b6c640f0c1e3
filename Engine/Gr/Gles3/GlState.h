// Shader state blocks on the OpenGL ES device: render-state and
// sampler-state blocks (mask words followed by one value per named state)
// applied through a per-context cache that sends only what changes, the
// translation of each supported render and sampler state into GL state,
// sampler objects and the fragment uniform block, and the reset of every
// state when the device's surface is (re)made. Render thread only.
#pragma once

#include "Engine/Gr/Gles3/GlShaderStates.h"

#include <GLES3/gl3.h>

#include <cstdint>

namespace IGles3 {

struct GlContext;

constexpr uint32_t GL_SAMPLER_UNITS = 8;
constexpr uint32_t GL_DEPTH_SAMPLER_UNIT = 8;

// The fragment uniform block, std140, at uniform-buffer binding 0.
struct GlFragmentRenderState {
    float textureFactor[4];  // the draw's texture factor; the shaders read it from grTextureFactor
    float fogColor[4];
    float samplerBiases[8];
    float bumpEnvMat[8][4];
    float discardSettings[4];
    float solidTexel[7][4];  // per stage: the colour of a texture that has one colour throughout
};
static_assert(sizeof(GlFragmentRenderState) == 320);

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
    // GL_BLEND is off for the draw although the pass blends (ShaderHoldBlendOff).
    bool blendHeldOff = false;
};

void ShaderApplyRenderStates(GlContext* context, uint32_t count, const uint32_t words[]);
void ShaderApplySamplerStates(GlContext* context, uint32_t stage, uint32_t count, const uint32_t words[]);
void ShaderSetRenderState(GlContext* context, uint32_t state, uint32_t value);
// The value in effect: cached when set (by a block or the device), else the default.
uint32_t ShaderGetRenderState(const GlContext* context, uint32_t state);
void ShaderResetDeviceStates(GlContext* context);
// For a draw whose fragment alpha is 1 everywhere, a pass that blends the
// source by its alpha (or by one) over the target by one minus its alpha (or
// by zero) only writes it: with alphaIsOne such a blend is switched off for
// the draw (the rasteriser then never reads the target), and on again for
// the next draw that needs it.
void ShaderHoldBlendOff(GlContext* context, bool alphaIsOne);
// Uploads the fragment uniform block when a member changed.
void ShaderUploadFragmentBlock(GlContext* context);
// Deletes the sampler objects and the uniform buffer (context must be current).
void ShaderDestroyDeviceStates(GlContext* context);

// The context's cache as the shader passes reach it.
class GlStateSink : public GlShaderStateSink {
public:
    explicit GlStateSink(GlContext* context) : m_context(context) {}
    void ApplyRenderStates(uint32_t count, const uint32_t* words) override;
    void ApplySamplerStates(uint32_t sampler, uint32_t count, const uint32_t* words) override;
    void SetRenderState(uint32_t state, uint32_t value) override;

private:
    GlContext* m_context;
};

}  // namespace IGles3
