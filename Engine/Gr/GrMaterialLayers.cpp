// Layered material preparation.
#include "Engine/Gr/GrMaterialLayers.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrMaterialFlags.h"
#include "Engine/Gr/GrTexOp.h"

#include <bit>

namespace {

bool LayerCanCut(uint32_t op) {
    switch (op) {
        case GR_TEXOP_LOAD_CUTOUT:
        case GR_TEXOP_LOAD_CUTOUT_INV:
        case GR_TEXOP_ADD_ALPHA:
        case GR_TEXOP_ADD_OVER:
        case GR_TEXOP_BLEND:
        case GR_TEXOP_BLEND_INV:
            return true;
        default:
            return false;
    }
}

constexpr uint32_t SHADER_CONSTANT = 0x20000;
constexpr uint32_t SHADER_DXTL = 0x40000;
constexpr uint32_t SHADER_VERTEX = 0x80000;
constexpr uint32_t SHADER_PROCEDURAL_SOURCE = 0x100000;
constexpr uint32_t SHADER_FIRST_NOT_LOAD = 0x8000000;
constexpr uint32_t SHADER_WIREFRAME = 0x40000000;

}  // namespace

uint32_t GrMaterialFirstVisibleLayer(uint32_t layerCount, const uint32_t texOp[]) {
    for (uint32_t layer = layerCount; layer-- > 1;) {
        if (texOp[layer] == GR_TEXOP_LOAD)
            return layer;
    }
    return 0;
}

bool GrMaterialLayerFlagsValid(uint32_t flags) {
    const uint32_t op = flags & GR_TEXFLAG_OP_ARG_MASK;
    const uint32_t color = flags & GR_TEXFLAG_ARG_COLOR_MASK;
    const uint32_t alpha = flags & GR_TEXFLAG_ARG_ALPHA_MASK;
    if ((flags & GR_TEXFLAG_TEXTURE_IDENTITY) && !op)
        return false;
    if (op && !color && !alpha)
        return false;
    if ((color || alpha) && !op)
        return false;
    if (std::popcount(color) > 1 || std::popcount(alpha) > 1)
        return false;
    return !((flags & GR_TEXFLAG_DXTL) && op);
}

bool GrMaterialPrepareLayers(uint32_t layerCount, const uint32_t texOp[], uint32_t texFlags[], int32_t texArray[],
                             int32_t texTransform[], GrLayeredShaderInfo* info) {
    ASSERT(layerCount);
    bool anyDxtl = false, anyConstant = false;
    uint32_t flags = 0;
    int32_t maxArray = -1, maxTransform = -1;
    for (uint32_t i = 0; i < layerCount; ++i) {
        uint32_t& f = texFlags[i];
        if (!GrMaterialLayerFlagsValid(f))
            return false;
        const bool dxtl = (f & GR_TEXFLAG_DXTL) != 0;
        const bool constant = (f & (GR_TEXFLAG_ARG_COLOR_CONSTANT | GR_TEXFLAG_ARG_ALPHA_CONSTANT)) != 0;
        anyDxtl |= dxtl;
        anyConstant |= constant;
        if (!LayerCanCut(texOp[i]))
            f &= ~GR_TEXFLAG_ALPHA_TESTED;
        if (texArray[i] < 0)
            f |= GR_TEXFLAG_PROCEDURAL;
        else
            f &= ~GR_TEXFLAG_PROCEDURAL_3D;
        if (!(f & GR_TEXFLAG_TEXTURE_TRANSFORM))
            texTransform[i] = -1;
        else if (texTransform[i] > maxTransform)
            maxTransform = texTransform[i];
        if (texArray[i] > maxArray)
            maxArray = texArray[i];
        if (dxtl)
            flags |= SHADER_DXTL;
        else if (constant)
            flags |= SHADER_CONSTANT;
        if (f & (GR_TEXFLAG_ARG_COLOR_VERTEX | GR_TEXFLAG_ARG_ALPHA_VERTEX))
            flags |= SHADER_VERTEX;
        if (texArray[i] == -2 || texArray[i] == -3)
            flags |= SHADER_PROCEDURAL_SOURCE;
        if (f & GR_TEXFLAG_WIREFRAME)
            flags |= SHADER_WIREFRAME;
    }
    if (anyDxtl && anyConstant)
        return false;
    if (texOp[0] != GR_TEXOP_LOAD)
        flags |= SHADER_FIRST_NOT_LOAD;
    info->translucent = GrMaterialLayersTranslucent(layerCount, texOp, texFlags);
    if (info->translucent)
        flags |= GR_SHADER_TRANSLUCENT;
    // Stored layers may name any array or transform up to INT32_MAX: count
    // in unsigned arithmetic (-1, none, gives 0).
    info->texArrayRange = uint32_t(maxArray) + 1;
    info->texTransformRange = uint32_t(maxTransform) + 1;
    info->shaderFlags = flags;
    return true;
}
