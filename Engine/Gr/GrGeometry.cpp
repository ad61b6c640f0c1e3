// The dynamic-geometry base and its back-end callbacks (see GrGeometry.h).
#include "Engine/Gr/GrGeometry.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrTransform.h"

#include <algorithm>

namespace {

// Sets up the group, transform and bound data shared by dynamic geometry, and forwards back-end
// requests to the live object an id names. The initialisers fill the transform lists and give a
// starting bound, which a later box call can replace. The callbacks look the id up afresh on each
// call and answer 0 when it does not name a dynamic geometry object. Vertices are not kept here;
// the object writes them into the caller's buffers during a fill.
IGrGeometry* Find(uint32_t id) {
    CGrIdObject* object = IdMgrFind(DDI_ID_DYNASET, id);
    return object && object->m_type == DDI_ID_DYNASET ? static_cast<IGrGeometry*>(object) : nullptr;
}

}  // namespace

// The general initialiser leaves a point bound at the origin, so the bound must be cleared after
// that call, not before.
void IGrGeometryInitSingle(IGrGeometry* object, uint32_t transformIndex) {
    IGrGeometryInit(object, 1, nullptr, 1, &transformIndex);
    GrBoundClear(&object->m_bound);
}

void IGrGeometryInit(IGrGeometry* object, uint32_t groupCount, const uint32_t groupTransformCount[],
                     uint32_t transformIndexCount, const uint32_t transformIndices[]) {
    if (!groupCount)
        groupCount = 1;
    object->m_groupCount = groupCount;
    if (groupTransformCount) {
        object->m_groupTransformCount.assign(groupTransformCount, groupTransformCount + groupCount);
        for (uint32_t g = 0; g < groupCount; ++g)
            ASSERTMSG(object->m_groupTransformCount[g], "m_groupTransformCount[group]");
    } else {
        object->m_groupTransformCount.assign(groupCount, 1);
    }
    // Sized to hold at least one index per group and padded with 0, so groups without a given
    // index use transform 0.
    object->m_groupTransformIndices.assign(std::max(groupCount, transformIndexCount), 0);
    if (transformIndices)
        std::copy(transformIndices, transformIndices + transformIndexCount, object->m_groupTransformIndices.begin());
    object->m_transformCount = 0;
    // The count is the highest index plus one, not the number of entries: indices {0, 3, 1} need 4
    // transforms.
    for (uint32_t index : object->m_groupTransformIndices)
        object->m_transformCount = std::max(object->m_transformCount, index + 1);
    GrBoundFromBox(&object->m_bound, {0, 0, 0}, {0, 0, 0});
}

void IGrGeometrySetBox(IGrGeometry* object, const MathVec3& min, const MathVec3& max) {
    constexpr float kLimit = 1000000;
    // The order test is negated so that a NaN in either corner, which fails every comparison, also
    // ends in an empty bound. A coordinate of exactly 1000000 is still accepted.
    if (min.x < -kLimit || min.y < -kLimit || min.z < -kLimit || max.x > kLimit || max.y > kLimit ||
        max.z > kLimit || !(min.x <= max.x && min.y <= max.y && min.z <= max.z)) {
        GrBoundClear(&object->m_bound);
        return;
    }
    GrBoundFromBox(&object->m_bound, min, max);
}

// Groups have no bounds of their own, so each gets the whole object's bound. The array must have
// room for m_groupCount entries.
void IGrGeometryCopyBound(const IGrGeometry* object, GrBound bounds[]) {
    for (uint32_t g = 0; g < object->m_groupCount; ++g)
        bounds[g] = object->m_bound;
}

void IGrGeometryGetTransformLists(const IGrGeometry* object, const uint32_t** counts, const uint32_t** indices) {
    *counts = object->m_groupTransformCount.data();
    *indices = object->m_groupTransformIndices.data();
}

uint32_t GrGeometryDdiGetVertexFvf(uint32_t id) {
    const IGrGeometry* g = Find(id);
    return g ? g->GetVertexFvf() : 0;
}

uint32_t GrGeometryDdiGetIndexCount(uint32_t id) {
    const IGrGeometry* g = Find(id);
    return g ? g->GetIndexCount() : 0;
}

uint32_t GrGeometryDdiGetVertexCount(uint32_t id) {
    const IGrGeometry* g = Find(id);
    return g ? g->GetVertexCount() : 0;
}

uint32_t GrGeometryDdiFill(uint32_t id, uint32_t snapshotId, uint32_t vertexCount, void* vertices, uint32_t vertexFvf,
                           uint32_t indexCount, uint16_t* indices, const void*, uint32_t) {
    IGrGeometry* g = Find(id);
    if (!g)
        return 0;
    CGrTransSnapshot* camera = GrTransFind(snapshotId);
    // Starts at 0, so an object that leaves the flag alone is drawn in its own space.
    uint32_t flag = 0;
    g->OutputVertices(vertexCount, vertices, vertexFvf, indexCount, indices, nullptr, camera, &flag, 0);
    return flag;
}
