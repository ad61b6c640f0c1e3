// Quad models for the user interface (see GrModel.h).
#include "Engine/Gr/GrModel.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrId.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModelObject.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgMem.h"

#include <vector>

namespace {

// Keeps the interface's quad models behind handles and turns each into geometry once, at creation;
// afterwards colour, alpha, material and position change without rebuilding it. GrModelInstall
// registers the scene hooks, through which QueueModel reaches a model's QueueForRender; that fills
// the model's render item and adds it to a draw list. The item names its model and geoset by id,
// and the Ddi callbacks turn such ids back into matrix rows, indices and vertices. Materials are
// shared through a reference-counted id table. s_live counts the CGrModel objects between
// constructor and destructor.
uint32_t s_live;

// BuildGeoset writes vertices in this layout, three position floats and two texture coordinates,
// so the format and its five-float corners have to change together.
constexpr uint32_t kQuadFormat = GR_FVF_POSITION | GR_FVF_TEXCOORD0;  // 257

// Registered material ids start here, so that the small ids recording tests
// use as shader names never meet them.
constexpr uint32_t kFirstMaterialId = 0x10000;

// A null material marks a free slot. refs counts the holders of the id, while the table itself
// holds a single reference on the material however many there are.
struct MaterialEntry {
    CGrMaterial* material;
    uint32_t refs;
};

// entries never shrinks, because an id is an index into it and must stay valid while others are
// released. Freed indices wait in freeIds, without kFirstMaterialId added.
struct MaterialTable {
    std::vector<MaterialEntry> entries;  // by id - kFirstMaterialId
    std::vector<uint32_t> freeIds;
    CGrMaterial* untextured = nullptr;
};

MaterialTable& Materials() {
    // Allocated once and never deleted, so the table can still be used by code that runs during
    // static destruction.
    static MaterialTable* const s_table = new MaterialTable;
    return *s_table;
}

// Gives null for an id below the range, past the end or in a freed slot, which lets callers pass 0
// or a plain shader id. The pointer is into the vector, so it must not be kept across
// GrModelMaterialAdd.
MaterialEntry* EntryOf(uint32_t materialId) {
    MaterialTable& t = Materials();
    if (materialId < kFirstMaterialId || materialId - kFirstMaterialId >= t.entries.size())
        return nullptr;
    MaterialEntry& entry = t.entries[materialId - kFirstMaterialId];
    return entry.material ? &entry : nullptr;
}

// The untextured material: a white texture modulated by the model's colour
// and alpha, blended over what lies beneath.
CGrMaterial* Untextured() {
    MaterialTable& t = Materials();
    // Built at first use and then kept until GrModelShutdown.
    if (!t.untextured) {
        ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, {4, 4}, 1, nullptr);
        // 16 pixels of 4 bytes each, all 255, so modulating by this texture leaves the model's
        // colour and alpha as they are.
        memset(bits[0], 0xFF, 4 * 4 * 4);
        HGrTexture white = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {4, 4}, 1, GR_TEXTURE_NO_MIP_LEVELS);
        ImgMemFree(bits);
        const uint32_t op = GR_TEXOP_BLEND;
        const uint32_t layerFlags = 0x19A;  // colour and alpha modulated by the model's colour
        HGrMaterial material = GrMaterialCreate(1, &white, &op, &layerFlags, nullptr, nullptr, 0x20003E0, 0);
        t.untextured = GrMaterialLookup(material);
        // The table takes its own reference before the creating handle is closed, so the material
        // does not depend on that handle.
        GrMaterialAddRef(t.untextured);
        GrMaterialClose(material);
        GrTextureClose(white);
    }
    return t.untextured;
}

