// The ground's base materials, chosen by what the graphics device can do.
// A device that runs material programs draws a chunk through a small pixel
// program (the tile layers or the chunk texture, lit by the vertex colour,
// under the light map's shadow colour by its darkness); each program
// variant is tried on the device once per terrain (GrDevPrepareMaterial),
// and a variant the device refuses is never built again: the high-detail
// chunks fall to a multi-pass material, tried once the same way, then to
// the layered material. Other devices, and display mode 4 on any, draw
// built-in material data (stored layers, as material files hold them) made
// once, or the layered material should the data not resolve.
#pragma once

#include "Engine/Gr/GrMaterial.h"

#include <cstdint>
#include <vector>

struct TrnTexMgr;

// Capability bits of the device's capability word (metric GR_METRIC_CAPS).
enum : uint32_t {
    TRN_CAP_MATERIAL_PROGRAMS = 0x200,
    TRN_CAP_PIXEL_PROGRAMS = 0x8000,
    TRN_CAP_PROGRAM_MATERIAL = 0x1000000,
};

// The variant test words of the texture manager: set while the variant
// has not been tried, kept once it has.
enum : uint32_t {
    TRN_VARIANT_UNTRIED = 0x1,
    TRN_VARIANT_PREPARED = 0x2,
};
enum TrnVariant : uint32_t {
    TRN_VARIANT_HIGH_PROGRAM = 0,
    TRN_VARIANT_HIGH_PASSES = 1,
    TRN_VARIANT_LOW_PROGRAM = 2,
    TRN_VARIANTS = 3,
};

// The capability word the terrain's materials read: the current device's,
// 0 without a device, or the override.
uint32_t TrnTexDeviceCaps();
// Replaces the device's word for the terrain's materials (tests and the
// viewer's program-path picture); TrnTexClearCapsOverride ends it.
void TrnTexSetCapsOverride(uint32_t caps);
void TrnTexClearCapsOverride();

// The pixel programs (shader model 1.1 token streams): the high-detail
// base over texture stages t0..t2 (the atlas layers) and t3 (the light
// map), and the decimated base over t0 (the chunk texture) and t1.
const std::vector<uint32_t>& TrnTexHighBaseProgram();
const std::vector<uint32_t>& TrnTexLowBaseProgram();

// The built-in material data of a high-detail chunk (textures A, A, A, M)
// or of a decimated one (T, M).
const std::vector<uint8_t>& TrnTexBuiltinData(bool highDetail);
// The three tile layers from the atlas through coordinate sets 0 to 2,
// each laid over the ones below by its alpha, then the fourth layer
// (texture `last` through set 3) by op and flags.
HGrMaterial TrnTexCellLayerMaterial(HGrTexture atlas, uint32_t layerFlags, HGrTexture last, uint32_t lastOp,
                                    uint32_t lastFlags);
// The base materials of a high-detail chunk (atlas A, light map M) and of a
// decimated one (chunk texture T, light map M); null when none can be made.
HGrMaterial TrnTexHighBaseMaterial(TrnTexMgr* tex, HGrTexture atlas, HGrTexture light);
HGrMaterial TrnTexLowBaseMaterial(TrnTexMgr* tex, HGrTexture lo, HGrTexture light);
