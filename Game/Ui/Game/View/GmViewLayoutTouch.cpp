// The game view's touch layout (see GmViewLayoutTouch.h).
#include "Game/Ui/Game/View/GmViewLayoutTouch.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"

#include <algorithm>

namespace {

// Child codes the touch layout places.
enum : uint32_t {
    kJoystick = 84,
    kSwipe = 12,
    kProximity = 102,
    kLevel = 85,
    kHealth = 120,
    kEnergy = 119,
    kTarget = 122,
    kSkillMonitor = 113,
    kCluster = 93,
    kUpkeep = 114,
    kChat = 13,
    kCompass = 14,
    kMissionProgress = 90,
    kTaskTracker = 123,
    kButtonLeft = 94,
    kButtonRight = 95,
    kEffects = 77,
};
constexpr float kColumnWidth = 320, kButtonSize = 72;
// Against the lower edge over the full width, its height taken off below.
constexpr uint32_t kStackUp = FRAME_MARGIN_Y0 | FRAME_MARGIN_FILL_WIDTH | FRAME_MARGIN_CONSUME_HEIGHT;
// Against the upper edge over the full width, its height taken off above.
constexpr uint32_t kStackDown = FRAME_MARGIN_Y1 | FRAME_MARGIN_FILL_WIDTH | FRAME_MARGIN_CONSUME_HEIGHT;

void Place(FrameId view, uint32_t code, MathVec2 position, MathVec2 size) {
    if (const FrameId child = FrameGetChild(view, code))
        FrameSetRect(child, position, size);
}

// A narrow screen leaves a column no room: it stays a valid empty rect.
MathRect Valid(MathRect r) {
    r.x1 = std::max(r.x1, r.x0);
    r.y1 = std::max(r.y1, r.y0);
    return r;
}

void PlaceIn(FrameId view, uint32_t code, uint32_t flags, MathRect* margins, uint32_t inputMask, float width,
             float height) {
    const FrameId child = FrameGetChild(view, code);
    if (!child)
        return;
    *margins = Valid(*margins);
    FrameMarginsParams params = {};
    params.inputMask = inputMask;
    params.width = width;
    params.height = height;
    FramePlaceInMargins(child, flags, margins, &params);
}

}  // namespace

void GmViewLayoutTouch(FrameId view, float w, float h, float iconSize) {
    constexpr uint32_t kHeightExact = FrameMarginsParams::INPUT_HEIGHT_EXACT;
    constexpr uint32_t kBothExact = FrameMarginsParams::INPUT_WIDTH_EXACT | kHeightExact;
    Place(view, kJoystick, {0, 0}, {0.3f * w, h});
    Place(view, kSwipe, {0.3f * w, 0.2f * h}, {0.7f * w, 0.8f * h});
    Place(view, kProximity, {0.5f * w + 38.4f, 0.5f * h - 96}, {192, 128});

    // The centre column, from the bottom up.
    const float t = (w - kColumnWidth) / 2;
    MathRect c = Valid({t, 4, (w + kColumnWidth) / 2, h - 4});
    Place(view, kLevel, {t + 5, 4}, {310, 20});
    c.y0 += 25;
    Place(view, kHealth, {t + 5, c.y0}, {155, 20});
    Place(view, kEnergy, {t + 160, c.y0}, {155, 20});
    c.y0 += 25;
    PlaceIn(view, kTarget, kStackUp, &c, kHeightExact, 0, 32);
    c.y0 += 5;
    PlaceIn(view, kSkillMonitor, kStackUp, &c, kHeightExact, 0, 40);

    // The right column: the action cluster in the corner, the upkeep icons.
    MathRect r = {c.x1 + 4, 4, w - 4, h - 4};
    PlaceIn(view, kCluster, FRAME_MARGIN_Y0 | FRAME_MARGIN_X1 | FRAME_MARGIN_CONSUME_WIDTH, &r, kBothExact,
            384, 320);
    Place(view, kUpkeep, {w - 4 - 4.1f * iconSize, 328}, {4.1f * iconSize, 2 * iconSize + 4});

    // The left column.
    MathRect l = {4, 4, t - 4, h - 4};
    PlaceIn(view, kChat, kStackUp, &l, kHeightExact, 0, 256);
    l.y0 += 4, l.x0 += 20, l.y1 -= 36;
    PlaceIn(view, kCompass, FRAME_MARGIN_X0 | FRAME_MARGIN_Y1 | FRAME_MARGIN_CONSUME_HEIGHT, &l, kHeightExact,
            0, 176);
    l.y1 -= 4;
    PlaceIn(view, kMissionProgress, kStackDown, &l, kHeightExact, 0, 48);
    l.y1 -= 4;
    PlaceIn(view, kTaskTracker, kStackDown, &l, kHeightExact, 0, 265);

    Place(view, kButtonLeft, {0, h - kButtonSize}, {kButtonSize, kButtonSize});
    Place(view, kButtonRight, {w - kButtonSize, h - kButtonSize}, {kButtonSize, kButtonSize});

    // The effects along the top, clear of the buttons.
    MathRect b = {4, h - 75.2f, w - 4, h - 24};
    b.x1 -= kButtonSize;
    b.x0 += 0.25f * h;
    PlaceIn(view, kEffects, FRAME_MARGIN_Y1 | FRAME_MARGIN_FILL_WIDTH, &b, 0, 0, 0);
}
