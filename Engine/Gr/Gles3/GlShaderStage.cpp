// Stage shaders. See GlShaderStage.h.
#include "Engine/Gr/Gles3/GlShaderStage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrMatWriter.h"

namespace IGles3 {

namespace {

constexpr uint32_t NONE = 0xFFFFFFFFu;

// D3DTA argument selectors.
enum : uint32_t { TA_DIFFUSE = 0, TA_CURRENT = 1, TA_TEXTURE = 2, TA_TFACTOR = 3, TA_COMPLEMENT = 0x10 };
constexpr uint32_t TOP_DISABLE = 1;
constexpr uint32_t TOP_SELECTARG2 = 3;
constexpr uint32_t TOP_BUMPENVMAP = 22;
constexpr uint32_t ALPHA_OP_KEEP = 16;

struct TexOp {
    uint8_t d3d;
    bool swap;
    bool complement;
};
// The material's texture operations 0-23 as Direct3D texture operations.
constexpr TexOp kTexOps[24] = {
    {2, false, false},  {1, false, false},  {1, false, false},  {7, false, false},  {1, false, false},
    {18, false, false}, {11, false, false}, {13, false, false}, {1, false, false},  {1, false, false},
    {1, false, false},  {15, false, false}, {1, false, false},  {4, false, false},  {5, false, false},
    {4, false, true},   {3, false, false},  {1, false, false},  {1, false, false},  {18, true, false},
    {1, false, false},  {16, false, false}, {16, true, false},  {22, false, false},
};

enum AlphaTest : uint8_t { AT_NONE, AT_TEST, AT_INVERTED, AT_REF0 };
struct FrameBlend {
    uint8_t src, dst;
    AlphaTest test;
    uint32_t fog;
};
constexpr FrameBlend kBlends[STAGE_BLENDS] = {
    {2, 1, AT_NONE, NONE}, {2, 1, AT_TEST, NONE},       {2, 1, AT_INVERTED, NONE},
    {2, 2, AT_NONE, 0},    {5, 2, AT_TEST, 0},          {2, 5, AT_REF0, 0},
    {2, 4, AT_NONE, 0},    {5, 6, AT_TEST, NONE},       {6, 5, AT_INVERTED, NONE},
    {3, 4, AT_NONE, 0},    {4, 3, AT_NONE, 0xFFFFFFFF}, {2, 6, AT_NONE, 0},
    {6, 2, AT_TEST, 0},    {9, 1, AT_NONE, 0xFFFFFFFF}, {9, 3, AT_NONE, 0xFF7F7F7F},
    {1, 4, AT_NONE, 0},    {1, 2, AT_NONE, NONE},       {2, 1, AT_TEST, NONE},
    {2, 1, AT_TEST, NONE}, {5, 2, AT_TEST, 0},          {2, 5, AT_TEST, 0},
    {5, 6, AT_TEST, NONE}, {6, 5, AT_TEST, NONE},       {1, 1, AT_NONE, NONE},
};

// A state block in the making: values by state number, written out as
// {mask words, values in ascending state order} without the defaults.
template <uint32_t COUNT>
struct BlockBuilder {
    uint32_t values[COUNT];
    BlockBuilder() { std::fill(std::begin(values), std::end(values), NONE); }
    void Set(uint32_t state, uint32_t value) { values[state] = value; }
    template <typename Default>
    void Write(Default defaultOf, std::vector<uint32_t>* out) const {
        const size_t maskAt = out->size();
        out->resize(maskAt + COUNT / 32, 0);
        for (uint32_t s = 0; s < COUNT; ++s) {
            if (values[s] == NONE || values[s] == defaultOf(s))
                continue;
            (*out)[maskAt + s / 32] |= 1u << (s % 32);
            out->push_back(values[s]);
        }
    }
};

uint32_t FloatBits(float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    return u;
}

// The coordinate source of an entry for the vertex shader generator; false
// for a texArray that names no source.
bool CoordSource(const uint32_t* e, uint32_t* source) {
    const uint32_t texFlags = e[STAGE_TEX_FLAGS];
    const int32_t texArray = int32_t(e[STAGE_TEX_ARRAY]);
    uint32_t s;
    if (texArray >= 0 && texArray <= 7)
        s = uint32_t(texArray);
    else if (texArray == -1)
        s = 44;
    else if (texArray == -2)
        s = 43;
    else if (texArray == -3)
        s = 0x2028;
    else
        return false;
    if (texFlags & STAGE_TEXFLAG_PROJECTED) {
        // Projection needs three-dimensional generated coordinates.
        if (!(texFlags & STAGE_TEXFLAG_PROCEDURAL_3D) || texArray >= 0)
            return false;
        s += 0x100;
    }
    if (e[STAGE_TEX_TRANSFORM] != NONE)
        s += (texFlags & STAGE_TEXFLAG_PROCEDURAL_3D) ? 0x10000 : 0x8000;
    else if (texArray < 0)
        s += 0x200;
    *source = s;
    return true;
}

uint32_t Arg1(uint32_t flags, uint32_t tex, uint32_t diffuse, uint32_t factor) {
    if (flags & tex)
        return TA_TEXTURE;
    if (flags & diffuse)
        return TA_DIFFUSE;
    if (flags & factor)
        return TA_TFACTOR;
    return TA_CURRENT;
}

uint32_t Arg2(uint32_t flags, uint32_t diffuse, uint32_t factor) {
    if (flags & diffuse)
        return TA_DIFFUSE;
    if (flags & factor)
        return TA_TFACTOR;
    return TA_CURRENT;
}

struct StageResult {
    bool alphaRefSet = false;  // the stage decided the alpha-reference choice
    bool alphaRef192 = false;
};

// Appends stage i's texture-stage and sampler-state blocks.
bool CompileStage(uint32_t i, const uint32_t* e, const GlStageEnv& env, std::vector<uint32_t>* out,
                  StageResult* result) {
    const uint32_t flags = e[STAGE_FLAGS], colorOp = e[STAGE_COLOR_OP], alphaOp = e[STAGE_ALPHA_OP],
                   texFlags = e[STAGE_TEX_FLAGS];
    if (colorOp >= 24 || (alphaOp >= 24 && alphaOp != ALPHA_OP_KEEP))
        return false;
    BlockBuilder<SHADER_TSS_COUNT> tss;
    BlockBuilder<SHADER_SAMPLER_STATE_COUNT> samp;

    const TexOp& cop = kTexOps[colorOp];
    if (cop.d3d == TOP_DISABLE)
        return false;
    uint32_t a1 = Arg1(flags, 0x1, 0x10, 0x4);
    if (i == 0 && a1 == TA_CURRENT) {
        LogWrite(LOG_ERROR, "Stage 0 of a pass reads the current colour");
        return false;
    }
    if (bool(flags & 0x40) != cop.complement)
        a1 |= TA_COMPLEMENT;
    uint32_t a2 = Arg2(flags, 0x400, 0x100) | ((flags & 0x1000) ? uint32_t(TA_COMPLEMENT) : 0u);
    tss.Set(TSS_STATE_COLOROP, cop.d3d);
    tss.Set(TSS_STATE_COLORARG1, cop.swap ? a2 : a1);
    tss.Set(TSS_STATE_COLORARG2, cop.swap ? a1 : a2);

    if (alphaOp == ALPHA_OP_KEEP) {
        tss.Set(TSS_STATE_ALPHAOP, TOP_SELECTARG2);
    } else {
        const TexOp& aop = kTexOps[alphaOp];
        if (aop.d3d == TOP_DISABLE)
            return false;
        uint32_t b1 = Arg1(flags, 0x2, 0x20, 0x8);
        if (i == 0 && b1 == TA_CURRENT) {
            LogWrite(LOG_ERROR, "Stage 0 of a pass reads the current alpha");
            return false;
        }
        if (bool(flags & 0x80) != aop.complement)
            b1 |= TA_COMPLEMENT;
        uint32_t b2 = Arg2(flags, 0x800, 0x200) | ((flags & 0x2000) ? uint32_t(TA_COMPLEMENT) : 0u);
        tss.Set(TSS_STATE_ALPHAOP, aop.d3d);
        tss.Set(TSS_STATE_ALPHAARG1, aop.swap ? b2 : b1);
        tss.Set(TSS_STATE_ALPHAARG2, aop.swap ? b1 : b2);
        result->alphaRefSet = true;
        result->alphaRef192 = texFlags & 0x40000;
    }

    samp.Set(SAMP_MAGFILTER, 2);
    const bool bump =
        cop.d3d == TOP_BUMPENVMAP || (alphaOp != ALPHA_OP_KEEP && kTexOps[alphaOp].d3d == TOP_BUMPENVMAP);
    if (((texFlags & 0x2000) || env.filterMetric == 1) && !bump) {
        samp.Set(SAMP_MINFILTER, 3);
        samp.Set(SAMP_MAXANISOTROPY, 4);  // the state translation clamps it to the device
    } else {
        samp.Set(SAMP_MINFILTER, 2);
    }
    if (env.trilinear || (texFlags & 0x20000) || env.filterMetric == 1)
        samp.Set(SAMP_MIPFILTER, (texFlags & 0x10000) ? 1 : 2);
    else
        samp.Set(SAMP_MIPFILTER, 1);
    if (texFlags & 0x8000)
        samp.Set(SAMP_MIPMAPLODBIAS, FloatBits(-0.5f));
    else if (texFlags & 0x4000)
        samp.Set(SAMP_MIPMAPLODBIAS, FloatBits(0.5f));
    if (e[STAGE_TEX_LAYER] != NONE) {
        if (texFlags & STAGE_TEXFLAG_PROJECTED)
            tss.Set(TSS_STATE_TEXTURETRANSFORMFLAGS, 0x100);
        if (texFlags & 0x80)
            samp.Set(SAMP_ADDRESSU, 3);
        if (texFlags & 0x100)
            samp.Set(SAMP_ADDRESSV, 3);
    }
    tss.Write([i](uint32_t s) { return ShaderGetStageStateDefault(i, s); }, out);
    samp.Write(ShaderGetSamplerStateDefault, out);
    return true;
}

// Appends the final entry's empty blocks and the pass's render-state block.
void CompileBlend(const uint32_t* e, uint32_t materialFlags, const StageResult& stages,
                  std::vector<uint32_t>* out) {
    const uint32_t b = e[STAGE_COLOR_OP];
    BlockBuilder<SHADER_RS_COUNT> rs;
    if (b != 0) {
        const FrameBlend& fb = kBlends[b];
        rs.Set(RS_ALPHABLENDENABLE, 1);
        rs.Set(RS_SRCBLEND, fb.src);
        rs.Set(RS_DESTBLEND, fb.dst);
        if (fb.test != AT_NONE) {
            rs.Set(RS_ALPHATESTENABLE, 1);
            if (fb.test == AT_REF0) {
                rs.Set(RS_ALPHAFUNC, 7);
                rs.Set(RS_ALPHAREF, 0);
            } else {
                const uint32_t r = stages.alphaRef192 ? 192 : (b == 1 || b == 2) ? 128 : 1;
                if (b == 2 || b == 8) {
                    rs.Set(RS_ALPHAFUNC, 4);
                    rs.Set(RS_ALPHAREF, 255 - r);
                } else {
                    rs.Set(RS_ALPHAFUNC, 7);
                    rs.Set(RS_ALPHAREF, r);
                }
            }
        }
    }
    rs.Set(RS_CULLMODE, (materialFlags & 0x4) ? 3 : (materialFlags & 0x8) ? 2 : 1);
    if (materialFlags & 0x800000)
        rs.Set(RS_STENCILPASS, 4);
    else if (materialFlags & 0x1000000)
        rs.Set(RS_STENCILPASS, 5);
    else if (materialFlags & 0x2000000)
        rs.Set(RS_STENCILFUNC, 2);
    else
        rs.Set(RS_STENCILPASS, 3);
    if (e[STAGE_TEX_FLAGS] & 0x400000)
        rs.Set(RS_FILLMODE, 2);
    out->push_back(0);
    out->push_back(0);
    rs.Write(ShaderGetRenderStateDefault, out);
}

// Skips one {mask, values} block; false when it runs past end.
bool SkipBlock(const uint32_t*& p, const uint32_t* end) {
    if (p >= end)
        return false;
    const size_t words = 1 + size_t(std::popcount(*p));
    if (size_t(end - p) < words)
        return false;
    p += words;
    return true;
}

}  // namespace

uint32_t StageBlendFogColor(uint32_t blend) {
    return blend < STAGE_BLENDS ? kBlends[blend].fog : NODEF;
}

bool StageBuildPass(const uint32_t entries[][STAGE_WORDS], uint32_t n, uint32_t materialFlags, uint32_t pass,
                    const GlStageEnv& env, std::vector<uint32_t>* state) {
    if (n < 2 || n > SHADER_MAX_STAGES)
        return false;
    const uint32_t* last = entries[n - 1];
    if (last[7] != NONE || last[8] != NONE || last[STAGE_COLOR_OP] >= STAGE_BLENDS)
        return false;
    std::vector<uint32_t> block(3 + 3 * size_t(n), 0);
    block[0] = last[STAGE_COLOR_OP];
    uint32_t passFlags = 0, usesDiffuse = 0;
    if (materialFlags & 0x1800020)
        passFlags |= PASS_FLAG_NO_COLOR;
    else if (materialFlags & 0x40)
        passFlags |= PASS_FLAG_ALPHA_ONLY;
    if (pass != 0 && (materialFlags & 0x44000000))
        passFlags |= PASS_FLAG_LATER_PASS;
    if (materialFlags & 0x80000000u)
        passFlags |= PASS_FLAG_MATERIAL_BIT31;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t* e = entries[i];
        const bool textured = e[STAGE_TEX_LAYER] != NONE;
        uint32_t source = NONE;
        if (textured && !CoordSource(e, &source)) {
            LogWrite(LOG_ERROR, "Stage %u of a pass has no valid texture coordinates", i);
            return false;
        }
        block[3 + i] = source;
        block[3 + n + i] = e[STAGE_TEX_LAYER];
        uint32_t transform = e[STAGE_TEX_TRANSFORM];
        if (transform != NONE) {
            passFlags |= PASS_FLAG_TRANSFORM;
            if (e[STAGE_TEX_FLAGS] & 0x800000) {
                transform += 0x100;
                passFlags |= PASS_FLAG_TRANSFORM_MARKED;
            }
        }
        block[3 + 2 * n + i] = transform;
        if ((e[STAGE_FLAGS] & 0x30) || (e[STAGE_TEX_FLAGS] & 0x60))
            usesDiffuse = 1;
        if (textured && (e[STAGE_TEX_FLAGS] & 0x80000))
            passFlags &= ~PASS_FLAG_LATER_PASS;
    }
    StageResult stages;
    for (uint32_t i = 0; i + 1 < n; ++i) {
        StageResult r;
        if (!CompileStage(i, entries[i], env, &block, &r))
            return false;
        if (r.alphaRefSet)
            stages = r;
    }
    CompileBlend(last, materialFlags, stages, &block);
    block[1] = passFlags;
    block[2] = usesDiffuse;
    state->insert(state->end(), block.begin(), block.end());
    return true;
}

