// Links between instances (children on action points), alpha and the
// getters and setters of the model interface (see MdlInst.h).
//
// A link that would make an instance its own ancestor (a self-link, or a
// child whose subtree already holds the parent) is refused: posing and the
// render update walk the children recursively and would never end.
#include "Engine/Model/MdlInstInt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlSkeleton.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// ModelGetSpecialPoint() looks for the point with this key.
constexpr uint32_t kSpecialPointKey = 0x64b0b3fa;
// Followers on the point with this key get flag 0x10 when MdlTellFollowers() restarts them, just
// as replacing children do.
constexpr uint32_t kKeepTimeKey = 36543;

// Whether target is m or lies in m's subtree.
bool Holds(const ModelInstance* m, const ModelInstance* target) {
    // Comparing m itself before its children is what catches a link of a model to itself.
    if (m == target)
        return true;
    for (const MdlActionPoint& point : m->m_actionPoints)
        for (HModel h : point.children)
            if (Holds(MdlLookup(h), target))
                return true;
    return false;
}

// Returns the first point with the key. If several share it, links go to and are removed from that
// one only.
MdlActionPoint* FindPoint(ModelInstance* m, uint32_t key) {
    for (MdlActionPoint& point : m->m_actionPoints)
        if (point.key == key)
            return &point;
    return nullptr;
}

}  // namespace

void MdlSetSurfaceEmitters(ModelInstance* child, ModelInstance* parent) {
    // Emitters of shape 2 emit from the parent's surface; the particle
    // clouds take no surface model yet, so these emit from their point.
    (void)child;
    (void)parent;
}

// Puts the child on the parent's point and makes it follow the parent's alpha and sequences unless
// the link flags say otherwise. All refusals come before the first change, so a false result
// leaves both instances as they were.
bool MdlLink(ModelInstance* parent, uint32_t key, HModel childHandle, uint32_t linkFlags) {
    ModelInstance* child = MdlLookup(childHandle, "iLink");
    // A child has at most one parent, since its link flags and position can describe only one
    // link.
    if (child->flags & MODEL_FLAG_LINKED) {
        LogWrite(LOG_ERROR, "ModelLink(): Trying to link model that is already linked");
        return false;
    }
    // The search starts at the child: if A already holds B, linking A below B finds B inside A and
    // is refused.
    if (Holds(child, parent)) {
        LogWrite(LOG_ERROR, "ModelLink(): Trying to link a model to itself or to one of its own children");
        return false;
    }
    MdlActionPoint* point = FindPoint(parent, key);
    if (!point)
        return false;
    // Only a replacing child has to be ready. An ordinary link accepts one that is not.
    if ((linkFlags & MODEL_LINK_REPLACE) && !(child->flags & MODEL_FLAG_READY)) {
        const std::u16string name = MdlPrintableName(child->m_skel->m_name);
        LogWrite(LOG_ERROR, u"Model %s: invalid model file cannot be linked", name.c_str());
        return false;
    }
    // The point owns a duplicate of the handle, and the caller keeps its own. MdlUnlinkAt() and
    // MdlReleaseChildren() close the duplicate.
    point->children.push_back(HandleFromRec<HModel>(HandleDuplicate(HandleRecOf(childHandle))));
    child->flags |= MODEL_FLAG_LINKED;
    uint32_t seqFlags = 0x2;
    if (linkFlags & MODEL_LINK_REPLACE) {
        child->flags |= MODEL_FLAG_REPLACING;
        seqFlags = 0x6;
    }
    ++parent->linkCount;
    if (linkFlags & MODEL_LINK_DRAW_DISABLED)
        child->flags |= MODEL_FLAG_DRAW_DISABLED;
    // The child takes over the parent's target alpha now and later changes through
    // MdlApplyAlpha(). A child that is not ready keeps its alpha for now, but the flag stays for
    // later changes.
    if (!(linkFlags & MODEL_LINK_OWN_ALPHA)) {
        child->flags |= MODEL_FLAG_FOLLOW_ALPHA;
        MdlApplyAlpha(child, parent->targetAlpha, MDL_ALPHA_TARGET);
    }
    if (!(linkFlags & MODEL_LINK_OWN_SEQUENCES)) {
        child->flags |= MODEL_FLAG_FOLLOW_SEQUENCES;
        // Sequences are matched by id, because the same index can mean another sequence in the
        // child's skeleton. If the parent plays nothing, the child's playback is left alone.
        if (const ModelSequence* q = MdlPlaybackSequence(parent, parent->primary))
            MdlStartPlayback(child, MdlFindSequence(child->m_skel, q->id), seqFlags);
    }
    if (linkFlags & MODEL_LINK_PLACE_ONLY)
        child->flags |= MODEL_FLAG_PLACE_ONLY;
    MdlSetSurfaceEmitters(child, parent);
    // Wakes a parent at rest, so that its next update poses the new child and animates it.
    parent->flags |= MODEL_FLAG_DIRTY;
    // Full detail passes from parent to child, and MdlUnlinkAt() does not take it away again.
    if (parent->flags & MODEL_CREATE_FULL_LOD)
        child->flags |= MODEL_CREATE_FULL_LOD;
    return true;
}

