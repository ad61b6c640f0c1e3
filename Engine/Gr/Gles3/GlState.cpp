// Shader state blocks on the OpenGL ES device.
#include "Engine/Gr/Gles3/GlState.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/Gles3/GlDev.h"

#include <cstring>

namespace IGles3 {
namespace {

// Turns Direct3D style render and sampler states into OpenGL ES calls, skipping values that the
// cache in the context already holds. State blocks arrive as bit masks followed by values; the
// apply functions first return states the block leaves out to their defaults, then translate what
// has changed. Some states become GL calls at once, while alpha test, fog and mipmap bias go into
// a uniform block that is uploaded once at the end if it changed. ShaderResetDeviceStates has to
// run first, since it creates the samplers and the buffer and brings GL and the cache into step.
constexpr GLenum GL_TEXTURE_MAX_ANISOTROPY = 0x84FE;

constexpr uint32_t SAMP_ADDRESSW = 3;

// NODEF stands for a state without a default, and an index past the table gets the same answer, so
// callers need just one test.
uint32_t RenderDefault(uint32_t state) {
    return state < SHADER_RS_COUNT ? ShaderGetRenderStateDefault(state) : NODEF;
}

uint32_t SamplerDefault(uint32_t state) {
    return state < SHADER_SAMPLER_STATE_COUNT ? ShaderGetSamplerStateDefault(state) : NODEF;
}

// A default the cache must put back; a state without one is a programming
// error in the block that named it.
uint32_t RequiredRenderDefault(uint32_t state) {
    ASSERT(state < SHADER_RS_COUNT);
    const uint32_t value = RenderDefault(state);
    // Logged ahead of the assert, so that the log names the state that has no default.
    if (value == NODEF)
        LogWrite(LOG_ERROR, "index %u", state);
    ASSERT(value != NODEF);
    return value;
}

// Used for states that a new block drops: without a default there would be nothing to return the
// sampler to, so that case asserts.
uint32_t RequiredSamplerDefault(uint32_t state) {
    ASSERT(state < SHADER_SAMPLER_STATE_COUNT);
    const uint32_t value = SamplerDefault(state);
    ASSERT(value != NODEF);
    return value;
}

// One bit per state over two words: state 37 is bit 5 of mask[1]. The index isn't checked, so it
// must be below 64.
bool IsSet(const uint32_t mask[2], uint32_t state) {
    return (mask[state >> 5] >> (state & 31)) & 1;
}

// Values 1 to 11 index the table directly, so 5 gives GL_SRC_ALPHA. Entry 0 only fills the gap,
// since the range test turns 0 away.
GLenum BlendFactor(uint32_t value) {
    static const GLenum kFactors[12] = {GL_ONE,           GL_ZERO,      GL_ONE,
                                        GL_SRC_COLOR,     GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                                        GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                        GL_DST_COLOR,     GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE};
    if (value >= 1 && value <= 11)
        return kFactors[value];
    LogWrite(LOG_DEBUG, "unsupported DX blend mode 0x%x, using GL_ONE", value);
    return GL_ONE;
}

// The clamping and wrapping forms are distinct: 4 gives GL_INCR, which stops at the maximum, and 7
// gives GL_INCR_WRAP, which goes round to 0.
GLenum StencilOp(uint32_t value) {
    static const GLenum kOps[9] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT,
                                   GL_INCR_WRAP, GL_DECR_WRAP};
    if (value >= 1 && value <= 8)
        return kOps[value];
    LogWrite(LOG_DEBUG, "unsupported DX stencil operation 0x%x, using GL_KEEP", value);
    return GL_KEEP;
}

// Shifts nothing: value 4 picks entry 4, GL_LEQUAL. An unknown value falls back to GL_ALWAYS, so
// that drawing isn't lost to the test.
GLenum CompareFunc(uint32_t value) {
    static const GLenum kFuncs[9] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL,
                                     GL_GEQUAL, GL_ALWAYS};
    if (value >= 1 && value <= 8)
        return kFuncs[value];
    LogWrite(LOG_DEBUG, "unsupported DX comparison function 0x%x, using GL_ALWAYS", value);
    return GL_ALWAYS;
}

