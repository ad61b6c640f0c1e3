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
void GrModelSetSubmodelColor(HGrModel model, uint32_t index, uint32_t argb);
void GrModelSetSubmodelFlagsAt(HGrModel model, uint32_t index, uint32_t value);
void GrModelSetDebugId(HGrModel model, uint32_t id);
void GrModelSetLayer(HGrModel model, uint32_t layer);  // 0 .. 8
void GrModelSetMaterial(HGrModel model, uint32_t index, HGrMaterial material);
void GrModelSetGeometry(HGrModel model, uint32_t index, const HandleRec* geometry);
// The model is drawn under the current camera snapshot.
void GrModelCaptureTransform(HGrModel model);
void GrModelSetLightZone(uint32_t count, const HGrModel models[], HGrLightZone zone);
// Part transform `index` from the world stack's top; the world top from
// part transform `index`.
void GrModelSetTransform(HGrModel model, uint32_t index);
void GrModelLoadPartTransform(HGrModel model, uint32_t index);
// The texture and perturbation stacks' tops into entry `index`.
void GrModelStoreMatrix(HGrModel model, uint32_t index);
void GrModelStorePerturbMatrix(HGrModel model, uint32_t index);
// Lowers *dist to the nearest hit of the ray (tangent 0) or cone over the
// visible submodels; flag 0x1 skips submodels excluded from picking.
bool GrModelIntersectRay(HGrModel model, MathVec3 origin, MathVec3 direction, float tangent, float* dist,
                         uint32_t flags);
// The world bounds of the submodels (after the combiner's update).
uint32_t GrModelGetSubmodelCount(HGrModel model);
GrBound GrModelGetSubmodelBound(HGrModel model, uint32_t index);
// The combined transforms of a submodel.
const GrMatrix* GrModelGetSubmodelTransforms(HGrModel model, uint32_t index, uint32_t* count);
// The enclosing vertical cylinder about (x, y) of the models' world spheres.
void GrModelsBoundCylinder(uint32_t count, const HGrModel models[], MathVec2 point, float* radius, float zRange[2]);
// Called when a device's queued work is submitted or dropped.
void GrModelReleaseRenderRefs(uint32_t deviceId);
uint32_t GrModelGetRenderRefCount(HGrModel model);