bool ModelLink(HModel parent, uint32_t key, HModel child, uint32_t linkFlags) {
    ModelInstance* p = MdlLookup(parent);
    MdlLookup(child, "iLink");
    return MdlLink(p, key, child, linkFlags);
}

// Removes the child at index by moving the last one into its place: taking A out of A, B, C leaves
// C, B. A caller that loops over the children must look at the same index again.
void MdlUnlinkAt(ModelInstance* parent, MdlActionPoint* point, size_t index) {
    HModel handle = point->children[index];
    ModelInstance* child = MdlLookup(handle);
    MdlSetSurfaceEmitters(child, nullptr);
    point->children[index] = point->children.back();
    point->children.pop_back();
    child->flags &= ~(MODEL_FLAG_FOLLOW_ALPHA | MODEL_FLAG_FOLLOW_SEQUENCES | MODEL_FLAG_PLACE_ONLY |
                      MODEL_FLAG_REPLACING | MODEL_FLAG_LINKED);
    // The child no longer gets its place from a parent, so its next update has to do the full
    // work.
    child->flags |= MODEL_FLAG_DIRTY;
    --parent->linkCount;
    // Closed last, because this may release the final reference and with it the child.
    ModelClose(handle);
}

// Does nothing if the child is not linked or is not found on the first point with this key.
void ModelUnlink(HModel parent, uint32_t key, HModel child) {
    ModelInstance* p = MdlLookup(parent);
    ModelInstance* c = MdlLookup(child, "iLink");
    if (!(c->flags & MODEL_FLAG_LINKED))
        return;
    MdlActionPoint* point = FindPoint(p, key);
    if (!point)
        return;
    for (size_t i = 0; i < point->children.size(); ++i)
        if (MdlLookup(point->children[i]) == c) {
            MdlUnlinkAt(p, point, i);
            return;
        }
}

// Drops all children at once. Clearing MODEL_FLAG_LINKED matters for a child that is still held by
// another handle: MdlLink() would refuse it otherwise.
void MdlReleaseChildren(ModelInstance* m) {
    for (MdlActionPoint& point : m->m_actionPoints) {
        for (HModel h : point.children) {
            MdlLookup(h)->flags &= ~MODEL_FLAG_LINKED;
            ModelClose(h);
        }
        point.children.clear();
    }
    m->linkCount = 0;
}

uint32_t ModelGetLinkCount(HModel model) {
    return MdlLookup(model)->linkCount;
}

