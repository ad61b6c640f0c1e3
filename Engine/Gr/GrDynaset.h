// Dynasets: geometry the owner rewrites whenever it likes (lines, trails,
// markers, changing shapes). The owner locks the vertex or index array,
// fills it and unlocks it; the vertices' bounding box comes with the unlock.
// Graphics models draw dynasets like geosets, but each draw has the back-end
// copy the current contents.
//
// Game thread only; a dynaset must not be rewritten between queueing a draw
// and the submission of that queue.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

class IGrGeometry;

// One group placed by part transform transformIndex (callers pass 0).
HGrDynaset GrDynasetCreate(uint32_t vertexFvf, uint32_t transformIndex);
void GrDynasetClose(HGrDynaset dynaset);
IGrGeometry* GrDynasetLookup(HGrDynaset dynaset);
// Room for vertexCount vertices; the contents are what the array held (its
// capacity never shrinks). Locking twice is an assertion.
void* GrDynasetLockVertices(HGrDynaset dynaset, uint32_t vertexCount);
void GrDynasetUnlockVertices(HGrDynaset dynaset, const MathVec3& min, const MathVec3& max);
uint16_t* GrDynasetLockIndices(HGrDynaset dynaset, uint32_t indexCount);
void GrDynasetUnlockIndices(HGrDynaset dynaset);
// Copies the indices; 0 makes the dynaset unindexed.
void GrDynasetSetIndices(HGrDynaset dynaset, uint32_t indexCount, const uint16_t* indices);
// Dynamic geometry alive, for leak checks in tests.
uint32_t GrGeometryLiveCount();
