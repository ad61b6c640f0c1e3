// Graphics models (see GrModelScene.h).
#include "Engine/Gr/GrModelScene.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Gr/GrCombiner.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrModelObject.h"
#include "Engine/Gr/GrPerf.h"
#include "Engine/Gr/GrTransform.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Sort order of overlay submodels. QueueForRender draws them only in a pass whose flags carry bit
// 0x2, and such a pass draws nothing else.
constexpr uint32_t kSortOverlay = 16;
// Shader flag that makes SetMaterial give the model perturb matrices as well as texture matrices.
constexpr uint32_t kShaderPerturb = 0x4000;
// Shader flag that hides a submodel from GrModelIntersectRay when the caller passes flag bit 0.
constexpr uint32_t kShaderNoPick = 0x4000000;

// One drawable part of a model. SetGeometry leaves exactly one of geoset and dynaset set. The
// pointers are raw but counted: copying a Submodel takes no references, so code that copies one
// has to add them itself, as GrModelClone does. The draw lists are handed the address of item, and
// item points at bound, so a queued model's submodels must not move in memory.
struct Submodel {
    IGrGeoset* geoset = nullptr;
    IGrGeometry* dynaset = nullptr;
    CGrMaterial* material = nullptr;
    // Copies of the material's draw settings, taken when SetMaterial runs. QueueForRender reads
    // these copies and not the material.
    uint32_t shaderId = 0, shaderFlags = 0, collageId = 0, materialFlags = 0, sortOrder = 0;
    uint32_t color = 0xFFFFFFFF;
    uint32_t visible = 1;
    // View depth from the last frustum test that passed, with negative values and NaN stored as 0.
    float depth = 0;
    GrBound bound = {};
    GrRenderItem item = {};
    std::vector<std::pair<uint32_t, std::array<float, 4>>> constants;  // sorted by key
};

class CGrGraphicsModel;

// The models queued on each device since its last release.
std::vector<std::vector<CGrGraphicsModel*>>& Queued() {
    // Allocated once and not destroyed, so a model destroyed late in program exit can still reach
    // the lists. The outer index is the device id, and QueueForRender grows it on demand.
    static auto* const s_queued = new std::vector<std::vector<CGrGraphicsModel*>>;
    return *s_queued;
}

