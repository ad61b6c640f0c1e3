// The rules that turn a material's creation flags into the flags of its
// shader, decide whether the shader is translucent, and choose the sort
// group a material is drawn in.
#pragma once

#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrTexOp.h"

#include <cstdint>

// Material flag bits a stored (binary) material must not carry.
constexpr uint32_t GR_MATERIAL_BINARY_INVALID_FLAGS = 0x718418;
// The shader flag bits that come from material flags.
constexpr uint32_t GR_SHADER_FLAGS_FROM_MATERIAL = 0xB381B9FE;

enum : uint32_t {
    GR_SHADER_CULL_NONE = 0x10,
    GR_SHADER_CULL_REVERSED = 0x8,
    GR_SHADER_CULL_NORMAL = 0x4,
    GR_SHADER_TRANSLUCENT = 0x4000000,
    GR_SHADER_MIXED_BLEND = 0x400000,
};

// Shader flags (with cull bits) of a material's flags and sort group. A
// binary material maps only the bits stored materials may carry.
uint32_t GrMaterialShaderFlags(uint32_t materialFlags, uint32_t sortGroup, bool binary);

// The material flags kept on the material: bits 0x20000 to 0x80000 only when
// the shader has GR_SHADER_MIXED_BLEND (binary materials keep them as given).
uint32_t GrMaterialKeptFlags(uint32_t materialFlags, uint32_t shaderFlags, bool binary);

// A layered shader's translucency from its layers' operations and flags.
bool GrMaterialLayersTranslucent(uint32_t layerCount, const uint32_t texOp[], const uint32_t texFlags[]);

// A pass list's translucency: walking the records, a terminator blending
// with 0 makes it opaque; blends 1, 2, 16, 17, 18 change nothing; any other
// makes it translucent unless the pass's last stage with an alphaOp other
// than 16 is alpha tested.
bool GrMaterialPassesTranslucent(uint32_t recordCount, const GrStage records[]);

// The sort group a material of these flags and translucency is drawn in for
// the requested one (below GR_SORTS), logging requests it corrects.
uint32_t GrMaterialChooseSortGroup(uint32_t requested, uint32_t materialFlags, bool translucent);
