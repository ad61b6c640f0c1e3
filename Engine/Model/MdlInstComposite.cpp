// Composite instances: a character whose body and equipment files, all made
// against one skeleton, are combined into one geometry. The instance keeps
// a private copy of the loaded skeleton (and of its animation files), which
// combining rewrites to the transforms the result uses, and a geometry
// record of its own that each ModelCombineFiles fills anew; until then it
// draws the placeholder.
#include "Engine/Model/MdlInstInt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Model/MdlAnimData.h"
#include "Engine/Model/MdlCombine.h"
#include "Engine/Model/MdlExpandInt.h"

#include <memory>

namespace {

// The skeleton copy as the loaded source has it (flags, tables shared with
// the source), keeping the copy's own identity.
void CopyFrom(ModelSkeleton* copy, const ModelSkeleton* source) {
    *copy = *source;
    copy->m_instanceCount = 0;
    copy->m_idle = false;
    copy->m_skeletonFlags |= MODEL_SKELETON_FLAG_COMPOSITED;
    copy->m_rewritten.clear();
}

// Fresh copies of the source's lineage for the copy.
void RenewLineage(ModelInstance* m) {
    MdlComposite& c = *m->composite;
    c.lineage.clear();
    m->m_skel->m_lineage.clear();
    for (ModelSkeleton* source : c.source->m_lineage) {
        auto copy = std::make_unique<ModelSkeleton>();
        CopyFrom(copy.get(), source);
        copy->m_lineage.clear();
        m->m_skel->m_lineage.push_back(copy.get());
        c.lineage.push_back(std::move(copy));
    }
}

}  // namespace

MdlComposite::~MdlComposite() {
    lineage.clear();
    if (source)
        ModelDataRelease(source, MdlNowMs());
}

HModel ModelCreateComposite(const char16_t skelFileName[], const MathVec3& position, uint32_t flags,
                            const HGrTexture blits[]) {
    ASSERTMSG(skelFileName, "skelFileName");
    ModelSkeleton* source = nullptr;
    ModelDataLoad(skelFileName, nullptr, &source, nullptr);
    auto composite = std::make_unique<MdlComposite>();
    composite->source = source;
    ModelDataAddRef(source);
    composite->skeleton = std::make_unique<ModelSkeleton>();
    CopyFrom(composite->skeleton.get(), source);
    composite->geometry = std::make_unique<ModelGeometry>();
    composite->geometry->m_kind = MODEL_DATA_GEOMETRY;
    return MdlCreateComposite(std::move(composite), position, flags | MODEL_CREATE_NO_IMPOSTOR, blits,
                              [](ModelInstance* m) { RenewLineage(m); });
}

void ModelCombineFiles(HModel model, uint32_t count, const char16_t* const geomFileNames[], uint32_t results[]) {
    ModelInstance* m = MdlLookup(model);
    ASSERTMSG(count, "geomCount");
    ASSERTMSG(geomFileNames, "geomFileNames");
    ASSERTMSG(m->composite, "(m_skel->m_skeletonFlags & MODEL_SKELETON_FLAG_COMPOSITED) || !m_skel->IsValid()");
    MdlComposite& c = *m->composite;
    std::vector<uint32_t> temporary;
    if (!results) {
        temporary.assign(count, 0);
        results = temporary.data();
    }
    // Parts and sets of the old build go; children and overlays wait.
    MdlReleaseParts(m);
    std::vector<std::pair<uint32_t, std::vector<HModel>>> children;
    for (MdlActionPoint& point : m->m_actionPoints) {
        children.push_back({point.key, std::move(point.children)});
        point.children.clear();
    }
    const std::vector<MdlOverlay> overlays = std::move(m->overlays);
    m->overlays.clear();
    // Combining starts from the skeleton as loaded, every time.
    CopyFrom(m->m_skel, c.source);
    RenewLineage(m);
    m->m_geom->Reset();
    if (m->renderState & MODEL_RENDER_FADING)
        m->flags &= ~MODEL_CREATE_SHOW_AT_ONCE;
    m->renderState = (m->renderState & ~uint32_t(0x70000006)) | 1;
    if (m->flags & MODEL_CREATE_COMPOSITE)
        m->m_geom->m_geometryFlags |= MODEL_GEOMETRY_FLAG_BLIT_FILTER;

    std::vector<ModelGeometry*> parts(count);
    ModelDataLoadGeometries(count, geomFileNames, parts.data());
    bool usable = true;
    for (ModelGeometry* part : parts)
        usable = usable && part;
    for (const ModelSkeleton* kin : m->m_skel->m_lineage)
        usable = usable && kin->IsValid();
    for (uint32_t i = 0; i < count; ++i)
        results[i] = 0;
    if (usable)
        ModelCombineGeometry(m->m_geom, count, parts.data(), m->m_skel, m->blits, results);
    for (ModelGeometry* part : parts)
        if (part)
            ModelDataRelease(part, MdlNowMs());
    // Combining rewrote the skeleton's transforms: their tracks again.
    m->m_skel->m_anim.reset();
    if (usable && MdlAnimDecode(m->m_skel)) {
        const std::u16string name = MdlPrintableName(m->m_skel->m_name);
        LogWrite(LOG_ERROR, u"Model %s: the combined skeleton cannot be posed", name.c_str());
    }
    for (ModelSkeleton* kin : m->m_skel->m_lineage) {
        kin->m_anim.reset();
        MdlAnimDecode(kin);
    }
    MdlBuildParts(m);
    if (m->m_grModel)
        GrModelSetLayer(m->m_grModel, 1);
    if (m->m_grEffectModel)
        GrModelSetLayer(m->m_grEffectModel, 1);
    MdlResetActionPoints(m);
    for (auto& kept : children) {
        MdlActionPoint* home = nullptr;
        for (MdlActionPoint& point : m->m_actionPoints)
            if (point.key == kept.first) {
                home = &point;
                break;
            }
        for (HModel child : kept.second) {
            if (home) {
                home->children.push_back(child);
                MdlSetSurfaceEmitters(MdlLookup(child), m);
            } else {
                MdlLookup(child)->flags &= ~MODEL_FLAG_LINKED;
                --m->linkCount;
                ModelClose(child);
            }
        }
    }
    for (const MdlOverlay& o : overlays)
        if (size_t(o.play.seq) < m->m_skel->m_sequences.size()) {
            const ModelSequence& q = m->m_skel->m_sequences[size_t(o.play.seq)];
            ModelPlayOverlay(model, q.id, o.weight, o.play.flags);
        }
    m->flags |= MODEL_FLAG_DIRTY;
    if (m->currentAlpha != 255)
        m->flags |= MODEL_FLAG_COLORS_DIRTY;
}

void ModelCombineFileIds(HModel model, uint32_t count, const uint32_t fileIds[], uint32_t results[]) {
    ASSERTMSG(count, "geomCount");
    ASSERTMSG(fileIds, "geomFileNames");
    std::vector<std::u16string> paths(count);
    std::vector<const char16_t*> names(count);
    for (uint32_t i = 0; i < count; ++i) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(fileIds[i], path);
        paths[i] = path;
        names[i] = paths[i].c_str();
    }
    ModelCombineFiles(model, count, names.data(), results);
}
