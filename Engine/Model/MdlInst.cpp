// Model instances: creation, destruction, handles and the shared model data
// they hold (see MdlInst.h).
#include "Engine/Model/MdlInstInt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlImpostor.h"
#include "Engine/Model/MdlPreload.h"
#include "Engine/Model/MdlTexture.h"

#include <cstring>

namespace {

// Counts ModelInstance objects, not handles: Construct raises it and the destructor lowers it,
// while ModelDuplicate leaves it alone.
uint32_t s_instanceCount = 0;
bool s_keepUnused = false;

// Every record on the idle list has expired by then.
void DeleteUnused() {
    ModelDataSweep(MdlNowMs() + 1001);
}

}  // namespace

ModelInstance* MdlLookup(HModel model, const char* what) {
    auto* m = static_cast<ModelInstance*>(HandleLookup(HandleRecOf(model), MODEL_KEY));
    ASSERTMSG(m, what);
    return m;
}

// The sequence's skeleton number is one-based into the lineage, with 0 for the instance's own
// skeleton. With a lineage of three, 2 picks m_lineage[1] and 4 gives null, so callers must handle
// null even for a valid sequence.
const ModelSkeleton* MdlPlaybackSkeleton(const ModelInstance* m, const MdlPlayback& play) {
    const ModelSequence* seq = MdlPlaybackSequence(m, play);
    if (!seq)
        return nullptr;
    if (!seq->skeleton)
        return m->m_skel;
    return seq->skeleton <= m->m_skel->m_lineage.size() ? m->m_skel->m_lineage[seq->skeleton - 1] : nullptr;
}

const ModelSequence* MdlPlaybackSequence(const ModelInstance* m, const MdlPlayback& play) {
    // The sign is tested before the cast, as -1 stands for no sequence and would turn into a huge
    // index.
    if (play.seq < 0 || size_t(play.seq) >= m->m_skel->m_sequences.size())
        return nullptr;
    return &m->m_skel->m_sequences[size_t(play.seq)];
}

namespace {

ModelInstance* Construct(ModelGeometry* geom, ModelSkeleton* skel, const MathVec3& position, uint32_t flags,
                         const HGrTexture blits[], std::unique_ptr<MdlComposite> composite = nullptr,
                         void (*prepare)(ModelInstance*) = nullptr) {
    auto* m = new ModelInstance;
    m->position = position;
    // The low eight bits hold the creation flags and the state flags lie above them, so the mask
    // keeps a caller from setting state bits. The instance starts out neither ready nor posed.
    m->flags = (flags & 0xff) | MODEL_FLAG_DIRTY | MODEL_FLAG_ORIENTED;
    ++s_instanceCount;
    m->m_geom = geom;
    m->m_skel = skel;
    // A composite's records are its own, outside the shared cache.
    m->composite = std::move(composite);
    // Tests the member, because the parameter is empty after the move. The destructor makes the
    // same test, which keeps references and releases in balance.
    if (!m->composite) {
        ModelDataAddRef(geom);
        ModelDataAddRef(skel);
    }
    MdlResetActionPoints(m);
    if (!skel->m_sequences.empty()) {
        m->primary.seq = 0;
        m->primary.time = skel->m_sequences[0].start;
    }
    // An impostor needs both the skeleton's flag and a caller who did not opt out.
    if (!(flags & MODEL_CREATE_NO_IMPOSTOR) && (skel->m_skeletonFlags & MODEL_SKELETON_FLAG_IMPOSTOR)) {
        m->impostor = ImpostorCreate(geom, skel, position, m->forward, m->up, MODEL_IMPOSTOR_ANGLES,
                                     flags & MODEL_CREATE_IMPOSTOR_FLAG);
        m->flags |= MODEL_FLAG_IMPOSTOR;
        // Kept squared so that it can be compared with a squared distance without a root: 3000 is
        // stored as 9000000.
        m->impostorDistanceSq = skel->m_impostorDistance * skel->m_impostorDistance;
    }
    if (blits)
        for (uint32_t i = 0; i < MODEL_NUM_TEX_BLITIDS; ++i)
            if (blits[i])
                m->blits[i] = GrTextureClone(blits[i]);
    // Runs before the parts are built, so that they are built from whatever the callback changes
    // in the instance.
    if (prepare)
        prepare(m);
    MdlBuildParts(m);
    return m;
}

}  // namespace

