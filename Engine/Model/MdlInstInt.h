// The object behind an HModel and the model system's internal operations
// shared by the instance units (creation, build, posing, sequences, clock,
// render update, links, collision).
#pragma once

#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrMatrix.h"
#include "Engine/Gr/Cloth/GrCloth.h"
#include "Engine/Gr/Lightning/GrLightning.h"
#include "Engine/Gr/Particle/GrCloud.h"
#include "Engine/Gr/Streak/GrStreak.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlInst.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

struct MdlAnimData;
struct MdlAnimValueTrack;

constexpr uint32_t MODEL_KEY = HandleKey("mdl ");

struct MdlPlayback {
    uint32_t flags = 0;
    int32_t time = 0;
    int32_t seq = -1;  // index into the skeleton's sequences, -1 none
};

// Playback flags.
enum : uint32_t {
    MDL_PLAY_FROM_END = 0x1,
    MDL_PLAY_NO_FADE = 0x2,
    MDL_PLAY_HOLD = 0x4,
    MDL_PLAY_FROZEN = 0x8,
    MDL_PLAY_KEEP_TIME = 0x10,
};

struct MdlOverlay {
    MdlPlayback play;
    uint32_t bone;
    float weight;
};

struct MdlActionPoint {
    MathVec3 position;
    MathVec3 direction;
    uint32_t enabled = 1;
    uint32_t key = 0;
    std::vector<HModel> children;  // each a handle the link owns
};

struct MdlSoundEmitter {
    void* sound;
    MathVec3 position;  // model space
};

// The private records of a composite instance.
struct MdlComposite {
    ModelSkeleton* source = nullptr;  // the loaded skeleton, one reference
    std::unique_ptr<ModelSkeleton> skeleton;
    std::unique_ptr<ModelGeometry> geometry;
    std::vector<std::unique_ptr<ModelSkeleton>> lineage;
    MdlComposite() = default;
    MdlComposite(const MdlComposite&) = delete;
    MdlComposite& operator=(const MdlComposite&) = delete;
    ~MdlComposite();
};

class ModelInstance : public CHandleObject {
public:
    ModelInstance() = default;
    ~ModelInstance() override;

    // What the render update of a model at rest reads comes first, so that
    // it shares as few cache lines as it can (ModelPrefetch asks for them).
    ModelGeometry* m_geom = nullptr;
    ModelSkeleton* m_skel = nullptr;
    MathVec3 position{0, 0, 0};
    MathVec3 forward{0, 1, 0};
    MathVec3 up{0, 0, -1};
    float scale = 1.0f;
    HGrModel m_grModel = nullptr;
    HGrModel m_grEffectModel = nullptr;
    uint32_t impostor = 0;  // its id, 0 none
    uint32_t flags = 0;
    uint32_t renderState = 0;
    uint32_t targetAlpha = 255, currentAlpha = 255;
    // Bit g enables visibility group g; visOn bit i records that track i
    // has its targets switched on. (In one word, a track switched off would
    // disable its own group when its number equals its group's and could
    // never come on again.)
    uint32_t visMask = 0xffffffffu;
    uint32_t visOn = 0xffffffffu;
    int32_t blendElapsed = 0;
    float blendRatio = 0;
    int32_t blendTime = 0, rampIn = 0, rampOut = 0;
    int32_t fadeStart = 0;
    MdlPlayback primary, secondary;
    // Submodel counts of m_grModel, in submodel order: geosets, clouds,
    // cloths, lightning systems, streak systems.
    uint32_t geosetCount = 0;
    uint32_t partCount = 0;  // part transforms the graphics model keeps
    struct Cloud {
        uint32_t enabled;
        HGrCloud cloud;
    };
    std::vector<Cloud> clouds;
    std::vector<HGrCloth> cloths;
    std::vector<HGrLightning> lightnings;
    // Per streak emitter: its index in its streak, its colour track (set A
    // of the own skeleton, null none) and the velocities of its two edges,
    // world directions from the last posing.
    struct StreakBinding {
        uint32_t emitter = 0;
        const MdlAnimValueTrack* color = nullptr;
        float velocity[2][3] = {};
    };
    std::vector<StreakBinding> streakBindings;
    std::vector<MdlActionPoint> m_actionPoints;
    std::vector<MdlOverlay> overlays;  // sorted by bone
    std::vector<HGrLight> lights;
    ModelMtls* m_iOpaqueMtls = nullptr;
    // Posing scratch: the bone matrices.
    std::vector<GrMatrix> parts;
    // The last walk's bone records, placement and part count. A skeleton
    // whose bones have no tracks and no effects poses the same for the same
    // placement at any time: the next pose with both alike keeps the parts
    // (the reference keeps the records' address from being reused).
    std::shared_ptr<const MdlAnimData> posedAnim;
    uint32_t posedParts = 0;
    GrMatrix posedWorld{};

