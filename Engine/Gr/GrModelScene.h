// Graphics models: the renderer's unit of drawing. A model is a list of
// submodels, each one geometry (a geoset or a dynaset) drawn with one
// material and a colour, with the part transforms that place the geometry's
// vertex groups (combined per group by the model's combiner), a captured
// camera snapshot, a light zone and a layer. Models are queued for drawing
// by GrDevDrawModels; the back-ends read each submodel's combined transforms
// through the callback table.
//
// The user interface's quad models (GrModel.h) are models too: the functions
// of GrModel.h that both kinds share (colour, alpha, visibility, close,
// duplicate, cache marks) work on either.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrBound.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrMatrix.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

// geometry[i] is a geoset or a dynaset handle (both 'grgm'); visible and
// colours may be null (1 and 0xffffffff).
HGrModel GrModelCreate(uint32_t count, const HandleRec* const geometry[], const HGrMaterial materials[],
                       const uint32_t visible[], const uint32_t colors[]);
// One model of one submodel whose geoset merges the geosets (each of one
// group and fully used), each placed by its world rows and with its texture
// set 0 moved by its texture rows (two rows of 3). The texture generation
// word holds 4 bits a set: 1 fills the set with the geoset's x and y
// translation, 2 with zero, 3 with (0, w), w the vertex's height within its
// placed geoset (0 at its lowest vertex, 1 at its highest: how far wind
// moves it). Null when the merged geoset is refused.
HGrModel GrModelCreateMerged(uint32_t count, const HGrGeoset geosets[], HGrMaterial material,
                             const float xRows[][4], const float yRows[][4], const float zRows[][4],
                             const float texXRows[][3], const float texYRows[][3], uint32_t texGen);
// A new model sharing geometry, materials, snapshot and light zone by
// reference and copying everything else (part transforms included).
HGrModel GrModelClone(HGrModel model);
void GrModelSetSubmodelColor(HGrModel model, uint32_t index, uint32_t argb);
void GrModelSetSubmodelFlagsAt(HGrModel model, uint32_t index, uint32_t value);
void GrModelSetDebugId(HGrModel model, uint32_t id);
void GrModelSetLayer(HGrModel model, uint32_t layer);  // 0 .. 8
void GrModelSetMaterial(HGrModel model, uint32_t index, HGrMaterial material);
void GrModelSetGeometry(HGrModel model, uint32_t index, const HandleRec* geometry);
// The geometry of the first count submodels, keeping the part transforms.
void GrModelSetGeometries(HGrModel model, uint32_t count, const HandleRec* const geometry[]);
void GrModelSetMaterialAll(HGrModel model, HGrMaterial material);
// Inserts or replaces the constant with that key among the submodel's
// constants, which stay sorted by key.
void GrModelSetSubmodelConstant(HGrModel model, uint32_t index, uint32_t key, const float value[4]);
// The value of a constant of a submodel; false when it has none of the key.
bool GrModelGetSubmodelConstant(HGrModel model, uint32_t index, uint32_t key, float value[4]);
// The model is drawn under the current camera snapshot.
void GrModelCaptureTransform(HGrModel model);
void GrModelSetLightZone(uint32_t count, const HGrModel models[], HGrLightZone zone);
// Part transform `index` from the world stack's top (on a flat quad model,
// index 0: its world transform, applied after its offset and placement);
// the world top from part transform `index`.
void GrModelSetTransform(HGrModel model, uint32_t index);
void GrModelLoadPartTransform(HGrModel model, uint32_t index);
// Part transforms first .. first + count - 1 from the matrices (each as
// GrModelSetTransform would take it from the world stack), and the number of
// part transforms the model's geometry uses.
void GrModelSetPartTransforms(HGrModel model, uint32_t first, uint32_t count, const GrMatrix matrices[]);
uint32_t GrModelGetPartTransformCount(HGrModel model);
// Asks the memory system for a model's object (step 0, which reads the
// handle's record) or, once that has arrived, for its part transforms
// (step 1). Changes nothing; a null model is ignored.
void GrModelPrefetch(HGrModel model, uint32_t step);
// Whether a submodel is shown (0 past the count).
uint32_t GrModelGetSubmodelFlagsAt(HGrModel model, uint32_t index);
// The material a submodel draws with (null past the count).
CGrMaterial* GrModelGetSubmodelMaterial(HGrModel model, uint32_t index);
// The texture and perturbation stacks' tops into entry `index`.
void GrModelStoreMatrix(HGrModel model, uint32_t index);
void GrModelStorePerturbMatrix(HGrModel model, uint32_t index);
// Lowers *dist to the nearest hit of the ray (tangent 0) or cone over the
// visible submodels; flag 0x1 skips submodels excluded from picking.
bool GrModelIntersectRay(HGrModel model, MathVec3 origin, MathVec3 direction, float tangent, float* dist,
                         uint32_t flags);
// The geoset a submodel draws (null for a dynaset).
class IGrGeoset;
const IGrGeoset* GrModelGetSubmodelGeoset(HGrModel model, uint32_t index);
// The world bounds of the submodels (after the combiner's update).
uint32_t GrModelGetSubmodelCount(HGrModel model);
GrBound GrModelGetSubmodelBound(HGrModel model, uint32_t index);
// The combined transforms of a submodel.
const GrMatrix* GrModelGetSubmodelTransforms(HGrModel model, uint32_t index, uint32_t* count);
// A sphere holding the bounds of every submodel of the models (after their
// update), for a cheap test before GrModelIntersectRay
// (GrSphereSurelyMissesCone). It stays right while GrCombinerBoundSerial()
// is unchanged. False where a model is not a graphics model or follows a
// dynaset, whose bound may change without that number. With no submodel the
// radius is negative.
bool GrModelsEnclosingSphere(uint32_t count, const HGrModel models[], GrSphere* sphere);
// The enclosing vertical cylinder about (x, y) of the models' world spheres.
void GrModelsBoundCylinder(uint32_t count, const HGrModel models[], MathVec2 point, float* radius, float zRange[2]);
// Back-end transform queries by model id (type 5); ids naming nothing live
// answer nothing (count 0). The returned arrays stay valid until the next
// call of the same query.
//   one depth plane per combined transform of the submodel under the
//   snapshot's camera: plane . (vertex, 1) is the vertex's projection depth;
uint32_t GrTransDdiGetDepthPlanes(uint32_t snapshotId, uint32_t modelId, uint32_t submodel,
                                  const float (**planes)[4]);
//   the submodel's combined transforms as device matrices (16 floats) or
//   as their three rows (12 floats);
uint32_t GrTransDdiGetMatrices4x4(uint32_t modelId, uint32_t submodel, const float (**matrices)[16]);
uint32_t GrTransDdiGetMatrices3x4(uint32_t modelId, uint32_t submodel, const float (**matrices)[12]);
//   4 floats a stage from the stored perturbation matrices and 16 floats a
//   stage from the stored texture matrices (flags[i] 0: the 2-D texture
//   form), for stages whose value is not -1 (its low byte the matrix);
//   false when a stage names a matrix the model does not have.
bool GrTransDdiGetPerturbMatrices(uint32_t modelId, uint32_t count, const int32_t values[], float (*out)[4]);
bool GrTransDdiGetTexTransforms(uint32_t modelId, uint32_t count, const int32_t values[], const int32_t flags[],
                                float (*out)[16]);

// Called when a device's queued work is submitted or dropped.
void GrModelReleaseRenderRefs(uint32_t deviceId);
uint32_t GrModelGetRenderRefCount(HGrModel model);
