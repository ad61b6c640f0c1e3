// Particle cloud objects (see GrCloud.h).
#include "Engine/Gr/Particle/GrCloud.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/Effect/GrRand.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/GrTypes.h"

#include <vector>

namespace {

// The surface a model-shaped emitter births its particles on.
struct EmitterSurface {
    HGrModel model = nullptr;  // a reference of the cloud's own
    std::vector<uint32_t> submodels;
};

// The cloud as the renderer sees it: the model layer changes the core through the functions below,
// and the draw path reads sizes and vertices through these overrides. The counts are taken from
// the core at the moment of the call, so they move with births and deaths.
class CGrCloud : public IGrGeometry {
public:
    // Gives back the model references that GrCloudSetEmitterModel took. GrCloudStopEmitters
    // empties the list after closing them, so no reference is closed twice.
    ~CGrCloud() override {
        for (EmitterSurface& s : m_surfaces)
            if (s.model)
                GrModelClose(s.model);
    }

    uint32_t GetVertexFvf() const override { return GR_CLOUD_VERTEX_FVF; }
    uint32_t GetIndexCount() const override { return GrCloudCoreIndexCount(m_core); }
    uint32_t GetVertexCount() const override { return GrCloudCoreVertexCount(m_core); }

    // The counts come in from the caller while the core writes as many entries as the cloud has
    // now, so both must agree before anything is written.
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
        // A missing view or object transform becomes the identity, because the core takes both by
        // reference and has no null case.
        const GrMatrix* view = camera ? GrTransGetView(camera) : nullptr;
        GrCloudCoreOutput(&m_core, static_cast<CloudVertex*>(vertices), indices,
                          objectTransform ? *objectTransform : identity, view ? *view : identity, materialFlags);
    }

    GrCloudCore m_core;
    // Can be shorter than the core's emitter list, so an index must be checked against both before
    // use.
    std::vector<EmitterSurface> m_surfaces;  // by emitter, grown on demand
};

CGrCloud* Lookup(HGrCloud cloud) {
    CGrIdObject* object = GrIdDerefHandle(HandleRecOf(cloud), GR_KEY_GEOMETRY, DDI_ID_DYNASET);
    ASSERTMSG(object, "ptr");
    return static_cast<CGrCloud*>(object);
}

// A null range becomes 0..0, which the core treats as the feature being off: it adds no offset or
// speed for such a range.
GrRange RangeOr(const GrRange* range) {
    return range ? *range : GrRange{0.0f, 0.0f};
}

}  // namespace

HGrCloud GrCloudCreate(uint32_t transformIndex, float scale, const float force[3], const float acceleration[3],
                       float drag, const GrRange* lifetime, float, HGrCloud, uint32_t flags) {
    auto* c = new CGrCloud;
    IGrGeometryInitSingle(c, transformIndex);
    // Missing inputs get neutral values: no force, no acceleration and a lifetime of exactly one
    // second. The core does its own clamping, so nothing is range-checked here.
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
    // A missing mass falls back to 1..1, not to 0..0 as the other ranges do, because each
    // particle's force is divided by its mass at birth.
    GrRange m = mass ? *mass : GrRange{1.0f, 1.0f};
    return GrCloudCoreAddEmitter(&Lookup(cloud)->m_core, shape, period, RangeOr(size), velocity ? velocity : zero,
                                 RangeOr(followSpeed), RangeOr(radialSpeed), RangeOr(randomSpeed), m);
}