class CGrModel : public IGrModelObject {
public:
    CGrModel() { ++s_live; }
    ~CGrModel() override {
        // Each GrModelMarkCached has to be matched by GrModelReleaseCached before the model is
        // destroyed.
        ASSERTMSG(!m_cachedCount, "m_cachedCount == 0");
        // The owner is told first, while the model still holds its material, snapshots and geoset.
        if (m_ownerRelease)
            m_ownerRelease(m_owner);
        GrModelMaterialRelease(m_material);
        GrTransRelease(m_snapshot);
        GrTransRelease(m_captured);
        GrIdObjectRelease(m_geoset);
        --s_live;
    }

    TArray<GrQuad> m_quads{4};
    GrRenderItem m_item = {};
    IGrGeoset* m_geoset = nullptr;
    // The camera of the last queued draw, held by reference since the item names it only by id.
    CGrTransSnapshot* m_snapshot = nullptr;
    CGrTransSnapshot* m_captured = nullptr;  // GrModelCaptureTransform's; else the current one at each draw
    // GetMatrixRows hands out a pointer to this storage, so the rows hold only until it is next
    // called for this model.
    float m_world[3][4] = {};
    // A world transform set from the world stack: the model's own turn or
    // place (a vertical bar's quarter turn, text placed on a card in a 3-D
    // pass). It acts after the offset and before the placement, so a frame's
    // content turns about its frame's origin and moves with the frame.
    GrMatrix m_placed = {};
    // A zeroed m_placed is not an identity, so this flag tells whether the matrix may be used at
    // all.
    bool m_hasPlaced = false;
    // 0 means no material, and the model is then drawn with the untextured one.
    uint32_t m_material = 0;
    uint32_t m_sortGroup = GR_SORT_UI;
    uint32_t m_alpha = 255;
    uint32_t m_rgb = 0xFFFFFF;
    uint32_t m_submodelFlags = 1;
    MathVec3 m_offset = {0, 0, 0};
    MathVec2 m_placement = {0, 0};
    void (*m_ownerRelease)(void* owner) = nullptr;
    void* m_owner = nullptr;

    void QueueForRender(uint32_t deviceId, float triangleTally[9], uint32_t layerMask, uint32_t flags,
                        GrDrawList lists[GR_SORTS]) override;
    uint32_t GetMatrixRows(uint32_t submodel, const float (**rows)[4]) override;
};

// Checks the kind before the cast, as graphics models share the same handle type. Functions that
// serve both kinds have to test IsGraphicsModel before they come here.
CGrModel* Lookup(HGrModel model) {
    IGrModelObject* object = GrModelLookupObject(model);
    ASSERTMSG(!object->IsGraphicsModel(), "ptr->m_type == type");
    return static_cast<CGrModel*>(object);
}

// Quad i's corners (x0, y1), (x1, y1), (x1, y0), (x0, y0) with their
// texture coordinates, two triangles each.
void BuildGeoset(CGrModel* model) {
    const uint32_t count = model->m_quads.Count();
    std::vector<float> vertices;  // 5 floats a vertex: x, y, z, s, t
    std::vector<uint16_t> indices;
    vertices.reserve(size_t(count) * 20);
    indices.reserve(size_t(count) * 6);
    for (uint32_t i = 0; i < count; ++i) {
        const GrQuad& q = model->m_quads[i];
        // t0 goes with y1 and t1 with y0, so t runs against y. A quad from (0, 0) to (10, 5)
        // starts with the vertex (0, 5, 0, s0, t0).
        const float corners[4][5] = {{q.rect.x0, q.rect.y1, 0, q.s0, q.t0},
                                     {q.rect.x1, q.rect.y1, 0, q.s1, q.t0},
                                     {q.rect.x1, q.rect.y0, 0, q.s1, q.t1},
                                     {q.rect.x0, q.rect.y0, 0, q.s0, q.t1}};
        for (const auto& corner : corners)
            vertices.insert(vertices.end(), corner, corner + 5);
        // Quad 2 starts at vertex 8 and gets the indices 8, 9, 10, 8, 10, 11. At the limit of
        // 0x4000 quads the last base is 65532 and the last vertex 65535, which just fits 16 bits.
        const uint16_t base = uint16_t(4 * i);
        for (uint16_t k : {0, 1, 2, 0, 2, 3})
            indices.push_back(uint16_t(base + k));
    }
    // Corners the caller gave as NaN or infinite leave the model without geometry.
    model->m_geoset = IGrGeosetCreate(4 * count, kQuadFormat, vertices.data(), 6 * count, indices.data(), 0);
}

