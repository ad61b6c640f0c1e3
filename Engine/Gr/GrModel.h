// Graphics models: what the renderer draws. Until the scene module with its
// geometry sets and transforms exists, this unit holds the least the user
// interface draws with: flat models made of textured quads in UI units, each
// quad one submodel, with a material id, an alpha, submodel flags (0 hides a
// submodel), a local offset, a placement (the frame's origin when its
// transform was captured) and a count of render caches that refer to the
// model. GrDevDrawModels queues one render item per shown quad through the
// scene hooks GrModelInstall sets.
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

// Materials are named by id until the material module exists; id 0 is the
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
// Live models, for leak checks in tests.
uint32_t GrModelLiveCount();
