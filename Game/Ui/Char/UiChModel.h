// The character model: the animated figure of one character outside the
// world, standing in the pre-game scene, on the selector's cards and on the
// creation screens. It is counted: the select screen makes one per
// character and hands it to the scene and the selector, each of which holds
// its own reference. The figure is the character's player composite, built
// from its appearance word; until the composite data has arrived a figure
// is a logged "no figure" state in which the model draws nothing, and it is
// built once the data is there. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlInst.h"
#include "Game/Composite/CpsApi.h"

#include <cstdint>
#include <vector>

struct UiChModel;

constexpr uint32_t UI_CH_MODEL_GROUPS = 7;
// The attachment point a card's camera looks at (the head).
constexpr uint32_t UI_CH_MODEL_ATTACH_HEAD = 39456;

// What builds a figure from an appearance word: by default the composite
// module's player composites (see Game/Composite/CpsApi.h).
struct UiChCompositeOps {
    // The figure of an appearance: its composite (null for none) and, in
    // model, a new reference of its model (null without a figure).
    HCompositePlayer (*create)(uint32_t appearance, const MathVec3& position, HModel* model);
    // True when the composite takes the new appearance in place; false: the
    // figure is built again.
    bool (*setAppearance)(HCompositePlayer composite, uint32_t appearance);
    void (*close)(HCompositePlayer composite);
    // Counts the times the figures' data arrived: a figure made without a
    // model is built again once it changes. Null: never.
    uint32_t (*generation)();
    // The scales of the shortest and the tallest figure of the appearance's
    // kind. Null: both the figure's own.
    void (*heightScales)(uint32_t appearance, float* shortest, float* tallest, float* own);
};
void UiChModelSetCompositeOps(const UiChCompositeOps* ops);  // null: composites
// Every figure one model file (a path or file-id path) with no composite
// behind it, taking every appearance in place: the stand-in figure of
// screens that do not show composites yet. Null: back to the composites.
void UiChModelUseFigureFile(const char16_t path[]);

UiChModel* UiChModelCreate();  // with one reference held
// Builds the figures made without a model before the figures' data arrived
// (see UiChCompositeOps::generation). Outside a frame's drawing: models are
// made here.
void UiChModelRebuildStale();
void UiChModelAddRef(UiChModel* model);
void UiChModelRelease(UiChModel* model);  // null is ignored
uint32_t UiChModelLiveCount();

// Builds (or re-dresses) the figure; the animation goes on where it was.
void UiChModelSetAppearance(UiChModel* model, uint32_t appearance);
uint32_t UiChModelGetAppearance(const UiChModel* model);
void UiChModelSetPosition(UiChModel* model, const MathVec3& position, const MathVec3& forward);
// Animation groups: ids of sequence groups of the figure; a group without
// ids plays group 1.
void UiChModelSetGroup(UiChModel* model, uint32_t group, uint32_t count, const uint32_t ids[]);
void UiChModelPlayGroup(UiChModel* model, uint32_t group, uint32_t flags);
// The next update starts the animation at a random point.
void UiChModelRestartAtRandom(UiChModel* model);
// Fading: the opacity moves to the target by 4 per second; at 0 nothing is
// drawn while time keeps running.
void UiChModelSetTargetOpacity(UiChModel* model, float opacity);
float UiChModelGetOpacity(const UiChModel* model);
// Advances by seconds and collects the figure's renderer models; appends
// them to out when given.
void UiChModelUpdate(UiChModel* model, float seconds, std::vector<HGrModel>* out);
// The renderer models of the last update.
void UiChModelAppendRenderModels(const UiChModel* model, std::vector<HGrModel>* out);
// The first position of an attachment point; false without a loaded
// figure or without the point.
bool UiChModelFindAttachment(UiChModel* model, uint32_t key, MathVec3* position);
float UiChModelGetScale(const UiChModel* model);  // 1 without a figure
// The figure's heights as the pre-game camera frames them: the two
// reference heights (the shortest and the tallest figure of its kind, from
// the height factors of its race, sex and profession) and its full
// height, measured over the bounds of its renderer models of the last
// update (world units, along the vertical axis). All 0 until a figure has
// been loaded and updated.
void UiChModelGetHeights(const UiChModel* model, float* ref1, float* ref2, float* height);
// The figure's model instance (not a new reference), null without one.
HModel UiChModelGetInstance(const UiChModel* model);
