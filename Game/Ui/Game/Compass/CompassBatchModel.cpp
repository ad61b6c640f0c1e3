// The compass's one model of dots, ribbon and marker pages (see
// CompassBatchModel.h).
#include "Game/Ui/Game/Compass/CompassBatchModel.h"

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrDynaset.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <algorithm>

namespace {

// Keeps one dynamic vertex set and one material for each part and joins them into a single model,
// in the order dots, ribbon, pages. Upload drives each step: it adds the pages the batch asks for,
// makes the model again if one was added, then fills the parts that have indices and switches each
// submodel on or off. A part's index in m_parts is also its submodel index, so both must keep the
// same order. Sets, materials and textures outlive a remade model and are closed only by the
// destructor.
constexpr uint32_t kFormat = GR_FVF_POSITION | GR_FVF_DIFFUSE | GR_FVF_TEXCOORD0;
static_assert(GrFvfSize(kFormat) == sizeof(CompassVertex));
// Marker pages: blended, modulated by the vertices' colour; drawn with the
// user interface's models.
constexpr uint32_t kPageTexFlags = 0x70, kPageOp = 7, kPageLayerFlags = 0x1E2, kPageMaterialFlags = 0x20003E0;
constexpr uint32_t kPageSort = 11;  // over the ribbon (4) and the dots (10)
constexpr uint32_t kModelLayer = 6;

}  // namespace

CompassBatchModel::CompassBatchModel(HGrMaterial dots, HGrMaterial ribbon) {
    m_parts.resize(kFirstPage);
    m_parts[kDots].material = dots;
    m_parts[kRibbon].material = ribbon;
    for (Part& p : m_parts)
        p.set = GrDynasetCreate(kFormat, 0);
}

CompassBatchModel::~CompassBatchModel() {
    if (m_model)
        GrModelClose(m_model);
    for (Part& p : m_parts) {
        if (p.set)
            GrDynasetClose(p.set);
        if (p.material)
            GrMaterialClose(p.material);
        if (p.texture)
            GrTextureClose(p.texture);
    }
}

HGrTexture CompassBatchModel::PageTexture(uint32_t page) const {
    return page < Pages() ? m_parts[kFirstPage + page].texture : nullptr;
}

// The part is appended even when a handle came back null. Pages() therefore grows either way,
// which ends Upload's loop, and later pages keep their numbers.
bool CompassBatchModel::AddPage() {
    Part p;
    p.texture = GrTextureCreateBlank(GR_FORMAT_A8R8G8B8, {COMPASS_MARKER_PAGE_SIDE, COMPASS_MARKER_PAGE_SIDE}, 0,
                                     kPageTexFlags);
    const uint32_t op = kPageOp, flags = kPageLayerFlags;
    p.material = GrMaterialCreate(1, &p.texture, &op, &flags, nullptr, nullptr, kPageMaterialFlags, kPageSort);
    p.set = GrDynasetCreate(kFormat, 0);
    m_parts.push_back(p);
    m_modelDue = true;
    return p.material && p.set;
}

void CompassBatchModel::MakeModel() {
    // Cleared before anything can fail, so a failed model is not tried again every step but only
    // after another page is added.
    m_modelDue = false;
    if (m_model)
        GrModelClose(m_model);
    // Nulled ahead of the early returns below, so that neither Model() nor Upload gets the closed
    // handle.
    m_model = nullptr;
    std::vector<const HandleRec*> geometry;
    std::vector<HGrMaterial> materials;
    for (const Part& p : m_parts) {
        if (!p.set || !p.material)
            return;
        geometry.push_back(HandleRecOf(p.set));
        materials.push_back(p.material);
    }
    m_model = GrModelCreate(uint32_t(m_parts.size()), geometry.data(), materials.data(), nullptr, nullptr);
    if (!m_model)
        return;
    GrModelSetLayer(m_model, kModelLayer);
    // The vertices already hold their final places, so the world transform is identity while the
    // model's is set. The push and pop leave the caller's transform as it was.
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrModelSetTransform(m_model, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
}

void CompassBatchModel::Fill(const Part& part, const CompassBatchPart& data, const MathRect& bounds) {
    const uint32_t count = uint32_t(data.vertices.size());
    if (void* v = GrDynasetLockVertices(part.set, count))
        std::copy(data.vertices.begin(), data.vertices.end(), static_cast<CompassVertex*>(v));
    GrDynasetUnlockVertices(part.set, {bounds.x0, bounds.y0, 0}, {bounds.x1, bounds.y1, 1});
    if (uint16_t* idx = GrDynasetLockIndices(part.set, uint32_t(data.indices.size())))
        std::copy(data.indices.begin(), data.indices.end(), idx);
    GrDynasetUnlockIndices(part.set);
}

void CompassBatchModel::Upload(const CompassBatch& batch, const MathRect& bounds) {
    while (Pages() < batch.pages.size())
        if (!AddPage())
            LOG_ONCE(LOG_ERROR, "Compass: a page of marker icons could not be made; its markers are not drawn");
    if (m_modelDue)
        MakeModel();
    m_partsShown = m_indicesShown = 0;
    for (uint32_t i = 0; i < m_parts.size(); ++i) {
        // Wraps round for the first two parts (0 - 2 gives 4294967294), which are matched before
        // page is looked at. Pages are not removed when a batch has fewer: with three made and two
        // in the batch, i = 4 gives page 2, finds no data and is hidden.
        const uint32_t page = i - kFirstPage;
        const CompassBatchPart* data =
            i == kDots ? &batch.dots : i == kRibbon ? &batch.ribbon : page < batch.pages.size() ? &batch.pages[page] : nullptr;
        const bool shown = data && !data->Empty() && m_parts[i].set;
        if (shown) {
            Fill(m_parts[i], *data, bounds);
            ++m_partsShown;
            m_indicesShown += uint32_t(data->indices.size());
        }
        if (m_model)
            GrModelSetSubmodelFlagsAt(m_model, i, shown ? 1 : 0);
    }
}