void QueueModel(uint32_t deviceId, CGrIdObject* object, float triangleTally[9], uint32_t layerMask, uint32_t flags,
                GrDrawList lists[GR_SORTS]) {
    // The cast is unchecked, so the hook must be given model objects only.
    static_cast<IGrModelObject*>(object)->QueueForRender(deviceId, triangleTally, layerMask, flags, lists);
}

// A lit item takes the lights of its model's zone (and of the selected and
// default zones) that reach its bound.
bool PlaceItem(uint32_t deviceId, GrRenderItem* item, uint32_t* slotMask) {
    // An item without a bound is unlit and leaves slotMask untouched. Quad models clear their item
    // and set no bound, so they take this path.
    if (!item->bounds) {
        item->lightMask = 0;
        return true;
    }
    HGrLightZone zone = HandleFromRec<HGrLightZone>(const_cast<HandleRec*>(
        static_cast<const HandleRec*>(item->lightZones[0])));
    return GrLightSelectForDraw(deviceId, zone, nullptr, *static_cast<const GrBound*>(item->bounds), true,
                                &item->lightMask, slotMask);
}

}  // namespace

void CGrModel::QueueForRender(uint32_t deviceId, float triangleTally[9], uint32_t, uint32_t,
                              GrDrawList lists[GR_SORTS]) {
    CGrModel* model = this;
    // A hidden model, or one without geometry, queues nothing, adds no triangles and keeps the
    // snapshot of its previous draw.
    if (!model->m_submodelFlags || !model->m_geoset)
        return;
    // The camera the model is drawn under: the captured one, else the
    // current one, held until the next draw.
    CGrTransSnapshot* snapshot = model->m_captured ? model->m_captured : GrTransGetCurrent();
    if (snapshot != model->m_snapshot) {
        // The new snapshot is referenced before the old one is let go, and m_snapshot then owns
        // that reference until a draw under another camera.
        GrTransAddRef(snapshot);
        GrTransRelease(model->m_snapshot);
        model->m_snapshot = snapshot;
    }
    GrRenderItem& item = model->m_item;
    // Clears what the last draw left, so fields not set below, such as the bound, are zero.
    item = {};
    item.modelId = model->m_id;
    item.submodel = 0;
    item.dynasetId = DDI_INVALID_ID;
    item.geosetId = model->m_geoset->m_id;
    item.sortGroup = model->m_sortGroup;
    item.transformId = GrTransGetId(snapshot);
    // Alpha fills the top byte: alpha 128 with colour 0xFF0000 gives 0x80FF0000. The setters mask
    // both values so that they cannot run into each other.
    item.color = (model->m_alpha << 24) | model->m_rgb;
    // Id 0 selects the shared untextured material. A non-zero id that is not in the table gives
    // null here.
    CGrMaterial* material = model->m_material ? GrModelMaterialGet(model->m_material) : Untextured();
    if (material) {
        uint32_t materialFlags, sortGroup;
        GrMaterialGetDrawInfo(material, &item.shaderId, &item.shaderFlags, &item.collageId, &materialFlags,
                              &sortGroup);
        GrMaterialMarkTexturesUsed(material, deviceId, 0, 0);
    } else {
        // An unregistered id is used directly as the shader id, and the item's other material
        // fields stay zero.
        item.shaderId = model->m_material;
    }
    // The list is chosen by the model's own sort group, which creation checked against GR_SORTS,
    // not by the group the material reports. The list receives the address of the member item,
    // which the next draw rewrites.
    lists[item.sortGroup].Add(&item);
    triangleTally[0] += float(2 * model->m_quads.Count());
}