// Reorders packed ARGB into the RGBA order of the uniform block: 0x80FF0000 becomes 1, 0, 0 and
// about 0.502.
void SetColor(float out[4], uint32_t argb) {
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

// Marks the block for upload only when the bytes differ, so repeated states cost no buffer update.
// member has to point into s.block, or the dirty flag would announce a change that the upload
// doesn't carry.
void SetBlock(GlStateCache& s, float* member, const float* value, size_t count) {
    if (memcmp(member, value, count * sizeof(float)) != 0) {
        memcpy(member, value, count * sizeof(float));
        s.blockDirty = true;
    }
}

// Sends one state on to GL or to the uniform block. States that share a GL call or a block member
// take the new value from the argument and their partner from the cache. ShaderResetDeviceStates
// passes every state that has a default through here, so giving a state a default also means
// giving it a case.
void TranslateRender(GlContext* context, uint32_t state, uint32_t value) {
    GlStateCache& s = context->states;
    switch (state) {
        case RS_FILLMODE:
            if (value != 3)
                LogWrite(LOG_DEBUG, "DRS_FILLMODE 0x%x not supported", value);
            break;
        case RS_ALPHATESTENABLE:
        case RS_ALPHAREF:
        case RS_ALPHAFUNC: {
            const uint32_t enable = state == RS_ALPHATESTENABLE ? value : ShaderGetRenderState(context, RS_ALPHATESTENABLE);
            const uint32_t ref = state == RS_ALPHAREF ? value : ShaderGetRenderState(context, RS_ALPHAREF);
            const uint32_t func = state == RS_ALPHAFUNC ? value : ShaderGetRenderState(context, RS_ALPHAFUNC);
            // The pair for a test that is off. Function 8 always passes, so it counts as off too;
            // otherwise a reference of 128 gives 1 and about 0.502.
            float settings[2] = {0.0f, -1.0f};
            if (enable && func != 8) {
                if (func != 7)
                    LogWrite(LOG_DEBUG, "Alpha function 0x%x not implemented", func);
                settings[0] = 1.0f;
                settings[1] = float(ref & 0xFF) / 255.0f;
            }
            SetBlock(s, s.block.discardSettings, settings, 2);
            break;
        }
        // glBlendFunc takes both factors at once. When a block changes both, the first call still
        // pairs the new factor with the old partner, and the second call, finding the first
        // already cached, sets the final pair.
        case RS_SRCBLEND: glBlendFunc(BlendFactor(value), BlendFactor(ShaderGetRenderState(context, RS_DESTBLEND))); break;
        case RS_DESTBLEND: glBlendFunc(BlendFactor(ShaderGetRenderState(context, RS_SRCBLEND)), BlendFactor(value)); break;
        case RS_CULLMODE:
            if (value == 1) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                // Depends on the GL_CCW front face chosen at reset: 2 culls clockwise triangles,
                // other values except 1 cull counter-clockwise ones.
                glCullFace(value == 2 ? GL_BACK : GL_FRONT);
            }
            break;
        case RS_ALPHABLENDENABLE:
            // The GL switch now follows the state itself again, so an earlier hold no longer
            // applies. ShaderHoldBlendOff therefore has to be called after the states are applied.
            s.blendHeldOff = false;
            if (value)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            break;
        case RS_FOGENABLE:
        case RS_FOGCOLOR: {
            const uint32_t on = state == RS_FOGENABLE ? value : ShaderGetRenderState(context, RS_FOGENABLE);
            const uint32_t color = state == RS_FOGCOLOR ? value : ShaderGetRenderState(context, RS_FOGCOLOR);
            // Colour components lie between 0 and 1, so -1 can't be mistaken for a fog colour and
            // marks fog as off.
            float fog[4] = {-1, -1, -1, -1};
            if (on)
                SetColor(fog, color);
            SetBlock(s, s.block.fogColor, fog, 4);
            break;
        }
        case RS_STENCILPASS: glStencilOp(GL_KEEP, GL_KEEP, StencilOp(value)); break;
        // The reference is fixed at 0 with a full mask, so function 3, equal, passes where the
        // stencil buffer holds 0.
        case RS_STENCILFUNC: glStencilFunc(CompareFunc(value), 0, 0xFFFFFFFF); break;
        case RS_TEXTUREFACTOR:
            // Kept here for the draw, which sends it to the stage shader's
            // own uniform: the block is not uploaded for it.
            SetColor(s.block.textureFactor, value);
            break;
        default: FATAL("No valid case for switch variable 'type'");
    }
}

GLint AddressMode(uint32_t value) {
    switch (value) {
        case 1: return GL_REPEAT;
        case 2: return GL_MIRRORED_REPEAT;
        case 3: return GL_CLAMP_TO_EDGE;
        default:
            LogWrite(LOG_DEBUG, "unsupported DX texture address mode 0x%x, using GL_REPEAT", value);
            return GL_REPEAT;
    }
}