// Starts the sequence with this id on the direct children that follow, each looked up in its own
// skeleton. A child keeps the flags of its current playback, so how it was started carries over.
// Children without sequences are passed over.
void MdlTellFollowers(ModelInstance* m, uint32_t id) {
    for (MdlActionPoint& point : m->m_actionPoints)
        for (HModel h : point.children) {
            ModelInstance* child = MdlLookup(h);
            if (!(child->flags & MODEL_FLAG_FOLLOW_SEQUENCES) || child->m_skel->m_sequences.empty())
                continue;
            uint32_t flags = child->primary.flags;
            if (point.key == kKeepTimeKey || (child->flags & MODEL_FLAG_REPLACING))
                flags |= 0x10;
            MdlStartPlayback(child, MdlFindSequence(child->m_skel, id), flags);
        }
}

// Alpha ------------------------------------------------------------------------------

void MdlApplyMaterials(ModelInstance* m) {
    if (!m->m_grModel || !(m->flags & MODEL_FLAG_READY))
        return;
    // Alpha 255 uses the opaque materials and anything lower the translucent ones, unless the
    // instance is marked as opaque only.
    const bool opaque = (m->flags & MODEL_FLAG_OPAQUE_ONLY) || m->currentAlpha == 255;
    const ModelMtls* set = opaque ? m->m_iOpaqueMtls : m->translucentMtls;
    auto apply = [&](uint32_t i) {
        // Every material was checked to exist when the parts were built.
        if (HGrMaterial material = MdlSetMaterial(set, MdlSubmodelMaterial(m, i)))
            GrModelSetMaterial(m->m_grModel, i, material);
    };
    for (uint32_t i = 0; i < m->geosetCount; ++i)
        apply(i);
    // Cloths have submodels of their own outside the geosets and must be switched along with them,
    // or the two would be drawn from different sets.
    for (uint32_t c = 0; c < m->cloths.size(); ++c)
        apply(MdlClothSubmodel(m, c));
}

// Sets the target or the current alpha and hands it down to the children that follow. The target
// is what was asked for; the current one is what is drawn and may lag behind during fades.
void MdlApplyAlpha(ModelInstance* m, uint32_t alpha, MdlAlphaWhich which) {
    if (!(m->flags & MODEL_FLAG_READY))
        return;
    // Only the low byte counts, so 256 becomes 0.
    alpha &= 0xff;
    if (which == MDL_ALPHA_TARGET) {
        // An unchanged target ends here without a visit to the children. An unchanged current
        // alpha does not: it still marks the colours dirty and goes down the tree.
        if (alpha == m->targetAlpha)
            return;
        m->targetAlpha = alpha;
    } else if (alpha != m->currentAlpha) {
        // The material set changes only when the alpha enters or leaves 255: 255 to 200 swaps it,
        // 200 to 100 does not.
        const bool swap = alpha == 255 || m->currentAlpha == 255;
        m->currentAlpha = alpha;
        if (swap)
            MdlApplyMaterials(m);
    }
    m->flags |= MODEL_FLAG_DIRTY | MODEL_FLAG_COLORS_DIRTY;
    for (MdlActionPoint& point : m->m_actionPoints)
        for (HModel h : point.children) {
            ModelInstance* child = MdlLookup(h);
            if (child->flags & MODEL_FLAG_FOLLOW_ALPHA)
                MdlApplyAlpha(child, alpha, which);
        }
}

void ModelSetAlpha(HModel model, uint32_t alpha) {
    // Only the target moves here. Show() or ImpostorChoice() brings the current alpha to it during
    // a render update.
    MdlApplyAlpha(MdlLookup(model), alpha & 0xff, MDL_ALPHA_TARGET);
}

uint32_t ModelGetAlpha(HModel model, bool current) {
    const ModelInstance* m = MdlLookup(model);
    return current ? m->currentAlpha : m->targetAlpha;
}

// Action points ----------------------------------------------------------------------