// A model made of submodels whose part transforms and bounds are worked out by one combiner.
// Setters change the submodels or the combiner, Update brings the bounds up to date, and
// QueueForRender turns the visible submodels into render items. The back-end finds the model again
// by id to read its matrices.
class CGrGraphicsModel : public IGrModelObject {
public:
    // Gives back what the model holds: a reference on each submodel's material and geometry, the
    // camera snapshot, and its own duplicate of the light zone handle.
    ~CGrGraphicsModel() override {
        // The back-ends find nothing behind a freed id, so a model closed
        // before its queue was submitted draws nothing rather than failing.
        if (m_renderRefCount) {
            LogWrite(LOG_ERROR, "Model 0x%x closed while queued for render.\n", m_debugId);
            // A model queued several times has several entries, possibly on several devices. All
            // must go, or GrModelReleaseRenderRefs would later count down a destroyed object.
            for (auto& list : Queued())
                list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
        for (Submodel& s : m_submodels) {
            GrMaterialRelease(s.material);
            GrIdObjectRelease(s.geoset);
            GrIdObjectRelease(s.dynaset);
        }
        GrTransRelease(m_frustum);
        if (m_lightZone)
            HandleClose(HandleRecOf(m_lightZone));
    }

    bool IsGraphicsModel() const override { return true; }
    void QueueForRender(uint32_t deviceId, float triangleTally[9], uint32_t layerMask, uint32_t flags,
                        GrDrawList lists[GR_SORTS]) override;
    uint32_t GetMatrixRows(uint32_t submodel, const float (**rows)[4]) override;

    // One entry per submodel in submodel order, which is what lets Update match bounds[i] to
    // submodel i. The pointers are borrowed, so the list must not outlive the submodels'
    // references.
    std::vector<GrCombinerInput> Inputs() const {
        std::vector<GrCombinerInput> in;
        for (const Submodel& s : m_submodels)
            in.push_back({s.geoset, s.dynaset});
        return in;
    }
    // Refreshes each submodel's bound. Without dynasets the work is skipped until the combiner is
    // marked dirty; with dynaset bounds present it runs on every call. Code that reads bounds or
    // combined transforms calls this first.
    void Update() {
        if (!m_combiner.combinedDirty && m_combiner.dynasetToBound.empty())
            return;
        const std::vector<GrCombinerInput> in = Inputs();
        std::vector<GrBound> bounds(m_submodels.size());
        GrCombinerUpdate(&m_combiner, uint32_t(in.size()), in.data(), bounds.data(), m_debugId);
        for (size_t i = 0; i < bounds.size(); ++i)
            m_submodels[i].bound = bounds[i];
    }
    // Builds the combiner from the current geometry and so has to follow any change of a
    // submodel's geoset or dynaset. Callers that want to keep the part transforms save them before
    // and restore them after.
    void Rebuild() {
        const std::vector<GrCombinerInput> in = Inputs();
        GrCombinerBuild(&m_combiner, uint32_t(in.size()), in.data());
    }

    std::vector<Submodel> m_submodels;
    GrCombiner m_combiner;
    uint32_t m_debugId = 0;
    // Counted camera snapshot used for culling and drawing. It is null until
    // GrModelCaptureTransform or the first draw that passes the layer test sets it.
    CGrTransSnapshot* m_frustum = nullptr;
    // The model's own duplicate of the handle, closed when it is replaced or the model is
    // destroyed.
    HGrLightZone m_lightZone = nullptr;
    // From 0 to 8: selects the bit of the layer mask that lets the model draw and the slot of the
    // triangle tally it counts in.
    uint32_t m_layer = 0;
    // Filled by GrModelStorePerturbMatrix and GrModelStoreMatrix and read by index in the back-end
    // queries. SetMaterial only ever grows these two lists, so matrices already stored survive a
    // change of material.
    std::vector<GrMatrix> m_perturbMatrix;
    std::vector<GrMatrix> m_textureMatrix;
    // One count for each entry in the queued lists. While it is not zero, AssertNotQueued refuses
    // changes of material, geometry, camera or light zone.
    uint32_t m_renderRefCount = 0;
    std::vector<float> m_rows;  // the device rows of the last GetMatrixRows
};

// Quad models come through the same handle type, so the kind is checked before the downcast. Entry
// points that accept both kinds test IsGraphicsModel before they call this.
CGrGraphicsModel* Lookup(HGrModel model) {
    IGrModelObject* object = GrModelLookupObject(model);
    ASSERTMSG(object->IsGraphicsModel(), "ptr->m_type == type");
    return static_cast<CGrGraphicsModel*>(object);
}

// Queued render items hold copies of the geometry id, shader settings and snapshot id. Changing
// their sources before the queue is released would leave those items describing something the
// model no longer holds.
void AssertNotQueued(const CGrGraphicsModel* m) {
    ASSERTMSG(m->m_renderRefCount == 0, "m_renderRefCount == 0");
}

// Geosets and dynasets share one access key, so either kind of handle passes here. SetGeometry
// tells them apart by m_type.
CGrIdObject* LookupGeometry(const HandleRec* rec) {
    CHandleObject* object = HandleLookup(rec, GR_KEY_GEOMETRY);
    ASSERTMSG(object, "result");
    return static_cast<CGrIdObject*>(object);
}

// Swaps the submodel's geometry and clears both pointers first, so that changing from a geoset to
// a dynaset, or back, leaves only the new one set. The combiner still describes the old geometry
// until the caller runs Rebuild.
void SetGeometry(Submodel* s, CGrIdObject* geometry) {
    GrIdObjectRelease(s->geoset);
    GrIdObjectRelease(s->dynaset);
    s->geoset = nullptr;
    s->dynaset = nullptr;
    GrIdObjectAddRef(geometry);
    if (geometry->m_type == DDI_ID_GEOSET)
        s->geoset = static_cast<IGrGeoset*>(geometry);
    else
        s->dynaset = static_cast<IGrGeometry*>(geometry);
}

void SetMaterial(CGrGraphicsModel* m, Submodel* s, CGrMaterial* material) {
    // The new reference is taken before the old one is dropped, so setting the material the
    // submodel already has cannot free it in between.
    GrMaterialAddRef(material);
    GrMaterialRelease(s->material);
    s->material = material;
    GrMaterialGetDrawInfo(material, &s->shaderId, &s->shaderFlags, &s->collageId, &s->materialFlags,
                          &s->sortOrder);
    // The back-end queries refuse an index past the end of these lists, so there must be an entry
    // for each texture transform the material can name, even before the caller has stored one.
    const uint32_t matrices = GrMaterialGetTexTransformRange(material);
    if (m->m_textureMatrix.size() < matrices)
        m->m_textureMatrix.resize(matrices, GrMatrix{});
    if ((s->shaderFlags & kShaderPerturb) && m->m_perturbMatrix.size() < matrices)
        m->m_perturbMatrix.resize(matrices, GrMatrix{});
}

void CGrGraphicsModel::QueueForRender(uint32_t deviceId, float triangleTally[9], uint32_t layerMask,
                                      uint32_t flags, GrDrawList lists[GR_SORTS]) {
    // Counted before the layer test, so even a model that the mask filters out counts as queued
    // until GrModelReleaseRenderRefs runs for this device.
    ++m_renderRefCount;
    std::vector<std::vector<CGrGraphicsModel*>>& queued = Queued();
    if (queued.size() <= deviceId)
        queued.resize(deviceId + 1);
    queued[deviceId].push_back(this);
    // A model in layer 3 draws only if bit 3 (0x8) of the mask is set.
    if (!(layerMask & (1u << (m_layer % 32))))
        return;
    // The frustum test below reads s.bound, so the bounds have to be current first.
    Update();
    // A model never captured is drawn under the current camera.
    if (!m_frustum) {
        // The snapshot stays with the model: later draws use the same camera until
        // GrModelCaptureTransform replaces it.
        m_frustum = GrTransGetCurrent();
        GrTransAddRef(m_frustum);
    }
    uint32_t snapshotId, occluderCount;
    const GrPlane *planes, *occluders;
    float depthRange;
    GrTransGetCullInfo(m_frustum, &snapshotId, &planes, &depthRange, &occluderCount, &occluders);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_submodels.size(); ++i) {
        Submodel& s = m_submodels[i];
        // Hidden submodels and those whose material is not ready are dropped before the costlier
        // frustum and occluder test.
        if (!s.visible || !GrMaterialIsReadyObject(s.material))
            continue;
        float depth;
        if (!GrBoundTestFrustum(s.bound, planes, depthRange, occluderCount, occluders, &depth))
            continue;
        s.depth = depth >= 0 ? depth : 0;  // NaN and negative depths draw as 0
        // With bit 0x2 only overlay submodels pass; without it everything but overlays passes.
        if (((flags & 0x2) != 0) != (s.sortOrder == kSortOverlay))
            continue;
        // Sort orders 1 to 3 form the opaque group. Bit 0x4 keeps only that group and bit 0x8
        // drops it: a submodel of order 2 draws with 0x4 and not with 0x8, one of order 12 the
        // other way round. With both bits set nothing draws.
        const bool opaqueGroup = s.sortOrder >= 1 && s.sortOrder <= 3;
        if (((flags & 0x8) && opaqueGroup) || ((flags & 0x4) && !opaqueGroup))
            continue;
        uint32_t triangles, vertices;
        if (s.geoset) {
            triangles = IGrGeosetGetIndexCount(s.geoset) / 3;
            vertices = IGrGeosetGetVertexCount(s.geoset);
        } else {
            const uint32_t indices = s.dynaset->GetIndexCount();
            vertices = s.dynaset->GetVertexCount();
            // A dynaset without indices is drawn straight from its vertices: 36 vertices and no
            // indices count as 12 triangles.
            triangles = (indices ? indices : vertices) / 3;
        }
        // Fewer than three indices, or vertices where there are no indices, make no triangle. Such
        // a submodel is skipped before the vertex assertion, so empty geometry is allowed.
        if (!triangles)
            continue;
        ASSERTMSG(vertices, "vertexCount");
        // Must hold before the sort order is used as an index into lists below.
        ASSERTMSG(s.sortOrder < GR_SORTS, "submodel->sortOrder < GR_SORTS");
        GrRenderItem& item = s.item;
        // The item is reused from draw to draw; clearing it keeps values of an earlier draw out of
        // the fields that are not set below.
        item = {};
        item.modelId = m_id;
        item.submodel = i;
        // One of these two ids is valid and the other is DDI_INVALID_ID, which tells the back-end
        // which kind of geometry to fetch.
        item.dynasetId = s.dynaset ? s.dynaset->m_id : DDI_INVALID_ID;
        item.geosetId = s.geoset ? s.geoset->m_id : DDI_INVALID_ID;
        item.sortGroup = s.sortOrder;
        item.depth = s.depth;
        item.shaderId = s.shaderId;
        item.shaderFlags = s.shaderFlags;
        item.collageId = s.collageId;
        item.renderFlags = s.materialFlags;
        item.transformId = snapshotId;
        item.color = s.color;
        item.lightZones[0] = m_lightZone ? HandleRecOf(m_lightZone) : nullptr;
        item.bounds = &s.bound;
        // The list is given the item's address, and the item in turn points at s.bound. The model
        // must therefore stay alive and its submodels stay in place while the list is in use.
        lists[s.sortOrder].Add(&item);
        GrMaterialMarkTexturesUsed(s.material, deviceId, 0, s.depth);
        // The tally has nine slots, 0 to 8; the clamp keeps the index inside them.
        triangleTally[std::min(m_layer, 8u)] += float(triangles);
        GrPerfAdd(GR_COUNTER_TRIANGLES, triangles);
        GrPerfAdd(GR_COUNTER_VERTICES, vertices);
        ++kept;
    }
    // Models stopped by the layer mask are missing from both counters, so the difference between
    // the two is the submodels skipped in the loop above.
    GrPerfAdd(GR_COUNTER_SUBMODELS, uint32_t(m_submodels.size()));
    GrPerfAdd(GR_COUNTER_SUBMODELS_DRAWN, kept);
}

