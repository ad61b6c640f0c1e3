// Construction of one renderer material from one material of a model
// geometry, for one key of a material set: layered materials become
// layered, single-pass, multi-pass or glow materials; binary materials are
// loaded from their material files with their textures and transforms. An
// effect key appends the layers of its layered effect to layered materials
// and may replace the material file and textures of binary materials.
// Every effect lookup that fails logs and yields the built-in fallback
// material, so a set always has all its materials.
//
// The renderer calls go through MdlMtlApi so tests can record them.
// Game thread only.
#pragma once

#include "Engine/Gr/GrMatProgram.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Model/MdlData.h"

#include <cstdint>

constexpr uint32_t MDLEXP_MAX_MTL_SHADERS = 16;

struct ModelEffectTable;

// The renderer entry points material construction uses.
struct MdlMtlApi {
    HGrMaterial (*create)(uint32_t layerCount, const HGrTexture texture[], const uint32_t texOp[],
                          const uint32_t texFlags[], const int32_t texArray[], const int32_t texTransform[],
                          uint32_t flags, uint32_t sortOrder);
    HGrMaterial (*createPasses)(uint32_t passCount, const uint32_t bufferOp[], const uint32_t stageCount[],
                                uint32_t stageTotalCount, const uint32_t stageArgs[], const HGrTexture texture[],
                                const uint32_t texColorOp[], const uint32_t texAlphaOp[], const uint32_t texFlags[],
                                const int32_t texArray[], const int32_t texTransform[], uint32_t flags,
                                uint32_t sortOrder);
    HGrMaterial (*createFromFile)(const char16_t path[], uint32_t textureCount, const HGrTexture texture[],
                                  uint32_t texTransformCount, const int32_t texTransform[], uint32_t flags);
    HGrMaterial (*createFromData)(size_t bytes, const void* data, uint32_t textureCount, const HGrTexture texture[],
                                  uint32_t texTransformCount, const int32_t texTransform[], uint32_t flags);
    HGrMaterial (*createProgram)(uint32_t passCount, const HGrMaterialProgram pixelProgram[],
                                 const HGrMaterialProgram vertexProgram[], const uint32_t textureCount[],
                                 const HGrTexture texture[], const uint32_t texFlags[], const int32_t texArray[],
                                 const int32_t texTransform[], const uint32_t frameBlend[], uint32_t flags,
                                 uint32_t sortOrder);
    bool (*prepare)(HGrMaterial material);
    uint32_t (*caps)();  // device metric 19 of the default device
};
const MdlMtlApi& MdlMtlGetApi();
// Null restores the renderer's entry points.
void MdlMtlSetApi(const MdlMtlApi* api);
const MdlMtlApi& MdlMtlRendererApi();

// Layers of one construction, at most MDLEXP_MAX_MTL_SHADERS.
struct MdlMtlLayers {
    uint32_t count = 0;
    HGrTexture textures[MDLEXP_MAX_MTL_SHADERS] = {};
    uint32_t ops[MDLEXP_MAX_MTL_SHADERS] = {};
    uint32_t texFlags[MDLEXP_MAX_MTL_SHADERS] = {};
    int32_t texArrays[MDLEXP_MAX_MTL_SHADERS] = {};
    int32_t transforms[MDLEXP_MAX_MTL_SHADERS] = {};
};

uint32_t ModelMtlSortOrder(uint32_t shadingKind, uint32_t firstOp);
// GrMaterialCreate after the modulate-2x conversion of the texture preference.
HGrMaterial ModelMtlCreate(uint32_t layerCount, const HGrTexture textures[], const uint32_t ops[],
                           const uint32_t texFlags[], const int32_t texArrays[], const int32_t transforms[],
                           uint32_t materialFlags, uint32_t sortOrder);
// Whether the renderer accepts these layers (model and effects files can
// ask for flags, operations or sort orders it refuses).
bool ModelMtlLayersDrawable(uint32_t layerCount, const uint32_t ops[], const uint32_t texFlags[],
                            const int32_t texArrays[], const int32_t transforms[], uint32_t sortOrder);
// A new handle on the same material object.
HGrMaterial ModelMtlDuplicate(HGrMaterial material);

// The texture of a layer or texture slot for every construction but the
// mip display: the missing-texture texture for an index past the base
// textures, the instance's blit texture of the slot, else the base texture.
HGrTexture ModelMtlChooseTexture(ModelGeometry* geometry, uint32_t texIndex, uint32_t blitId,
                                 const HGrTexture blitTexs[]);

// Key 0 and effect keys.
HGrMaterial ModelMtlCreateLayered(ModelGeometry* geometry, uint32_t mtlIndex, uint32_t effectKey,
                                  const HGrTexture blitTexs[], uint32_t texAnimCount, uint32_t createFlags,
                                  uint32_t* setModelFlags);
// Key 1.
HGrMaterial ModelMtlCreateLayeredFade(ModelGeometry* geometry, uint32_t mtlIndex, const HGrTexture blitTexs[],
                                      uint32_t texAnimCount, uint32_t createFlags, uint32_t* setModelFlags);
// Key 2.
HGrMaterial ModelMtlCreateLayeredOverlay(ModelGeometry* geometry, uint32_t mtlIndex, const HGrTexture blitTexs[],
                                         uint32_t createFlags);
// Key -1 (the geometry's tinted textures must be loaded).
HGrMaterial ModelMtlCreateLayeredMip(ModelGeometry* geometry, uint32_t mtlIndex);
// Binary material j (of the geometry's binary materials). effect receives
// the effect entry used, or null.
HGrMaterial ModelMtlCreateBinary(ModelGeometry* geometry, uint32_t binaryIndex, const HGrTexture blitTexs[],
                                 uint32_t createFlags, uint32_t effectKey, const ModelEffectTable* table,
                                 const uint8_t** effect);
HGrMaterial ModelMtlCreateBinaryMip(ModelGeometry* geometry, uint32_t binaryIndex);
// Resolves the material file against the base (a model file name; null or a
// file-id path: none) and loads it.
HGrMaterial ModelMtlCreateFromFile(const char16_t base[], const char16_t materialFile[], uint32_t textureCount,
                                   const HGrTexture textures[], uint32_t transformCount, const int32_t transforms[],
                                   uint32_t materialFlags);
