// Material data: chunks, the material description, layers and the shader
// technique tables, all read in place with their bounds checked.
#include "Engine/Gr/GrMatData.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrTexOp.h"

#include <bit>

namespace {

// Chunk sizes count the data after the 8-byte id and size words; the sizes of shaders, techniques
// and passes count the whole record.
constexpr uint32_t OMAT_CHUNK_HEADER_BYTES = 8;
constexpr uint32_t OMAT_GRMT_BYTES = 24;
constexpr uint32_t OMAT_GRSN_BYTES = 24;
constexpr uint32_t OMAT_DX9S_BYTES = 24;
constexpr size_t OMAT_SAMPLER_BLOCK_BYTES = 12;
constexpr size_t OMAT_SHADER_BYTES = 28;
constexpr size_t OMAT_TECHNIQUE_BYTES = 28;
constexpr size_t OMAT_PASS_BYTES = 52;

// Positions count from the chunk's id word; a table with count 0 keeps position 0, which must not
// be read.
struct Dx9sCounts {
    uint32_t samplerBlocks;
    uint32_t shaders;
    uint32_t techniques;
    size_t samplerTable;
    size_t shaderTable;
    size_t techniqueTable;
};

// Success means only that the three offset tables lie inside the chunk; the records they lead to
// are still unchecked.
bool Dx9sReadCounts(const GrMatSpan& span, size_t bytes, Dx9sCounts* c) {
    if (bytes < OMAT_CHUNK_HEADER_BYTES + OMAT_DX9S_BYTES)
        return false;
    c->samplerBlocks = span.Word(8);
    c->shaders = span.Word(16);
    c->techniques = span.Word(24);
    c->samplerTable = c->shaderTable = c->techniqueTable = 0;
    return (!c->samplerBlocks || span.Table(12, c->samplerBlocks, &c->samplerTable)) &&
           (!c->shaders || span.Table(20, c->shaders, &c->shaderTable)) &&
           (!c->techniques || span.Table(28, c->techniques, &c->techniqueTable));
}

bool Dx9sValidSamplerBlock(const GrMatSpan& span, size_t at) {
    size_t block, words;
    if (!span.Rel(at, OMAT_SAMPLER_BLOCK_BYTES, &block))
        return false;
    const uint32_t count = span.Word(block + 4);
    if (!count || !span.Table(block + 8, count, &words))
        return false;
    // A mask word, then one word per set bit: mask 0x4 needs a count of 2.
    return count == 1 + uint32_t(std::popcount(span.Word(words)));
}

bool Dx9sValidShader(const GrMatSpan& span, size_t at) {
    size_t shader, tokens, descriptors, names;
    if (!span.Rel(at, OMAT_SHADER_BYTES, &shader) || !span.Tag(shader, OMAT_DATA_CHUNK_SHADER, OMAT_SHADER_BYTES))
        return false;
    const uint32_t tokenCount = span.Word(shader + 8);
    if (!tokenCount || !span.Table(shader + 12, tokenCount, &tokens))
        return false;
    const uint32_t constantCount = span.Word(shader + 16);
    if (!constantCount)
        return true;
    if (!span.Table(shader + 20, constantCount, &descriptors) || !span.Table(shader + 24, constantCount, &names))
        return false;
    for (uint32_t i = 0; i < constantCount; ++i) {
        size_t name;
        // A descriptor needs a non-zero upper half: 0x00010000 passes, 0x0000FFFF does not. Each
        // name offset counts from its own table slot.
        if (span.Word(descriptors + 4 * i) < 0x10000 || !span.Rel(names + 4 * i, 1, &name) || !span.String(name))
            return false;
    }
    return true;
}

// Passes name sampler blocks and shaders by index, so they are checked against the counts in c as
// well as the chunk.
bool Dx9sValidPass(const GrMatSpan& span, size_t at, const Dx9sCounts& c) {
    size_t pass, states, samplers, coords, transforms;
    if (!span.Rel(at, OMAT_PASS_BYTES, &pass) || !span.Tag(pass, OMAT_DATA_CHUNK_PASS, OMAT_PASS_BYTES))
        return false;
    const uint32_t stateWords = span.Word(pass + 8);
    // Two mask words, then one word per bit set in either: masks 0x100 and 0 give 3. Testing for
    // at least 2 first keeps both mask reads inside the table.
    if (stateWords < 2 || !span.Table(pass + 12, stateWords, &states) ||
        stateWords != 2 + uint32_t(std::popcount(span.Word(states)) + std::popcount(span.Word(states + 4))))
        return false;
    const uint32_t samplerCount = span.Word(pass + 16);
    if (samplerCount) {
        if (!span.Table(pass + 20, samplerCount, &samplers))
            return false;
        for (uint32_t s = 0; s < samplerCount; ++s) {
            if (span.Word(samplers + 4 * s) >= c.samplerBlocks)
                return false;
        }
    }
    // This index is not optional, so a chunk without shaders cannot hold a valid pass.
    if (span.Word(pass + 24) >= c.shaders)
        return false;
    const uint32_t coordCount = span.Word(pass + 32);
    if (coordCount > OMAT_MAX_TEX_COORDS)
        return false;
    return !coordCount || (span.Table(pass + 36, coordCount, &coords) && span.Table(pass + 40, coordCount, &transforms));
}

// The name must be terminated even when there are no passes; one bad pass refuses the technique.
bool Dx9sValidTechnique(const GrMatSpan& span, size_t at, const Dx9sCounts& c) {
    size_t technique, name, passes;
    if (!span.Rel(at, OMAT_TECHNIQUE_BYTES, &technique) ||
        !span.Tag(technique, OMAT_DATA_CHUNK_TECHNIQUE, OMAT_TECHNIQUE_BYTES))
        return false;
    if (!span.Rel(technique + 8, 1, &name) || !span.String(name))
        return false;
    const uint32_t passCount = span.Word(technique + 16);
    if (!passCount)
        return true;
    if (!span.Table(technique + 20, passCount, &passes))
        return false;
    for (uint32_t p = 0; p < passCount; ++p) {
        if (!Dx9sValidPass(span, passes + 4 * p, c))
            return false;
    }
    return true;
}

}  // namespace

