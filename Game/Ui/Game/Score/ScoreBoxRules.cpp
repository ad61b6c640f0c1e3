// The score boxes' rules (see ScoreBoxRules.h).
#include "Game/Ui/Game/Score/ScoreBoxRules.h"

namespace {
// Pure geometry and tests for the score boxes, with no state. The panel's position and shape
// become placement flags, and ScoreBoxSlot turns those and a box id into a rectangle, which
// ScoreBoxRectInSlot trims to the box's height.
constexpr float kGap = 8.0f;
}  // namespace

ScoreBoxRecord ScoreBoxRecordOf(const MissionScoreData& line) {
    return {line.flags, line.text1, line.value1, line.text2, line.value2, line.byte1, line.byte2};
}

// Icon numbers 11, 12, 13 and 15 are in range but count as no icon.
bool ScoreBoxIconShown(uint32_t icon) {
    return icon < SCORE_BOX_ICONS && icon != 11 && icon != 12 && icon != 13 && icon != 15;
}

bool ScoreBoxHasText(const char16_t* text) {
    return text && text[0];
}

// The comparisons are strict, so a panel centred exactly counts as left and upper, and a square
// one as wide.
uint32_t ScoreBoxPlacement(MathVec2 panelCentre, MathVec2 screenSize, MathVec2 panelSize) {
    uint32_t flags = 0;
    if (panelCentre.x > screenSize.x / 2)
        flags |= SCORE_BOX_PLACE_RIGHT;
    if (panelCentre.y < screenSize.y / 2)  // frame y grows upward
        flags |= SCORE_BOX_PLACE_LOWER;
    if (panelSize.y > panelSize.x)
        flags |= SCORE_BOX_PLACE_TALL;
    return flags;
}

MathVec2 ScoreBoxPanelMeasure(MathVec2 offered) {
    return offered.y > offered.x ? MathVec2{308, 316} : MathVec2{466, 208};
}

// Returns false, with slot untouched, for ids without a place. A tall panel uses only the right
// flag, a wide one only the lower flag.
bool ScoreBoxSlot(uint32_t boxId, uint32_t flags, MathVec2 panelSize, MathRect* slot) {
    if (boxId >= SCORE_BOX_SLOTS)
        return false;
    const bool tall = flags & SCORE_BOX_PLACE_TALL;
    const float pitch = tall ? SCORE_BOX_SLOT_H : SCORE_BOX_SLOT_W;
    // The slot's depth across the long axis, and which way the middle of
    // the screen lies from the panel's edge.
    const float depth = tall ? SCORE_BOX_SLOT_W : SCORE_BOX_SLOT_H;
    float cross;
    float inward;
    if (tall) {
        const bool right = flags & SCORE_BOX_PLACE_RIGHT;
        cross = right ? panelSize.x - SCORE_BOX_SLOT_W : 0;
        inward = right ? -1.0f : 1.0f;
    } else {
        const bool lower = flags & SCORE_BOX_PLACE_LOWER;
        cross = lower ? 0 : panelSize.y - SCORE_BOX_SLOT_H;
        inward = lower ? 1.0f : -1.0f;
    }
    const float mid = (tall ? panelSize.y : panelSize.x) / 2;
    // Centres three slots and two gaps. With a pitch of 150 and a length of 466, mid is 233 and
    // start 0, giving 0, 158 and 316.
    const float start = mid - (1.5f * pitch + kGap);
    float along = 0;
    switch (boxId) {
    case 1: along = start; break;  // the row of three
    case 0: along = start + (pitch + kGap); break;
    case 2: along = start + 2 * (pitch + kGap); break;
    case 4: along = mid - (pitch + 4); break;  // the row of two
    case 5: along = mid + 4; break;
    case 3:  // set apart toward the middle of the screen
        along = mid - pitch / 2;
        cross += inward * (depth + kGap);
        break;
    }
    const MathVec2 corner = tall ? MathVec2{cross, along} : MathVec2{along, cross};
    *slot = {corner.x, corner.y, corner.x + SCORE_BOX_SLOT_W, corner.y + SCORE_BOX_SLOT_H};
    return true;
}

// Keeps the slot's top edge, y1, so shorter boxes hang from it.
MathRect ScoreBoxRectInSlot(const MathRect& slot, float height) {
    return {slot.x0, slot.y1 - height, slot.x0 + SCORE_BOX_SLOT_W, slot.y1};
}
