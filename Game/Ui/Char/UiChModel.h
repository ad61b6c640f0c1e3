// The character model: the animated figure of one character outside the
// world, standing in the pre-game scene, on the selector's cards and on the
// creation screens. It is counted: the select screen makes one per
// character and hands it to the scene and the selector, each of which holds
// its own reference. The figure comes from a composite table; until
// composite characters exist the stand-in builds every figure from one
// model file, or none (the default): "no figure" is a logged state in which
// the model draws nothing. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlInst.h"

#include <cstdint>
#include <vector>

struct UiChModel;

constexpr uint32_t UI_CH_MODEL_GROUPS = 7;
// The attachment point a card's camera looks at (the head).
constexpr uint32_t UI_CH_MODEL_ATTACH_HEAD = 39456;

// What builds a figure from an appearance word.
struct UiChCompositeOps {
    // The figure's model at the position (a new reference), or null when
    // there is none.
    HModel (*create)(uint32_t appearance, const MathVec3& position);
    // True when the model takes the new appearance in place; false: the
    // figure is built again.
    bool (*setAppearance)(HModel model, uint32_t appearance);
};
void UiChModelSetCompositeOps(const UiChCompositeOps* ops);  // null: the stand-in
// The stand-in's figure model file (a path or file-id path); null, the
// default: no figure.
void UiChModelStandInSetFile(const char16_t path[]);

UiChModel* UiChModelCreate();  // with one reference held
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
// reference heights (the shortest and the tallest figure of its kind; the
// stand-in figure has one height, so both are its own) and its full
// height, measured over the bounds of its renderer models of the last
// update (world units, along the vertical axis). All 0 until a figure has
// been loaded and updated.
void UiChModelGetHeights(const UiChModel* model, float* ref1, float* ref2, float* height);
// The figure's model instance (not a new reference), null without one.
HModel UiChModelGetInstance(const UiChModel* model);
