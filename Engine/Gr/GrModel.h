// Graphics models: what the renderer draws. Until the scene module with its
// geometry sets exists, this unit holds the least the user interface draws
// with: flat models made of textured quads in UI units with a material id,
// an alpha, submodel flags (0 hides the model), a local offset, a placement
// (the frame's origin when its transform was captured) and a count of
// render caches that refer to the model.
//
// A model's quads are one geometry set (vertex format 257: position and one
// texture-coordinate pair, two triangles per quad) drawn by one render item;
// offset and placement are its world transform (followed, in a 3-D pass, by
// the transform GrModelSetTransform gives it). GrDevDrawModels queues the
// item through the scene hooks GrModelInstall sets, under the camera of the
// transform stacks at that moment (GrTransform.h), and the back-ends read
// geometry, world transform and camera back through the callback table.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

// One quad: the rectangle {x0, y0, x1, y1} and the texture coordinates of
// its (x0, y1) corner (s0, t0) and of its (x1, y0) corner (s1, t1).
struct GrQuad {
    MathRect rect;
    float s0, t0, s1, t1;
};

// Creates a model of the quads (at least one) drawn with the material id in
// the sort group (0 draws in GR_SORT_UI).
HGrModel GrModelCreateQuads(uint32_t count, const GrQuad quads[], uint32_t materialId, uint32_t sortGroup);
void GrModelClose(HGrModel model);
HGrModel GrModelDuplicate(HGrModel model);
// Something the model's quads draw from (a text model's sheet rectangles),
// released with the model's last reference. Set once.
void GrModelSetOwner(HGrModel model, void (*release)(void* owner), void* owner);

constexpr uint32_t GR_SORT_UI = 12;

// Materials are named by small ids (GrModelMaterialAdd); id 0 is the
// untextured material, which shows the model's colour.
void GrModelSetColor(HGrModel model, uint32_t rgb);  // the alpha byte is ignored
void GrModelSetAlpha(HGrModel model, uint32_t alpha);
uint32_t GrModelGetAlpha(HGrModel model);
// 1 shows and 0 hides every submodel.
void GrModelSetSubmodelFlags(HGrModel model, uint32_t value);
uint32_t GrModelGetSubmodelFlags(HGrModel model);
void GrModelSetMaterial(HGrModel model, uint32_t submodel, uint32_t materialId);
uint32_t GrModelGetMaterial(HGrModel model);
// The local offset, added to every corner.
void GrModelSetOffset(HGrModel model, MathVec3 offset);
// The placement the current transform gives the model (the origin of the
// frame or client area it is drawn in, Frame transforms).
void GrModelSetPlacement(HGrModel model, MathVec2 origin);
// Quad i as drawn: its rectangle moved by offset and placement.
GrQuad GrModelGetQuad(HGrModel model, uint32_t index);
uint32_t GrModelGetQuadCount(HGrModel model);
uint32_t GrModelGetId(HGrModel model);

// Render caches that replay a model mark it while they refer to it;
// releasing a model that is not marked is an assertion.
void GrModelMarkCached(uint32_t count, const HGrModel models[]);
void GrModelReleaseCached(uint32_t count, const HGrModel models[]);
uint32_t GrModelGetCachedCount(HGrModel model);

// Installs the scene hooks through which GrDevDrawModels draws these models.
void GrModelInstall();
// Releases the untextured material and the camera snapshot, once no model
// is drawn any more (the frame system's shut-down).
void GrModelShutdown();

// Material ids --------------------------------------------------------------------

class CGrMaterial;
// The id of a material for these models, adding a reference to the id
// (the same material gets the same id back); models hold their material's
// id while they use it.
uint32_t GrModelMaterialAdd(CGrMaterial* material);
void GrModelMaterialAddRef(uint32_t materialId);
// Drops a reference; the last lets go of the material. Ids the table does
// not hold (0 included) are ignored.
void GrModelMaterialRelease(uint32_t materialId);
// The material of an id; null for 0 and for ids the table does not hold,
// which draw as shaders named by the id (recording tests name shaders so).
CGrMaterial* GrModelMaterialGet(uint32_t materialId);
uint32_t GrModelMaterialCount();

// Back-end callbacks (GrDdiCallbacks.h): a model's geometry set and its
// world transform. Ids that name nothing live answer "nothing there".
void GrModelDdiGeosetIndices(uint32_t geosetId, uint32_t* indexCount, const uint16_t** indices,
                             uint32_t* vertexRange);
void GrModelDdiGeosetVertices(uint32_t geosetId, uint32_t* vertexCount, const void** vertices,
                              uint32_t* vertexFormat);
uint32_t GrModelDdiMatrixRows(uint32_t modelId, uint32_t submodel, const float (**rows)[4]);
// Live models, for leak checks in tests.
uint32_t GrModelLiveCount();