const char* GrMatDataCheckHeader(const void* data, size_t bytes) {
    // Both header reads below need these 8 bytes, so the length is tested first.
    if (!data || bytes < OMAT_HEADER_BYTES)
        return "No or insufficient data";
    const auto* p = static_cast<const uint8_t*>(data);
    if (ByteGetLe32(p) != OMAT_SIGNATURE)
        return "Incorrect signature";
    if (ByteGetLe32(p + 4) != OMAT_VERSION)
        return "Incorrect version";
    return nullptr;
}

// Steps by the size fields, so the first of several chunks with one id wins. Broken chunks after
// the match go unnoticed here; GrMatDataChunksFit refuses them.
bool GrMatDataFindChunk(const void* data, size_t bytes, uint32_t id, GrMatChunk* chunk) {
    if (!data || bytes < OMAT_HEADER_BYTES + OMAT_CHUNK_HEADER_BYTES)
        return false;
    const auto* p = static_cast<const uint8_t*>(data);
    size_t at = OMAT_HEADER_BYTES;
    while (bytes - at >= OMAT_CHUNK_HEADER_BYTES) {
        const uint32_t size = ByteGetLe32(p + at + 4);
        // Comparing with the space left keeps the position within the data, so the subtractions
        // cannot wrap. It precedes the id test, so a matching chunk that is cut off is refused
        // too.
        if (size > bytes - at - OMAT_CHUNK_HEADER_BYTES)
            return false;
        if (ByteGetLe32(p + at) == id) {
            chunk->data = p + at;
            chunk->bytes = OMAT_CHUNK_HEADER_BYTES + size_t(size);
            return true;
        }
        at += OMAT_CHUNK_HEADER_BYTES + size_t(size);
    }
    return false;
}

bool GrMatDataChunksFit(const void* data, size_t bytes) {
    if (!data || bytes < OMAT_HEADER_BYTES)
        return false;
    const auto* p = static_cast<const uint8_t*>(data);
    size_t at = OMAT_HEADER_BYTES;
    // Must end exactly at the data's end: a tail of 1 to 7 bytes is refused, while a bare header
    // passes.
    while (at < bytes) {
        if (bytes - at < OMAT_CHUNK_HEADER_BYTES)
            return false;
        const uint32_t size = ByteGetLe32(p + at + 4);
        if (size > bytes - at - OMAT_CHUNK_HEADER_BYTES)
            return false;
        at += OMAT_CHUNK_HEADER_BYTES + size_t(size);
    }
    return true;
}

// Index 4 gives group 7; from 12 on the group is 2.
uint32_t GrMatDataSortGroup(uint32_t sortIndex) {
    static const uint8_t s_groups[12] = {1, 2, 3, 4, 7, 5, 6, 10, 11, 15, 16, 9};
    return sortIndex < 12 ? s_groups[sortIndex] : 2;
}

