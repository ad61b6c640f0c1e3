// Preparing a layered material's layers before its shader is built: the
// layers a load covers are dropped, each layer's flags are checked and
// normalised, and the shader's ranges and derived flags are worked out.
#pragma once

#include <cstdint>

// The index of the layer the material starts at: the topmost layer above
// layer 0 whose operation is a plain load replaces everything beneath it.
uint32_t GrMaterialFirstVisibleLayer(uint32_t layerCount, const uint32_t texOp[]);

// True when one layer's flags are consistent: an identity layer has an
// argument operation; an argument operation has an argument source and the
// other way round; at most one colour and one alpha source; no argument
// operation on a luminance-alpha (DXTL) layer.
bool GrMaterialLayerFlagsValid(uint32_t flags);

struct GrLayeredShaderInfo {
    uint32_t texArrayRange;
    uint32_t texTransformRange;
    uint32_t shaderFlags;  // the flags the layers add
    bool translucent;
};

// Normalises the layers in place (alpha-tested only on operations that can
// cut, procedural bits by coordinate source, no transform index without the
// transform bit) and works out the shader's ranges and flags. False when a
// layer's flags are inconsistent or a DXTL layer meets a constant argument.
bool GrMaterialPrepareLayers(uint32_t layerCount, const uint32_t texOp[], uint32_t texFlags[], int32_t texArray[],
                             int32_t texTransform[], GrLayeredShaderInfo* info);