    // Read by the render update of a model at rest seldom or never.
    float impostorDistanceSq = std::numeric_limits<float>::infinity();
    uint32_t linkCount = 0;
    std::vector<HGrStreak> streaks;  // one per streak system
    int32_t cloudTime = 0;
    ModelMtls* translucentMtls = nullptr;
    HGrTexture blits[MODEL_NUM_TEX_BLITIDS] = {};
    uint8_t variantIds[4] = {};
    uint32_t displayMode = 0;
    uint32_t overlayKind = 0;
    std::vector<MdlSoundEmitter> eventSounds, ambientSounds;
    std::vector<std::pair<uint32_t, uint32_t>> soundValues;  // sorted by id
    float colorParams[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0.4f, 0.4f, 0.5f, 1.0f}};
    std::unique_ptr<MdlComposite> composite;  // null unless composite
    // Posing scratch: the bone walk's matrix stack.
    std::vector<GrMatrix> boneStack;
};

ModelInstance* MdlLookup(HModel model, const char* what = "iModel");
// A composite instance over its private records; prepare runs before the
// parts are built.
HModel MdlCreateComposite(std::unique_ptr<MdlComposite> composite, const MathVec3& position, uint32_t flags,
                          const HGrTexture blits[], void (*prepare)(ModelInstance* m));
// The action point records from the skeleton (unposed, no children).
void MdlResetActionPoints(ModelInstance* m);
// An instance of loaded records (the impostor pictures' temporary models).
HModel MdlCreateFromRecords(ModelGeometry* geometry, ModelSkeleton* skeleton, const MathVec3& position,
                            uint32_t flags);

// The skeleton a playback's sequence takes its tracks from (0 = own, n =
// lineage n - 1), or null.
const ModelSkeleton* MdlPlaybackSkeleton(const ModelInstance* m, const MdlPlayback& play);
const ModelSequence* MdlPlaybackSequence(const ModelInstance* m, const MdlPlayback& play);

// The model root's part transform: geometry that names transform -1 is
// placed by part transform 0.
constexpr uint32_t MDL_ROOT_TRANSFORM = 0;

// Offsets in an 88-byte cloud record. The loader fixes the transform index
// (4), the material (8), the scale (16) and the emitter and obstacle counts
// (80, 84); the rest is the layout the content kit writes.
enum : uint32_t {
    MDL_CLOUD_FLAGS = 0,
    MDL_CLOUD_TRANSFORM = 4,
    MDL_CLOUD_MATERIAL = 8,
    MDL_CLOUD_SCALE_TRACK = 12,
    MDL_CLOUD_SCALE = 16,
    MDL_CLOUD_FORCE = 20,
    MDL_CLOUD_ACCEL = 32,
    MDL_CLOUD_DRAG = 44,
    MDL_CLOUD_LIFE = 48,
    MDL_CLOUD_FLIP_COLUMNS = 56,
    MDL_CLOUD_FLIP_ROWS = 60,
    MDL_CLOUD_FLIP_START = 64,
    MDL_CLOUD_FLIP_COUNT = 68,
    MDL_CLOUD_FLIP_FPS = 72,
};
// An 80-byte emitter record: word 0 transform, words 1-3 position, byte 16
// the action point it hangs on, then shape (20), period, size range,
// velocity, follow, radial and random speed ranges and mass range.
constexpr uint32_t MDL_EMITTER_ACTION_POINT = 16;
constexpr uint32_t MDL_EMITTER_SHAPE = 20;
uint32_t MdlEmitterShape(uint32_t fileShape);

// Build (MdlInstBuild.cpp).
void MdlBuildParts(ModelInstance* m);
void MdlReleaseParts(ModelInstance* m);
uint32_t MdlDefaultColor(const ModelInstance* m);
uint32_t MdlSubmodelMaterial(const ModelInstance* m, uint32_t submodel);
// The material of a set for a geometry material index, or null.
HGrMaterial MdlSetMaterial(const ModelMtls* set, uint32_t index);
// A sound or spawn file named by the skeleton: relative to the skeleton's
// folder when that is a disk path and the name is relative; empty when the
// skeleton was read by file id and the name is not one (MdlMayOpenName).
std::u16string MdlResolvePath(const ModelInstance* m, const std::u16string& name);

