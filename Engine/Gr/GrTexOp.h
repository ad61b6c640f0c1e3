// The vocabulary materials describe their drawing in: texture operations
// (how a layer or stage combines with what lies beneath it), the layer flags
// that travel with each layer into its stage record, and the 36-byte stage
// record every material hands to a back-end.
#pragma once

#include <cstdint>

enum GrTexOp : uint32_t {
    GR_TEXOP_LOAD = 0,
    GR_TEXOP_LOAD_CUTOUT = 1,
    GR_TEXOP_LOAD_CUTOUT_INV = 2,
    GR_TEXOP_ADD = 3,
    GR_TEXOP_ADD_ALPHA = 4,
    GR_TEXOP_ADD_OVER = 5,
    GR_TEXOP_ADD_SMOOTH = 6,
    GR_TEXOP_BLEND = 7,
    GR_TEXOP_BLEND_INV = 8,
    GR_TEXOP_BLEND_COLOR = 9,
    GR_TEXOP_BLEND_COLOR_INV = 10,
    GR_TEXOP_BLEND_PREMULTIPLIED = 11,
    GR_TEXOP_ADD_ALPHA_INV = 12,
    GR_TEXOP_MODULATE = 13,
    GR_TEXOP_MODULATE_2X = 14,
    GR_TEXOP_MODULATE_INV = 15,
    GR_TEXOP_FIRST_EFFECT = 16,
    GR_TEXOP_KEEP = 16,
    GR_TEXOP_LOAD_CUTOUT_INV_REVERSED = 17,
    GR_TEXOP_LOAD_CUTOUT_REVERSED = 18,
    GR_TEXOP_ADD_OVER_REVERSED = 19,
    GR_TEXOP_ADD_ALPHA_REVERSED = 20,
    GR_TEXOP_BLEND_INV_REVERSED = 21,
    GR_TEXOP_BLEND_REVERSED = 22,
    GR_TEXOP_BUMP = 23,
    GR_TEXOPS = 24,  // also "no operation" and the pass terminator's alphaOp
};

enum : uint32_t {
    GR_TEXFLAG_ADD_ARG = 0x1,
    GR_TEXFLAG_MODULATE_ARG = 0x2,
    GR_TEXFLAG_MODULATE_2X_ARG = 0x4,
    GR_TEXFLAG_OP_ARG_MASK = 0x7,
    GR_TEXFLAG_ARG_COLOR_CONSTANT = 0x8,
    GR_TEXFLAG_ARG_ALPHA_CONSTANT = 0x10,
    GR_TEXFLAG_ARG_COLOR_VERTEX = 0x20,
    GR_TEXFLAG_ARG_ALPHA_VERTEX = 0x40,
    GR_TEXFLAG_ARG_COLOR_MASK = 0x28,
    GR_TEXFLAG_ARG_ALPHA_MASK = 0x50,
    GR_TEXFLAG_TEXTURE_TRANSFORM = 0x800,
    GR_TEXFLAG_PROCEDURAL_3D = 0x1000,
    GR_TEXFLAG_ALPHA_TESTED = 0x40000,
    GR_TEXFLAG_PASS_MARK = 0x80000,
    GR_TEXFLAG_DXTL = 0x100000,
    GR_TEXFLAG_TEXTURE_IDENTITY = 0x200000,
    GR_TEXFLAG_WIREFRAME = 0x400000,
    GR_TEXFLAG_BUMP = 0x800000,
    GR_TEXFLAG_PROCEDURAL = 0x1000000,
};

// One texture stage, or a pass terminator (alphaOp GR_TEXOPS).
struct GrStage {
    uint32_t args;
    uint32_t colorOp;
    uint32_t alphaOp;
    uint32_t texFlags;
    int32_t texLayer;
    int32_t texArray;
    int32_t texTransform;
    int32_t program;
    int32_t vertexProgram;
};
static_assert(sizeof(GrStage) == 36, "a stage record is nine words");

// The operation a pass uses for a layer loaded first with what lay beneath
// it combined afterwards; GR_TEXOPS when it has none. Operations 0 to 15.
uint32_t GrTexOpReverse(uint32_t op);
bool GrTexOpIsLoad(uint32_t op);
// Above 15, reverse above 15, or 11 or 12: the pass's first stage then also
// loads the texture's alpha.
bool GrTexOpIsAlphaDependent(uint32_t op);
// Several layers of such an operation may share a pass in any order after a
// load (3, 4, 6, 13); or share one that does not begin with a load (3, 13).
bool GrTexOpIsStageCommutative(uint32_t op);
bool GrTexOpIsFrameAssociative(uint32_t op);
// 3, 7, 13 or 14 by the layer's argument flags, GR_TEXOPS without one.
uint32_t GrTexOpArgument(uint32_t layerFlags);
