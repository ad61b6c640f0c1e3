// Materials: how a submodel is drawn. A material is a collage (the ordered
// textures it samples), a shader (how they combine into passes of texture
// stages), a flag word and a sort group. Identical requests share one
// object: collages, shaders and materials are kept in content-keyed tables,
// so creating the same material twice gives two handles to one object.
//
// The device names a material to a back-end by its shader id (id type 7)
// and collage id (id type 0); the back-end pulls stage records and texture
// ids through the callbacks below. Game thread only.
#pragma once

#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

HANDLE_DECLARE(HGrMaterial);  // 'grmt'
constexpr uint32_t GR_KEY_MATERIAL = HandleKey("grmt");

class CGrMaterial;
class CGrTexture;

// Material flag bits with a meaning of their own (GrMaterialFlags.h maps
// the others to shader flags).
constexpr uint32_t GR_MATERIAL_WAIT_FOR_TEXTURES = 0x2;  // not ready until every texture is

// A layered material: layer 0 at the bottom. The topmost load above layer 0
// replaces everything beneath it, so those layers are dropped. Null tables
// mean zeros. sortOrder GR_SORT_DEFAULT lets the rules choose.
HGrMaterial GrMaterialCreate(uint32_t layerCount, const HGrTexture texture[], const uint32_t texOp[],
                             const uint32_t texFlags[], const int32_t texArray[],
                             const int32_t texTransform[], uint32_t flags, uint32_t sortOrder);
// Explicit passes: stageCount[p] stages for pass p (terminator not counted),
// then per stage its arguments, texture (null allowed), colour and alpha
// operations and optional tables; bufferOp[p] is the pass's frame blend.
HGrMaterial GrMaterialCreatePasses(uint32_t passCount, const uint32_t bufferOp[], const uint32_t stageCount[],
                                   uint32_t stageTotalCount, const uint32_t stageArgs[],
                                   const HGrTexture texture[], const uint32_t texColorOp[],
                                   const uint32_t texAlphaOp[], const uint32_t texFlags[],
                                   const int32_t texArray[], const int32_t texTransform[], uint32_t flags,
                                   uint32_t sortOrder);
// As GrMaterialCreate on texture objects, keeping every layer; returns the
// object with one reference (GrMaterialRelease), for renderer parts that
// keep objects (fonts, debug drawing).
CGrMaterial* GrMaterialCreateLayers(uint32_t layerCount, CGrTexture* const textures[], const uint32_t texOp[],
                                    const uint32_t texFlags[], const int32_t texArray[],
                                    const int32_t texTransform[], uint32_t flags, uint32_t sortOrder);
void GrMaterialClose(HGrMaterial material);
CGrMaterial* GrMaterialLookup(HGrMaterial material);  // null for null
void GrMaterialAddRef(CGrMaterial* material);
void GrMaterialRelease(CGrMaterial* material);  // null is ignored
// A handle on the object (adds a reference).
HGrMaterial GrMaterialMakeHandle(CGrMaterial* material);

// Not ready while invalid, or while a GR_MATERIAL_WAIT_FOR_TEXTURES material
// has a texture that is not ready.
bool GrMaterialIsReady(HGrMaterial material);
bool GrMaterialIsReadyObject(CGrMaterial* material);
bool GrMaterialIsValid(CGrMaterial* material);
void GrMaterialGetDrawInfo(CGrMaterial* material, uint32_t* shaderId, uint32_t* shaderFlags,
                           uint32_t* collageId, uint32_t* materialFlags, uint32_t* sortGroup);
// How many texture-coordinate arrays and transforms a model must supply.
uint32_t GrMaterialGetTexArrayRange(CGrMaterial* material);
uint32_t GrMaterialGetTexTransformRange(CGrMaterial* material);
// Touches the material's textures for the device's next submission.
void GrMaterialMarkTexturesUsed(CGrMaterial* material, uint32_t deviceId, uint32_t usageClass, float depth);

// Live objects of the intern tables, for leak checks in tests.
uint32_t GrMaterialGetCount();
uint32_t GrMaterialGetShaderCount();
uint32_t GrMaterialGetCollageCount();

// Back-end callbacks 0, 23 and 29 (GrDdiCallbacks.h).
uint32_t GrMaterialDdiGetTextures(uint32_t collageId, const uint32_t** textureIds);
bool GrMaterialDdiGetStages(uint32_t shaderId, uint32_t pass, uint32_t stageCounts[], uint32_t entries[][9],
                            uint32_t* shaderFlags, uint32_t* renderTargetMask, bool* lastPass);
bool GrMaterialDdiIsBinary(uint32_t shaderId);