GlShaderStage::GlShaderStage(uint32_t shaderId, const GlShaderEnv& env, GlShaderCache* cache)
    : GlShaderObject(shaderId), m_cache(cache) {
    std::fill(std::begin(m_pixelShader), std::end(m_pixelShader), SHADER_INVALID_ID);
    GlStageEnv stageEnv;
    uint32_t trilinearMetric = 0;
    if (env.queryMetric) {
        env.queryMetric(12, &stageEnv.filterMetric);
        env.queryMetric(14, &trilinearMetric);
    }
    stageEnv.trilinear = env.trilinear || trilinearMetric != 0;
    for (uint32_t pass = 0; pass < SHADER_MAX_PASSES; ++pass) {
        if (!CompilePass(pass, env, stageEnv))
            break;
        if (m_passCount)
            break;
    }
    if (!m_passCount) {
        m_state.clear();
        m_state.shrink_to_fit();
    }
    if (env.markPrepared)
        env.markPrepared(shaderId);
}

GlShaderStage::~GlShaderStage() {
    for (uint32_t id : m_pixelShader)
        if (id != SHADER_INVALID_ID)
            m_cache->ReleaseShaderData(id);
}

bool GlShaderStage::AddPixelProgram(uint32_t pass, uint32_t programId, const GlShaderEnv& env) {
    uint32_t bytes = 0;
    const void* data = env.getPixelProgram ? env.getPixelProgram(programId, &bytes) : nullptr;
    // Shader tokens of a pixel shader: whole words, its version first.
    if (!data || bytes < 8 || bytes % 4 || (ByteGetLe32(static_cast<const uint8_t*>(data)) >> 16) != 0xFFFF) {
        LogWrite(LOG_ERROR, "Pixel program %u of shader %u is no pixel shader", programId, ShaderId());
        return false;
    }
    // The cache's shader blob: the tokens and no constants.
    GrMatWriter w;
    w.Word(0x44414853);  // "SHAD"
    const size_t size = w.Word(0);
    w.Word(bytes / 4);
    const size_t tokensField = w.Word(0);
    w.Word(0);
    const size_t regsField = w.Word(0);
    const size_t namesField = w.Word(0);
    w.Rel(tokensField, w.b.size());
    w.b.insert(w.b.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
    w.Rel(regsField, w.b.size());
    w.Rel(namesField, w.b.size());
    w.Set(size, uint32_t(w.b.size() - 8));
    const uint32_t id = m_cache->AddShaderData(w.b.data(), w.b.size());
    if (id == SHADER_INVALID_ID)
        return false;
    if (!m_cache->IsPixelShader(id)) {
        m_cache->ReleaseShaderData(id);
        LogWrite(LOG_ERROR, "Pixel program %u of shader %u is no pixel shader", programId, ShaderId());
        return false;
    }
    m_pixelShader[pass] = id;
    return true;
}

bool GlShaderStage::CompilePass(uint32_t pass, const GlShaderEnv& env, const GlStageEnv& stageEnv) {
    if (!env.getStages)
        return false;
    m_stateOffset[pass] = uint32_t(m_state.size());
    for (uint32_t budget = SHADER_MAX_STAGES; budget >= 2; --budget) {
        uint32_t stageCounts[SHADER_MAX_PASSES] = {};
        for (uint32_t p = 0; p < pass; ++p)
            stageCounts[p] = m_stageCount[p];
        stageCounts[pass] = budget;
        uint32_t entries[SHADER_MAX_STAGES][STAGE_WORDS];
        uint32_t materialFlags = 0, layerMask = 0;
        bool lastPass = false;
        const bool fits =
            env.getStages(ShaderId(), pass, stageCounts, entries, &materialFlags, &layerMask, &lastPass);
        const uint32_t n = stageCounts[pass];
        if (n > budget)
            return false;  // the renderer wrote past what it was offered
        // A pass the renderer cannot give within the budget comes back as
        // "false" with its fallback written in its place (the vertex colour,
        // opaque, as the last pass): that is drawn, rather than nothing.
        // A "false" without a last pass written is a failure.
        if (!fits && (!lastPass || !n))
            return false;
        m_layerMask |= layerMask;
        // A pixel program draws the pass; its stages give the textures,
        // their coordinates and samplers.
        uint32_t* last = entries[n - 1];
        const uint32_t program = last[7];
        if (program != NONE) {
            if (last[8] != NONE || !m_cache)
                return false;
            last[7] = NONE;
        }
        if (StageBuildPass(entries, n, materialFlags, pass, stageEnv, &m_state)) {
            if (program != NONE && !AddPixelProgram(pass, program, env)) {
                m_state.resize(m_stateOffset[pass]);
                return false;
            }
            m_stageCount[pass] = n;
            if (lastPass) {
                m_passCount = pass + 1;
                m_state.shrink_to_fit();
            }
            return true;
        }
        if (n < budget)
            budget = n;  // ask again with one entry fewer than the renderer gave
    }
    return false;
}

bool GlShaderStage::ApplyPass(uint32_t pass, GlPassContext* context, GlPassInfo* out) {
    if (pass >= m_passCount)
        return false;
    const uint32_t n = m_stageCount[pass];
    const uint32_t* block = m_state.data() + m_stateOffset[pass];
    const uint32_t* sources = block + 3;
    const uint32_t* layers = block + 3 + n;
    const uint32_t* transforms = block + 3 + 2 * n;
    const uint32_t* end =
        m_state.data() + (pass + 1 < m_passCount ? m_stateOffset[pass + 1] : m_state.size());
    if (context->fogOn && context->states) {
        const uint32_t fog = StageBlendFogColor(block[0]);
        context->states->SetRenderState(RS_FOGCOLOR, fog == NODEF ? context->fogColor : fog);
    }
    uint32_t flipMask = 0, projMask = 0;
    for (uint32_t i = 0; i + 1 < n; ++i) {
        if (layers[i] != NONE && layers[i] < 32 && (m_layerMask >> layers[i] & 1))
            flipMask |= 1u << i;
        if (sources[i] != NONE && (sources[i] & 0x100))
            projMask |= 1u << i;
    }
    const uint32_t* stageWords = block + 3 + 3 * n;
    const uint32_t* p = stageWords;
    for (uint32_t i = 0; i < n; ++i) {
        SkipBlock(p, end);
        const uint32_t* sampler = p;
        SkipBlock(p, end);
        if (context->states)
            context->states->ApplySamplerStates(i, uint32_t(p - sampler), sampler);
    }
    // The fragment shader is made when the draw is bound: it depends on
    // what the draw has on as well (alpha test, fog, one-colour textures).
    context->tss = {flipMask, projMask, block[2], block[1], uint32_t(p - stageWords), stageWords};
    const ConstMap* pixelMap = nullptr;
    if (m_pixelShader[pass] != SHADER_INVALID_ID)
        context->fragmentShader = m_cache->GetPixelShader(m_pixelShader[pass], flipMask, projMask, &pixelMap);
    if (context->states)
        context->states->ApplyRenderStates(uint32_t(end - p), p);
    *out = GlPassInfo{};
    out->pixelShaderId = m_pixelShader[pass];
    out->pixelMap = pixelMap;
    out->stageCount = n - 1;
    out->textures = layers;
    out->texCoords = sources;
    out->texCoordCount = n - 1;
    out->transforms = transforms;
    out->passFlags = block[1];
    return true;
}

void GlShaderStage::GetPassPixelInfo(uint32_t pass, uint32_t* pixelShaderId, uint32_t* stageCount) const {
    *pixelShaderId = pass < m_passCount ? m_pixelShader[pass] : SHADER_INVALID_ID;
    *stageCount = pass < m_passCount ? m_stageCount[pass] : 0;
}

GlPassVertexInfo GlShaderStage::GetPassVertexInfo(uint32_t pass) const {
    GlPassVertexInfo info;
    if (pass >= m_passCount)
        return info;
    const uint32_t n = m_stageCount[pass];
    const uint32_t* block = m_state.data() + m_stateOffset[pass];
    info.programFlags = block[2];
    info.texCoordCount = n - 1;
    info.texCoords = block + 3;
    return info;
}

}  // namespace IGles3
