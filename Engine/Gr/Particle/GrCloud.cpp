// Particle cloud objects (see GrCloud.h).
#include "Engine/Gr/Particle/GrCloud.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/GrTypes.h"

namespace {

class CGrCloud : public IGrGeometry {
public:
    uint32_t GetVertexFvf() const override { return GR_CLOUD_VERTEX_FVF; }
    uint32_t GetIndexCount() const override { return GrCloudCoreIndexCount(m_core); }
    uint32_t GetVertexCount() const override { return GrCloudCoreVertexCount(m_core); }

    void OutputVertices(uint32_t vertexCount, void* vertices, uint32_t vertexFvf, uint32_t indexCount,
                        uint16_t* indices, const GrMatrix* objectTransform, CGrTransSnapshot* camera,
                        uint32_t* outFlag, uint32_t materialFlags) override {
        *outFlag = 1;  // positions are already in the back-end's space
        // A request that does not match the cloud (updated after the draw
        // was queued) writes nothing rather than past either buffer.
        if (vertexFvf != GR_CLOUD_VERTEX_FVF || vertexCount != GetVertexCount() || indexCount != GetIndexCount()) {
            LOG_ONCE(LOG_ERROR, "Cloud %u changed between queueing and drawing; its draw is skipped", m_id);
            return;
        }
        GrMatrix identity;
        GrMatrixIdentity(&identity);
        const GrMatrix* view = camera ? GrTransGetView(camera) : nullptr;
        GrCloudCoreOutput(&m_core, static_cast<CloudVertex*>(vertices), indices,
                          objectTransform ? *objectTransform : identity, view ? *view : identity, materialFlags);
    }

    GrCloudCore m_core;
};

CGrCloud* Lookup(HGrCloud cloud) {
    CGrIdObject* object = GrIdDerefHandle(HandleRecOf(cloud), GR_KEY_GEOMETRY, DDI_ID_DYNASET);
    ASSERTMSG(object, "ptr");
    return static_cast<CGrCloud*>(object);
}

GrRange RangeOr(const GrRange* range) {
    return range ? *range : GrRange{0.0f, 0.0f};
}

}  // namespace

HGrCloud GrCloudCreate(uint32_t transformIndex, float scale, const float force[3], const float acceleration[3],
                       float drag, const GrRange* lifetime, float, HGrCloud, uint32_t flags) {
    auto* c = new CGrCloud;
    IGrGeometryInitSingle(c, transformIndex);
    GrCloudParams params = {scale, {}, {}, drag, lifetime ? *lifetime : GrRange{1.0f, 1.0f}, flags};
    for (int i = 0; i < 3; ++i) {
        params.force[i] = force ? force[i] : 0.0f;
        params.acceleration[i] = acceleration ? acceleration[i] : 0.0f;
    }
    GrCloudCoreInit(&c->m_core, params);
    return HandleFromRec<HGrCloud>(HandleCreate(c, "HGrCloud", GR_KEY_GEOMETRY));
}

void GrCloudClose(HGrCloud cloud) {
    if (cloud)
        HandleClose(HandleRecOf(cloud));
}

IGrGeometry* GrCloudLookup(HGrCloud cloud) {
    return Lookup(cloud);
}

GrCloudCore* GrCloudGetCore(HGrCloud cloud) {
    return &Lookup(cloud)->m_core;
}

uint32_t GrCloudAddEmitter(HGrCloud cloud, uint32_t shape, float period, const GrRange* size, const float velocity[3],
                           const GrRange* followSpeed, const GrRange* radialSpeed, const GrRange* randomSpeed,
                           const GrRange* mass) {
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    GrRange m = mass ? *mass : GrRange{1.0f, 1.0f};
    return GrCloudCoreAddEmitter(&Lookup(cloud)->m_core, shape, period, RangeOr(size), velocity ? velocity : zero,
                                 RangeOr(followSpeed), RangeOr(radialSpeed), RangeOr(randomSpeed), m);
}

void GrCloudSetEmitterTransform(HGrCloud cloud, uint32_t emitter) {
    const GrMatrix* world = GrTransformGetMatrix(2);
    GrCloudCoreSetEmitterTransform(&Lookup(cloud)->m_core, emitter, *world);
}

void GrCloudSetObstacles(HGrCloud cloud, uint32_t count, const float* planes, const uint32_t* types,
                         const float* dampings) {
    GrCloudCoreSetObstacles(&Lookup(cloud)->m_core, count, planes, types, dampings);
}

void GrCloudSetFlipbook(HGrCloud cloud, uint32_t columns, uint32_t rows, uint32_t startCell, uint32_t cellCount,
                        float framesPerSecond) {
    GrCloudCoreSetFlipbook(&Lookup(cloud)->m_core, columns, rows, startCell, cellCount, framesPerSecond);
}

void GrCloudSetColorRamp(HGrCloud cloud, uint32_t keyCount, const float* times, const uint32_t* colors) {
    GrCloudCoreSetColorRamp(&Lookup(cloud)->m_core, keyCount, times, colors);
}

void GrCloudSetScaleRamp(HGrCloud cloud, uint32_t keyCount, const float* times, const float* scales) {
    GrCloudCoreSetScaleRamp(&Lookup(cloud)->m_core, keyCount, times, scales);
}

bool GrCloudUpdate(HGrCloud cloud, float seconds, const float*, uint32_t flagCount, const uint32_t* flags) {
    CGrCloud* c = Lookup(cloud);
    bool alive = GrCloudCoreUpdate(&c->m_core, seconds, flagCount, flags);
    if (seconds == 0.0f)
        return alive;  // the bound stays as it was
    const GrCloudCore& core = c->m_core;
    if (core.boundValid) {
        IGrGeometrySetBox(c, {core.boundMin[0], core.boundMin[1], core.boundMin[2]},
                          {core.boundMax[0], core.boundMax[1], core.boundMax[2]});
    } else {
        // A box past the limit is how the geometry base clears its bound.
        IGrGeometrySetBox(c, {-2e6f, -2e6f, -2e6f}, {2e6f, 2e6f, 2e6f});
    }
    return alive;
}

float GrCloudStopEmitters(HGrCloud cloud) {
    return GrCloudCoreStopEmitters(&Lookup(cloud)->m_core);
}
