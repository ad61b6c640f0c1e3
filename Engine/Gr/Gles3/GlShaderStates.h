// The vocabulary of the state blocks that shader passes carry: Direct3D 9
// render, sampler and texture-stage state numbers with the defaults a block
// may leave out. A block names only states that differ from these.
#pragma once

#include <cstdint>

namespace IGles3 {

constexpr uint32_t SHADER_RS_COUNT = 64;
constexpr uint32_t SHADER_SAMPLER_STATE_COUNT = 32;
constexpr uint32_t SHADER_TSS_COUNT = 32;
constexpr uint32_t SHADER_MAX_STAGES = 7;
constexpr uint32_t SHADER_MAX_PASSES = 8;
constexpr uint32_t NODEF = 0xFFFFFFFFu;  // a state without a default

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
    SAMP_MAGFILTER = 5,
    SAMP_MINFILTER = 6,
    SAMP_MIPFILTER = 7,
    SAMP_MIPMAPLODBIAS = 8,
    SAMP_MAXANISOTROPY = 10,
};

enum : uint32_t {
    TSS_STATE_COLOROP = 1,
    TSS_STATE_COLORARG1 = 2,
    TSS_STATE_COLORARG2 = 3,
    TSS_STATE_ALPHAOP = 4,
    TSS_STATE_ALPHAARG1 = 5,
    TSS_STATE_ALPHAARG2 = 6,
    TSS_STATE_TEXCOORDINDEX = 11,
    TSS_STATE_TEXTURETRANSFORMFLAGS = 24,
};

// Defaults, NODEF for a state without one. The texture-stage default of
// D3DTSS_TEXCOORDINDEX on stages 1 and up is the stage number.
uint32_t ShaderGetRenderStateDefault(uint32_t state);
uint32_t ShaderGetSamplerStateDefault(uint32_t state);
uint32_t ShaderGetStageStateDefault(uint32_t stage, uint32_t state);

// How a pass's states reach the device: through the context's state cache,
// which sends only what changes. The draw code supplies it.
class GlShaderStateSink {
public:
    virtual ~GlShaderStateSink() = default;
    virtual void ApplyRenderStates(uint32_t count, const uint32_t* words) = 0;
    virtual void ApplySamplerStates(uint32_t sampler, uint32_t count, const uint32_t* words) = 0;
    virtual void SetRenderState(uint32_t state, uint32_t value) = 0;
};

}  // namespace IGles3
