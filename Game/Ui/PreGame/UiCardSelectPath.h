// The card carousel's geometry and movement, apart from its frame: where each
// card stands on the half-ellipse path for a scroll value, the path itself and
// its Catmull-Rom evaluation, the scroll limits, edge and wheel scrolling,
// scrolling a chosen card into view, stepping the choice with the arrow keys,
// and when each card starts to fade in. The carousel control drives these
// once per prepare pass.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/Rtl/Math.h"
#include "Base/Rtl/SmoothDamp.h"

struct UiCardSelectParams {
    float cardWidth;
    float cardHeight;
    float nearDepth;
    float farDepth;
    float captionScale;
    uint32_t visibleCards;  // card positions across the path, at least 2
};
static_assert(sizeof(UiCardSelectParams) == 24);

constexpr float UI_CARD_SELECT_CAMERA_Z = -1.3032253f;
constexpr int UI_CARD_SELECT_NONE = -1;

// Path position t of card i of n with v visible places and scroll s: cards are
// 1 / (v - 1) apart and centred on 0.5 at s = 0; 0..1 is on screen.
float UiCardSelectPathPos(unsigned index, unsigned count, unsigned visibleCards, float scroll);
bool UiCardSelectIsOnPath(float t);

// The path's v - 1 points for the frame's aspect (width / height), with the
// horizontal field of view and the width visible at the card plane. Two
// visible places make a one-point path at the left end.
void UiCardSelectSetPath(const UiCardSelectParams& params, float aspect, std::vector<MathVec3>* points,
                         float* fieldOfView, float* visibleWidth);

// Position and tangent at t (0..1) along the points.
void UiCardSelectSplineEval(unsigned count, const MathVec3 points[], float t, MathVec3* position,
                            MathVec3* tangent);

// Keeps the scroll within the range that leaves no empty place at either end;
// fewer cards than fill the path do not scroll at all.
void UiCardSelectLimitScroll(SmoothDamp* scroll, unsigned count, unsigned visibleCards);
bool UiCardSelectScrollAtRest(const SmoothDamp& scroll);
// Scrolling while the pointer rests near the left or right edge (x in -1..1).
void UiCardSelectEdgeScroll(SmoothDamp* scroll, float pointerX, unsigned visibleCards, float seconds);
void UiCardSelectWheelScroll(SmoothDamp* scroll, float amount, unsigned visibleCards);

// The scroll target that brings the selected card from near an edge to the
// second place from that edge; the current target when no move is needed.
float UiCardSelectScrollToSelected(const SmoothDamp& scroll, int selected, unsigned count, unsigned visibleCards);

// The first selectable card met stepping by direction (+1 or -1) from the
// selection with wrap-around, or UI_CARD_SELECT_NONE.
int UiCardSelectStep(const std::vector<bool>& selectable, int selected, int direction);

// Whether card i of n has started fading in after the intro's time.
bool UiCardSelectFadeStarted(unsigned index, unsigned count, float introTime);