// Copies the submodel's matrices into m_rows and returns how many there are. The rows stay valid
// until the next call on this model, whichever submodel that call asks for. An unknown submodel
// gives null and 0.
uint32_t CGrGraphicsModel::GetMatrixRows(uint32_t submodel, const float (**rows)[4]) {
    if (submodel >= m_submodels.size()) {
        *rows = nullptr;
        return 0;
    }
    Update();
    uint32_t count;
    const GrMatrix* m = GrCombinerGetSubmodelTransforms(&m_combiner, submodel, &count);
    // Each matrix is three rows of four floats, 12 floats or 48 bytes. Two matrices fill 24
    // floats, and the second starts at row 3.
    m_rows.resize(size_t(count) * 12);
    for (uint32_t i = 0; i < count; ++i)
        memcpy(&m_rows[size_t(i) * 12], m[i].m, 48);
    *rows = reinterpret_cast<const float (*)[4]>(m_rows.data());
    return count;
}

}  // namespace

// Builds a model of count submodels, each taking its own references, so the caller may close its
// geometry and material handles afterwards. Null visible shows every submodel, and null colors
// makes them opaque white.
HGrModel GrModelCreate(uint32_t count, const HandleRec* const geometry[], const HGrMaterial materials[],
                       const uint32_t visible[], const uint32_t colors[]) {
    ASSERTMSG(PropIsInteractive(), "PropIsInteractive()");
    ASSERTMSG(geometry, "geoset");
    ASSERTMSG(materials, "material");
    ASSERT(count);
    auto* m = new CGrGraphicsModel;
    // Sized once before the loop: the references to elements taken below stay valid, and the
    // combiner sees the full list.
    m->m_submodels.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        Submodel& s = m->m_submodels[i];
        SetGeometry(&s, LookupGeometry(geometry[i]));
        CGrMaterial* material = GrMaterialLookup(materials[i]);
        ASSERTMSG(material, "result");
        SetMaterial(m, &s, material);
        s.visible = visible ? visible[i] : 1;
        s.color = colors ? colors[i] : 0xFFFFFFFF;
    }
    // Runs after the loop because the combiner is built from the geometry of all submodels
    // together.
    m->Rebuild();
    return HandleFromRec<HGrModel>(HandleCreate(m, "HGrModel", GR_KEY_MODEL));
}

void GrModelSetSubmodelColor(HGrModel model, uint32_t index, uint32_t argb) {
    CGrGraphicsModel* m = Lookup(model);
    ASSERTMSG(index < m->m_submodels.size(), "index < m_submodel.Count()");
    m->m_submodels[index].color = argb;
}

void GrModelSetSubmodelFlagsAt(HGrModel model, uint32_t index, uint32_t value) {
    CGrGraphicsModel* m = Lookup(model);
    ASSERTMSG(index < m->m_submodels.size(), "index < m_submodel.Count()");
    m->m_submodels[index].visible = value;
}

void GrModelSetDebugId(HGrModel model, uint32_t id) {
    Lookup(model)->m_debugId = id;
}

void GrModelSetLayer(HGrModel model, uint32_t layer) {
    // The limit matches the nine tally slots that QueueForRender counts triangles into.
    ASSERT(layer <= 8);
    Lookup(model)->m_layer = layer;
}

void GrModelSetMaterial(HGrModel model, uint32_t index, HGrMaterial material) {
    CGrGraphicsModel* m = Lookup(model);
    AssertNotQueued(m);
    ASSERTMSG(index < m->m_submodels.size(), "index < m_submodel.Count()");
    CGrMaterial* object = GrMaterialLookup(material);
    ASSERTMSG(object, "materialPtr");
    SetMaterial(m, &m->m_submodels[index], object);
    GrIdFree(DDI_ID_MODEL, m->m_id);
}

void GrModelSetGeometry(HGrModel model, uint32_t index, const HandleRec* geometry) {
    CGrGraphicsModel* m = Lookup(model);
    AssertNotQueued(m);
    ASSERTMSG(index < m->m_submodels.size(), "index < m_submodel.Count()");
    ASSERTMSG(geometry, "geometryPtr");
    SetGeometry(&m->m_submodels[index], LookupGeometry(geometry));
    std::vector<GrMatrix> saved;
    // Rebuild sets the combiner up afresh, so the transforms the caller gave the parts are saved
    // before it and put back after it. Changing one submodel's geometry thus leaves the model
    // posed as it was.
    GrCombinerSavePartTransforms(&m->m_combiner, &saved);
    m->Rebuild();
    GrCombinerRestorePartTransforms(&m->m_combiner, saved);
    GrIdFree(DDI_ID_MODEL, m->m_id);
}

void GrModelCaptureTransform(HGrModel model) {
    if (!GrModelLookupObject(model)->IsGraphicsModel()) {
        GrQuadModelCaptureTransform(model);  // a flat model in a list of scene models
        return;
    }
    CGrGraphicsModel* m = Lookup(model);
    AssertNotQueued(m);
    CGrTransSnapshot* current = GrTransGetCurrent();
    // Taken before the old snapshot is released, because the current snapshot may be the very one
    // the model holds.
    GrTransAddRef(current);
    GrTransRelease(m->m_frustum);
    m->m_frustum = current;
}

