// Lightning objects (see GrLightning.h).
#include "Engine/Gr/Lightning/GrLightning.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Gr/GrTransform.h"

#include <algorithm>

namespace {

// Joins the bolt simulation in GrLightningCore to the geometry interface. The counts are computed
// from the core when asked for, so an update between two calls can change them.
class CGrLightning : public IGrGeometry {
public:
    uint32_t GetVertexFvf() const override { return GR_CLOUD_VERTEX_FVF; }
    uint32_t GetIndexCount() const override { return GrLightningCoreIndexCount(m_core); }
    uint32_t GetVertexCount() const override { return GrLightningCoreVertexCount(m_core); }

    // The caller sizes both buffers from counts it asked for earlier, so all three values must
    // still match before the core writes. The flag is set first and is therefore valid even when
    // the draw is skipped.
    void OutputVertices(uint32_t vertexCount, void* vertices, uint32_t vertexFvf, uint32_t indexCount,
                        uint16_t* indices, const GrMatrix* objectTransform, CGrTransSnapshot* camera,
                        uint32_t* outFlag, uint32_t materialFlags) override {
        *outFlag = 0;  // in the effect's own space
        // A request that does not match the bolts (updated after the draw
        // was queued) writes nothing rather than past either buffer.
        if (vertexFvf != GR_CLOUD_VERTEX_FVF || vertexCount != GetVertexCount() || indexCount != GetIndexCount()) {
            LOG_ONCE(LOG_ERROR, "Lightning %u changed between queueing and drawing; its draw is skipped", m_id);
            return;
        }
        // Stands in for a missing object transform or camera, so the core gets two usable matrices
        // either way.
        GrMatrix identity;
        GrMatrixIdentity(&identity);
        const GrMatrix* view = camera ? GrTransGetView(camera) : nullptr;
        GrLightningCoreOutput(m_core, static_cast<CloudVertex*>(vertices), indices,
                              objectTransform ? *objectTransform : identity, view ? *view : identity, materialFlags);
    }

    // Set up by GrLightningCoreInit straight after construction, before a handle to the object
    // exists.
    GrLightningCore m_core;
};

// Must use the same key as the HandleCreate call in GrLightningCreate. The key covers geometry in
// general, so the cast relies on the handle having come from there. A handle that yields no object
// is fatal.
CGrLightning* Lookup(HGrLightning lightning) {
    CGrIdObject* object = GrIdDerefHandle(HandleRecOf(lightning), GR_KEY_GEOMETRY, DDI_ID_DYNASET);
    ASSERTMSG(object, "ptr");
    return static_cast<CGrLightning*>(object);
}

// A null range means zero for both ends, unlike the lifetime in GrLightningCreate, where null
// means 1 to 1.
GrRange RangeOr(const GrRange* range) {
    return range ? *range : GrRange{0.0f, 0.0f};
}

// The origin is static because its address is returned and must outlive this call.
const float* PointOr(const float* p) {
    static const float kOrigin[3] = {0.0f, 0.0f, 0.0f};
    return p ? p : kOrigin;
}

}  // namespace

// The base and the core are both initialised before the handle is made, so a lookup never finds a
// half-built object.
HGrLightning GrLightningCreate(uint32_t transformIndex, const GrRange* lifetime, float regenerationRate,
                               uint32_t numSegments, float scrollSpeed, float textureLength, float halfWidth,
                               float jitter, uint32_t flags) {
    auto* l = new CGrLightning;
    IGrGeometryInitSingle(l, transformIndex);
    GrLightningCoreInit(&l->m_core, lifetime ? *lifetime : GrRange{1.0f, 1.0f}, regenerationRate, numSegments,
                        scrollSpeed, textureLength, halfWidth, jitter, flags);
    return HandleFromRec<HGrLightning>(HandleCreate(l, "HGrLightning", GR_KEY_GEOMETRY));
}

// A null handle is ignored. The object is not deleted here; its release is left to the handle.
void GrLightningClose(HGrLightning lightning) {
    if (lightning)
        HandleClose(HandleRecOf(lightning));
}

IGrGeometry* GrLightningLookup(HGrLightning lightning) {
    return Lookup(lightning);
}

// The pointer leads into the object itself, so it must not be used once the object is gone.
GrLightningCore* GrLightningGetCore(HGrLightning lightning) {
    return &Lookup(lightning)->m_core;
}

// A null size becomes the range 0 to 0 and a null position the origin, so the core needs no null
// checks for them. The result is passed on from the core.
uint32_t GrLightningAddSource(HGrLightning lightning, uint32_t shape, float period, const GrRange* size,
                              const float position[3], uint32_t targetMask) {
    return GrLightningCoreAddSource(&Lookup(lightning)->m_core, shape, period, RangeOr(size), PointOr(position),
                                    targetMask);
}

uint32_t GrLightningAddTarget(HGrLightning lightning, uint32_t shape, const GrRange* size, const float position[3]) {
    return GrLightningCoreAddTarget(&Lookup(lightning)->m_core, shape, RangeOr(size), PointOr(position));
}

// Replaces all the values of the source at index, and null arguments again mean zeros rather than
// keeping the old ones.
void GrLightningSetSource(HGrLightning lightning, uint32_t index, uint32_t shape, float period, const GrRange* size,
                          const float position[3], uint32_t targetMask) {
    GrLightningCoreSetSource(&Lookup(lightning)->m_core, index, shape, period, RangeOr(size), PointOr(position),
                             targetMask);
}

void GrLightningSetTarget(HGrLightning lightning, uint32_t index, uint32_t shape, const GrRange* size,
                          const float position[3]) {
    GrLightningCoreSetTarget(&Lookup(lightning)->m_core, index, shape, RangeOr(size), PointOr(position));
}

void GrLightningSetColorRamp(HGrLightning lightning, uint32_t keyCount, const float* times, const uint32_t* colors) {
    GrLightningCoreSetColorRamp(&Lookup(lightning)->m_core, keyCount, times, colors);
}

// eye must point to three floats; null is not replaced by the origin here. Nothing in these
// functions clears eyeSet again, so the eye stays in force until another call moves it.
void GrLightningSetEye(HGrLightning lightning, const float eye[3]) {
    CGrLightning* l = Lookup(lightning);
    l->m_core.eyeSet = true;
    std::copy(eye, eye + 3, l->m_core.eye);
}

// The core must advance first, since the box is copied from the bound it leaves behind. An update
// may also change the vertex and index counts, which OutputVertices checks for. The result is the
// core's own and does not depend on whether a bound exists.
bool GrLightningUpdate(HGrLightning lightning, float seconds, uint32_t sourceMask, uint32_t targetMask) {
    CGrLightning* l = Lookup(lightning);
    const bool alive = GrLightningCoreUpdate(&l->m_core, seconds, sourceMask, targetMask);
    // With no bolt left the bound stays as it was.
    if (l->m_core.boundValid)
        IGrGeometrySetBox(l, {l->m_core.boundMin[0], l->m_core.boundMin[1], l->m_core.boundMin[2]},
                          {l->m_core.boundMax[0], l->m_core.boundMax[1], l->m_core.boundMax[2]});
    return alive;
}
