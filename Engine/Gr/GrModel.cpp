// Quad models for the user interface (see GrModel.h).
#include "Engine/Gr/GrModel.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrId.h"

namespace {

uint32_t s_live;

class CGrModel : public CGrIdObject {
public:
    CGrModel() : CGrIdObject(DDI_ID_MODEL) { ++s_live; }
    ~CGrModel() override {
        ASSERTMSG(!m_cachedCount, "m_cachedCount == 0");
        if (m_ownerRelease)
            m_ownerRelease(m_owner);
        --s_live;
    }

    TArray<GrQuad> m_quads{4};
    TArray<GrRenderItem> m_items{4};
    uint32_t m_material = 0;
    uint32_t m_sortGroup = GR_SORT_UI;
    uint32_t m_alpha = 255;
    uint32_t m_rgb = 0xFFFFFF;
    uint32_t m_submodelFlags = 1;
    MathVec3 m_offset = {0, 0, 0};
    MathVec2 m_placement = {0, 0};
    uint32_t m_cachedCount = 0;
    void (*m_ownerRelease)(void* owner) = nullptr;
    void* m_owner = nullptr;
};

CGrModel* Lookup(HGrModel model) {
    CGrIdObject* object = GrIdDerefHandle(HandleRecOf(model), GR_KEY_MODEL, DDI_ID_MODEL);
    ASSERTMSG(object, "ptr");
    return static_cast<CGrModel*>(object);
}

void QueueModel(uint32_t, CGrIdObject* object, float triangleTally[9], uint32_t, uint32_t,
                GrDrawList lists[GR_SORTS]) {
    CGrModel* model = static_cast<CGrModel*>(object);
    if (!model->m_submodelFlags)
        return;
    model->m_items.SetCount(model->m_quads.Count());
    for (uint32_t i = 0; i < model->m_quads.Count(); ++i) {
        GrRenderItem& item = model->m_items[i];
        item = {};
        item.modelId = model->m_id;
        item.submodel = i;
        item.dynasetId = DDI_INVALID_ID;
        item.geosetId = model->m_id;
        item.sortGroup = model->m_sortGroup;
        item.shaderId = model->m_material;
        item.transformId = model->m_id;
        item.color = (model->m_alpha << 24) | model->m_rgb;
        lists[item.sortGroup].Add(&item);
        triangleTally[0] += 2;
    }
}

}  // namespace

HGrModel GrModelCreateQuads(uint32_t count, const GrQuad quads[], uint32_t materialId, uint32_t sortGroup) {
    ASSERT(count && quads);
    ASSERTMSG(sortGroup < GR_SORTS, "sortOrder < GR_SORTS");
    CGrModel* model = new CGrModel;
    model->m_quads.Add(quads, count);
    model->m_material = materialId;
    model->m_sortGroup = sortGroup ? sortGroup : GR_SORT_UI;
    return HandleFromRec<HGrModel>(HandleCreate(model, "HGrModel", GR_KEY_MODEL));
}

void GrModelClose(HGrModel model) {
    if (model)
        HandleClose(HandleRecOf(model));
}

void GrModelSetOwner(HGrModel model, void (*release)(void* owner), void* owner) {
    CGrModel* object = Lookup(model);
    ASSERT(!object->m_ownerRelease);
    object->m_ownerRelease = release;
    object->m_owner = owner;
}

HGrModel GrModelDuplicate(HGrModel model) {
    Lookup(model);
    return HandleFromRec<HGrModel>(HandleDuplicate(HandleRecOf(model)));
}

void GrModelSetColor(HGrModel model, uint32_t rgb) {
    Lookup(model)->m_rgb = rgb & 0xFFFFFF;
}

void GrModelSetAlpha(HGrModel model, uint32_t alpha) {
    Lookup(model)->m_alpha = alpha & 0xFF;
}

uint32_t GrModelGetAlpha(HGrModel model) {
    return Lookup(model)->m_alpha;
}

void GrModelSetSubmodelFlags(HGrModel model, uint32_t value) {
    Lookup(model)->m_submodelFlags = value;
}

uint32_t GrModelGetSubmodelFlags(HGrModel model) {
    return Lookup(model)->m_submodelFlags;
}

void GrModelSetMaterial(HGrModel model, uint32_t submodel, uint32_t materialId) {
    CGrModel* ptr = Lookup(model);
    ASSERT(submodel < ptr->m_quads.Count());
    // Every quad of a model shares its material.
    ptr->m_material = materialId;
}

uint32_t GrModelGetMaterial(HGrModel model) {
    return Lookup(model)->m_material;
}

void GrModelSetOffset(HGrModel model, MathVec3 offset) {
    Lookup(model)->m_offset = offset;
}

void GrModelSetPlacement(HGrModel model, MathVec2 origin) {
    Lookup(model)->m_placement = origin;
}

GrQuad GrModelGetQuad(HGrModel model, uint32_t index) {
    const CGrModel* ptr = Lookup(model);
    GrQuad quad = ptr->m_quads[index];
    const float dx = ptr->m_offset.x + ptr->m_placement.x;
    const float dy = ptr->m_offset.y + ptr->m_placement.y;
    quad.rect = {quad.rect.x0 + dx, quad.rect.y0 + dy, quad.rect.x1 + dx, quad.rect.y1 + dy};
    return quad;
}

uint32_t GrModelGetQuadCount(HGrModel model) {
    return Lookup(model)->m_quads.Count();
}

uint32_t GrModelGetId(HGrModel model) {
    return Lookup(model)->m_id;
}

void GrModelMarkCached(uint32_t count, const HGrModel models[]) {
    for (uint32_t i = 0; i < count; ++i)
        ++Lookup(models[i])->m_cachedCount;
}

void GrModelReleaseCached(uint32_t count, const HGrModel models[]) {
    for (uint32_t i = 0; i < count; ++i) {
        CGrModel* ptr = Lookup(models[i]);
        ASSERTMSG(ptr->m_cachedCount, "m_cachedCount");
        --ptr->m_cachedCount;
    }
}

uint32_t GrModelGetCachedCount(HGrModel model) {
    return Lookup(model)->m_cachedCount;
}

void GrModelInstall() {
    static const GrDrawSceneHooks hooks = {QueueModel, nullptr, nullptr, nullptr};
    GrDrawSetSceneHooks(&hooks);
}

uint32_t GrModelLiveCount() {
    return s_live;
}
