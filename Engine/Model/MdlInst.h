// Model instances: placed, animated copies of model files. The map, the
// agent views and the user interface's model views create instances here,
// place them, play their sequences, link them to each other's action points
// and ask every frame for the graphics models to draw. All instances of one
// file share its loaded geometry and skeleton; a file that cannot be used
// gives an instance that draws a placeholder cylinder and is not ready.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlMaterialSet.h"

#include <cstdint>
#include <vector>

HANDLE_DECLARE(HModel);  // 'mdl '

// Creation flags.
enum : uint32_t {
    MODEL_CREATE_COMPOSITE = 0x1,
    MODEL_CREATE_NO_IMPOSTOR = 0x2,
    MODEL_CREATE_NO_SOUNDS = 0x4,
    MODEL_CREATE_IMPORTANT_SOUNDS = 0x8,
    MODEL_CREATE_FULL_LOD = 0x10,
    MODEL_CREATE_SHOW_AT_ONCE = 0x20,
    MODEL_CREATE_IMPOSTOR_FLAG = 0x40,
    MODEL_CREATE_MODIFIABLE_TEXTURES = 0x80,
};

// State flags of an instance (ModelGetFlags).
enum : uint32_t {
    MODEL_FLAG_OVERLAY_BONES = 0x400,
    MODEL_FLAG_OPAQUE_ONLY = 0x1000,
    MODEL_FLAG_FOLLOW_ALPHA = 0x2000,
    MODEL_FLAG_FOLLOW_SEQUENCES = 0x4000,
    MODEL_FLAG_PLACE_ONLY = 0x8000,
    MODEL_FLAG_BLENDING = 0x10000,
    MODEL_FLAG_ORIENTED = 0x20000,
    MODEL_FLAG_ANIMATED = 0x40000,
    MODEL_FLAG_REPLACING = 0x80000,
    MODEL_FLAG_EMITTERS_STOPPED = 0x100000,
    MODEL_FLAG_DRAW_DISABLED = 0x200000,
    MODEL_FLAG_SOUND_POSITIONS = 0x400000,
    MODEL_FLAG_LINKED = 0x800000,
    MODEL_FLAG_READY = 0x1000000,
    MODEL_FLAG_POSED = 0x2000000,
    MODEL_FLAG_DIRTY = 0x4000000,
    MODEL_FLAG_IMPOSTOR = 0x8000000,
    MODEL_FLAG_CLOUDS_ACTIVE = 0x10000000,
    MODEL_FLAG_COLORS_DIRTY = 0x20000000,
    MODEL_FLAG_COLOR_ANIMS = 0x40000000,
    MODEL_FLAG_CONSTANT_ANIMS = 0x80000000,
};

// Render state bits (ModelGetRenderState).
enum : uint32_t {
    MODEL_RENDER_LOD_MASK = 0x7,
    MODEL_RENDER_CLOTH_REDUCED = 0x8,  // the cloths run their second level
    MODEL_RENDER_FADING = 0x10,
    MODEL_RENDER_SHOWN = 0x20,
    MODEL_RENDER_CLOUDS_HIDDEN = 0x40,
    MODEL_RENDER_GEOSETS_HIDDEN = 0x80,
};

// Update flags of ModelUpdateRender.
enum : uint32_t {
    MODEL_UPDATE_NO_IMPOSTOR_NEAR = 0x1,
    MODEL_UPDATE_KEEP_LOD = 0x2,
    MODEL_UPDATE_HIDE_CLOUDS = 0x4,
    MODEL_UPDATE_NO_DRAW = 0x8,
    MODEL_UPDATE_HIDE_GEOSETS = 0x10,
};

// Link flags of ModelLink.
enum : uint32_t {
    MODEL_LINK_REPLACE = 0x1,
    MODEL_LINK_OWN_ALPHA = 0x2,
    MODEL_LINK_DRAW_DISABLED = 0x4,
    MODEL_LINK_PLACE_ONLY = 0x8,
    MODEL_LINK_OWN_SEQUENCES = 0x10,
};

