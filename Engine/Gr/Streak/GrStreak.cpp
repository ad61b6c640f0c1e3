// Streak objects (see GrStreak.h).
#include "Engine/Gr/Streak/GrStreak.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrTypes.h"

namespace {

// Presents a streak core as renderer geometry. The counts are worked out from the core at each
// call, so an emitter update between two calls can change them.
class CGrStreak : public IGrGeometry {
public:
    uint32_t GetVertexFvf() const override { return GR_CLOUD_VERTEX_FVF; }
    uint32_t GetIndexCount() const override { return GrStreakCoreIndexCount(m_core); }
    uint32_t GetVertexCount() const override { return GrStreakCoreVertexCount(m_core); }

    void OutputVertices(uint32_t vertexCount, void* vertices, uint32_t vertexFvf, uint32_t indexCount,
                        uint16_t* indices, const GrMatrix*, CGrTransSnapshot*, uint32_t* outFlag,
                        uint32_t materialFlags) override {
        *outFlag = 0;  // in the effect's own space
        // The core writes as many vertices and indices as it holds and knows nothing of the buffer
        // sizes. A streak that grew after the buffers were sized would write past their end, so a
        // mismatch leaves them unfilled.
        if (vertexFvf != GR_CLOUD_VERTEX_FVF || vertexCount != GetVertexCount() || indexCount != GetIndexCount()) {
            LOG_ONCE(LOG_ERROR, "Streak %u changed between queueing and drawing; its draw is skipped", m_id);
            return;
        }
        GrStreakCoreOutput(m_core, static_cast<CloudVertex*>(vertices), indices, materialFlags);
    }

    GrStreakCore m_core;
};

// The cast itself checks nothing; it relies on the handle having come from GrStreakCreate.
CGrStreak* Lookup(HGrStreak streak) {
    CGrIdObject* object = GrIdDerefHandle(HandleRecOf(streak), GR_KEY_GEOMETRY, DDI_ID_DYNASET);
    ASSERTMSG(object, "ptr");
    return static_cast<CGrStreak*>(object);
}

// The zeros are static, so the returned pointer stays valid after the call.
const float* VectorOr(const float* v) {
    static const float kZero[3] = {0.0f, 0.0f, 0.0f};
    return v ? v : kZero;
}

}  // namespace

// The handle is made under the same key that Lookup dereferences with; the two must stay equal.
HGrStreak GrStreakCreate(uint32_t transformIndex) {
    auto* s = new CGrStreak;
    IGrGeometryInitSingle(s, transformIndex);
    return HandleFromRec<HGrStreak>(HandleCreate(s, "HGrStreak", GR_KEY_GEOMETRY));
}

// A null handle is ignored here, while the other calls go through Lookup and need a real one.
void GrStreakClose(HGrStreak streak) {
    if (streak)
        HandleClose(HandleRecOf(streak));
}

IGrGeometry* GrStreakLookup(HGrStreak streak) {
    return Lookup(streak);
}

GrStreakCore* GrStreakGetCore(HGrStreak streak) {
    return &Lookup(streak)->m_core;
}

uint32_t GrStreakAddEmitter(HGrStreak streak, float lifeTime, float dropPeriod, float textureRepeats,
                            uint32_t flags) {
    return GrStreakCoreAddEmitter(&Lookup(streak)->m_core, lifeTime, dropPeriod, textureRepeats, flags);
}

void GrStreakUpdateEmitter(HGrStreak streak, uint32_t emitter, float seconds, const float a[3],
                           const float velocityA[3], const float b[3], const float velocityB[3]) {
    GrStreakCoreUpdateEmitter(&Lookup(streak)->m_core, emitter, seconds, VectorOr(a), VectorOr(velocityA),
                              VectorOr(b), VectorOr(velocityB));
}

// A null color means opaque white.
void GrStreakSetEmitterColor(HGrStreak streak, uint32_t emitter, const uint32_t* color) {
    GrStreakCoreSetEmitterColor(&Lookup(streak)->m_core, emitter, color ? *color : 0xFFFFFFFFu);
}

// Emitter updates leave the geometry's own box alone, so call this after them. The corners start
// at zero because the core does not write them when no emitter has a box.
void GrStreakUpdateBound(HGrStreak streak) {
    CGrStreak* s = Lookup(streak);
    float min[3] = {}, max[3] = {};
    GrStreakCoreGetBox(s->m_core, min, max);
    IGrGeometrySetBox(s, {min[0], min[1], min[2]}, {max[0], max[1], max[2]});
}