void ModelFindAttachments(HModel model, uint32_t key, std::vector<MathVec3>* positions,
                          std::vector<MathVec3>* directions) {
    const ModelInstance* m = MdlLookup(model);
    // An instance that is not ready adds nothing. Results are appended, so entries already in the
    // vectors stay.
    if (!(m->flags & MODEL_FLAG_READY))
        return;
    // Before the first pose the points have no positions of their own, so the model's position and
    // forward direction stand in.
    const bool posed = m->flags & MODEL_FLAG_POSED;
    // Every point with the key adds an entry, unlike FindPoint(), which stops at the first.
    // Positions and directions are added in the same order, so equal offsets belong together.
    for (const MdlActionPoint& point : m->m_actionPoints) {
        if (point.key != key)
            continue;
        positions->push_back(posed ? point.position : m->position);
        if (directions)
            directions->push_back(posed ? point.direction : m->forward);
    }
}

// Reads the keys from the skeleton's records, in file order and with duplicates kept, so the
// instance need not be ready.
void ModelGetActionPointKeys(HModel model, std::vector<uint32_t>* keys) {
    const ModelInstance* m = MdlLookup(model);
    for (uint32_t a = 0; a < m->m_skel->m_actionPointCount; ++a)
        keys->push_back(ByteGetLe32(m->m_skel->m_actionPoints + size_t(a) * MODEL_ACTION_POINT_BYTES));
}

// Answers 1 only for kind 2 and only if exactly one point has the special key. With none or
// several it returns 0 and leaves the outputs untouched.
int ModelGetSpecialPoint(HModel model, uint32_t kind, MathVec3* position, float* radius) {
    const ModelInstance* m = MdlLookup(model);
    ASSERTMSG(radius, "radius");
    if (kind != 2)
        return 0;
    const MdlActionPoint* found = nullptr;
    uint32_t count = 0;
    for (const MdlActionPoint& point : m->m_actionPoints)
        if (point.key == kSpecialPointKey) {
            found = &point;
            ++count;
        }
    if (count != 1)
        return 0;
    *position = (m->flags & MODEL_FLAG_POSED) ? found->position : m->position;
    *radius = m->m_skel->m_cylinders[2][0];
    return 1;
}

// Blit textures and setters -------------------------------------------------------------

void ModelGetBlitTexture(HModel model, uint32_t slot, HGrTexture* instanceTexture, HGrTexture* sourceTexture) {
    const ModelInstance* m = MdlLookup(model);
    ASSERTMSG(slot < MODEL_NUM_TEX_BLITIDS, "blitTexId < MODEL_NUM_TEX_BLITIDS");
    // Both outputs are optional. The caller receives clones, so the instance and its geometry keep
    // their own handles, and an empty slot gives null.
    if (instanceTexture)
        *instanceTexture = m->blits[slot] ? GrTextureClone(m->blits[slot]) : nullptr;
    if (sourceTexture) {
        HGrTexture source = m->m_geom->m_mtls ? m->m_geom->m_mtls->blitTexs[slot] : nullptr;
        *sourceTexture = source ? GrTextureClone(source) : nullptr;
    }
}

// Has an effect only on ready models whose skeleton is flagged for an impostor. A distance of 0
// chooses the skeleton's own.
void ModelSetImpostorDistance(HModel model, float distance) {
    ModelInstance* m = MdlLookup(model);
    if (!(m->flags & MODEL_FLAG_READY) || !(m->m_skel->m_skeletonFlags & MODEL_SKELETON_FLAG_IMPOSTOR))
        return;
    if (distance == 0)
        distance = m->m_skel->m_impostorDistance;
    // Squared with the sign kept, so 10 gives 100 and -10 gives -100; a plain square would lose
    // the sign.
    m->impostorDistanceSq = distance * std::fabs(distance);
    // An infinite distance turns the impostor off, and the dirty flag makes the next update do the
    // full model again. A finite one turns it on, but only if the instance has an impostor.
    if (std::isinf(distance)) {
        m->flags &= ~MODEL_FLAG_IMPOSTOR;
        m->flags |= MODEL_FLAG_DIRTY;
    } else if (m->impostor) {
        m->flags |= MODEL_FLAG_IMPOSTOR;
    }
}