// Creation and shared data -----------------------------------------------------------

// fileName: a path or a file-id path. blits: null or six textures (null
// entries allowed), each duplicated into the instance. Never null.
HModel ModelCreate(const char16_t fileName[], const MathVec3& position, uint32_t flags, const HGrTexture blits[]);
HModel ModelCreateSimple(const char16_t fileName[], const MathVec3& position);
// A composite: the skeleton file's skeleton, and the placeholder until
// ModelCombineFiles gives it the combined geometry of its part files.
HModel ModelCreateComposite(const char16_t skelFileName[], const MathVec3& position, uint32_t flags,
                            const HGrTexture blits[]);
// results: null, or one word per file (the part's class flags, 0 skipped).
void ModelCombineFiles(HModel model, uint32_t count, const char16_t* const geomFileNames[], uint32_t results[]);
void ModelCombineFileIds(HModel model, uint32_t count, const uint32_t fileIds[], uint32_t results[]);
void ModelClose(HModel model);
HModel ModelDuplicate(HModel model);
int ModelIsReady(HModel model);
int ModelHasPose(HModel model);
uint32_t ModelGetFlags(HModel model);
uint32_t ModelGetRenderState(HModel model);
HGrModel ModelGetGrModel(HModel model);
// Whether unused model data survives the last instance.
void ModelSetKeepUnused(bool keep);
// Frees the unused model data, the material sets and the preload cache.
void ModelShutdown();
uint32_t ModelGetInstanceCount();

// Clock, views, level of detail and placement ------------------------------------------

void ModelTick(float seconds);
int32_t ModelGetClock();
void ModelSetClock(int32_t ticks);  // tests and fixed-clock captures
void ModelSetView(float x, float y, float z, float dx, float dy, float dz);
void ModelPushView();
void ModelPopView();
int32_t ModelAddHighDetailRef(int add);
void ModelAddFullLodRef(int add);
void ModelSetPosition(HModel model, const MathVec3& position, const MathVec3& forward, const MathVec3& up);
void ModelSetPositionForward(HModel model, const MathVec3& position, const MathVec3& forward);
void ModelSetPositionOnly(HModel model, const MathVec3& position);
void ModelSetScale(HModel model, float scale);
float ModelGetScale(HModel model);
MathVec3 ModelGetPosition(HModel model);
// The placement basis rows with the axes scaled.
void ModelPlacementRows(const MathVec3& position, const MathVec3& forward, const MathVec3& up, float scale,
                        float rows[3][4]);

// Render update ---------------------------------------------------------------------

// Advances, poses and updates the instance and appends what to draw (list
// may be null: animate only).
uint32_t ModelUpdateRender(HModel model, float seconds, std::vector<HGrModel>* list, uint32_t flags);
// Asks the memory system for what a render update of the model reads, so
// that a caller walking many models has it arrive while it updates others.
// Each step reads only what the step before asked for: take the steps in
// order, some updates apart. Changes nothing; a null model is ignored.
enum : uint32_t {
    MODEL_PREFETCH_RECORD,    // the handle's record
    MODEL_PREFETCH_INSTANCE,  // the instance
    MODEL_PREFETCH_GRAPHICS,  // its graphics model's record
    MODEL_PREFETCH_OBJECT,    // the graphics model
    MODEL_PREFETCH_PARTS,     // the graphics model's part transforms
};
void ModelPrefetch(HModel model, uint32_t step);
void ModelSetSoundValue(HModel model, uint32_t id, uint32_t value);
float ModelGetEmitterLifetime(HModel model, bool hide);
void ModelSetWind(const MathVec3& wind);

// Sequences --------------------------------------------------------------------------

struct ModelSequenceInfo {
    uint32_t id;
    float duration;
    float value;
};
struct ModelSequenceMark {
    uint8_t value;
    float seconds;
};