uint32_t GrMatDataShaderFlags(uint32_t grmtFlags) {
    struct Mapping {
        uint32_t stored;
        uint32_t shader;
    };
    static const Mapping s_map[] = {
        {0x1, 0x4000},   {0x6, 0x80000},    {0x8, 0x300000},  {0x10, 0x40000000}, {0x20, 0x20000},
        {0x40, 0x100000}, {0x80, 0x4000000}, {0x100, 0x400000},
    };
    uint32_t flags = 0;
    // Any one of a row's stored bits is enough, so 0x2 and 0x4 both give 0x80000. Stored 0x81
    // gives 0x4004000.
    for (const Mapping& m : s_map) {
        if (grmtFlags & m.stored)
            flags |= m.shader;
    }
    return flags;
}

bool GrMatDataReadGrmt(const GrMatChunk& chunk, GrMatGrmt* grmt) {
    if (chunk.bytes < OMAT_CHUNK_HEADER_BYTES + OMAT_GRMT_BYTES)
        return false;
    // p starts at the id word, so data begins at p[8] and the masks end exactly at byte 32.
    const uint8_t* p = chunk.data;
    grmt->texArrayRange = p[8];
    grmt->textureCount = p[9];
    grmt->texTransformRange = p[10];
    grmt->sortGroup = GrMatDataSortGroup(p[11]);
    grmt->flags = ByteGetLe16(p + 12);
    grmt->shaderFlags = GrMatDataShaderFlags(grmt->flags);
    grmt->textureTypes = ByteGetLe16(p + 14);
    for (uint32_t i = 0; i < OMAT_TEXTURE_MASKS; ++i)
        grmt->textureMasks[i] = ByteGetLe32(p + 16 + 4 * i);
    return true;
}

// Stored 6 to 14 move up by one and 15 becomes GR_TEXOP_ADD_SMOOTH; from 16 on the result is
// GR_TEXOP_LOAD.
uint32_t GrMatDataMapOp(uint32_t stored) {
    static const uint8_t s_ops[16] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, GR_TEXOP_ADD_SMOOTH};
    return stored < 16 ? s_ops[stored] : uint32_t(GR_TEXOP_LOAD);
}

// Moves bits to the renderer's positions first, then clears conflicting combinations. Stored bits
// no step picks up, such as 0x8000, are dropped.
uint32_t GrMatDataMapLayerFlags(uint32_t stored) {
    uint32_t flags = stored & 0x3;
    if (stored & 0x200000)
        flags |= GR_TEXFLAG_MODULATE_2X_ARG;
    flags |= (stored & 0x7FFC) << 1;  // 0x4 to 0x4000 move one place up
    if (stored & 0x10000)
        flags |= 0x20000;
    if (stored & 0x20000)
        flags |= GR_TEXFLAG_ALPHA_TESTED;
    if (stored & 0x100000)
        flags |= GR_TEXFLAG_TEXTURE_IDENTITY;
    // Two operations leave none, rather than one winning; pairs of colour or alpha arguments go
    // the same way.
    if (std::popcount(flags & GR_TEXFLAG_OP_ARG_MASK) > 1)
        flags &= ~GR_TEXFLAG_OP_ARG_MASK;
    if ((flags & GR_TEXFLAG_ARG_COLOR_MASK) == GR_TEXFLAG_ARG_COLOR_MASK)
        flags &= ~GR_TEXFLAG_ARG_COLOR_MASK;
    if ((flags & GR_TEXFLAG_ARG_ALPHA_MASK) == GR_TEXFLAG_ARG_ALPHA_MASK)
        flags &= ~GR_TEXFLAG_ARG_ALPHA_MASK;
    // Runs last because the clearing above may leave an operation or argument alone, and neither
    // is kept without the other. Stored 0x15 loses its two colour arguments, then its operation,
    // and gives 0.
    if (!(flags & GR_TEXFLAG_OP_ARG_MASK))
        flags &= ~0x7Fu;
    else if (!(flags & (GR_TEXFLAG_ARG_COLOR_MASK | GR_TEXFLAG_ARG_ALPHA_MASK)))
        flags &= ~GR_TEXFLAG_OP_ARG_MASK;
    return flags;
}

// -3 to -1 pass unchanged; -7 becomes -2.
int32_t GrMatDataMapTexArray(int32_t stored) {
    return stored < -3 ? -2 : stored;
}