void MdlResetActionPoints(ModelInstance* m) {
    const float inf = std::numeric_limits<float>::infinity();
    const ModelSkeleton* skel = m->m_skel;
    // Clearing first gives every point fresh defaults, including in fields the loop does not set.
    m->m_actionPoints.clear();
    m->m_actionPoints.resize(skel->m_actionPointCount);
    for (uint32_t a = 0; a < skel->m_actionPointCount; ++a) {
        MdlActionPoint& point = m->m_actionPoints[a];
        // Infinity marks a point without a position yet; zero could be mistaken for a real place.
        point.position = {inf, inf, inf};
        point.direction = {0, 1, 0};
        // The skeleton holds its points as packed bytes: record a starts at a times
        // MODEL_ACTION_POINT_BYTES, and its first four bytes are the key.
        point.key = ByteGetLe32(skel->m_actionPoints + MODEL_ACTION_POINT_BYTES * a);
    }
}

HModel MdlCreateComposite(std::unique_ptr<MdlComposite> composite, const MathVec3& position, uint32_t flags,
                          const HGrTexture blits[], void (*prepare)(ModelInstance* m)) {
    // Both pointers are taken before the call below, since the order in which arguments are
    // evaluated is not fixed and composite may already be empty by then. The records themselves do
    // not move.
    ModelGeometry* geom = composite->geometry.get();
    ModelSkeleton* skel = composite->skeleton.get();
    return HandleFromRec<HModel>(HandleCreate(Construct(geom, skel, position, flags, blits, std::move(composite), prepare),
                                              "HModel", MODEL_KEY));
}

HModel ModelCreate(const char16_t fileName[], const MathVec3& position, uint32_t flags, const HGrTexture blits[]) {
    ASSERTMSG(fileName, "fileName");
    ModelGeometry* geom = nullptr;
    ModelSkeleton* skel = nullptr;
    // Construct reads the skeleton without a null check, so the loader has to set both pointers
    // even for a file that cannot be used.
    ModelDataLoad(fileName, &geom, &skel, nullptr);
    return HandleFromRec<HModel>(HandleCreate(Construct(geom, skel, position, flags, blits), "HModel", MODEL_KEY));
}

// The instance takes its own reference on each record and releases it when destroyed, just as for
// a loaded file.
HModel MdlCreateFromRecords(ModelGeometry* geometry, ModelSkeleton* skeleton, const MathVec3& position,
                            uint32_t flags) {
    return HandleFromRec<HModel>(
        HandleCreate(Construct(geometry, skeleton, position, flags, nullptr), "HModel", MODEL_KEY));
}

HModel ModelCreateSimple(const char16_t fileName[], const MathVec3& position) {
    return ModelCreate(fileName, position, 0, nullptr);
}

ModelInstance::~ModelInstance() {
    MdlReleaseParts(this);
    for (HGrTexture& blit : blits)
        if (blit) {
            GrTextureClose(blit);
            blit = nullptr;
        }
    MdlCloseSounds(this);
    MdlReleaseChildren(this);
    ImpostorDestroy(impostor);
    const uint32_t now = MdlNowMs();
    if (!composite) {
        ModelDataRelease(m_geom, now);
        ModelDataRelease(m_skel, now);
    }
    // The composite owns the records m_geom and m_skel point to, so it goes only after the parts,
    // sounds, children and impostor are released.
    composite.reset();
    // The decrement stands first in the condition so that it happens whether or not unused data is
    // kept.
    if (!--s_instanceCount && !s_keepUnused) {
        DeleteUnused();
        ModelMtlsFreeUnused();
        ModelTexShutdown();
    }
}

void ModelClose(HModel model) {
    // Called only for its check of the handle; the result is not needed.
    MdlLookup(model);
    HandleClose(HandleRecOf(model));
}

// Gives a second handle to the same instance, not a copy of it: a change made through one shows
// through the other, and each handle needs its own ModelClose.
HModel ModelDuplicate(HModel model) {
    MdlLookup(model);
    return HandleFromRec<HModel>(HandleDuplicate(HandleRecOf(model)));
}

int ModelIsReady(HModel model) {
    return (MdlLookup(model)->flags & MODEL_FLAG_READY) ? 1 : 0;
}

int ModelHasPose(HModel model) {
    return (MdlLookup(model)->flags & MODEL_FLAG_POSED) ? 1 : 0;
}

uint32_t ModelGetFlags(HModel model) {
    return MdlLookup(model)->flags;
}

uint32_t ModelGetRenderState(HModel model) {
    return MdlLookup(model)->renderState;
}

HGrModel ModelGetGrModel(HModel model) {
    return MdlLookup(model)->m_grModel;
}

void ModelSetKeepUnused(bool keep) {
    s_keepUnused = keep;
}

// Ignores s_keepUnused, so data kept after the last instance is freed here. Records that live
// instances still reference are not unused.
void ModelShutdown() {
    ModelPreloadShutdown();
    DeleteUnused();
    ModelMtlsFreeUnused();
    ModelTexShutdown();
}

uint32_t ModelGetInstanceCount() {
    return s_instanceCount;
}