void ModelPlaySequence(HModel model, uint32_t seqIndex, uint32_t flags);
void ModelPlaySequenceById(HModel model, uint32_t id, uint32_t flags);
void ModelPlaySequenceBlend(HModel model, uint32_t seqIndex, float startOffset, float blendTime, float rampIn,
                            float rampOut, float ratio);
void ModelPlayOverlay(HModel model, uint32_t id, float weight, uint32_t flags);
void ModelSetOverlayPosition(HModel model, uint32_t id, float fraction);
void ModelStopOverlay(HModel model, uint32_t id);
void ModelGetSequenceRange(HModel model, uint32_t id, uint32_t* seqCount, uint32_t* seqStartIndex);
void ModelGetSequenceInfo(HModel model, uint32_t seqIndex, ModelSequenceInfo* data);
const ModelSequenceMark* ModelGetSequenceMarks(HModel model, uint32_t seqIndex, uint32_t* count);
void ModelGetSequenceIds(HModel model, std::vector<uint32_t>* sequenceArray);
// Playback state, for the agent view and tests: primary sequence index
// (-1 none) and time in ticks, and the secondary's weight source.
int32_t ModelGetPrimarySequence(HModel model);
int32_t ModelGetPrimaryTime(HModel model);
int32_t ModelGetBlendTime(HModel model);
int32_t ModelGetBlendElapsed(HModel model);
// Once per program: {id, fallback id} pairs.
void ModelSetSequenceFallbacks(uint32_t count, const uint32_t pairs[][2]);
void ModelClearSequenceFallbacks();  // program exit and tests

// Links, alpha and the model interface ------------------------------------------------

// False (with a log line) when the link is refused.
bool ModelLink(HModel parent, uint32_t key, HModel child, uint32_t linkFlags);
void ModelUnlink(HModel parent, uint32_t key, HModel child);
uint32_t ModelGetLinkCount(HModel model);
void ModelSetAlpha(HModel model, uint32_t alpha);
uint32_t ModelGetAlpha(HModel model, bool current);
void ModelFindAttachments(HModel model, uint32_t key, std::vector<MathVec3>* positions,
                          std::vector<MathVec3>* directions);
void ModelGetActionPointKeys(HModel model, std::vector<uint32_t>* keys);
int ModelGetSpecialPoint(HModel model, uint32_t kind, MathVec3* position, float* radius);
void ModelGetBlitTexture(HModel model, uint32_t slot, HGrTexture* instanceTexture, HGrTexture* sourceTexture);
void ModelSetLayer(HModel model, uint32_t layer);
// 0: the skeleton's own distance; infinity: the impostor is not used.
void ModelSetImpostorDistance(HModel model, float distance);
void ModelSetColorParam(HModel model, uint32_t index, const float value[4]);
// Material variants (ids 0 to 255), the display mode (0 normal, 1 mip
// levels, 2 complexity; 0 for any other) and blit textures; each changes the
// instance's material set.
void ModelAddVariantId(HModel model, uint32_t id);
void ModelRemoveVariantId(HModel model, uint32_t id);
int ModelSetDisplayMode(HModel model, uint32_t mode);
void ModelSetBlitTexture(HModel model, uint32_t slot, HGrTexture texture);
// Whether the materials of the instance's geosets can draw now.
int ModelMtlsAreReady(HModel model);
void ModelGetBoundsAxis(HModel model, uint32_t axis, float* radius, float* top, float* bottom);
void ModelGetFileName(HModel model, uint32_t capacity, char16_t* filename);
uint32_t ModelGetFileFlags(HModel model);
uint32_t ModelGetSkeletonClassFlags(HModel model);
uint32_t ModelGetHeaderValue(HModel model);
float ModelGetHeaderScale(HModel model);
void ModelGetSoundFiles(HModel model, uint32_t key, std::vector<std::u16string>* files);
