// Precompiled material shaders. See GlShaderBinary.h.
#include "Engine/Gr/Gles3/GlShaderBinary.h"

#include <bit>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrMatData.h"

namespace IGles3 {

namespace {

// Marks an absent entry in the coordinate generation and sampler map lists.
constexpr uint32_t NONE = 0xFFFFFFFFu;
// A pass is read up to its word at offset 48, so 52 bytes must be there.
constexpr size_t kPassBytes = 52;
// Texture slot, word count and record reference, one word each.
constexpr size_t kSamplerBlockBytes = 12;
constexpr uint32_t kMaxTexGen = 7;
// States that a forced record always contains, whether or not the data lists them.
constexpr uint32_t kForcedStates = 1u << SAMP_MINFILTER | 1u << SAMP_MIPFILTER | 1u << SAMP_MAXANISOTROPY;

// The stage's sampler record with anisotropic filtering forced or not.
void WriteSamplerRecord(uint32_t mask, const uint32_t* values, bool forced, uint32_t level,
                        std::vector<uint32_t>* out) {
    // A record is a mask followed by one value per set bit, lowest bit first. Forcing can add
    // bits: a record with one unrelated state grows from 2 words to 5.
    const uint32_t outMask = forced ? (mask | kForcedStates) : mask;
    out->push_back(outMask);
    uint32_t v = 0;
    for (uint32_t s = 0; s < 32; ++s) {
        const bool has = mask >> s & 1;
        if (!(outMask >> s & 1))
            continue;
        uint32_t value = has ? values[v] : 0;
        if (forced && s == SAMP_MINFILTER)
            value = 3;
        else if (forced && s == SAMP_MIPFILTER)
            value = 2;
        else if (forced && s == SAMP_MAXANISOTROPY)
            value = level;
        out->push_back(value);
        // Only states of the original mask consume a value; advancing for an added state would
        // shift all the later ones.
        if (has)
            ++v;
    }
}

// Whether a stage keeps its own filtering under forced anisotropy.
bool KeepsFiltering(uint32_t mask, const uint32_t* values, uint32_t level) {
    // Only states the record lists can object; an empty record never does. With level 4, a listed
    // anisotropy of 8 keeps its filtering, because forcing would lower it.
    uint32_t v = 0;
    for (uint32_t s = 0; s < 32; ++s) {
        if (!(mask >> s & 1))
            continue;
        const uint32_t value = values[v++];
        if (s == SAMP_MINFILTER && value == 1)
            return true;
        if (s == SAMP_MIPFILTER && value <= 1)
            return true;
        if (s == SAMP_MAXANISOTROPY && value > level)
            return true;
    }
    return false;
}

// Reads one pass into a fresh GlBinaryPass; lists are appended to, so a used one would keep its
// old entries. Counts and references are checked against the span before they are followed. The
// shaders come last, so most failures happen before the cache is involved. After a later failure
// out may already hold a shader id, which the caller gives back through ReleasePasses.
bool LoadPass(const GrMatSpan& span, size_t pass, uint32_t shaderCount, size_t shaderTable, uint32_t samplerCount,
              size_t samplerTable, const GlBinaryParams& params, GlShaderCache* cache, GlBinaryPass* out) {
    if (!span.Fits(pass, kPassBytes) || span.Word(pass) != OMAT_DATA_CHUNK_PASS)
        return false;
    // Render states.
    const uint32_t stateWords = span.Word(pass + 8);
    size_t states;
    // At least two words, because the two mask words are read before the count can be checked
    // against them.
    if (stateWords < 2 || !span.Table(pass + 12, stateWords, &states))
        return false;
    const uint32_t lo = span.Word(states), hi = span.Word(states + 4);
    // Two mask words plus one value per set bit: masks 0x5 and 0x1 need 2 + 2 + 1 = 5 words.
    if (stateWords != 2 + uint32_t(std::popcount(lo) + std::popcount(hi)))
        return false;
    for (uint32_t i = 0; i < stateWords; ++i)
        out->renderStates.push_back(span.Word(states + 4 * size_t(i)));
    // Cull mode: the program's flags win over the pass's.
    out->cullFlags = span.Word(pass + 48);
    // The first matching flag decides, so program flags 0x14 give mode 3, not 1. The pass's own
    // word stays unchanged in cullFlags.
    if (params.programFlags & 0x4)
        out->cullMode = 3;
    else if (params.programFlags & 0x8)
        out->cullMode = 2;
    else if (params.programFlags & 0x10)
        out->cullMode = 1;
    else
        out->cullMode = (out->cullFlags & 1) ? 3 : (out->cullFlags & 2) ? 2 : 1;
    // Stages: texture slot and sampler record of each.
    const uint32_t stageCount = span.Word(pass + 16);
    size_t stages;
    if (stageCount > SHADER_MAX_STAGES + 1 || !span.Table(pass + 20, stageCount, &stages))
        return false;
    std::vector<size_t> records(stageCount);
    // The list starts with the stage count and one start index per stage, followed by the records.
    // Two stages with records of 3 and 2 words give 2, 3, 6 and then the records, 8 words in all.
    out->samplerStates.assign(1 + size_t(stageCount), 0);
    out->samplerStates[0] = stageCount;
    // Forcing ends for good at the first stage that keeps its filtering: if stage 1 does, stage 2
    // is not forced either, whatever its record says.
    bool forcing = params.anisotropyLevel != 0;
    for (uint32_t s = 0; s < stageCount; ++s) {
        const uint32_t index = span.Word(stages + 4 * size_t(s));
        size_t sampler, record;
        if (index >= samplerCount ||
            !span.Rel(samplerTable + 4 * size_t(index), kSamplerBlockBytes, &sampler))
            return false;
        const uint32_t words = span.Word(sampler + 4);
        if (words == 0 || !span.Table(sampler + 8, words, &record))
            return false;
        const uint32_t mask = span.Word(record);
        // The word count includes the mask, so it must be one more than the number of set bits.
        if (words != 1 + uint32_t(std::popcount(mask)))
            return false;
        out->textureSlots.push_back(span.Word(sampler));
        std::vector<uint32_t> values(words - 1);
        for (uint32_t v = 0; v + 1 < words; ++v)
            values[v] = span.Word(record + 4 + 4 * size_t(v));
        bool forced = false;
        if (forcing) {
            forcing = false;
            if (!KeepsFiltering(mask, values.data(), params.anisotropyLevel))
                forced = forcing = true;
        }
        // Taken before the record is appended, so the current size is where it will start.
        out->samplerStates[1 + s] = uint32_t(out->samplerStates.size());
        WriteSamplerRecord(mask, values.data(), forced, params.anisotropyLevel, &out->samplerStates);
    }
    // Coordinate generation and the sampler map through the program's remap table.
    const uint32_t texGenCount = span.Word(pass + 32);
    size_t texGen, samplerWords;
    // Both tables have one word per coordinate set and share a single count.
    if (texGenCount > kMaxTexGen || !span.Table(pass + 36, texGenCount, &texGen) ||
        !span.Table(pass + 40, texGenCount, &samplerWords))
        return false;
    for (uint32_t i = 0; i < texGenCount; ++i) {
        out->texGen.push_back(span.Word(texGen + 4 * size_t(i)));
        const uint32_t w = span.Word(samplerWords + 4 * size_t(i));
        uint32_t mapped = NONE;
        // The low byte indexes the remap table and bit 0x100 is carried over: with remap[2] equal
        // to 5, 0x102 becomes 0x105. An index past the table, or no table, gives NONE.
        if (w != NONE && (w & 0xFF) < params.remapCount && params.remap)
            mapped = params.remap[w & 0xFF] | (w & 0x100);
        out->samplerMap.push_back(mapped);
    }
    // Program flag 0x1000 is passed on as pass flag 0x10.
    out->passFlags = span.Word(pass + 44) | ((params.programFlags & 0x1000) ? 0x10 : 0);
    // Shaders: the pixel shader must exist; a vertex index past the table
    // means the fixed-function generator.
    auto addShader = [&](uint32_t index) {
        size_t blob;
        // The callers have checked index against shaderCount. The blob's own length is not read
        // here, so the cache gets all the bytes up to the end of the block as the limit.
        if (!span.Rel(shaderTable + 4 * size_t(index), 28, &blob))
            return SHADER_INVALID_ID;
        return cache->AddShaderData(span.Ptr(blob), span.Bytes() - blob);
    };
    const uint32_t ps = span.Word(pass + 24), vs = span.Word(pass + 28);
    if (ps >= shaderCount)
        return false;
    out->pixelShader = addShader(ps);
    if (out->pixelShader == SHADER_INVALID_ID || !cache->IsPixelShader(out->pixelShader))
        return false;
    if (vs < shaderCount) {
        out->vertexShader = addShader(vs);
        // On this path the pixel shader is already in the cache; its id in out lets the caller
        // release it.
        if (out->vertexShader == SHADER_INVALID_ID || cache->IsPixelShader(out->vertexShader))
            return false;
    }
    return true;
}

// Gives back one cache entry for each id a pass holds, so a shader used by two passes is added
// twice and released twice. Clearing the list makes a second call harmless.
void ReleasePasses(GlShaderCache* cache, std::vector<GlBinaryPass>* passes) {
    for (GlBinaryPass& p : *passes) {
        if (p.pixelShader != SHADER_INVALID_ID)
            cache->ReleaseShaderData(p.pixelShader);
        if (p.vertexShader != SHADER_INVALID_ID)
            cache->ReleaseShaderData(p.vertexShader);
    }
    passes->clear();
}

}  // namespace

// The highest of the three bits wins, so metric19 of 6 gives 8. The result 0 means that no stage
// is forced.
uint32_t BinaryAnisotropyLevel(bool metric12IsOne, uint32_t metric19) {
    if (!metric12IsOne)
        return 0;
    if (metric19 & 8)
        return 16;
    if (metric19 & 4)
        return 8;
    if (metric19 & 2)
        return 4;
    return 0;
}

// All or nothing: on false the list is empty and the cache holds nothing on its behalf.
bool BinaryLoadPasses(const uint8_t* block, size_t bytes, uint32_t shaderId, const GlBinaryParams& params,
                      GlShaderCache* cache, std::vector<GlBinaryPass>* passes) {
    passes->clear();
    if (!block || bytes < 32)
        return false;
    // The length field leaves out the 8 bytes of the header. The sum is made in 64 bits because
    // 0xFFFFFFFF + 8 would wrap to 7 in 32 bits and pass the size check.
    const uint64_t total = uint64_t(ByteGetLe32(block + 4)) + 8;
    if (total > bytes)
        return false;
    const GrMatChunk chunk{block, size_t(total)};
    if (!GrMatDataValidateDx9s(chunk))
        return false;
    // Quality 0 selects no technique; the constructor treats this failure as expected and does not
    // log it.
    if (params.quality == 0)
        return false;
    // Every technique is a candidate: the translated shaders run on any
    // OpenGL ES 3 device.
    const int32_t technique = GrMatDataChooseTechnique(chunk, params.quality, 0xFFFF, 0xFFFF, shaderId);
    if (technique < 0)
        return false;
    const GrMatSpan span(block, chunk.bytes);
    const uint32_t samplerCount = span.Word(8), shaderCount = span.Word(16), techniqueCount = span.Word(24);
    size_t samplerTable, shaderTable, techniqueTable, tech, passTable;
    if (!span.Table(12, samplerCount, &samplerTable) || !span.Table(20, shaderCount, &shaderTable) ||
        !span.Table(28, techniqueCount, &techniqueTable) || uint32_t(technique) >= techniqueCount ||
        !span.Rel(techniqueTable + 4 * size_t(technique), 28, &tech) ||
        span.Word(tech) != OMAT_DATA_CHUNK_TECHNIQUE)
        return false;
    const uint32_t passCount = span.Word(tech + 16);
    if (passCount == 0 || !span.Table(tech + 20, passCount, &passTable))
        return false;
    // The list was cleared above, so each pass starts out default-constructed, as LoadPass and
    // ReleasePasses need.
    passes->resize(passCount);
    for (uint32_t p = 0; p < passCount; ++p) {
        size_t pass;
        if (!span.Rel(passTable + 4 * size_t(p), kPassBytes, &pass) ||
            !LoadPass(span, pass, shaderCount, shaderTable, samplerCount, samplerTable, params, cache,
                      &(*passes)[p])) {
            // Releases the passes already loaded as well as the partly filled one.
            ReleasePasses(cache, passes);
            return false;
        }
    }
    return true;
}

// Loads all passes up front. If there is no data or it fails to load, the object stays usable with
// no passes, and ApplyPass returns false for every index. The cache is not owned and must outlive
// the object, whose destructor releases into it.
GlShaderBinary::GlShaderBinary(uint32_t shaderId, const GlShaderEnv& env, GlShaderCache* cache)
    : GlShaderObject(shaderId), m_cache(cache) {
    if (!env.getBinary)
        return;
    uint32_t bytes = 0;
    GlBinaryParams params;
    const void* block =
        env.getBinary(shaderId, &bytes, &params.programFlags, &m_flipMask, &params.remapCount, &params.remap);
    if (!block)
        return;
    uint32_t value = 0;
    // Without an answer the quality is 3; an answered 0 is kept and leads to no passes.
    params.quality = env.queryMetric && env.queryMetric(9, &value) ? value : 3;
    uint32_t metric12 = 0, metric19 = 0;
    if (env.queryMetric) {
        env.queryMetric(12, &metric12);
        env.queryMetric(19, &metric19);
    }
    params.anisotropyLevel = BinaryAnisotropyLevel(metric12 == 1, metric19);
    if (!BinaryLoadPasses(static_cast<const uint8_t*>(block), bytes, shaderId, params, cache, &m_passes)) {
        if (params.quality != 0)
            LogWrite(LOG_ERROR, "Invalid shader data for %u.", shaderId);
        return;
    }
    // Reached only when every pass has loaded.
    if (env.markPrepared)
        env.markPrepared(shaderId);
}

GlShaderBinary::~GlShaderBinary() {
    ReleasePasses(m_cache, &m_passes);
}

// Sets the pass's states, picks the fragment shader variant and describes the pass in out. The
// pointers in out lead into this object's own lists, so they are good only while it lives. Without
// context->states the state calls are skipped, but the shader is still chosen.
bool GlShaderBinary::ApplyPass(uint32_t index, GlPassContext* context, GlPassInfo* out) {
    if (index >= m_passes.size())
        return false;
    const GlBinaryPass& pass = m_passes[index];
    if (context->states) {
        context->states->ApplyRenderStates(uint32_t(pass.renderStates.size()), pass.renderStates.data());
        // Comes after the list so that the resolved cull mode replaces one the list may have set.
        context->states->SetRenderState(RS_CULLMODE, pass.cullMode);
    }
    const uint32_t stageCount = uint32_t(pass.textureSlots.size());
    uint32_t flipMask = 0, projMask = 0;
    for (uint32_t s = 0; s < stageCount; ++s) {
        const uint32_t begin = pass.samplerStates[1 + s];
        // A record ends where the next stage's begins, the last one at the end of the list.
        const uint32_t end =
            s + 1 < stageCount ? pass.samplerStates[2 + s] : uint32_t(pass.samplerStates.size());
        if (context->states)
            context->states->ApplySamplerStates(s, end - begin, pass.samplerStates.data() + begin);
        // m_flipMask goes by texture slot, the shader's mask by stage: with m_flipMask 0x4, a
        // stage 0 that uses slot 2 sets bit 0. The test against 32 keeps the shift in range.
        if (pass.textureSlots[s] < 32 && (m_flipMask >> pass.textureSlots[s] & 1))
            flipMask |= 1u << s;
        // There may be fewer coordinate sets than stages. NONE has bit 0x100 set too, so it must
        // be ruled out first.
        if (s < pass.texGen.size() && pass.texGen[s] != NONE && (pass.texGen[s] & 0x100))
            projMask |= 1u << s;
    }
    const ConstMap* map = nullptr;
    context->fragmentShader = m_cache->GetPixelShader(pass.pixelShader, flipMask, projMask, &map);
    // Written for every pass while fog is on, as an override by one pass would otherwise stay for
    // the next. The lowest of the three flags wins; with none of them the context's colour is
    // used.
    if (context->fogOn && context->states) {
        uint32_t fog = context->fogColor;
        if (pass.passFlags & 0x80)
            fog = 0;
        else if (pass.passFlags & 0x100)
            fog = 0xFF7F7F7F;
        else if (pass.passFlags & 0x200)
            fog = 0xFFFFFFFF;
        context->states->SetRenderState(RS_FOGCOLOR, fog);
    }
    *out = GlPassInfo{};
    out->pixelShaderId = pass.pixelShader;
    out->pixelMap = map;
    out->stageCount = stageCount;
    out->textures = pass.textureSlots.data();
    out->texCoordCount = uint32_t(pass.texGen.size());
    out->texCoords = pass.texGen.data();
    out->samplerMap = pass.samplerMap.data();
    out->cullFlags = pass.cullFlags;
    out->passFlags = pass.passFlags;
    return true;
}

void GlShaderBinary::GetPassPixelInfo(uint32_t pass, uint32_t* pixelShaderId, uint32_t* stageCount) const {
    *pixelShaderId = pass < m_passes.size() ? m_passes[pass].pixelShader : SHADER_INVALID_ID;
    *stageCount = pass < m_passes.size() ? uint32_t(m_passes[pass].textureSlots.size()) : 0;
}

// A pass past the end gives the default info. The flags are the pass's, including the bit merged
// in from the program's, and texCoords points into this object.
GlPassVertexInfo GlShaderBinary::GetPassVertexInfo(uint32_t pass) const {
    GlPassVertexInfo info;
    if (pass >= m_passes.size())
        return info;
    const GlBinaryPass& p = m_passes[pass];
    info.vertexShaderId = p.vertexShader;
    info.programFlags = p.passFlags;
    info.texCoordCount = uint32_t(p.texGen.size());
    info.texCoords = p.texGen.data();
    return info;
}

}  // namespace IGles3
