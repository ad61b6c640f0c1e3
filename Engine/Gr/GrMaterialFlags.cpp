// Material flag mapping, translucency and sort groups.
#include "Engine/Gr/GrMaterialFlags.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

namespace {

// One row of a flag table: if the material bit is set, all the shader bits of the row are added.
// One material bit may add several, as 0x400 adds 0x20000800.
struct FlagMapping {
    uint32_t material;
    uint32_t shader;
};

// Only bits that map on their own stand here. 0x80, 0x10000 and the sort group bit depend on other
// inputs and are handled in GrMaterialShaderFlags.
const FlagMapping s_mapping[] = {
    {0x1, 0x2},           {0x8, 0x20},           {0x10, 0x40},        {0x20, 0x80},
    {0x40, 0x100},        {0x400, 0x20000800},   {0x8000, 0x20008000}, {0x100000, 0x800000},
    {0x200000, 0x1000000}, {0x400000, 0x2000000}, {0x2000000, 0x80000000}, {0x4000, 0x1000},
};

// None of these material bits is in GR_MATERIAL_BINARY_INVALID_FLAGS. Two-sided is a plain row
// because stored materials get no other cull bit.
const FlagMapping s_binaryMapping[] = {
    {0x1, 0x2}, {0x20, 0x80}, {0x40, 0x100}, {0x80, GR_SHADER_CULL_NONE}, {0x4000, 0x1000},
};

constexpr uint32_t MATERIAL_TWO_SIDED = 0x80;
// Covers 0x100000, 0x200000 and 0x400000, the bits that GrMaterialChooseSortGroup turns into
// groups 12, 13 and 14.
constexpr uint32_t MATERIAL_STENCIL_BITS = 0x700000;
constexpr uint32_t MATERIAL_STENCIL_DECREMENT = 0x200000;
constexpr uint32_t MATERIAL_SHADER_0x10000 = 0x10000;
constexpr uint32_t MATERIAL_KEPT_WITH_MIXED_BLEND = 0xE0000;
constexpr uint32_t SHADER_SORT_GROUP_1 = 0x2000;

}  // namespace

// A bit added to the result must also be in GR_SHADER_FLAGS_FROM_MATERIAL. The binary path returns
// early and ignores sortGroup.
uint32_t GrMaterialShaderFlags(uint32_t materialFlags, uint32_t sortGroup, bool binary) {
    uint32_t flags = 0;
    if (binary) {
        for (const FlagMapping& m : s_binaryMapping) {
            if (materialFlags & m.material)
                flags |= m.shader;
        }
        return flags;
    }
    for (const FlagMapping& m : s_mapping) {
        if (materialFlags & m.material)
            flags |= m.shader;
    }
    // The stencil bits suppress this one: 0x110000 gives 0x800000 from the table but not 0x10000.
    if ((materialFlags & MATERIAL_SHADER_0x10000) && !(materialFlags & MATERIAL_STENCIL_BITS))
        flags |= 0x10000;
    if (sortGroup == 1)
        flags |= SHADER_SORT_GROUP_1;
    // Exactly one cull bit is set, and two-sided wins: 0x200080 gives GR_SHADER_CULL_NONE, not the
    // reversed cull.
    if (materialFlags & MATERIAL_TWO_SIDED)
        flags |= GR_SHADER_CULL_NONE;
    else if (materialFlags & MATERIAL_STENCIL_DECREMENT)
        flags |= GR_SHADER_CULL_REVERSED;
    else
        flags |= GR_SHADER_CULL_NORMAL;
    return flags;
}

uint32_t GrMaterialKeptFlags(uint32_t materialFlags, uint32_t shaderFlags, bool binary) {
    if (binary || (shaderFlags & GR_SHADER_MIXED_BLEND))
        return materialFlags;
    return materialFlags & ~MATERIAL_KEPT_WITH_MIXED_BLEND;
}

bool GrMaterialLayersTranslucent(uint32_t layerCount, const uint32_t texOp[], const uint32_t texFlags[]) {
    ASSERT(layerCount);
    const uint32_t first = texOp[0], last = texOp[layerCount - 1];
    auto cutout = [](uint32_t op) { return op == GR_TEXOP_LOAD_CUTOUT || op == GR_TEXOP_LOAD_CUTOUT_INV; };
    // A plain load counts only in the first layer, a cutout in the first or the last.
    if (first == GR_TEXOP_LOAD || cutout(first) || cutout(last))
        return false;
    // One layer without alpha testing is enough to make the shader translucent.
    for (uint32_t i = 0; i < layerCount; ++i) {
        if (!(texFlags[i] & GR_TEXFLAG_ALPHA_TESTED))
            return true;
    }
    return false;
}

bool GrMaterialPassesTranslucent(uint32_t recordCount, const GrStage records[]) {
    const GrStage* lastAlpha = nullptr;  // the pass's last stage whose alphaOp is not 16
    for (uint32_t i = 0; i < recordCount; ++i) {
        const GrStage& r = records[i];
        // An alphaOp of GR_TEXOPS marks the terminator, whose colorOp is the blend of the whole
        // pass. Stages after the last terminator decide nothing.
        if (r.alphaOp != GR_TEXOPS) {
            if (r.alphaOp != GR_TEXOP_KEEP)
                lastAlpha = &r;
            continue;
        }
        switch (r.colorOp) {
            case GR_TEXOP_LOAD:
                return false;
            case GR_TEXOP_LOAD_CUTOUT:
            case GR_TEXOP_LOAD_CUTOUT_INV:
            case GR_TEXOP_KEEP:
            case GR_TEXOP_LOAD_CUTOUT_INV_REVERSED:
            case GR_TEXOP_LOAD_CUTOUT_REVERSED:
                break;
            default:
                // A pass in which no stage sets alpha has nothing alpha tested, so it counts as
                // translucent too.
                if (!lastAlpha || !(lastAlpha->texFlags & GR_TEXFLAG_ALPHA_TESTED))
                    return true;
                break;
        }
        // Without the reset, an alpha-tested stage of one pass would excuse the blend of the next.
        lastAlpha = nullptr;
    }
    return false;
}

uint32_t GrMaterialChooseSortGroup(uint32_t requested, uint32_t materialFlags, bool translucent) {
    ASSERTMSG(requested < GR_SORTS, "sortOrder < GR_SORTS");
    if (requested == GR_SORT_DEFAULT) {
        // Tested in this order, so the lowest bit wins if several are set, and translucency does
        // not matter. An explicit request ignores these bits.
        if (materialFlags & 0x100000)
            return 12;
        if (materialFlags & 0x200000)
            return 13;
        if (materialFlags & 0x400000)
            return 14;
        return translucent ? 11 : 2;
    }
    // Groups 1 to 3 are refused for translucent materials: 3 becomes 11, while 4 stays 4.
    if (translucent) {
        if (requested <= 3) {
            LogWrite(LOG_ERROR, "Sort order %u not valid for translucent material", requested);
            return 11;
        }
        return requested;
    }
    switch (requested) {
        case 1:
        case 2:
        case 3:
        case 12:
        case 13:
        case 14:
            return requested;
        default:
            LogWrite(LOG_ERROR, "Sort order %u not valid for opaque material", requested);
            return 2;
    }
}