void GrCloudSetEmitterTransform(HGrCloud cloud, uint32_t emitter) {
    // Read at the time of the call and copied into the core, so the emitter's matrix must be on
    // the stack before this runs, and before the update that is to use it.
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

void GrCloudSetEmitterModel(HGrCloud cloud, uint32_t emitter, HGrModel model, uint32_t submodelCount,
                            const uint32_t* submodels) {
    CGrCloud* c = Lookup(cloud);
    // Tested before the resize below, so a bad index cannot grow the surface list past the
    // emitters.
    if (emitter >= c->m_core.emitters.size())
        return;
    if (model && (!submodelCount || !submodels)) {
        LOG_ONCE(LOG_ERROR, "Cloud %u: a surface emitter's model without submodels is ignored", c->m_id);
        model = nullptr;
    }
    // Naming emitter 2 on an empty list makes three entries; 0 and 1 get a null model, which the
    // update skips.
    if (c->m_surfaces.size() <= emitter)
        c->m_surfaces.resize(emitter + 1);
    EmitterSurface& s = c->m_surfaces[emitter];
    if (s.model)
        GrModelClose(s.model);
    s.model = model ? GrModelDuplicate(model) : nullptr;
    // The caller's array is copied. Without a model both ends of the range are the same pointer,
    // so the list becomes empty.
    s.submodels.assign(submodels, model ? submodels + submodelCount : submodels);
    // With no model left, no later update would replace the points last taken from the old
    // surface, so they are cleared here. The emitter then births at its own position.
    if (!s.model)
        GrCloudCoreSetEmitterVertices(&c->m_core, emitter, nullptr, 0);
}

namespace {

// The surface points (position and normal) of one submodel picked at random,
// in world space; nothing for a submodel that is no geoset or out of range.
void TakeSurface(CGrCloud* c, uint32_t emitter, std::vector<float>* scratch) {
    const EmitterSurface& s = c->m_surfaces[emitter];
    // The modulo needs a non-empty list. GrCloudSetEmitterModel guarantees one by refusing a model
    // that comes without submodels, and the update calls this for emitters with a model.
    const uint32_t submodel = s.submodels[GrRand() % s.submodels.size()];
    uint32_t vertexCount = 0;
    if (submodel < GrModelGetSubmodelCount(s.model)) {
        const IGrGeoset* geoset = GrModelGetSubmodelGeoset(s.model, submodel);
        const void* vertices = nullptr;
        uint32_t fvf = 0, matrixCount = 0;
        if (geoset)
            GrGeosetGetVertexData(geoset->m_id, &vertexCount, &vertices, &fvf);
        const GrMatrix* matrices = GrModelGetSubmodelTransforms(s.model, submodel, &matrixCount);
        // Six floats a vertex: position, then normal, the layout the core reads back in steps of
        // six.
        scratch->resize(size_t(vertexCount) * 6);
        // A geoset without data or matrices, or a failed conversion, counts as an empty surface,
        // so half-converted points do not reach the core.
        if (vertexCount && (!vertices || !matrixCount ||
                            !GrFvfConvert(scratch->data(), GR_FVF_POSITION | GR_FVF_NORMAL, vertices, fvf,
                                          vertexCount, matrices, matrixCount)))
            vertexCount = 0;
    }
    // Called even with a count of 0, so that a bad pick replaces the previous update's points
    // instead of leaving them in use.
    GrCloudCoreSetEmitterVertices(&c->m_core, emitter, scratch->data(), vertexCount);
}

}  // namespace

bool GrCloudUpdate(HGrCloud cloud, float seconds, const float*, uint32_t flagCount, const uint32_t* flags) {
    CGrCloud* c = Lookup(cloud);
    // One buffer serves every cloud and emitter. The core copies the points out of it, so the next
    // emitter may overwrite them.
    static std::vector<float> s_scratch;
    // Runs ahead of the core's update, because births inside that update pick from these vertices.
    // An emitter of another shape may hold a model, but it is not sampled.
    for (uint32_t e = 0; e < c->m_surfaces.size() && e < c->m_core.emitters.size(); ++e)
        if (c->m_surfaces[e].model && c->m_core.emitters[e].shape == GR_CLOUD_SHAPE_MODEL)
            TakeSurface(c, e, &s_scratch);
    bool alive = GrCloudCoreUpdate(&c->m_core, seconds, flagCount, flags);
    if (seconds == 0.0f)
        return alive;  // the bound stays as it was
    const GrCloudCore& core = c->m_core;
    // The core's box already includes the particles' drawn size, so it is handed on unchanged.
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
    CGrCloud* c = Lookup(cloud);
    // The core drops its emitters as well, and new ones are numbered from 0 again. A surface left
    // here would attach itself to the next emitter with the same index.
    for (EmitterSurface& s : c->m_surfaces)
        if (s.model)
            GrModelClose(s.model);
    c->m_surfaces.clear();
    return GrCloudCoreStopEmitters(&c->m_core);
}
