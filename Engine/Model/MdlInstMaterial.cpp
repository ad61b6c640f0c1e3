// The operations of an instance that change which material set it uses:
// variant ids, the display mode, blit textures and colour parameters, with
// the tint and the named shader constants the sets ask for (the sets
// themselves are MdlMaterialSet's).
#include "Engine/Model/MdlInstInt.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlAnimData.h"

#include <cmath>
#include <cstring>

namespace {

// Gives 0 when the skeleton carries no animation data. The count goes into every set acquisition
// here and is also the first matrix slot after the texture animations in ModelAddVariantId.
uint32_t TexAnimCount(const ModelInstance* m) {
    return m->m_skel->m_anim ? uint32_t(m->m_skel->m_anim->texAnims.size()) : 0;
}

// The position in the result is the submodel number and the value its material index, so repeated
// indexes are kept; ModelBindMtlConstants relies on that pairing.
std::vector<uint32_t> SubmodelMaterials(const ModelInstance* m) {
    std::vector<uint32_t> indexes;
    for (uint32_t i = 0; i < MdlSubmodelCount(m); ++i)
        indexes.push_back(MdlSubmodelMaterial(m, i));
    return indexes;
}

void ColorGeosets(ModelInstance* m, uint32_t argb) {
    for (uint32_t i = 0; i < m->geosetCount; ++i)
        GrModelSetSubmodelColor(m->m_grModel, i, argb);
}

// Every material of the set must exist for the submodels; a set that cannot
// make one keeps the instance on the set it had.
bool Usable(const ModelInstance* m, const ModelMtls* set) {
    for (uint32_t index : SubmodelMaterials(m))
        if (!MdlSetMaterial(set, index))
            return false;
    return true;
}

// Swaps the opaque set for the one of this key. The new set is acquired before the old one is
// released, and the instance is written only once the new set proves usable, so a failure leaves
// both set and flags as they were. Callers must therefore read m_iOpaqueMtls again afterwards, and
// call MdlApplyMaterials themselves to put the materials on the submodels.
void Reacquire(ModelInstance* m, uint32_t key) {
    ModelMtls* previous = m->m_iOpaqueMtls;
    ModelMtls* next = nullptr;
    // The old set's flags are taken out first, so they do not linger after a switch to a set
    // without them.
    uint32_t flags = m->flags & ~(previous ? previous->modelFlags : 0);
    ModelMtlsAcquire(m->m_geom, key, m->blits, TexAnimCount(m), &next, &flags);
    if (!Usable(m, next)) {
        ModelMtlsRelease(m->m_geom, next);
        return;
    }
    if (previous)
        ModelMtlsRelease(m->m_geom, previous);
    m->m_iOpaqueMtls = next;
    m->flags = flags;
}

}  // namespace

// Packs the first three components of colour parameter 0 into an opaque ARGB value, the first one
// ending up in the red byte: (1, 0.5, 0) gives 0xffff7f00.
void ModelApplyColorTint(ModelInstance* m) {
    uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) {
        float v = std::trunc(m->colorParams[0][c] * 255);
        // Clamping comes before the conversion, as a negative or too large float must not reach
        // the cast or spill into the neighbouring byte.
        v = v < 0 ? 0 : v > 255 ? 255 : v;
        rgb = (rgb << 8) | uint32_t(v);
    }
    ColorGeosets(m, 0xff000000u | rgb);
}

void ModelBindMtlConstants(ModelInstance* m, const ModelMtls* set) {
    ASSERTMSG(set && m->m_iOpaqueMtls, "iMtls&&m_iOpaqueMtls");
    const std::vector<uint32_t> indexes = SubmodelMaterials(m);
    for (const ModelMtlConstant& c : ModelMtlsGetConstants(set, uint32_t(indexes.size()), indexes.data()))
        if (c.submodel < indexes.size())
            GrModelSetSubmodelConstant(m->m_grModel, c.submodel, c.constantId, c.value);
}

void ModelAddVariantId(HModel model, uint32_t id) {
    ModelInstance* m = MdlLookup(model);
    ASSERTMSG(id <= 255, "id<=255");
    // An instance that is not ready stops before the insert, so its ids stay untouched; an id
    // already present changes nothing and needs no new set.
    if (!(m->flags & MODEL_FLAG_READY) || !ModelVariantInsert(m->variantIds, uint8_t(id)))
        return;
    Reacquire(m, ModelVariantKey(m->variantIds));
    ModelBindMtlConstants(m, m->m_iOpaqueMtls);
    if (m->flags & MODEL_FLAG_OPAQUE_ONLY)
        ModelApplyColorTint(m);
    if ((m->flags & MODEL_MTLS_FLAG_PROJECTION) &&
        !(m->m_geom->m_geometryFlags & MODEL_GEOMETRY_FLAG_RESERVE_TEX_PROJECTION_TRANSFORM)) {
        // The projection matrix follows the texture animations and, if reserved, the identity
        // transform: with 3 animations it goes to slot 4 with the identity, else to slot 3.
        const uint32_t slot = TexAnimCount(m) +
                              ((m->m_geom->m_geometryFlags & MODEL_GEOMETRY_FLAG_RESERVE_TEX_IDENTITY_TRANSFORM) ? 1 : 0);
        // Built on a pushed entry so that the current texture transform is unchanged after the
        // pop.
        GrTransformPush(GR_TRANSFORM_TEXTURE);
        GrTransformIdentity(GR_TRANSFORM_TEXTURE);
        GrTransformTranslate(GR_TRANSFORM_TEXTURE, {0.5f, 0.5f, 0});
        GrTransformScale(GR_TRANSFORM_TEXTURE, {0.5f, -0.5f, 1});
        GrModelStoreMatrix(m->m_grModel, slot);
        GrTransformPop(GR_TRANSFORM_TEXTURE, 1);
    }
    MdlApplyMaterials(m);
}

