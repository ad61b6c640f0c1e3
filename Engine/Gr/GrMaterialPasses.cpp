// Explicit and program pass records.
#include "Engine/Gr/GrMaterialPasses.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrMaterialFlags.h"

namespace {

constexpr uint32_t PASS_TERMINATOR_ARGS = 0x7FFFFFFF;
constexpr int32_t PASS_NO_ARRAY = 0x7FFFFFFF;
constexpr uint32_t SHADER_BUMP = 0x4000;
constexpr uint32_t SHADER_CONSTANT = 0x20000;
constexpr uint32_t SHADER_VERTEX = 0x80000;
constexpr uint32_t SHADER_PROCEDURAL_SOURCE = 0x100000;
constexpr uint32_t SHADER_NO_LOAD_BLEND = 0x8000000;
constexpr uint32_t SHADER_PROGRAM = 0x10000000;
constexpr uint32_t SHADER_WIREFRAME = 0x40000000;

// A pass blend given as one of the reversed operations acts as the plain one.
uint32_t PassBlend(uint32_t op) {
    static const uint8_t s_plain[6] = {1, 2, 4, 5, 7, 8};
    return op >= GR_TEXOP_LOAD_CUTOUT_INV_REVERSED && op <= GR_TEXOP_BLEND_REVERSED
               ? s_plain[op - GR_TEXOP_LOAD_CUTOUT_INV_REVERSED]
               : op;
}

// Translucent with blends other than one add or modulate for all passes.
bool MixedBlends(const TArray<GrStage>& records) {
    uint32_t blend = GR_TEXOPS;
    for (const GrStage& r : records) {
        if (r.alphaOp != GR_TEXOPS)
            continue;
        if ((r.colorOp != GR_TEXOP_ADD && r.colorOp != GR_TEXOP_MODULATE) || (blend != GR_TEXOPS && r.colorOp != blend))
            return true;
        blend = r.colorOp;
    }
    return false;
}

}  // namespace

bool GrMaterialBuildPasses(uint32_t passCount, const uint32_t bufferOp[], const uint32_t stageCount[],
                           const uint32_t stageArgs[], const int32_t texLayer[], const uint32_t texColorOp[],
                           const uint32_t texAlphaOp[], const uint32_t texFlags[], const int32_t texArray[],
                           const int32_t texTransform[], TArray<GrStage>* records, GrPassShaderInfo* info) {
    ASSERTMSG(passCount, "passCount");
    records->SetCount(0);
    uint32_t flags = SHADER_NO_LOAD_BLEND;
    uint32_t arrayBits = 0;
    int32_t maxArray = -1, maxTransform = -1;
    uint32_t s = 0;
    for (uint32_t p = 0; p < passCount; ++p) {
        uint32_t passBits = 0;
        for (uint32_t i = 0; i < stageCount[p]; ++i, ++s) {
            ASSERTMSG(texColorOp[s] < GR_TEXOPS, "texColorOp[stage] < GR_TEXOPS");
            ASSERTMSG(texAlphaOp[s] < GR_TEXOPS, "texAlphaOp[stage] < GR_TEXOPS");
            uint32_t f = texFlags ? texFlags[s] : 0;
            const int32_t array = texArray ? texArray[s] : 0;
            if (array < 0)
                f |= GR_TEXFLAG_PROCEDURAL;
            else
                f &= ~GR_TEXFLAG_PROCEDURAL_3D;
            if (texColorOp[s] == GR_TEXOP_BUMP || texAlphaOp[s] == GR_TEXOP_BUMP)
                f |= GR_TEXFLAG_BUMP;
            const int32_t transform = (f & GR_TEXFLAG_TEXTURE_TRANSFORM) && texTransform ? texTransform[s] : -1;
            records->Add({stageArgs[s], texColorOp[s], texAlphaOp[s], f, texLayer[s], array, transform, -1, -1});
            passBits |= f & (GR_TEXFLAG_WIREFRAME | GR_TEXFLAG_PASS_MARK);
            if (f & GR_TEXFLAG_BUMP)
                flags |= SHADER_BUMP;
            if (stageArgs[s] & 0x30C)
                flags |= SHADER_CONSTANT;
            if (stageArgs[s] & 0xC30)
                flags |= SHADER_VERTEX;
            if (array == -2 || array == -3)
                flags |= SHADER_PROCEDURAL_SOURCE;
            if (f & GR_TEXFLAG_WIREFRAME)
                flags |= SHADER_WIREFRAME;
            if (array >= 0) {
                if (array < 32)
                    arrayBits |= 1u << array;
                else
                    arrayBits = ~0u;  // no range covers it
                maxArray = array > maxArray ? array : maxArray;
            }
            if (transform > maxTransform)
                maxTransform = transform;
        }
        const uint32_t blend = PassBlend(bufferOp[p]);
        ASSERT(blend < GR_TEXOPS);
        if (blend == GR_TEXOP_LOAD)
            flags &= ~SHADER_NO_LOAD_BLEND;
        records->Add({PASS_TERMINATOR_ARGS, blend, GR_TEXOPS, passBits, -1, PASS_NO_ARRAY, PASS_NO_ARRAY, -1, -1});
    }
    info->texArrayRange = uint32_t(maxArray + 1);
    info->texTransformRange = uint32_t(maxTransform + 1);
    // The coordinate arrays used must be exactly 0 to texArrayRange - 1.
    if (info->texArrayRange >= 32 || arrayBits != (1u << info->texArrayRange) - 1)
        return false;
    info->translucent = GrMaterialPassesTranslucent(records->Count(), records->Ptr());
    if (info->translucent) {
        flags |= GR_SHADER_TRANSLUCENT;
        if (MixedBlends(*records))
            flags |= GR_SHADER_MIXED_BLEND;
    }
    info->shaderFlags = flags;
    return true;
}