void GrModelSetLightZone(uint32_t count, const HGrModel models[], HGrLightZone zone) {
    for (uint32_t i = 0; i < count; ++i) {
        CGrGraphicsModel* m = Lookup(models[i]);
        AssertNotQueued(m);
        // The zone is duplicated before the old handle is closed, so passing the handle the model
        // already holds still works. Each model in the list gets its own duplicate; a null zone
        // clears the setting.
        HGrLightZone kept =
            zone ? HandleFromRec<HGrLightZone>(HandleDuplicate(HandleRecOf(zone))) : HGrLightZone{};
        if (m->m_lightZone)
            HandleClose(HandleRecOf(m->m_lightZone));
        m->m_lightZone = kept;
    }
}

// Sets one part transform through the combiner. It does not refuse a queued model, unlike the
// setters for material, geometry, camera and light zone.
void GrModelSetTransform(HGrModel model, uint32_t index) {
    if (!GrModelLookupObject(model)->IsGraphicsModel()) {
        ASSERTMSG(index == 0, "index == 0");  // a flat model has one part
        GrQuadModelSetTransform(model);  // a flat model placed in a 3-D pass
        return;
    }
    CGrGraphicsModel* m = Lookup(model);
    GrCombinerSetPartTransform(&m->m_combiner, index, m->m_debugId);
}

void GrModelSetPartTransforms(HGrModel model, uint32_t first, uint32_t count, const GrMatrix matrices[]) {
    CGrGraphicsModel* m = Lookup(model);
    for (uint32_t i = 0; i < count; ++i)
        GrCombinerSetPartMatrix(&m->m_combiner, first + i, matrices[i], m->m_debugId);
}

// An index past the end reads as hidden (0), where the matching setter asserts.
uint32_t GrModelGetSubmodelFlagsAt(HGrModel model, uint32_t index) {
    CGrGraphicsModel* m = Lookup(model);
    return index < m->m_submodels.size() ? m->m_submodels[index].visible : 0;
}

CGrMaterial* GrModelGetSubmodelMaterial(HGrModel model, uint32_t index) {
    CGrGraphicsModel* m = Lookup(model);
    return index < m->m_submodels.size() ? m->m_submodels[index].material : nullptr;
}

// What setting a part transform reads of a graphics model: from its start
// (its type) through the combiner to its id.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr size_t kSetPartBytes = offsetof(CGrGraphicsModel, m_debugId) + sizeof(uint32_t);
#pragma GCC diagnostic pop

// Warms the cache ahead of setting part transforms, in two steps. Step 0 fetches the object
// itself; any other step fetches the arrays its combiner points to. The second reads the object to
// find them, so it pays off only once the first has had time to arrive.
void GrModelPrefetch(HGrModel model, uint32_t step) {
    const HandleRec* rec = HandleRecOf(model);
    // Being only a hint, this passes over a null handle, an empty record or another kind of object
    // without the assertions Lookup would raise.
    if (!rec || !rec->object || rec->accessKey != GR_KEY_MODEL)
        return;
    const auto* object = static_cast<const IGrModelObject*>(static_cast<const CGrIdObject*>(rec->object));
    if (step == 0) {
        const char* bytes = reinterpret_cast<const char*>(object);
        for (size_t at = 0; at < kSetPartBytes; at += 64)
            __builtin_prefetch(bytes + at);
        // The object need not start on a cache line, so steps of 64 can miss its tail. With 100
        // bytes starting 60 into a line, the loop touches offsets 60 and 124, while the last byte,
        // at 159, lies in a third line.
        __builtin_prefetch(bytes + kSetPartBytes - 1);
        return;
    }
    if (!object->IsGraphicsModel())
        return;
    const GrCombiner& c = static_cast<const CGrGraphicsModel*>(object)->m_combiner;
    if (!c.worldToCombined.empty())
        __builtin_prefetch(c.worldToCombined.data());
    if (!c.slots.empty())
        __builtin_prefetch(c.slots.data());
}

uint32_t GrModelGetPartTransformCount(HGrModel model) {
    return uint32_t(Lookup(model)->m_combiner.worldToCombined.size());
}

// Overwrites the current world transform with the part's transform. Nothing is pushed here, so a
// caller that needs the old value has to keep it.
void GrModelLoadPartTransform(HGrModel model, uint32_t index) {
    CGrGraphicsModel* m = Lookup(model);
    const GrMatrix part = GrCombinerGetPartTransform(&m->m_combiner, index);
    GrTransformSetMatrix(GR_TRANSFORM_WORLD, part);
}

void GrModelStoreMatrix(HGrModel model, uint32_t index) {
    CGrGraphicsModel* m = Lookup(model);
    // Storing past the end grows the list: with one matrix held, index 3 makes it four long and
    // the entries between get default matrices. The value is copied, so later changes to the
    // texture transform do not reach the model.
    if (m->m_textureMatrix.size() <= index)
        m->m_textureMatrix.resize(index + 1, GrMatrix{});
    m->m_textureMatrix[index] = *GrTransformGetMatrix(GR_TRANSFORM_TEXTURE);
}

void GrModelStorePerturbMatrix(HGrModel model, uint32_t index) {
    CGrGraphicsModel* m = Lookup(model);
    if (m->m_perturbMatrix.size() <= index)
        m->m_perturbMatrix.resize(index + 1, GrMatrix{});
    m->m_perturbMatrix[index] = *GrTransformGetMatrix(GR_TRANSFORM_PERTURB);
}