void GrQuadModelCaptureTransform(HGrModel model) {
    CGrModel* m = Lookup(model);
    CGrTransSnapshot* current = GrTransGetCurrent();
    // Referenced before the release below, because the current snapshot may be the one already
    // captured and could otherwise lose its last reference.
    GrTransAddRef(current);
    GrTransRelease(m->m_captured);
    m->m_captured = current;
}

void GrQuadModelSetTransform(HGrModel model) {
    CGrModel* m = Lookup(model);
    // The matrix is copied, so later changes to the world stack do not move the model.
    m->m_placed = *GrTransformGetMatrix(GR_TRANSFORM_WORLD);
    m->m_hasPlaced = true;
}

uint32_t CGrModel::GetMatrixRows(uint32_t, const float (**rows)[4]) {
    // The world transform: a translation by the offset, then the transform
    // set from the world stack, if any, then the translation by the
    // placement.
    float(*m)[4] = m_world;
    // Without a placed transform the matrix is a pure translation, so offset and placement simply
    // add up; the placement has no z.
    const float t[3] = {m_offset.x + m_placement.x, m_offset.y + m_placement.y, m_offset.z};
    const float placement[3] = {m_placement.x, m_placement.y, 0.0f};
    for (int r = 0; r < 3; ++r) {
        if (m_hasPlaced) {
            const float* p = m_placed.m[r];
            for (int c = 0; c < 3; ++c)
                m[r][c] = p[c];
            // The offset goes through the placed matrix, the placement does not. With a quarter
            // turn of rows {0, -1, 0, 0} and {1, 0, 0, 0}, offset (10, 0) turns to (0, 10), and
            // placement (100, 50) takes it to (100, 60).
            m[r][3] = p[0] * m_offset.x + p[1] * m_offset.y + p[2] * m_offset.z + p[3] + placement[r];
            continue;
        }
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
        m[r][3] = t[r];
    }
    *rows = m;
    // One matrix serves the whole model, so the submodel argument plays no part.
    return 1;
}

IGrModelObject* GrModelLookupObject(HGrModel model) {
    // The result may be either kind of model; code that needs CGrModel's fields goes through
    // Lookup, which also checks the kind.
    CGrIdObject* object = GrIdDerefHandle(HandleRecOf(model), GR_KEY_MODEL, DDI_ID_MODEL);
    ASSERTMSG(object, "ptr");
    return static_cast<IGrModelObject*>(object);
}

HGrModel GrModelCreateQuads(uint32_t count, const GrQuad quads[], uint32_t materialId, uint32_t sortGroup) {
    ASSERT(count && quads);
    ASSERTMSG(sortGroup < GR_SORTS, "sortOrder < GR_SORTS");
    ASSERTMSG(count <= 0x4000, "count <= 0x4000");  // 16-bit indices
    CGrModel* model = new CGrModel;
    model->m_quads.Add(quads, count);
    model->m_material = materialId;
    // The model holds its own reference on the id, dropped in the destructor. Ids outside the
    // table are ignored both times.
    GrModelMaterialAddRef(materialId);
    // 0 stands for the default group, so a caller cannot ask for group 0 itself.
    model->m_sortGroup = sortGroup ? sortGroup : GR_SORT_UI;
    // Reads m_quads, so it has to come after the quads are added.
    BuildGeoset(model);
    return HandleFromRec<HGrModel>(HandleCreate(model, "HGrModel", GR_KEY_MODEL));
}

void GrModelClose(HGrModel model) {
    if (model)
        HandleClose(HandleRecOf(model));
}

void GrModelSetOwner(HGrModel model, void (*release)(void* owner), void* owner) {
    CGrModel* object = Lookup(model);
    // A model takes one owner callback in its life; it is kept until the destructor runs it.
    ASSERT(!object->m_ownerRelease);
    object->m_ownerRelease = release;
    object->m_owner = owner;
}

