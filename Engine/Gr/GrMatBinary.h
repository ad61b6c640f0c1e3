// Stored (binary) materials checked against what their creator gave them,
// and their fixed-function stages. A stored material names how many
// textures, texture kinds, coordinate arrays and transforms it needs; the
// first query compares that with the textures and transforms it was created
// with, and a material that cannot be drawn with them becomes invalid.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrMatData.h"
#include "Engine/Gr/GrTexOp.h"

#include <cstddef>
#include <cstdint>

// Null when stored material data can be drawn as it says, else why not (the
// header's reasons, a chunk that runs past the data, a missing or short
// description, layer tables outside their chunk, more than
// 32 layers, a layer naming a texture, coordinate array or transform slot
// beyond the description's counts, inconsistent layer flags, or shader
// techniques that fail their checks). Such data is refused whole: a
// material made of it is invalid and drawn with the fallback pass.
const char* GrMatBinaryCheck(const void* data, size_t bytes);

struct GrMatBinaryResolution {
    bool valid;
    uint32_t sortGroup;         // 2 for an invalid material
    uint32_t texArrayRange;
    uint32_t shaderFlags;       // the material's mapped flags with those of the data
    uint32_t textureMasks[OMAT_TEXTURE_MASKS];
};

// name: the material's file name (UTF-16) or null for data without a file,
// for the warnings. collageTypes: bit i set when texture i is a cube texture.
void GrMatBinaryResolve(const void* data, size_t bytes, const char16_t* name, uint32_t textureCount,
                        uint32_t collageTypes, uint32_t texTransformCount, uint32_t materialFlags,
                        GrMatBinaryResolution* out);

// The stage records of one pass from the data's fixed-function layers
// ("GRSN"): compiled like a layered material's, each stage then sampling its
// layer's texture index and coordinate array and the transform the layer's
// slot names in transforms. False when the data has no usable layers (the
// caller then draws the fallback pass).
bool GrMatBinaryGetStages(const void* data, size_t bytes, const int32_t transforms[], uint32_t transformCount,
                          uint32_t pass, uint32_t stageCount[], GrStage stages[], bool* last);