void ModelSetLayer(HModel model, uint32_t layer) {
    const ModelInstance* m = MdlLookup(model);
    if (m->m_grModel)
        GrModelSetLayer(m->m_grModel, layer);
    if (m->m_grEffectModel)
        GrModelSetLayer(m->m_grEffectModel, layer);
}

// Getters ----------------------------------------------------------------------------

void ModelGetBoundsAxis(HModel model, uint32_t axis, float* radius, float* top, float* bottom) {
    const ModelInstance* m = MdlLookup(model);
    ASSERT(axis < 3);
    *radius = m->m_skel->m_cylinders[axis][0];
    *top = m->m_skel->m_cylinders[axis][1];
    *bottom = m->m_skel->m_cylinders[axis][2];
}

void ModelGetFileName(HModel model, uint32_t capacity, char16_t* filename) {
    const ModelInstance* m = MdlLookup(model);
    ASSERTMSG(filename, "filename");
    // With no room even for the terminator nothing is written.
    if (!capacity)
        return;
    const std::u16string& name = m->m_skel->m_name;
    // One place is kept for the terminator, so a longer name is cut: capacity 5 takes four
    // characters and the zero.
    const size_t n = std::min<size_t>(name.size(), capacity - 1);
    memcpy(filename, name.data(), n * sizeof(char16_t));
    filename[n] = 0;
}

uint32_t ModelGetFileFlags(HModel model) {
    return MdlLookup(model)->m_geom->m_classFlags;
}

uint32_t ModelGetSkeletonClassFlags(HModel model) {
    return MdlLookup(model)->m_skel->m_classFlags;
}

// The value MdlSpawn() uses as the key of the point it links a spawned model to.
uint32_t ModelGetHeaderValue(HModel model) {
    return MdlLookup(model)->m_skel->m_value36;
}

float ModelGetHeaderScale(HModel model) {
    const float scale = MdlLookup(model)->m_skel->m_value40;
    // A header without a scale holds 0, which is reported as 1 so that callers can multiply by it.
    return scale == 0 ? 1.0f : scale;
}

void ModelGetSoundFiles(HModel model, uint32_t key, std::vector<std::u16string>* files) {
    const ModelInstance* m = MdlLookup(model);
    ASSERTMSG(files, "files");
    const ModelSkeleton* s = m->m_skel;
    MdlSkelSections w;
    // The records are not kept in the skeleton object, so its raw data is walked again here. A
    // nonzero result of the walk leaves the list as it was.
    if (!s->m_soundExtraCount || MdlSkeletonWalk(s->m_data.data(), uint32_t(s->m_data.size()), false, &w))
        return;
    // Finds the first record with the key, which needs the records sorted by the key at byte 8.
    // For keys 3, 5, 5, 9 and key 5 the range shrinks from 0..4 to 0..2, then 0..1, and ends at 1.
    uint32_t lo = 0, hi = w.soundExtraCount;
    while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        if (ByteGetLe32(w.soundExtra + size_t(mid) * MODEL_SOUND_EXTRA_BYTES + 8) < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (uint32_t e = lo; e < w.soundExtraCount; ++e) {
        const uint8_t* r = w.soundExtra + size_t(e) * MODEL_SOUND_EXTRA_BYTES;
        // Equal keys lie together, so the first different one ends the run.
        if (ByteGetLe32(r + 8) != key)
            break;
        const uint32_t path = ByteGetLe32(r);
        // A record with a path index outside the table is skipped, and the rest of the run is
        // still read.
        if (path < s->m_soundPaths.size())
            files->push_back(s->m_soundPaths[path]);
    }
}
