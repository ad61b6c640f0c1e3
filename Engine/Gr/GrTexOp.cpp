// Texture operation tables.
#include "Engine/Gr/GrTexOp.h"

namespace {

// Answers questions about texture operations from one constant table and fixed comparisons,
// without changing any state. The table is indexed by operations 0 to 15: entry 1 holds 18, so a
// cutout load reverses to its REVERSED form, and entry 15 holds GR_TEXOPS for no reverse.
const uint8_t s_reverse[GR_TEXOP_FIRST_EFFECT] = {0, 18, 17, 3, 20, 19, 6, 22, 21, 10, 9, 12, 11, 13, 14, GR_TEXOPS};

}  // namespace

uint32_t GrTexOpReverse(uint32_t op) {
    return op < GR_TEXOP_FIRST_EFFECT ? s_reverse[op] : uint32_t(GR_TEXOPS);
}

bool GrTexOpIsLoad(uint32_t op) {
    // Relies on the three load operations being numbered 0 to 2.
    return op <= GR_TEXOP_LOAD_CUTOUT_INV;
}

bool GrTexOpIsAlphaDependent(uint32_t op) {
    if (op >= GR_TEXOP_FIRST_EFFECT)
        return true;
    const uint32_t reverse = GrTexOpReverse(op);
    // An operation without a reverse (GR_TEXOPS) counts as one whose
    // reverse is an effect operation.
    return reverse >= GR_TEXOP_FIRST_EFFECT || op == GR_TEXOP_BLEND_PREMULTIPLIED ||
           op == GR_TEXOP_ADD_ALPHA_INV;
}

bool GrTexOpIsStageCommutative(uint32_t op) {
    return op == GR_TEXOP_ADD || op == GR_TEXOP_ADD_ALPHA || op == GR_TEXOP_ADD_SMOOTH || op == GR_TEXOP_MODULATE;
}

bool GrTexOpIsFrameAssociative(uint32_t op) {
    return op == GR_TEXOP_ADD || op == GR_TEXOP_MODULATE;
}

uint32_t GrTexOpArgument(uint32_t layerFlags) {
    // The first match wins: a layer with both ADD_ARG and DXTL gives GR_TEXOP_ADD.
    if (layerFlags & GR_TEXFLAG_ADD_ARG)
        return GR_TEXOP_ADD;
    if (layerFlags & GR_TEXFLAG_DXTL)
        return GR_TEXOP_BLEND;
    if (layerFlags & GR_TEXFLAG_MODULATE_ARG)
        return GR_TEXOP_MODULATE;
    if (layerFlags & GR_TEXFLAG_MODULATE_2X_ARG)
        return GR_TEXOP_MODULATE_2X;
    return GR_TEXOPS;
}