bool GrMatDataReadGrsn(const GrMatChunk& chunk, TArray<GrMatLayer>* layers) {
    // Emptied first, so a false return never leaves old layers behind.
    layers->SetCount(0);
    if (chunk.bytes < OMAT_CHUNK_HEADER_BYTES + OMAT_GRSN_BYTES)
        return false;
    const GrMatSpan span(chunk);
    const uint32_t count = span.Word(8);
    size_t ops, arrays, transforms, flags, indices;
    if (!count)
        return true;
    // Five parallel tables, one word per layer in each. Sizing the list only after they fit bounds
    // the count by a quarter of the chunk's bytes.
    if (!span.Table(12, count, &ops) || !span.Table(16, count, &arrays) || !span.Table(20, count, &transforms) ||
        !span.Table(24, count, &flags) || !span.Table(28, count, &indices))
        return false;
    layers->SetCount(count);
    for (uint32_t i = 0; i < count; ++i) {
        GrMatLayer& layer = (*layers)[i];
        layer.op = GrMatDataMapOp(span.Word(ops + 4 * i));
        layer.texArray = GrMatDataMapTexArray(int32_t(span.Word(arrays + 4 * i)));
        layer.texTransform = int32_t(span.Word(transforms + 4 * i));
        layer.flags = GrMatDataMapLayerFlags(span.Word(flags + 4 * i));
        layer.texIndex = span.Word(indices + 4 * i);
    }
    return true;
}

// The technique functions below rely on this having returned true. Counts are read first because
// passes are checked against them.
bool GrMatDataValidateDx9s(const GrMatChunk& chunk) {
    const GrMatSpan span(chunk);
    Dx9sCounts c;
    if (!Dx9sReadCounts(span, chunk.bytes, &c))
        return false;
    for (uint32_t i = 0; i < c.samplerBlocks; ++i) {
        if (!Dx9sValidSamplerBlock(span, c.samplerTable + 4 * i))
            return false;
    }
    for (uint32_t i = 0; i < c.shaders; ++i) {
        if (!Dx9sValidShader(span, c.shaderTable + 4 * i))
            return false;
    }
    for (uint32_t i = 0; i < c.techniques; ++i) {
        if (!Dx9sValidTechnique(span, c.techniqueTable + 4 * i, c))
            return false;
    }
    return true;
}

// Reads without a bounds check; a validated chunk has at least 32 bytes.
uint32_t GrMatDataTechniqueCount(const GrMatChunk& dx9s) {
    return ByteGetLe32(dx9s.data + 24);
}

// The name points into the chunk's bytes and lasts only as long as they do.
GrMatTechnique GrMatDataGetTechnique(const GrMatChunk& dx9s, uint32_t index) {
    const GrMatSpan span(dx9s);
    Dx9sCounts c;
    size_t technique = 0, name = 0;
    const bool ok = Dx9sReadCounts(span, dx9s.bytes, &c) && index < c.techniques &&
                    span.Rel(c.techniqueTable + 4 * index, OMAT_TECHNIQUE_BYTES, &technique) &&
                    span.Rel(technique + 8, 1, &name);
    ASSERTMSG(ok, "technique of a validated chunk");
    const uint32_t versions = span.Word(technique + 24);
    return {reinterpret_cast<const char*>(span.Ptr(name)), versions & 0xFFFF, versions >> 16};
}

// Takes the first fit in stored order, not the best: with "low" stored before "high", quality 3
// still picks "low".
int32_t GrMatDataChooseTechnique(const GrMatChunk& dx9s, uint32_t quality, uint32_t psVersion, uint32_t vsVersion,
                                 uint32_t materialId) {
    if (!quality)
        return -1;
    int32_t lastReached = -1;
    const uint32_t count = GrMatDataTechniqueCount(dx9s);
    for (uint32_t i = 0; i < count; ++i) {
        const GrMatTechnique t = GrMatDataGetTechnique(dx9s, i);
        // Skipped before the name is looked at, so an odd name out of the device's reach is not
        // reported.
        if (t.psVersion > psVersion || t.vsVersion > vsVersion)
            continue;
        lastReached = int32_t(i);
        uint32_t level;
        // Only a lower-case first letter counts; an empty name falls to the default branch through
        // its terminator.
        switch (t.name[0]) {
            case 'l':
                level = 1;
                break;
            case 'm':
                level = 2;
                break;
            case 'h':
                level = 3;
                break;
            default:
                LogWrite(LOG_ERROR, "Invalid shader technique name for %u.", materialId);
                return int32_t(i);
        }
        if (level <= quality)
            return int32_t(i);
    }
    return lastReached;
}
