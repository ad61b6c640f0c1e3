// Stored material resolution and stages.
#include "Engine/Gr/GrMatBinary.h"

#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrMaterialFlags.h"
#include "Engine/Gr/GrMaterialLayers.h"
#include "Engine/Gr/GrStageCompile.h"

#include <cstring>

namespace {

constexpr uint32_t INVALID_SORT_GROUP = 2;

}  // namespace

void GrMatBinaryResolve(const void* data, size_t bytes, const char16_t* name, uint32_t textureCount,
                        uint32_t collageTypes, uint32_t texTransformCount, uint32_t materialFlags,
                        GrMatBinaryResolution* out) {
    memset(out, 0, sizeof(*out));
    out->sortGroup = INVALID_SORT_GROUP;
    GrMatChunk chunk;
    GrMatGrmt grmt;
    if (!GrMatDataFindChunk(data, bytes, OMAT_CHUNK_GRMT, &chunk) || !GrMatDataReadGrmt(chunk, &grmt))
        return;
    if (grmt.texArrayRange > OMAT_MAX_RANGE) {
        LOG_ONCE(LOG_ERROR, "Material texArrayRange %u invalid.", grmt.texArrayRange);
        return;
    }
    if (grmt.texTransformRange > OMAT_MAX_RANGE) {
        LOG_ONCE(LOG_ERROR, "Material texTransformRange %u invalid.", grmt.texTransformRange);
        return;
    }
    out->valid = true;
    out->texArrayRange = grmt.texArrayRange;
    memcpy(out->textureMasks, grmt.textureMasks, sizeof(out->textureMasks));
    if (grmt.textureCount != textureCount) {
        LogWrite(LOG_ERROR, "Material expected %u textures but got %u.", grmt.textureCount, textureCount);
        if (textureCount < grmt.textureCount)
            out->valid = false;
    }
    if (grmt.textureTypes != collageTypes) {
        if (name)
            LogWrite(LOG_ERROR, "Material '%S' texture types 0x%x don't match collage 0x%x!", name,
                     grmt.textureTypes, collageTypes);
        else
            LogWrite(LOG_ERROR, "Embedded material texture types 0x%x don't match collage 0x%x!", grmt.textureTypes,
                     collageTypes);
    }
    if (grmt.texTransformRange != texTransformCount) {
        if (name)
            LogWrite(LOG_ERROR, "Material %S expected %u texture transform indices but got %u.", name,
                     grmt.texTransformRange, texTransformCount);
        else
            LogWrite(LOG_ERROR, "Embedded material expected %u texture transform indices but got %u.",
                     grmt.texTransformRange, texTransformCount);
        if (texTransformCount < grmt.texTransformRange)
            out->valid = false;
    }
    if (out->valid)
        out->sortGroup = grmt.sortGroup;
    out->shaderFlags = GrMaterialShaderFlags(materialFlags, out->sortGroup, true) | grmt.shaderFlags;
}

bool GrMatBinaryGetStages(const void* data, size_t bytes, const int32_t transforms[], uint32_t transformCount,
                          uint32_t pass, uint32_t stageCount[], GrStage stages[], bool* last) {
    GrMatChunk chunk;
    TArray<GrMatLayer> layers;
    if (!GrMatDataFindChunk(data, bytes, OMAT_CHUNK_GRSN, &chunk) || !GrMatDataReadGrsn(chunk, &layers) ||
        layers.Empty() || layers.Count() > GR_STAGE_MAX_LAYERS)
        return false;
    const uint32_t count = layers.Count();
    uint32_t ops[GR_STAGE_MAX_LAYERS], flags[GR_STAGE_MAX_LAYERS];
    int32_t arrays[GR_STAGE_MAX_LAYERS], layerTransforms[GR_STAGE_MAX_LAYERS];
    for (uint32_t i = 0; i < count; ++i) {
        const GrMatLayer& layer = layers[i];
        ops[i] = layer.op;
        flags[i] = layer.flags;
        arrays[i] = layer.texArray;
        // A slot beyond the material's transform list names no transform.
        const uint32_t slot = uint32_t(layer.texTransform) & 0xFF;
        layerTransforms[i] = layer.texTransform < 0 || slot >= transformCount ? -1 : transforms[slot];
        if (layerTransforms[i] >= 0)
            flags[i] |= GR_TEXFLAG_TEXTURE_TRANSFORM;
    }
    GrLayeredShaderInfo info;
    if (!GrMaterialPrepareLayers(count, ops, flags, arrays, layerTransforms, &info))
        return false;
    // Stored layers only reach the pass the compiler can build: one a
    // previous call could not, or beyond the last, has no records.
    if (!GrStageCheckLoadOp(count, ops, flags, pass, stageCount, stages, last))
        return false;
    GrStagePostProcess(stageCount[pass], stages, arrays, layerTransforms);
    for (uint32_t i = 0; i < stageCount[pass]; ++i) {
        if (stages[i].texLayer >= 0)
            stages[i].texLayer = int32_t(layers[uint32_t(stages[i].texLayer)].texIndex);
    }
    return true;
}