// Tests the visible geosets against a ray, or against a cone when tangent is not 0. Dynaset
// submodels are skipped. *dist is read as well as written, so the caller has to set it to the
// farthest distance of interest.
bool GrModelIntersectRay(HGrModel model, MathVec3 origin, MathVec3 direction, float tangent, float* dist,
                         uint32_t flags) {
    CGrGraphicsModel* m = Lookup(model);
    const float magSq = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
    // The squared length may be off by 0.02, which accepts lengths from about 0.99 to 1.01.
    if (std::fabs(magSq - 1) > 0.02f) {
        LogWrite(LOG_ERROR, "(%g, %g, %g) magnitude %g", double(direction.x), double(direction.y),
                 double(direction.z), double(std::sqrt(magSq)));
        FATAL("Invalid unit vector");
    }
    // Update would also run for dynaset bounds, but dynasets are not tested here, so a clean
    // combiner needs no work.
    if (m->m_combiner.combinedDirty)
        m->Update();
    bool hit = false;
    for (uint32_t i = uint32_t(m->m_submodels.size()); i-- > 0;) {
        const Submodel& s = m->m_submodels[i];
        if (!s.visible || !s.geoset || ((flags & 1) && (s.shaderFlags & kShaderNoPick)))
            continue;
        const GrSphere sphere = {s.bound.m_center, s.bound.m_sphereRadius};
        // For a ray, a submodel whose sphere begins at or beyond *dist cannot hold a nearer hit
        // and is skipped before its triangles are tested.
        if (tangent == 0 ? GrSphereRayEntry(sphere, origin, direction) >= *dist
                         : !GrSphereTestCone(sphere, origin, direction, tangent))
            continue;
        uint32_t count;
        const GrMatrix* matrices = GrCombinerGetSubmodelTransforms(&m->m_combiner, i, &count);
        // The call stands left of the || so that it runs even after an earlier hit; the other way
        // round, a nearer submodel later in the loop would go untested.
        hit = IGrGeosetIntersect(s.geoset, matrices, origin, direction, tangent, dist) || hit;
    }
    return hit;
}

uint32_t GrModelGetSubmodelCount(HGrModel model) {
    return uint32_t(Lookup(model)->m_submodels.size());
}

GrBound GrModelGetSubmodelBound(HGrModel model, uint32_t index) {
    CGrGraphicsModel* m = Lookup(model);
    ASSERTMSG(index < m->m_submodels.size(), "index < m_submodel.Count()");
    m->Update();
    return m->m_submodels[index].bound;
}

// The matrices belong to the combiner and are not copied, so use them before the model is updated
// or rebuilt again.
const GrMatrix* GrModelGetSubmodelTransforms(HGrModel model, uint32_t index, uint32_t* count) {
    CGrGraphicsModel* m = Lookup(model);
    m->Update();
    return GrCombinerGetSubmodelTransforms(&m->m_combiner, index, count);
}

// Finds one sphere around all submodels of the models, for a cheap test before a precise one. It
// returns false, leaving *sphere untouched, when there are too many models, a quad model, a
// dynaset or a bound that is not finite. Null handles are skipped.
bool GrModelsEnclosingSphere(uint32_t count, const HGrModel models[], GrSphere* sphere) {
    // A view draws a model or a few; more take the precise test alone.
    constexpr uint32_t kMaxModels = 8;
    if (count > kMaxModels)
        return false;
    const CGrGraphicsModel* found[kMaxModels];
    uint32_t n = 0;
    size_t submodels = 0;
    const Submodel* last = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        if (!models[i])
            continue;
        IGrModelObject* object = GrModelLookupObject(models[i]);
        if (!object->IsGraphicsModel())
            return false;
        auto* m = static_cast<CGrGraphicsModel*>(object);
        m->Update();
        // Dynaset bounds are worked out anew by each Update, so a sphere taken from them now might
        // not hold later.
        if (!m->m_combiner.dynasetToBound.empty())
            return false;
        found[n++] = m;
        submodels += m->m_submodels.size();
        if (!m->m_submodels.empty())
            last = &m->m_submodels.back();
    }
    GrSphere out;
    if (!submodels) {
        // Radius -1 marks that there is nothing to enclose. The padding below leaves negative
        // radii alone, and the function still returns true.
        out = {{0, 0, 0}, -1};
    } else if (submodels == 1) {
        out = {last->bound.m_center, last->bound.m_sphereRadius};
    } else {
        constexpr float kInf = std::numeric_limits<float>::infinity();
        // First pass: the box around all the spheres, whose middle becomes the centre. Spheres at
        // x = 0 with radius 1 and x = 10 with radius 3 span -1 to 13, so the centre is x = 6.
        MathVec3 lo = {kInf, kInf, kInf}, hi = {-kInf, -kInf, -kInf};
        for (uint32_t i = 0; i < n; ++i)
            for (const Submodel& s : found[i]->m_submodels) {
                const MathVec3& c = s.bound.m_center;
                const float r = s.bound.m_sphereRadius;
                lo = {std::min(lo.x, c.x - r), std::min(lo.y, c.y - r), std::min(lo.z, c.z - r)};
                hi = {std::max(hi.x, c.x + r), std::max(hi.y, c.y + r), std::max(hi.z, c.z + r)};
            }
        out = {{0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y), 0.5f * (lo.z + hi.z)}, 0};
        // Second pass: the radius that reaches the far side of each sphere from that centre. In
        // the same example both need 7 (6 + 1 and 4 + 3), which the padding raises to about
        // 7.0017.
        for (uint32_t i = 0; i < n; ++i)
            for (const Submodel& s : found[i]->m_submodels) {
                const MathVec3& c = s.bound.m_center;
                const float dx = c.x - out.center.x, dy = c.y - out.center.y, dz = c.z - out.center.z;
                out.radius = std::max(out.radius, std::sqrt(dx * dx + dy * dy + dz * dz) + s.bound.m_sphereRadius);
            }
    }
    if (out.radius >= 0)
        out.radius = out.radius * 1.0001f + 1e-3f;  // rounding must leave no submodel's sphere poking out
    // Infinite bounds end up here: a box from -infinity to infinity has NaN as its middle.
    if (!std::isfinite(out.radius) || !std::isfinite(out.center.x) || !std::isfinite(out.center.y) ||
        !std::isfinite(out.center.z))
        return false;
    *sphere = out;
    return true;
}

// Bounds the models by an upright cylinder around point. Every handle must name a graphics model,
// as Lookup asserts otherwise. If no sphere counts, the radius stays 0 and zRange stays inverted,
// from infinity to -infinity, which callers can test for.
void GrModelsBoundCylinder(uint32_t count, const HGrModel models[], MathVec2 point, float* radius, float zRange[2]) {
    *radius = 0;
    zRange[0] = std::numeric_limits<float>::infinity();
    zRange[1] = -std::numeric_limits<float>::infinity();
    for (uint32_t i = 0; i < count; ++i) {
        CGrGraphicsModel* m = Lookup(models[i]);
        m->Update();
        for (const GrSphere& s : m->m_combiner.transformedBound) {
            // Spheres of radius 0 are left out, so they cannot stretch the cylinder towards their
            // centres.
            if (s.radius == 0)
                continue;
            // Distance in the x-y plane only. For point (0, 0) and a sphere at (3, 4, 10) with
            // radius 2, d goes from 25 to 5, the radius becomes 7 and the z range 8 to 12.
            float d = (s.center.x - point.x) * (s.center.x - point.x) + (s.center.y - point.y) * (s.center.y - point.y);
            MathFastSqrt(&d);
            *radius = std::max(*radius, d + s.radius);
            zRange[0] = std::min(zRange[0], s.center.z - s.radius);
            zRange[1] = std::max(zRange[1], s.center.z + s.radius);
        }
    }
}