void GrMaterialBuildProgramPasses(uint32_t passCount, const uint32_t textureCount[], const uint32_t texFlags[],
                                  const int32_t texArray[], const int32_t texTransform[], const uint32_t frameBlend[],
                                  const int32_t pixelProgram[], const int32_t vertexProgram[],
                                  TArray<GrStage>* records, GrPassShaderInfo* info) {
    ASSERTMSG(passCount, "stageCount");
    records->SetCount(0);
    uint32_t flags = SHADER_PROGRAM;
    int32_t maxArray = -1, maxTransform = -1;
    int32_t t = 0;
    for (uint32_t p = 0; p < passCount; ++p) {
        for (uint32_t i = 0; i < textureCount[p]; ++i, ++t) {
            uint32_t f = texFlags ? texFlags[t] : 0;
            const int32_t array = texArray ? texArray[t] : 0;
            if (array < 0)
                f |= GR_TEXFLAG_PROCEDURAL;
            const int32_t transform = (f & GR_TEXFLAG_TEXTURE_TRANSFORM) && texTransform ? texTransform[t] : -1;
            records->Add({0x3, GR_TEXOP_LOAD, GR_TEXOP_KEEP, f, t, array, transform, -1, -1});
            if (array >= 0 && array > maxArray)
                maxArray = array;
            if ((f & GR_TEXFLAG_TEXTURE_TRANSFORM) && transform > maxTransform)
                maxTransform = transform;
            if (f & GR_TEXFLAG_BUMP)
                flags |= SHADER_BUMP;
            // Without a vertex program the device lights the vertices for
            // a pixel program that reads their colour, as for stages.
            const bool ownVertexProgram = vertexProgram && vertexProgram[p] >= 0;
            if (!ownVertexProgram && (f & (GR_TEXFLAG_ARG_COLOR_VERTEX | GR_TEXFLAG_ARG_ALPHA_VERTEX)))
                flags |= SHADER_VERTEX;
        }
        ASSERTMSG(frameBlend[p] < GR_TEXOPS, "stage->colorOp < GR_TEXOPS");
        if (!GrTexOpIsLoad(frameBlend[0]))
            flags |= GR_SHADER_TRANSLUCENT;
        if ((flags & GR_SHADER_TRANSLUCENT) && frameBlend[p] != GR_TEXOP_ADD && frameBlend[p] != GR_TEXOP_MODULATE)
            flags |= GR_SHADER_MIXED_BLEND;
        records->Add({PASS_TERMINATOR_ARGS, frameBlend[p], GR_TEXOPS, 0, -1, PASS_NO_ARRAY, PASS_NO_ARRAY,
                      pixelProgram[p], vertexProgram ? vertexProgram[p] : -1});
    }
    info->texArrayRange = uint32_t(maxArray + 1);
    info->texTransformRange = uint32_t(maxTransform + 1);
    info->translucent = (flags & GR_SHADER_TRANSLUCENT) != 0;
    if (vertexProgram)
        flags |= 0x20000000;
    info->shaderFlags = flags;
}
