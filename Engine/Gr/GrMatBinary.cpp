// Stored material resolution and stages.
#include "Engine/Gr/GrMatBinary.h"

#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrMaterialFlags.h"
#include "Engine/Gr/GrMaterialLayers.h"
#include "Engine/Gr/GrStageCompile.h"

#include <cstring>

namespace {

// Judges stored material data, compares it with what its creator supplied and compiles its layers
// into stage records. GrMatBinaryCheck answers whether the data is usable at all,
// GrMatBinaryResolve whether it suits the given textures and transforms, and GrMatBinaryGetStages
// builds one pass; each finds its chunks again in the raw bytes. The check and the stage builder
// share PrepareStoredLayers, so layers are judged in the form in which they are later compiled. A
// resolution that fails keeps the sort group below.
constexpr uint32_t INVALID_SORT_GROUP = 2;

// The layers' operations, flags, coordinate arrays and transforms as the
// stage compiler takes them; a layer's transform is the entry of the
// transform list its slot names (-1 beyond the list).
struct StoredLayers {
    // Entries from count on are left unset, so readers must stop at count.
    uint32_t count;
    uint32_t ops[GR_STAGE_MAX_LAYERS];
    uint32_t flags[GR_STAGE_MAX_LAYERS];
    int32_t arrays[GR_STAGE_MAX_LAYERS];
    int32_t transforms[GR_STAGE_MAX_LAYERS];
};

// Does not check the layer count against the fixed arrays; both callers refuse more than
// GR_STAGE_MAX_LAYERS layers before calling.
void PrepareStoredLayers(const TArray<GrMatLayer>& layers, const int32_t transforms[], uint32_t transformCount,
                         StoredLayers* out) {
    out->count = layers.Count();
    for (uint32_t i = 0; i < out->count; ++i) {
        const GrMatLayer& layer = layers[i];
        out->ops[i] = layer.op;
        out->flags[i] = layer.flags;
        out->arrays[i] = layer.texArray;
        // Only the low byte names the slot: 0x101 means slot 1. The sign is tested on the whole
        // value, because -1 masked would look like slot 255.
        const uint32_t slot = uint32_t(layer.texTransform) & 0xFF;
        out->transforms[i] = layer.texTransform < 0 || slot >= transformCount ? -1 : transforms[slot];
        // Follows the entry found, not the slot named: a slot beyond the list, or an entry that is
        // itself negative, does not set the flag. A flag already stored in the layer stays.
        if (out->transforms[i] >= 0)
            out->flags[i] |= GR_TEXFLAG_TEXTURE_TRANSFORM;
    }
}

const char* CheckLayers(const GrMatChunk& chunk, const GrMatGrmt& grmt) {
    TArray<GrMatLayer> layers;
    if (!GrMatDataReadGrsn(chunk, &layers))
        return "Layer tables outside their chunk";
    // A chunk without layers is accepted here, although GrMatBinaryGetStages returns false for it
    // and leaves the caller to its fallback.
    if (layers.Empty())
        return nullptr;
    if (layers.Count() > GR_STAGE_MAX_LAYERS)
        return "Too many layers";
    for (const GrMatLayer& layer : layers) {
        if (layer.texIndex >= grmt.textureCount)
            return "Layer texture index out of range";
        // A negative array or transform slot names none and passes; otherwise the last valid index
        // is one below the range.
        if (layer.texArray >= 0 && uint32_t(layer.texArray) >= grmt.texArrayRange)
            return "Layer coordinate array out of range";
        if (layer.texTransform >= 0 && (uint32_t(layer.texTransform) & 0xFF) >= grmt.texTransformRange)
            return "Layer transform slot out of range";
    }
    // Each slot names itself: the flags are what matter here.
    int32_t identity[256];
    // The slot is masked to a byte, so 256 entries cover every lookup whatever the range. No entry
    // is negative, so each slot within range sets the transform flag as a real transform would.
    for (uint32_t i = 0; i < 256; ++i)
        identity[i] = int32_t(i);
    StoredLayers stored;
    PrepareStoredLayers(layers, identity, grmt.texTransformRange, &stored);
    GrLayeredShaderInfo info;
    if (!GrMaterialPrepareLayers(stored.count, stored.ops, stored.flags, stored.arrays, stored.transforms, &info))
        return "Inconsistent layer flags";
    return nullptr;
}

}  // namespace