// GL has one enum for what Direct3D keeps in two states. Filter 2 with mip 1 gives
// GL_LINEAR_MIPMAP_NEAREST; a mip value other than 1 or 2 turns mipmapping off. Filter 3 counts as
// linear here, as the degree of anisotropy is a separate sampler parameter.
GLint MinFilter(uint32_t filter, uint32_t mip) {
    static const GLint kNearest[3] = {GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR};
    static const GLint kLinear[3] = {GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
    const uint32_t m = mip == 1 ? 1 : mip == 2 ? 2 : 0;
    if (filter == 1)
        return kNearest[m];
    if (filter == 2 || filter == 3)
        return kLinear[m];
    LogWrite(LOG_DEBUG, "unsupported DX texture filter type 0x%x, using GL_NEAREST", filter);
    return GL_NEAREST;
}

void TranslateSampler(GlContext* context, uint32_t stage, uint32_t state, uint32_t value) {
    GlStateCache& s = context->states;
    const GLuint sampler = s.samplers[stage];
    switch (state) {
        case SAMP_ADDRESSU: glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(value)); break;
        case SAMP_ADDRESSV: glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(value)); break;
        case SAMP_ADDRESSW: glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, AddressMode(value)); break;
        case SAMP_MAGFILTER:
            if (value != 1 && value != 2 && value != 3)
                LogWrite(LOG_DEBUG, "unsupported DX texture filter type 0x%x, using GL_NEAREST", value);
            glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, value == 2 || value == 3 ? GL_LINEAR : GL_NEAREST);
            break;
        case SAMP_MINFILTER:
        case SAMP_MIPFILTER:
            // Both filters come from the cache rather than from value, so callers must store the
            // new value before they call this function.
            glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                                MinFilter(s.sampler[stage][SAMP_MINFILTER], s.sampler[stage][SAMP_MIPFILTER]));
            break;
        case SAMP_MIPMAPLODBIAS: {
            float bias;
            // The state word carries the bits of a float, so 0xBF800000 means -1.0. OpenGL ES
            // samplers have no bias parameter, which is why it travels in the uniform block.
            memcpy(&bias, &value, 4);
            SetBlock(s, &s.block.samplerBiases[stage], &bias, 1);
            break;
        }
        case SAMP_MAXANISOTROPY:
            if (context->maxAnisotropy > 1.0f) {
                float level = float(value);
                // Clamped to the range from 1 to the device limit: with a limit of 16, 0 becomes 1
                // and 32 becomes 16.
                level = level > context->maxAnisotropy ? context->maxAnisotropy : level < 1.0f ? 1.0f : level;
                glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY, level);
            }
            break;
        default: FATAL("No valid case for switch variable 'type'");
    }
}

}  // namespace

// The render array counts only for states marked as set or external; for others it may hold 0
// instead of the default, so read states through this function. A state with neither a value nor a
// default reads as 0.
uint32_t ShaderGetRenderState(const GlContext* context, uint32_t state) {
    const GlStateCache& s = context->states;
    if (IsSet(s.renderSet, state) || IsSet(s.renderExternal, state))
        return s.render[state];
    const uint32_t value = RenderDefault(state);
    return value == NODEF ? 0 : value;
}

// words starts with two mask words, followed by one value per set bit in ascending state order.
// With bits 7 and 27 set in words[0] and bit 3 in words[1], count is 5 and the values belong to
// states 7, 27 and 35.
void ShaderApplyRenderStates(GlContext* context, uint32_t count, const uint32_t words[]) {
    GlStateCache& s = context->states;
    ASSERT(count >= 2);
    const uint32_t bits = uint32_t(__builtin_popcount(words[0]) + __builtin_popcount(words[1]));
    ASSERT(count == 2 + bits);
    // States the cache holds but the block leaves out return to their defaults.
    for (uint32_t half = 0; half < 2; ++half) {
        // External states are left out, so a block that doesn't name them leaves their current
        // value alone.
        uint32_t stale = s.renderSet[half] & ~words[half] & ~s.renderExternal[half];
        while (stale) {
            const uint32_t state = half * 32 + uint32_t(__builtin_ctz(stale));
            // Clears the lowest set bit, so the loop visits each state once, in ascending order.
            stale &= stale - 1;
            const uint32_t value = RequiredRenderDefault(state);
            s.renderSet[half] &= ~(1u << (state & 31));
            s.render[state] = value;
            TranslateRender(context, state, value);
        }
    }
    const uint32_t* value = words + 2;
    for (uint32_t half = 0; half < 2; ++half) {
        uint32_t named = words[half];
        while (named) {
            const uint32_t state = half * 32 + uint32_t(__builtin_ctz(named));
            named &= named - 1;
            const uint32_t v = *value++;
            // The value alone isn't enough: without the set bit, the array entry doesn't count as
            // the current value.
            if (IsSet(s.renderSet, state) && s.render[state] == v)
                continue;
            s.render[state] = v;
            s.renderSet[half] |= 1u << (state & 31);
            TranslateRender(context, state, v);
        }
    }
    ASSERT(value == words + count);
    // Comes after both passes, so that several changes to the block share one upload.
    ShaderUploadFragmentBlock(context);
}