// Ends the queued state for one device, undoing one count per entry. A model also queued on
// another device stays locked until that device is released too. A device nothing was queued on is
// ignored.
void GrModelReleaseRenderRefs(uint32_t deviceId) {
    std::vector<std::vector<CGrGraphicsModel*>>& queued = Queued();
    if (deviceId >= queued.size())
        return;
    for (CGrGraphicsModel* m : queued[deviceId]) {
        ASSERTMSG(m->m_renderRefCount, "m_renderRefCount");
        --m->m_renderRefCount;
    }
    queued[deviceId].clear();
}

uint32_t GrModelGetRenderRefCount(HGrModel model) {
    return Lookup(model)->m_renderRefCount;
}

// Replaces the whole colour, alpha byte included.
void GrGraphicsModelSetColor(HGrModel model, uint32_t argb) {
    for (Submodel& s : Lookup(model)->m_submodels)
        s.color = argb;
}

void GrGraphicsModelSetAlpha(HGrModel model, uint32_t alpha) {
    // Keeps the colour bytes and uses only the low byte of alpha: 0xFF336699 with alpha 0x180
    // becomes 0x80336699.
    for (Submodel& s : Lookup(model)->m_submodels)
        s.color = (s.color & 0xFFFFFF) | (alpha & 0xFF) << 24;
}

void GrGraphicsModelSetVisible(HGrModel model, uint32_t value) {
    for (Submodel& s : Lookup(model)->m_submodels)
        s.visible = value;
}

// Makes an independent model that shares geometry, materials and camera snapshot with the source.
// Part transforms, matrices, colours and constants are copied; debug id, layer and render count
// start at their defaults, so a queued source gives an unqueued clone.
HGrModel GrModelClone(HGrModel model) {
    ASSERTMSG(PropIsInteractive(), "PropIsInteractive()");
    const CGrGraphicsModel* src = Lookup(model);
    auto* m = new CGrGraphicsModel;
    // This copies the raw pointers without counting them. The loop below adds the references,
    // which the clone's destructor will drop.
    m->m_submodels = src->m_submodels;
    for (Submodel& s : m->m_submodels) {
        if (s.geoset)
            GrIdObjectAddRef(s.geoset);
        if (s.dynaset)
            GrIdObjectAddRef(s.dynaset);
        GrMaterialAddRef(s.material);
        // The copied item may carry the source's model id and a pointer to the source's bound.
        s.item = {};
    }
    m->m_combiner = src->m_combiner;
    m->m_perturbMatrix = src->m_perturbMatrix;
    m->m_textureMatrix = src->m_textureMatrix;
    m->m_frustum = src->m_frustum;
    if (m->m_frustum)
        GrTransAddRef(m->m_frustum);
    if (src->m_lightZone)
        m->m_lightZone = HandleFromRec<HGrLightZone>(HandleDuplicate(HandleRecOf(src->m_lightZone)));
    return HandleFromRec<HGrModel>(HandleCreate(m, "HGrModel", GR_KEY_MODEL));
}

// Replaces the geometry of the first count submodels and leaves the rest alone. The combiner is
// rebuilt once for the whole batch, with the part transforms carried over as in
// GrModelSetGeometry.
void GrModelSetGeometries(HGrModel model, uint32_t count, const HandleRec* const geometry[]) {
    CGrGraphicsModel* m = Lookup(model);
    AssertNotQueued(m);
    ASSERTMSG(count, "count");
    ASSERTMSG(count <= m->m_submodels.size(), "count <= m_submodel.Count()");
    for (uint32_t i = 0; i < count; ++i) {
        ASSERTMSG(geometry[i], "geoset");
        SetGeometry(&m->m_submodels[i], LookupGeometry(geometry[i]));
    }
    std::vector<GrMatrix> saved;
    GrCombinerSavePartTransforms(&m->m_combiner, &saved);
    m->Rebuild();
    GrCombinerRestorePartTransforms(&m->m_combiner, saved);
    GrIdFree(DDI_ID_MODEL, m->m_id);
}

void GrModelSetMaterialAll(HGrModel model, HGrMaterial material) {
    CGrGraphicsModel* m = Lookup(model);
    for (uint32_t i = uint32_t(m->m_submodels.size()); i-- > 0;)
        GrModelSetMaterial(model, i, material);
}

void GrModelSetSubmodelConstant(HGrModel model, uint32_t index, uint32_t key, const float value[4]) {
    CGrGraphicsModel* m = Lookup(model);
    ASSERTMSG(index < m->m_submodels.size(), "index < m_submodel.Count()");
    auto& constants = m->m_submodels[index].constants;
    // Finds where the key is or belongs, which keeps the list sorted and each key unique. With
    // keys 3 and 7 held, 5 is inserted between them, and a second 7 overwrites the value in place.
    auto at = std::lower_bound(constants.begin(), constants.end(), key,
                               [](const auto& entry, uint32_t k) { return entry.first < k; });
    std::array<float, 4> v;
    memcpy(v.data(), value, 16);
    if (at != constants.end() && at->first == key)
        at->second = v;
    else
        constants.insert(at, {key, v});
}

// Leaves value untouched and returns false when the key was not set on this submodel.
bool GrModelGetSubmodelConstant(HGrModel model, uint32_t index, uint32_t key, float value[4]) {
    CGrGraphicsModel* m = Lookup(model);
    ASSERTMSG(index < m->m_submodels.size(), "index < m_submodel.Count()");
    for (const auto& [k, v] : m->m_submodels[index].constants) {
        if (k == key) {
            memcpy(value, v.data(), 16);
            return true;
        }
    }
    return false;
}

