// Cloth as the renderer's dynamic geometry: a handle ('grgm', device object
// type 2) over the cloth simulation, which a graphics model holds as a
// submodel. The model layer creates one per cloth record of a model file,
// gives it its edges, colliders and soft lock, and updates it every frame
// with the model's transforms; a back-end draws it through the geometry
// callbacks with one output transform per skinning group (format: position,
// normal and 1 to 4 texture sets, the back side after the front for
// two-sided cloth).
//
// Game thread only.
#pragma once

#include <cstdint>

#include "Base/Rtl/Handle.h"
#include "Engine/Gr/Cloth/GrClothSim.h"
#include "Engine/Gr/GrTypes.h"

HANDLE_DECLARE(HGrCloth);  // 'grgm', id type 2

class IGrGeometry;

enum : uint32_t {
    GR_CLOTH_TWO_SIDED = 0x1,
    GR_CLOTH_NORMALISE = 0x2,
    GR_CLOTH_SOFT_LOCK = 0x4,
};

// vertices: vertexCount records of a position (3 floats) and the texture
// sets (2 floats each). Null (logged) for counts the cloth cannot draw: no
// vertices, more than 32,767 (the back side doubles them in 16-bit
// indexes), texture sets outside 1..4, or more locked vertices than there are.
HGrCloth GrClothCreate(uint32_t textureSets, uint32_t vertexCount, const float* vertices, uint32_t indexCount,
                       const uint16_t* indices, uint32_t lockCount, const uint32_t* vertGroups, uint32_t groupCount,
                       const uint32_t groupTransformCount[], uint32_t transformIndexCount,
                       const uint32_t transformIndices[], uint32_t flags);
void GrClothClose(HGrCloth cloth);
IGrGeometry* GrClothLookup(HGrCloth cloth);
const GrClothSim* GrClothGetSim(HGrCloth cloth);

// Edges naming a point past the level's count are dropped (logged).
void GrClothAddEdges(HGrCloth cloth, uint32_t level, uint32_t count, const uint16_t* pairs,
                     const float* restLengths);
// The second level of detail: its first vertexCount control points are
// level 0's, and each level-0 point past them is rebuilt from three level-1
// points with weights when the cloth returns to level 0. Refused (logged)
// for a count outside the locked count .. level 0's count, a second call, or
// a transition naming a point level 1 lacks.
void GrClothSetLod1(HGrCloth cloth, uint32_t vertexCount, uint32_t indexCount, const uint16_t* indices,
                    const float* weights, const uint16_t* transitionIndices);
// Switches to a level (at most the last one set); the next update steps at once.
void GrClothSetLod(HGrCloth cloth, uint32_t level);
void GrClothAddCollider(HGrCloth cloth, uint32_t type, uint32_t bone, const float centre[3], const float axis[3],
                        float radius);
// One weight per free vertex (0 simulated .. 1 skinned); another count is
// refused (logged).
void GrClothSetSoftLock(HGrCloth cloth, uint32_t count, const float* weights);
// One frame: steps at most once at the fixed rate, reading the model's
// combined transforms of the submodel and its part transforms.
void GrClothUpdate(HGrCloth cloth, float seconds, uint32_t iterations, HGrModel model, uint32_t submodel,
                   const float acceleration[3], float mass);
// The cloth switch: off, cloths draw nothing and do not step.
void GrClothEnable(bool on);