// Same scheme as for render states, but with a single mask word and no external states: whatever
// the block omits goes back to its default. The samplers must already exist, as their parameters
// are set directly on the objects.
void ShaderApplySamplerStates(GlContext* context, uint32_t stage, uint32_t count, const uint32_t words[]) {
    GlStateCache& s = context->states;
    ASSERT(stage < GL_SAMPLER_UNITS);
    ASSERT(count >= 1);
    ASSERT(count == 1 + uint32_t(__builtin_popcount(words[0])));
    uint32_t stale = s.samplerSet[stage] & ~words[0];
    while (stale) {
        const uint32_t state = uint32_t(__builtin_ctz(stale));
        stale &= stale - 1;
        // Stored before the translation because the minification filter is built from the cached
        // pair.
        s.sampler[stage][state] = RequiredSamplerDefault(state);
        TranslateSampler(context, stage, state, s.sampler[stage][state]);
    }
    const uint32_t* value = words + 1;
    uint32_t named = words[0];
    while (named) {
        const uint32_t state = uint32_t(__builtin_ctz(named));
        named &= named - 1;
        const uint32_t v = *value++;
        if ((s.samplerSet[stage] & (1u << state)) && s.sampler[stage][state] == v)
            continue;
        s.sampler[stage][state] = v;
        s.samplerSet[stage] |= 1u << state;
        TranslateSampler(context, stage, state, v);
    }
    // Drops the bits of the states just returned to default, so the next block doesn't reset them
    // again.
    s.samplerSet[stage] = words[0];
    ShaderUploadFragmentBlock(context);
}

// Changes one state outside a block. The comparison uses the effective value, so setting an unset
// state to its default does nothing.
void ShaderSetRenderState(GlContext* context, uint32_t state, uint32_t value) {
    GlStateCache& s = context->states;
    ASSERT(state < SHADER_RS_COUNT);
    if (ShaderGetRenderState(context, state) == value)
        return;
    s.render[state] = value;
    // A state back at its default loses its set bit, so the next block has nothing to undo.
    // Without a default the bit stays set.
    if (RenderDefault(state) != NODEF && RenderDefault(state) == value)
        s.renderSet[state >> 5] &= ~(1u << (state & 31));
    else
        s.renderSet[state >> 5] |= 1u << (state & 31);
    TranslateRender(context, state, value);
    ShaderUploadFragmentBlock(context);
}

// Switches GL blending off when it can't alter the result, leaving the cached state untouched.
// With a source alpha of 1, factors 5 and 6 give source * 1 + target * 0, the plain source colour.
// The caller vouches for alphaIsOne.
void ShaderHoldBlendOff(GlContext* context, bool alphaIsOne) {
    GlStateCache& s = context->states;
    bool off = alphaIsOne && ShaderGetRenderState(context, RS_ALPHABLENDENABLE) != 0;
    if (off) {
        // D3DBLEND_ONE 2, SRCALPHA 5; ZERO 1, INVSRCALPHA 6.
        const uint32_t src = ShaderGetRenderState(context, RS_SRCBLEND);
        const uint32_t dst = ShaderGetRenderState(context, RS_DESTBLEND);
        off = (src == 2 || src == 5) && (dst == 1 || dst == 6);
    }
    // A hold exists only while the cached state has blending on, since translating that state
    // clears the flag. Enabling GL_BLEND when the hold ends is therefore right.
    if (off == s.blendHeldOff)
        return;
    if (off)
        glDisable(GL_BLEND);
    else
        glEnable(GL_BLEND);
    s.blendHeldOff = off;
}

void ShaderUploadFragmentBlock(GlContext* context) {
    GlStateCache& s = context->states;
    // Without a buffer the dirty flag stays set, so the change goes out with a later call.
    if (!s.blockDirty || !s.uniformBuffer)
        return;
    // The recorded binding saves a GL call. Code that binds another buffer to this target must
    // update uniformBufferBound, or the upload would overwrite that buffer.
    if (s.uniformBufferBound != s.uniformBuffer) {
        glBindBuffer(GL_UNIFORM_BUFFER, s.uniformBuffer);
        s.uniformBufferBound = s.uniformBuffer;
    }
    glBufferData(GL_UNIFORM_BUFFER, sizeof s.block, &s.block, GL_DYNAMIC_DRAW);
    s.blockDirty = false;
}