namespace {

// Lookup for back-end queries. An id that names nothing, or names a quad model, gives null here
// instead of an assertion, and the callers answer with an empty result.
CGrGraphicsModel* FindModel(uint32_t modelId) {
    CGrIdObject* object = IdMgrFind(DDI_ID_MODEL, modelId);
    if (!object || object->m_type != DDI_ID_MODEL || !static_cast<IGrModelObject*>(object)->IsGraphicsModel())
        return nullptr;
    return static_cast<CGrGraphicsModel*>(object);
}

// Sets count to 0 whenever it returns null, so callers can size their output by count without
// testing the pointer. The matrices belong to the model's combiner.
const GrMatrix* SubmodelTransforms(uint32_t modelId, uint32_t submodel, uint32_t* count) {
    CGrGraphicsModel* m = FindModel(modelId);
    *count = 0;
    if (!m || submodel >= m->m_submodels.size())
        return nullptr;
    m->Update();
    return GrCombinerGetSubmodelTransforms(&m->m_combiner, submodel, count);
}

}  // namespace

// Gives one plane per matrix of the submodel, such that the plane applied to a model-space
// position yields its projected depth value.
uint32_t GrTransDdiGetDepthPlanes(uint32_t snapshotId, uint32_t modelId, uint32_t submodel,
                                  const float (**planes)[4]) {
    // One buffer serves all calls, so a result is valid only until the next call, even for another
    // model.
    static std::vector<std::array<float, 4>>* const s_out = new std::vector<std::array<float, 4>>;
    *planes = nullptr;
    CGrTransSnapshot* snapshot = GrTransFind(snapshotId);
    uint32_t count;
    const GrMatrix* matrices = SubmodelTransforms(modelId, submodel, &count);
    if (!snapshot || !matrices)
        return 0;
    // The projection's depth row carried back through the view.
    const GrMatrix& v = *GrTransGetView(snapshot);
    const GrMatrix& p = *GrTransGetProjection(snapshot);
    float d[4];
    for (int c = 0; c < 4; ++c)
        d[c] = p.m[2][0] * v.m[0][c] + p.m[2][1] * v.m[1][c] + p.m[2][2] * v.m[2][c];
    // The view's implied last row is (0, 0, 0, 1), so the projection's constant term adds only to
    // the fourth component.
    d[3] += p.m[2][3];
    s_out->resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const GrMatrix& m = matrices[i];
        std::array<float, 4>& out = (*s_out)[i];
        // The same product again, now with the model's matrix. With an identity view, depth row
        // (0, 0, 2, -1) and a model moved by z = 5, the plane is (0, 0, 2, 9). A vertex at z = 1
        // gives 11, the same as 2 * 6 - 1.
        for (int c = 0; c < 4; ++c)
            out[c] = d[0] * m.m[0][c] + d[1] * m.m[1][c] + d[2] * m.m[2][c];
        out[3] += d[3];
    }
    *planes = reinterpret_cast<const float (*)[4]>(s_out->data());
    return count;
}

uint32_t GrTransDdiGetMatrices4x4(uint32_t modelId, uint32_t submodel, const float (**out)[16]) {
    // Shared by all calls: the next query overwrites the matrices returned by this one.
    static std::vector<std::array<float, 16>>* const s_out = new std::vector<std::array<float, 16>>;
    uint32_t count;
    const GrMatrix* matrices = SubmodelTransforms(modelId, submodel, &count);
    s_out->resize(count);
    for (uint32_t i = 0; i < count; ++i)
        GrMatrixToDevice(matrices[i], (*s_out)[i].data());
    *out = count ? reinterpret_cast<const float (*)[16]>(s_out->data()) : nullptr;
    return count;
}

uint32_t GrTransDdiGetMatrices3x4(uint32_t modelId, uint32_t submodel, const float (**out)[12]) {
    static std::vector<std::array<float, 12>>* const s_out = new std::vector<std::array<float, 12>>;
    uint32_t count;
    const GrMatrix* matrices = SubmodelTransforms(modelId, submodel, &count);
    s_out->resize(count);
    for (uint32_t i = 0; i < count; ++i)
        memcpy((*s_out)[i].data(), matrices[i].m, 48);
    *out = count ? reinterpret_cast<const float (*)[12]>(s_out->data()) : nullptr;
    return count;
}

// Fills out[i] from the matrix that values[i] names. Entries of -1 are left as they are. False
// means that the model was not found or that at least one index was out of range; valid entries
// are filled even then.
bool GrTransDdiGetPerturbMatrices(uint32_t modelId, uint32_t count, const int32_t values[], float (*out)[4]) {
    CGrGraphicsModel* m = FindModel(modelId);
    if (!m)
        return false;
    bool ok = true;
    for (uint32_t i = 0; i < count; ++i) {
        if (values[i] == -1)
            continue;
        // Only the low byte is the matrix index: 0x103 names matrix 3.
        const uint32_t j = uint32_t(values[i]) & 0xFF;
        if (j >= m->m_perturbMatrix.size()) {
            ok = false;  // a stage naming a matrix the model lacks keeps its values
            continue;
        }
        const GrMatrix& p = m->m_perturbMatrix[j];
        // The upper-left 2x2 part, written column by column.
        out[i][0] = p.m[0][0], out[i][1] = p.m[1][0], out[i][2] = p.m[0][1], out[i][3] = p.m[1][1];
    }
    return ok;
}

// Works through values as GrTransDdiGetPerturbMatrices does. flags[i] chooses the form: not 0
// writes the full matrix, 0 the 2-D form.
bool GrTransDdiGetTexTransforms(uint32_t modelId, uint32_t count, const int32_t values[], const int32_t flags[],
                                float (*out)[16]) {
    CGrGraphicsModel* m = FindModel(modelId);
    if (!m)
        return false;
    bool ok = true;
    for (uint32_t i = 0; i < count; ++i) {
        if (values[i] == -1)
            continue;
        const uint32_t j = uint32_t(values[i]) & 0xFF;
        if (j >= m->m_textureMatrix.size()) {
            ok = false;
            continue;
        }
        const GrMatrix& t = m->m_textureMatrix[j];
        if (flags[i]) {
            GrMatrixToDevice(t, out[i]);
            continue;
        }
        // The 2-D form for coordinates (u, v, 1): the translation in row 2.
        float* o = out[i];
        memset(o, 0, 64);
        // Coordinates multiply from the left as a row, so u comes from elements 0, 4 and 8. A
        // scale of 2 with a shift of 0.5 gives o[0] = 2 and o[8] = 0.5, and u = 0.25 becomes 1.
        o[0] = t.m[0][0], o[4] = t.m[0][1], o[8] = t.m[0][3];
        o[1] = t.m[1][0], o[5] = t.m[1][1], o[9] = t.m[1][3];
        o[10] = 1, o[15] = 1;
    }
    return ok;
}

