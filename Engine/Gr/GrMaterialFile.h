// Stored materials: material data ("OMAT", GrMatData.h) held in memory by
// the map, terrain and model code, or read from material files by path or
// file id. Such a material is resolved against the textures and transforms
// it was created with at its first query (GrMatBinary.h): data that does
// not fit them, or a file that is missing or malformed, makes the material
// invalid (never ready; a back-end asking for its stages gets the fallback
// pass) and logs why. Game thread only.
#pragma once

#include "Engine/Gr/GrMaterial.h"

#include <cstddef>
#include <cstdint>

// The data is copied (equal blobs are stored once); the material is
// resolved at once. flags may not carry GR_MATERIAL_BINARY_INVALID_FLAGS.
HGrMaterial GrMaterialCreateFromData(size_t bytes, const void* data, uint32_t textureCount,
                                     const HGrTexture texture[], uint32_t texTransformCount,
                                     const int32_t texTransform[], uint32_t flags);
// A material file by disk path or file-id path, shared by name. One load
// attempt runs at once; the per-frame pump (or the first query) finishes it.
HGrMaterial GrMaterialCreateFromFile(const char16_t path[], uint32_t textureCount, const HGrTexture texture[],
                                     uint32_t texTransformCount, const int32_t texTransform[],
                                     uint32_t flags);
// Once per device frame: one load attempt, without waiting, for every
// pending material file.
void GrMaterialPumpLoads();
// Material data records alive, for leak checks in tests.
uint32_t GrMaterialGetDataCount();

// Back-end callback 26: the chunk of a stored material's data with the id
// (its id and size words included), or null; the shader's flags, its
// render-target mask and its texture-transform list.
const void* GrMaterialDdiGetBinary(uint32_t shaderId, uint32_t chunkId, uint32_t* bytes,
                                   uint32_t* shaderFlags, uint32_t* renderTargetMask,
                                   uint32_t* texTransformCount, const uint32_t** texTransform);
