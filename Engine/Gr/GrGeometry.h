// Dynamic geometry: the base of everything whose vertices are written anew
// each time a back-end draws it (dynasets, and later cloth, particle clouds,
// lightning and streaks). A back-end asks the object for its format and
// counts, then has it write its vertices and indices into the back-end's own
// buffers. Device-object type 2, handles with the key 'grgm'.
//
// Game thread only.
#pragma once

#include "Engine/Gr/GrBound.h"
#include "Engine/Gr/GrId.h"
#include "Engine/Gr/GrMatrix.h"

#include <cstdint>
#include <vector>

class CGrTransSnapshot;

class IGrGeometry : public CGrIdObject {
public:
    IGrGeometry() : CGrIdObject(DDI_ID_DYNASET) {}

    // An id for messages (0 but for cloth).
    virtual uint32_t GetDebugId() const { return 0; }
    virtual uint32_t GetVertexFvf() const = 0;
    // Writes exactly GetVertexCount() vertices in GetVertexFvf() and
    // GetIndexCount() indices; *outFlag says how the back-end draws them.
    virtual void OutputVertices(uint32_t vertexCount, void* vertices, uint32_t vertexFvf, uint32_t indexCount,
                                uint16_t* indices, const GrMatrix* objectTransform, CGrTransSnapshot* camera,
                                uint32_t* outFlag, uint32_t materialFlags) = 0;
    // 0 draws an unindexed triangle list.
    virtual uint32_t GetIndexCount() const { return 0; }
    virtual uint32_t GetVertexCount() const = 0;

    GrBound m_bound = {};
    std::vector<uint32_t> m_groupTransformCount;
    std::vector<uint32_t> m_groupTransformIndices;
    uint32_t m_transformCount = 1;
    uint32_t m_groupCount = 1;
};

// One group placed by the part transform transformIndex.
void IGrGeometryInitSingle(IGrGeometry* object, uint32_t transformIndex);
void IGrGeometryInit(IGrGeometry* object, uint32_t groupCount, const uint32_t groupTransformCount[],
                     uint32_t transformIndexCount, const uint32_t transformIndices[]);
// A box reaching past +-1000000 on any axis gives an empty bound.
void IGrGeometrySetBox(IGrGeometry* object, const MathVec3& min, const MathVec3& max);
// The bound into each of the group count elements.
void IGrGeometryCopyBound(const IGrGeometry* object, GrBound bounds[]);
void IGrGeometryGetTransformLists(const IGrGeometry* object, const uint32_t** counts, const uint32_t** indices);

// Back-end callbacks by id (type 2); ids naming nothing live answer nothing.
uint32_t GrGeometryDdiGetVertexFvf(uint32_t id);
uint32_t GrGeometryDdiGetIndexCount(uint32_t id);
uint32_t GrGeometryDdiGetVertexCount(uint32_t id);
// The back-end's fill request: the object writes its vertices and indices
// under the camera of the snapshot id. Returns the object's output flag: 1
// for positions already in world space, 0 for its own space.
uint32_t GrGeometryDdiFill(uint32_t id, uint32_t snapshotId, uint32_t vertexCount, void* vertices, uint32_t vertexFvf,
                       uint32_t indexCount, uint16_t* indices, const void* drawTable, uint32_t drawTableCount);