HGrModel GrModelDuplicate(HGrModel model) {
    // Called for its assertion that the handle names a model; the result is not needed.
    GrModelLookupObject(model);
    return HandleFromRec<HGrModel>(HandleDuplicate(HandleRecOf(model)));
}

void GrModelSetColor(HGrModel model, uint32_t rgb) {
    // The kind is tested first because Lookup asserts on a graphics model.
    if (GrModelLookupObject(model)->IsGraphicsModel())
        return GrGraphicsModelSetColor(model, rgb);
    // The top byte is cut off since the alpha is combined into it at draw time.
    Lookup(model)->m_rgb = rgb & 0xFFFFFF;
}

void GrModelSetAlpha(HGrModel model, uint32_t alpha) {
    if (GrModelLookupObject(model)->IsGraphicsModel())
        return GrGraphicsModelSetAlpha(model, alpha);
    Lookup(model)->m_alpha = alpha & 0xFF;
}

uint32_t GrModelGetAlpha(HGrModel model) {
    // Unlike the setter, this serves quad models only: Lookup asserts on a graphics model.
    return Lookup(model)->m_alpha;
}

void GrModelSetSubmodelFlags(HGrModel model, uint32_t value) {
    if (GrModelLookupObject(model)->IsGraphicsModel())
        return GrGraphicsModelSetVisible(model, value);
    Lookup(model)->m_submodelFlags = value;
}

uint32_t GrModelGetSubmodelFlags(HGrModel model) {
    return Lookup(model)->m_submodelFlags;
}

void GrModelSetMaterial(HGrModel model, uint32_t submodel, uint32_t materialId) {
    CGrModel* ptr = Lookup(model);
    // submodel must name an existing quad, yet the change below applies to the whole model.
    ASSERT(submodel < ptr->m_quads.Count());
    // Every quad of a model shares its material.
    GrModelMaterialAddRef(materialId);
    // The new id already has its reference here, so setting the same id again cannot bring its
    // count to zero and free the slot.
    GrModelMaterialRelease(ptr->m_material);
    ptr->m_material = materialId;
}

uint32_t GrModelGetMaterial(HGrModel model) {
    return Lookup(model)->m_material;
}

void GrModelSetOffset(HGrModel model, MathVec3 offset) {
    // Takes effect when the matrix rows are next asked for; the geometry stays as built.
    Lookup(model)->m_offset = offset;
}

void GrModelSetPlacement(HGrModel model, MathVec2 origin) {
    Lookup(model)->m_placement = origin;
}

// Returns the quad where offset and placement put it: x from 0 to 10 with offset 5 and placement
// 100 gives 105 to 115. The transform from GrQuadModelSetTransform and the offset's z are not
// applied.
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
    return GrModelLookupObject(model)->m_id;
}

void GrModelMarkCached(uint32_t count, const HGrModel models[]) {
    // Counts entries, not distinct models: a model listed twice is marked twice and has to be
    // released twice.
    for (uint32_t i = 0; i < count; ++i)
        ++GrModelLookupObject(models[i])->m_cachedCount;
}

void GrModelReleaseCached(uint32_t count, const HGrModel models[]) {
    for (uint32_t i = 0; i < count; ++i) {
        IGrModelObject* ptr = GrModelLookupObject(models[i]);
        ASSERTMSG(ptr->m_cachedCount, "m_cachedCount");
        --ptr->m_cachedCount;
    }
}

uint32_t GrModelGetCachedCount(HGrModel model) {
    return GrModelLookupObject(model)->m_cachedCount;
}

void GrModelInstall() {
    // Static because only its address is handed over, and the table has to outlive this call.
    static const GrDrawSceneHooks hooks = {QueueModel, nullptr, PlaceItem, GrGeometryDdiGetVertexFvf};
    GrDrawSetSceneHooks(&hooks);
    GrDevHooks* dev = GrDevGetHooks();
    dev->releaseRenderList = GrModelReleaseRenderRefs;
    dev->resetLightSlots = GrLightForgetSlots;
    dev->frameSteps[GR_FRAME_STEP_LIGHTS] = GrLightEndFrame;
}

