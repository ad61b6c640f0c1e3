// Dynasets (see GrDynaset.h).
#include "Engine/Gr/GrDynaset.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeometry.h"

#include <cstring>
#include <vector>

namespace {

// Keeps each dynaset's vertices and indices in ordinary memory behind a geometry handle. The owner
// writes them between lock and unlock, and OutputVertices later copies them into the buffers of a
// draw, provided format and counts still match those the draw was queued with. The format is fixed
// at creation, while the counts change as soon as an array is locked or set.
uint32_t s_live;

class CGrDynaset : public IGrGeometry {
public:
    CGrDynaset() { ++s_live; }
    ~CGrDynaset() override { --s_live; }

    uint32_t GetVertexFvf() const override { return m_vertexFvf; }
    uint32_t GetIndexCount() const override { return uint32_t(m_index.size()); }
    uint32_t GetVertexCount() const override { return m_vertexCount; }

    void OutputVertices(uint32_t vertexCount, void* vertices, uint32_t vertexFvf, uint32_t indexCount,
                        uint16_t* indices, const GrMatrix*, CGrTransSnapshot*, uint32_t* outFlag,
                        uint32_t) override {
        *outFlag = 0;
        // A request that does not match what the dynaset holds (rewritten
        // after the draw was queued) writes nothing rather than past either
        // buffer.
        if (vertexFvf != m_vertexFvf || indexCount != m_index.size() || vertexCount != m_vertexCount) {
            LOG_ONCE(LOG_ERROR, "Dynaset %u changed between queueing and drawing; its draw is skipped", m_id);
            return;
        }
        // Sized by the count in use, not by the vector, which may still hold more from an earlier,
        // larger lock.
        memcpy(vertices, m_vertices.data(), size_t(vertexCount) * m_vertexSize);
        if (indexCount)
            memcpy(indices, m_index.data(), size_t(indexCount) * 2);
    }

    uint32_t m_indicesLocked = 0;
    uint32_t m_verticesLocked = 0;
    std::vector<uint16_t> m_index;
    std::vector<uint8_t> m_vertices;
    // Vertices in use, kept apart from the size of m_vertices because that array only grows.
    // Locking 10 and then 4 vertices of 12 bytes leaves 120 bytes held and 48 in use.
    uint32_t m_vertexCount = 0;
    uint32_t m_vertexFvf = 0;
    uint32_t m_vertexSize = 0;
};

CGrDynaset* Lookup(HGrDynaset dynaset) {
    // Asking for the dynaset kind is what makes the downcast below valid.
    CGrIdObject* object = GrIdDerefHandle(HandleRecOf(dynaset), GR_KEY_GEOMETRY, DDI_ID_DYNASET);
    ASSERTMSG(object, "ptr");
    return static_cast<CGrDynaset*>(object);
}

}  // namespace

HGrDynaset GrDynasetCreate(uint32_t vertexFvf, uint32_t transformIndex) {
    auto* d = new CGrDynaset;
    IGrGeometryInitSingle(d, transformIndex);
    d->m_vertexFvf = vertexFvf;
    d->m_vertexSize = GrFvfGetVertexSize(vertexFvf);
    return HandleFromRec<HGrDynaset>(HandleCreate(d, "HGrDynaset", GR_KEY_GEOMETRY));
}

void GrDynasetClose(HGrDynaset dynaset) {
    if (dynaset)
        HandleClose(HandleRecOf(dynaset));
}

IGrGeometry* GrDynasetLookup(HGrDynaset dynaset) {
    return Lookup(dynaset);
}

void* GrDynasetLockVertices(HGrDynaset dynaset, uint32_t vertexCount) {
    CGrDynaset* d = Lookup(dynaset);
    ASSERTMSG(!d->m_verticesLocked, "!m_verticesLocked");
    d->m_verticesLocked = 1;
    d->m_vertexCount = vertexCount;
    // Widened before multiplying, so a large count does not wrap at 32 bits.
    const size_t bytes = size_t(vertexCount) * d->m_vertexSize;
    if (d->m_vertices.size() < bytes)
        d->m_vertices.resize(bytes);
    // Growing can move the array, so a pointer from an earlier lock must not be used again.
    return d->m_vertices.data();
}

void GrDynasetUnlockVertices(HGrDynaset dynaset, const MathVec3& min, const MathVec3& max) {
    CGrDynaset* d = Lookup(dynaset);
    ASSERTMSG(d->m_verticesLocked, "m_verticesLocked");
    d->m_verticesLocked = 0;
    IGrGeometrySetBox(d, min, max);
}

uint16_t* GrDynasetLockIndices(HGrDynaset dynaset, uint32_t indexCount) {
    CGrDynaset* d = Lookup(dynaset);
    ASSERTMSG(!d->m_indicesLocked, "!m_indicesLocked");
    d->m_indicesLocked = 1;
    // Resized exactly, also downwards, because the vector's size is the index count that draws are
    // checked against.
    d->m_index.resize(indexCount);
    return d->m_index.data();
}

void GrDynasetUnlockIndices(HGrDynaset dynaset) {
    CGrDynaset* d = Lookup(dynaset);
    ASSERTMSG(d->m_indicesLocked, "m_indicesLocked");
    d->m_indicesLocked = 0;
}

void GrDynasetSetIndices(HGrDynaset dynaset, uint32_t indexCount, const uint16_t* indices) {
    CGrDynaset* d = Lookup(dynaset);
    if (!indexCount) {
        // Swapping with an empty vector also gives the storage back, and returning here means
        // indices may be null when the count is 0.
        std::vector<uint16_t>().swap(d->m_index);
        return;
    }
    d->m_index.assign(indices, indices + indexCount);
}

uint32_t GrGeometryLiveCount() {
    return s_live;
}