// Cloths, lightning and streaks (MdlInstEffects.cpp). Why a geometry's
// effect records cannot be built with a skeleton posing parts part
// transforms, or null.
const char* MdlCheckEffects(const ModelGeometry* g, const ModelSkeleton* s, uint32_t parts);
// The handles, after the clouds; false when the renderer refused one.
bool MdlBuildEffects(ModelInstance* m);
void MdlAppendEffectComponents(const ModelInstance* m, std::vector<const HandleRec*>* components);
void MdlReleaseEffects(ModelInstance* m);
// The material of the index-th effect submodel after the clouds.
uint32_t MdlEffectMaterial(const ModelGeometry* g, uint32_t index);
uint32_t MdlSubmodelCount(const ModelInstance* m);
uint32_t MdlClothSubmodel(const ModelInstance* m, uint32_t cloth);
// At an action point of the posing: the velocities of the streak emitters
// it carries, through the bone's matrix.
void MdlBindStreakVelocities(ModelInstance* m, uint32_t point, const GrMatrix& top);
// The frame's steps: cloths (switching their level of detail when
// simulating), lightning from the action points, streaks and their bounds.
void MdlUpdateCloths(ModelInstance* m, int32_t dt, bool simulate, const MathVec3& wind);
void MdlUpdateLightning(ModelInstance* m, int32_t dt);
void MdlUpdateStreaks(ModelInstance* m, int32_t dt);

// Posing (MdlAnimPose.cpp): the bones, action points, lights, emitters and
// part transforms from the placement on the world stack's top.
void MdlPoseSkeleton(ModelInstance* m, float blendWeight);
void MdlAnimateColors(ModelInstance* m);
void MdlAnimateConstants(ModelInstance* m);
void MdlAnimateVisibility(ModelInstance* m);
void MdlAnimateTextures(ModelInstance* m, float blendWeight);

// Sequences (MdlSeq.cpp).
float MdlAdvanceSequences(ModelInstance* m, int32_t dt);
void MdlStartPlayback(ModelInstance* m, int32_t seq, uint32_t flags);
int32_t MdlFindSequence(const ModelSkeleton* skel, uint32_t id);

// Clock and placement (MdlClock.cpp).
int32_t MdlClock();
struct MdlView {
    MathVec3 position;
    float full[3][4];
    float upright[3][4];
};
const MdlView& MdlCurrentView();
void MdlLevelOfDetail(ModelInstance* m, uint32_t updateFlags);
uint32_t MdlLodLevel(const ModelInstance* m);
void MdlPlacementBasis(const ModelInstance* m, GrMatrix* out);
bool MdlHighDetail();
uint32_t MdlNowMs();

// Render update (MdlInstUpdate.cpp).
uint32_t MdlAnimate(ModelInstance* m, int32_t dt, std::vector<HGrModel>* list, uint32_t flags);
void MdlFireSoundEvents(ModelInstance* m, int32_t seq, int32_t from, int32_t to);
void MdlFireSpawnEvents(ModelInstance* m, const MdlPlayback& play, int32_t from, int32_t to);
void MdlCloseSounds(ModelInstance* m);
void MdlSpawn(ModelInstance* m, int32_t time, uint32_t skip, uint32_t file, bool atBuild);

// Links and alpha (MdlLink.cpp).
bool MdlLink(ModelInstance* parent, uint32_t key, HModel child, uint32_t linkFlags);
enum MdlAlphaWhich { MDL_ALPHA_TARGET, MDL_ALPHA_CURRENT };
void MdlApplyAlpha(ModelInstance* m, uint32_t alpha, MdlAlphaWhich which);
void MdlApplyMaterials(ModelInstance* m);
void MdlTellFollowers(ModelInstance* m, uint32_t id);
void MdlUnlinkAt(ModelInstance* parent, MdlActionPoint* point, size_t index);
void MdlReleaseChildren(ModelInstance* m);
// Gives the child's surface emitters the parent's geosets (null parent: none).
void MdlSetSurfaceEmitters(ModelInstance* child, ModelInstance* parent);

// Overlay models (MdlOverlay.cpp): a kind's model built anew; the current
// kind's again after a build.
void MdlApplyOverlayKind(ModelInstance* m, uint32_t kind);
void MdlRebuildOverlay(ModelInstance* m);

// Materials (MdlInstMaterial.cpp).
void ModelApplyColorTint(ModelInstance* m);
void ModelBindMtlConstants(ModelInstance* m, const ModelMtls* set);
