// What the game's progress bars draw with: fill sources (images packed into
// one image list per bar class, each with a moving edge, the head, that
// slides to the bar's value), the fill model, the fallback fill of a bar
// without an image, the fade curve, the colour fade and the rate arrows.
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/GrModel.h"

#include <cstdint>
#include <vector>

struct UiCtlFillSource {
    uint32_t material;          // model material id; 0 while unloaded
    float u0, v0, u1, v1;       // the image's texture rectangle
    uint32_t width, height;     // pixels; one pixel is drawn as one unit
    uint32_t headStart, headEnd;  // pixel columns of the moving edge (the width may be negative)
};

constexpr uint32_t UI_CTL_PROGRESS_ACTION_FILLS = 4;
constexpr uint32_t UI_CTL_PROGRESS_STAT_FILLS = 18;  // FILL_SOURCE_INDICES
constexpr uint32_t UI_CTL_PROGRESS_TEAM_HEALTH_FIRST = 10;
constexpr uint32_t UI_CTL_PROGRESS_TEAM_HEALTH_TERM = 18;
constexpr uint32_t UI_CTL_PROGRESS_MISSING_FILLED = 0xFFFF00FF;
constexpr uint32_t UI_CTL_PROGRESS_MISSING_EMPTY = 0xFF800080;

// The fill sources of the action bar (4), the stat bar (18) and the
// colour-fade bar's base and marker; loaded by their class's first frame
// and released by its last.
UiCtlFillSource* UiCtlProgressActionFills();
UiCtlFillSource* UiCtlProgressStatFills();
UiCtlFillSource* UiCtlProgressFadeFills();  // [0] base, [1] marker
void UiCtlProgressActionLoadFills();
void UiCtlProgressStatLoadFills();
void UiCtlProgressFadeLoadFills();
void UiCtlProgressReleaseFills(UiCtlFillSource* fills, uint32_t count);

// The rate-arrow image list, shared by its users.
void UiCtlProgressRateArrowsAddRef();
void UiCtlProgressRateArrowsRelease();

// The quads of a fill for value over max in the rectangle: the image one
// unit per pixel with its head at the value, cut to the rectangle, its
// first and last texel columns stretched to the rectangle's edges. Returns
// the count (1 to 3).
uint32_t UiCtlProgressFillQuads(const MathRect& rect, const UiCtlFillSource& fill, uint32_t value, uint32_t max,
                                GrQuad quads[3]);
// A model of those quads (the caller's reference), null for an unloaded fill.
HGrModel UiCtlProgressBuildFill(const MathRect& rect, const UiCtlFillSource& fill, uint32_t value, uint32_t max);
// The fill of a bar without an image: magenta up to the value, purple after.
void UiCtlProgressAddMissingFill(FrameId frameId, const MathRect& rect, uint32_t value, uint32_t max, uint32_t layer,
                                 std::vector<HGrModel>* models);

// 0 at the start of a fade of duration T (t = T left), 1 at its end, smooth
// in between; 1 for T <= 0.
float UiCtlProgressFadeCurve(float remaining, float duration);
// The colour of a 0.5-second fade from a to b with t seconds left.
uint32_t UiCtlProgressLerpColor(float remaining, uint32_t a, uint32_t b);

// The rectangles of the rate arrows: |arrows| of them (positive to the
// right of the centre, negative to the left) of height h and width
// h x aspect, a gap round a text of width textWidth, stopping at the
// rectangle's edge. Room is reserved only for the arrows that fit.
void UiCtlProgressRateArrowRects(const MathRect& rect, int32_t arrows, float height, float aspect, float textWidth,
                                 std::vector<MathRect>* out);
// Adds the arrows to a layer being repainted; their models go to models
// (the caller's references) when given.
void UiCtlProgressAddRateArrows(FrameId frameId, uint32_t layer, const MathRect& rect, int32_t arrows, float height,
                                float textWidth, std::vector<HGrModel>* models);