const char* GrMatBinaryCheck(const void* data, size_t bytes) {
    if (const char* reason = GrMatDataCheckHeader(data, bytes))
        return reason;
    // Comes before the first lookup, so that the searches below meet only chunks that lie within
    // the data.
    if (!GrMatDataChunksFit(data, bytes))
        return "Chunk runs past the end of the data";
    GrMatChunk chunk;
    GrMatGrmt grmt;
    if (!GrMatDataFindChunk(data, bytes, OMAT_CHUNK_GRMT, &chunk))
        return "No material description";
    if (!GrMatDataReadGrmt(chunk, &grmt))
        return "Material description too short";
    // Ranges above 8 are the resolution's to refuse, with their own message.
    if (GrMatDataFindChunk(data, bytes, OMAT_CHUNK_GRSN, &chunk)) {
        if (const char* reason = CheckLayers(chunk, grmt))
            return reason;
    }
    // Layers and shader data are both optional; a chunk that is absent is no reason to refuse.
    if (GrMatDataFindChunk(data, bytes, OMAT_CHUNK_DX9S, &chunk) && !GrMatDataValidateDx9s(chunk))
        return "Invalid shader data";
    return nullptr;
}

void GrMatBinaryResolve(const void* data, size_t bytes, const char16_t* name, uint32_t textureCount,
                        uint32_t collageTypes, uint32_t texTransformCount, uint32_t materialFlags,
                        GrMatBinaryResolution* out) {
    // Set up as invalid first, so that each early return below leaves a complete result with no
    // flags and no masks.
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
        // Too many textures are only logged, too few make the material invalid: with 3 expected, 4
        // will do and 2 will not. Transforms follow the same rule below.
        if (textureCount < grmt.textureCount)
            out->valid = false;
    }
    // Texture kinds that differ are logged but leave the material valid.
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
    // Worked out for an invalid material too, then from sort group 2, so it has to follow the
    // choice of group above.
    out->shaderFlags = GrMaterialShaderFlags(materialFlags, out->sortGroup, true) | grmt.shaderFlags;
}

// On success stageCount[pass] is the number of records in stages, which need not equal the number
// of layers.
bool GrMatBinaryGetStages(const void* data, size_t bytes, const int32_t transforms[], uint32_t transformCount,
                          uint32_t pass, uint32_t stageCount[], GrStage stages[], bool* last) {
    GrMatChunk chunk;
    TArray<GrMatLayer> layers;
    // The layer count is tested again here because the arrays filled next have a fixed size.
    if (!GrMatDataFindChunk(data, bytes, OMAT_CHUNK_GRSN, &chunk) || !GrMatDataReadGrsn(chunk, &layers) ||
        layers.Empty() || layers.Count() > GR_STAGE_MAX_LAYERS)
        return false;
    StoredLayers stored;
    PrepareStoredLayers(layers, transforms, transformCount, &stored);
    GrLayeredShaderInfo info;
    if (!GrMaterialPrepareLayers(stored.count, stored.ops, stored.flags, stored.arrays, stored.transforms, &info))
        return false;
    // Stored layers only reach the pass the compiler can build: one a
    // previous call could not, or beyond the last, has no records.
    if (!GrStageCheckLoadOp(stored.count, stored.ops, stored.flags, pass, stageCount, stages, last))
        return false;
    // Runs while texLayer still holds layer numbers, matching the per-layer arrays passed in; the
    // loop below replaces them with texture indices.
    GrStagePostProcess(stageCount[pass], stages, stored.arrays, stored.transforms);
    for (uint32_t i = 0; i < stageCount[pass]; ++i) {
        // A negative texLayer refers to no layer and must not be used as an index.
        if (stages[i].texLayer >= 0)
            stages[i].texLayer = int32_t(layers[uint32_t(stages[i].texLayer)].texIndex);
    }
    return true;
}