void ModelRemoveVariantId(HModel model, uint32_t id) {
    ModelInstance* m = MdlLookup(model);
    ASSERTMSG(id <= 255, "id<=255");
    if (!(m->flags & MODEL_FLAG_READY) || !ModelVariantRemove(m->variantIds, uint8_t(id)))
        return;
    Reacquire(m, ModelVariantKey(m->variantIds));
    ModelBindMtlConstants(m, m->m_iOpaqueMtls);
    MdlApplyMaterials(m);
}

// Mode 0 uses the variant ids' set, 1 the mip set and 2 the complexity set; a higher mode returns
// 0 and changes nothing. Before the instance is ready the mode is only recorded, which still
// counts as success.
int ModelSetDisplayMode(HModel model, uint32_t mode) {
    ModelInstance* m = MdlLookup(model);
    if (mode > 2)
        return 0;
    if (!(m->flags & MODEL_FLAG_READY)) {
        m->displayMode = mode;
        return 1;
    }
    if (mode == 2)
        m->flags &= ~MODEL_FLAG_OPAQUE_ONLY;
    Reacquire(m, mode == 0 ? ModelVariantKey(m->variantIds) : mode == 1 ? MODEL_KEY_MIP : MODEL_KEY_COMPLEXITY);
    if (mode == 2) {
        ColorGeosets(m, ModelComplexityColor(m->m_geom));
        m->flags |= MODEL_FLAG_OPAQUE_ONLY;
    }
    m->displayMode = mode;
    MdlApplyMaterials(m);
    if (m->displayMode == 2)
        m->flags |= MODEL_FLAG_OPAQUE_ONLY;
    return 1;
}

// The instance holds its own clone, closed when the slot is set again, so the caller keeps its
// handle. Null empties the slot. The texture is stored even before the instance is ready; the sets
// are rebuilt only afterwards.
void ModelSetBlitTexture(HModel model, uint32_t slot, HGrTexture texture) {
    ModelInstance* m = MdlLookup(model);
    ASSERTMSG(slot < MODEL_NUM_TEX_BLITIDS, "blitTexId<MODEL_NUM_TEX_BLITIDS");
    if (m->blits[slot])
        GrTextureClose(m->blits[slot]);
    m->blits[slot] = texture ? GrTextureClone(texture) : nullptr;
    if (!(m->flags & MODEL_FLAG_READY))
        return;
    Reacquire(m, ModelVariantKey(m->variantIds));
    // Takes the flags of the translucent set, so that only the opaque set's flags reach the
    // instance.
    uint32_t scratch = 0;
    ModelMtls* translucent = nullptr;
    ModelMtlsAcquire(m->m_geom, MODEL_KEY_TRANSLUCENT, m->blits, TexAnimCount(m), &translucent, &scratch);
    if (Usable(m, translucent)) {
        if (m->translucentMtls)
            ModelMtlsRelease(m->m_geom, m->translucentMtls);
        m->translucentMtls = translucent;
    } else {
        ModelMtlsRelease(m->m_geom, translucent);
    }
    MdlApplyMaterials(m);
}

// All four components are stored in any state. Parameter 0 recolours at once only under
// MODEL_FLAG_OPAQUE_ONLY, parameter 3 just marks the colours dirty, and 1 and 2 are only stored.
void ModelSetColorParam(HModel model, uint32_t index, const float value[4]) {
    ModelInstance* m = MdlLookup(model);
    ASSERTMSG(index < 4, "No valid case for switch variable 'param'");
    memcpy(m->colorParams[index], value, sizeof m->colorParams[index]);
    if (!(m->flags & MODEL_FLAG_READY))
        return;
    if (index == 0 && (m->flags & MODEL_FLAG_OPAQUE_ONLY))
        ModelApplyColorTint(m);
    if (index == 3)
        m->flags |= MODEL_FLAG_COLORS_DIRTY;
}

int ModelMtlsAreReady(HModel model) {
    const ModelInstance* m = MdlLookup(model);
    std::vector<uint32_t> indexes;
    for (uint32_t i = 0; i < m->geosetCount && i < m->m_geom->m_geoCount; ++i)
        indexes.push_back(MdlSubmodelMaterial(m, i));
    // An instance without an opaque set has nothing to wait for and counts as ready.
    return !m->m_iOpaqueMtls || ModelMtlsAreReady(m->m_iOpaqueMtls, uint32_t(indexes.size()), indexes.data());
}