// May be called again on a live context: existing GL objects are reused, while cache and GL both
// return to the defaults.
void ShaderResetDeviceStates(GlContext* context) {
    GlStateCache& s = context->states;
    memset(s.renderSet, 0, sizeof s.renderSet);
    memset(s.renderExternal, 0, sizeof s.renderExternal);
    memset(s.render, 0, sizeof s.render);
    memset(s.samplerSet, 0, sizeof s.samplerSet);
    glFrontFace(GL_CCW);
    // These three are marked external so that state blocks don't reset them, and so that reads
    // take the array's value even without a set bit.
    s.renderExternal[RS_TEXTUREFACTOR >> 5] |= 1u << (RS_TEXTUREFACTOR & 31);
    s.renderExternal[RS_FOGENABLE >> 5] |= 1u << (RS_FOGENABLE & 31);
    s.renderExternal[RS_FOGCOLOR >> 5] |= 1u << (RS_FOGCOLOR & 31);
    s.render[RS_TEXTUREFACTOR] = 0xFFFFFFFF;
    s.block = {};
    for (float& c : s.block.textureFactor)
        c = 1.0f;
    for (float& c : s.block.fogColor)
        c = -1.0f;
    s.block.discardSettings[1] = -1.0f;
    if (!s.uniformBuffer)
        glGenBuffers(1, &s.uniformBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, s.uniformBuffer);
    s.uniformBufferBound = s.uniformBuffer;
    glBufferData(GL_UNIFORM_BUFFER, sizeof s.block, &s.block, GL_DYNAMIC_DRAW);
    // Attaches the buffer to binding point 0, where the shaders' uniform block has to look for it.
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, s.uniformBuffer);
    s.blockDirty = false;
    // Translates without comparing, because what GL currently holds may differ from the cleared
    // cache.
    for (uint32_t state = 0; state < SHADER_RS_COUNT; ++state)
        if (RenderDefault(state) != NODEF)
            TranslateRender(context, state, RenderDefault(state));
    if (!s.made)
        glGenSamplers(GL_SAMPLER_UNITS, s.samplers);
    for (uint32_t unit = 0; unit < GL_SAMPLER_UNITS; ++unit) {
        glBindSampler(unit, s.samplers[unit]);
        // The whole row is filled before any state is translated; otherwise the first of the two
        // filter states would be combined with a stale partner.
        for (uint32_t state = 0; state < SHADER_SAMPLER_STATE_COUNT; ++state) {
            s.sampler[unit][state] = SamplerDefault(state) == NODEF ? 0 : SamplerDefault(state);
        }
        for (uint32_t state = 0; state < SHADER_SAMPLER_STATE_COUNT; ++state)
            if (SamplerDefault(state) != NODEF)
                TranslateSampler(context, unit, state, SamplerDefault(state));
    }
    if (!s.made) {
        glGenSamplers(1, &s.depthSampler);
        // Makes lookups return the result of a depth comparison: they pass where the reference is
        // less than or equal to the stored depth. This sampler stays outside the cache, so state
        // blocks don't change it.
        glSamplerParameteri(s.depthSampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(s.depthSampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glSamplerParameteri(s.depthSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(s.depthSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glBindSampler(GL_DEPTH_SAMPLER_UNIT, s.depthSampler);
    s.made = true;
    // Sends what the translated defaults changed in the block after the upload above.
    ShaderUploadFragmentBlock(context);
}

void ShaderDestroyDeviceStates(GlContext* context) {
    GlStateCache& s = context->states;
    if (!s.made)
        return;
    glDeleteSamplers(GL_SAMPLER_UNITS, s.samplers);
    glDeleteSamplers(1, &s.depthSampler);
    glDeleteBuffers(1, &s.uniformBuffer);
    // Zeroes the handles and the made flag, so a second call returns early and a later reset
    // creates new objects.
    s = GlStateCache{};
}

// The sink methods add no checks of their own; the mask and count rules of the functions they
// forward to apply to their callers.
void GlStateSink::ApplyRenderStates(uint32_t count, const uint32_t* words) {
    ShaderApplyRenderStates(m_context, count, words);
}

void GlStateSink::ApplySamplerStates(uint32_t sampler, uint32_t count, const uint32_t* words) {
    ShaderApplySamplerStates(m_context, sampler, count, words);
}

void GlStateSink::SetRenderState(uint32_t state, uint32_t value) {
    ShaderSetRenderState(m_context, state, value);
}

}  // namespace IGles3