void GrModelShutdown() {
    MaterialTable& t = Materials();
    GrMaterialRelease(t.untextured);
    // With the pointer cleared, a later draw would build the untextured material again instead of
    // using the released one.
    t.untextured = nullptr;
    GrTransShutdown();
}

uint32_t GrModelLiveCount() {
    return s_live;
}

// Material ids ------------------------------------------------------------------------

uint32_t GrModelMaterialAdd(CGrMaterial* material) {
    ASSERT(material);
    MaterialTable& t = Materials();
    // A material already in the table keeps its id and gains a reference, so every call needs its
    // own GrModelMaterialRelease. Freed slots hold null and cannot match, since material is
    // asserted non-null.
    for (size_t i = 0; i < t.entries.size(); ++i) {
        if (t.entries[i].material == material) {
            ++t.entries[i].refs;
            return kFirstMaterialId + uint32_t(i);
        }
    }
    GrMaterialAddRef(material);
    uint32_t index;
    if (!t.freeIds.empty()) {
        // Reuses the most recently freed index, so an id can come to name another material once
        // its last reference is gone.
        index = t.freeIds.back();
        t.freeIds.pop_back();
        t.entries[index] = {material, 1};
    } else {
        index = uint32_t(t.entries.size());
        t.entries.push_back({material, 1});
    }
    return kFirstMaterialId + index;
}

void GrModelMaterialAddRef(uint32_t materialId) {
    if (MaterialEntry* entry = EntryOf(materialId))
        ++entry->refs;
}

void GrModelMaterialRelease(uint32_t materialId) {
    MaterialEntry* entry = EntryOf(materialId);
    // Ids outside the table are ignored, and a count that is still above zero after the decrement
    // keeps the entry.
    if (!entry || --entry->refs)
        return;
    CGrMaterial* material = entry->material;
    // The slot is emptied and its index put on the free list before the material is released, so
    // the table is already consistent by then.
    entry->material = nullptr;
    Materials().freeIds.push_back(materialId - kFirstMaterialId);
    GrMaterialRelease(material);
}

// The pointer comes without a reference of its own, so it lasts only as long as the id is held.
CGrMaterial* GrModelMaterialGet(uint32_t materialId) {
    const MaterialEntry* entry = EntryOf(materialId);
    return entry ? entry->material : nullptr;
}

uint32_t GrModelMaterialCount() {
    // Slots in use: five entries with two freed give 3. The untextured material has no id and is
    // not counted.
    return uint32_t(Materials().entries.size() - Materials().freeIds.size());
}

// Back-end callbacks ----------------------------------------------------------------------

void GrModelDdiGeosetIndices(uint32_t geosetId, uint32_t* indexCount, const uint16_t** indices,
                             uint32_t* vertexRange) {
    GrGeosetGetIndexData(geosetId, indexCount, indices, vertexRange);
}

void GrModelDdiGeosetVertices(uint32_t geosetId, uint32_t* vertexCount, const void** vertices,
                              uint32_t* vertexFormat) {
    GrGeosetGetVertexData(geosetId, vertexCount, vertices, vertexFormat);
}

uint32_t GrModelDdiMatrixRows(uint32_t modelId, uint32_t submodel, const float (**rows)[4]) {
    // An unknown id is answered with null rows and a count of 0 instead of an assertion, and the
    // type test protects the cast below.
    CGrIdObject* object = IdMgrFind(DDI_ID_MODEL, modelId);
    if (!object || object->m_type != DDI_ID_MODEL) {
        *rows = nullptr;
        return 0;
    }
    return static_cast<IGrModelObject*>(object)->GetMatrixRows(submodel, rows);
}