namespace {

// Texture set `set` of count placed vertices becomes (0, w): w runs from 0
// at their lowest point (the largest z: z grows downwards) to 1 at their
// highest; all 0 when they lie level.
void FillHeightWeights(uint8_t* vertices, uint32_t count, uint32_t fvf, uint32_t size, uint32_t set) {
    // z is the third float of the position, 8 bytes in. The values are read and written with
    // memcpy because the vertices are plain bytes with no alignment promised.
    const uint32_t zAt = GrFvfOffset(fvf, GR_FVF_POSITION) + 8, uvAt = GrFvfOffset(fvf, GR_FVF_TEXCOORD0 << set);
    float top = INFINITY, bottom = -INFINITY;
    for (uint32_t v = 0; v < count; ++v) {
        float z;
        memcpy(&z, vertices + size_t(v) * size + zAt, 4);
        top = std::min(top, z);
        bottom = std::max(bottom, z);
    }
    for (uint32_t v = 0; v < count; ++v) {
        float uv[2] = {0, 0}, z;
        memcpy(&z, vertices + size_t(v) * size + zAt, 4);
        // Also avoids dividing by zero for level vertices. With z from -30 (top) to 10 (bottom), a
        // vertex at -20 gets 30 / 40 = 0.75.
        if (bottom > top)
            uv[1] = (bottom - z) / (bottom - top);
        memcpy(vertices + size_t(v) * size + uvAt, uv, 8);
    }
}

}  // namespace

// Bakes count geosets, each with its own world and texture transform, into one geoset and wraps it
// in a model with a single submodel. Each hex digit of texGen, lowest first, says how one texture
// set is filled: 1, 2 and 3 are handled here, and other values leave the set as the append wrote
// it.
HGrModel GrModelCreateMerged(uint32_t count, const HGrGeoset geosets[], HGrMaterial material,
                             const float xRows[][4], const float yRows[][4], const float zRows[][4],
                             const float texXRows[][3], const float texYRows[][3], uint32_t texGen) {
    ASSERTMSG(PropIsInteractive(), "PropIsInteractive()");
    ASSERTMSG(geosets, "geoset");
    ASSERTMSG(xRows, "xWorldTransform");
    ASSERTMSG(yRows, "yWorldTransform");
    ASSERTMSG(zRows, "zWorldTransform");
    ASSERTMSG(texXRows, "xTextureTransform");
    ASSERTMSG(texYRows, "yTextureTransform");
    CGrMaterial* mat = GrMaterialLookup(material);
    ASSERTMSG(mat, "result");
    std::vector<const IGrGeoset*> parts(count);
    uint32_t vertexCount = 0, indexCount = 0;
    for (uint32_t i = 0; i < count; ++i) {
        parts[i] = GrGeosetLookup(geosets[i]);
        ASSERTMSG(parts[i], "result");
        // Each part may have one matrix group at most, since it is baked with a single world
        // matrix.
        ASSERTMSG(IGrGeosetGetGroupCount(parts[i]) <= 1, "IGrGeosetGetGroupCount(**geosetCurr) <= 1");
        vertexCount += parts[i]->m_data->vertexCount;
        indexCount += IGrGeosetGetIndexCount(parts[i]);
    }
    // Number of texture sets up to the highest non-zero digit. For 0x30 the top bit is 5, and 5 /
    // 4 + 1 gives 2 sets. Zero is handled apart because __builtin_clz is undefined for it.
    const uint32_t generated = texGen ? (31 - uint32_t(__builtin_clz(texGen))) / 4 + 1 : 0;
    uint32_t fvf, size;
    // The format must have room for both the sets the material reads and those texGen writes,
    // hence the larger of the two.
    GrFvfBuild(true, std::max(GrMaterialGetTexArrayRange(mat), generated), 1, &fvf, &size);
    std::vector<uint8_t> vertices(size_t(vertexCount) * size);
    std::vector<uint16_t> indices(indexCount);
    uint32_t vertexBase = 0, indexOffset = 0;
    for (uint32_t i = 0; i < count; ++i) {
        GrMatrix world, texture;
        GrMatrixFromRows(&world, xRows[i], yRows[i], zRows[i]);
        GrMatrixFrom2dRows(&texture, texXRows[i], texYRows[i]);
        // Remembered before the append moves vertexBase on, so the texture steps below touch only
        // this part's vertices.
        const uint32_t first = vertexBase;
        IGrGeosetAppendTo(parts[i], vertices.data(), fvf, indices.data(), &vertexBase, &indexOffset, world, texture);
        for (uint32_t set = 0; set < 8; ++set) {
            const uint32_t mode = texGen >> (4 * set) & 0xF;
            uint8_t* at = vertices.data() + size_t(first) * size;
            if (mode == 1) {
                // All vertices of the part get the x and y of its world translation as
                // coordinates.
                const float uv[2] = {world.m[0][3], world.m[1][3]};
                IGrGeosetFillTexCoords(parts[i], at, fvf, size, uv, set);
            } else if (mode == 2) {
                IGrGeosetZeroTexCoords(parts[i], at, fvf, size, set);
            } else if (mode == 3) {
                FillHeightWeights(at, vertexBase - first, fvf, size, set);
            }
        }
    }
    // The buffers were sized from the first pass, so both cursors must end exactly at the totals.
    ASSERTMSG(vertexBase == vertexCount, "vertexOffset == vertexCount");
    ASSERTMSG(indexOffset == indexCount, "indexOffset == indexCount");
    HGrGeoset merged = GrGeosetCreate(vertexCount, fvf, vertices.data(), indexCount, indices.data(), 0);
    if (!merged)
        return HGrModel{};
    const HandleRec* geometry[1] = {HandleRecOf(merged)};
    HGrModel model = GrModelCreate(1, geometry, &material, nullptr, nullptr);
    // The model took its own reference in SetGeometry, so closing this handle leaves the model as
    // the geoset's holder.
    GrGeosetClose(merged);
    return model;
}

// Null when the submodel draws from a dynaset. No reference is added for the caller.
const IGrGeoset* GrModelGetSubmodelGeoset(HGrModel model, uint32_t index) {
    CGrGraphicsModel* m = Lookup(model);
    ASSERTMSG(index < m->m_submodels.size(), "index < m_submodel.Count()");
    return m->m_submodels[index].geoset;
}
