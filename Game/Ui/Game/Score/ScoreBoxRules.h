// The score boxes' rules: a box's record as the mission client's score line
// carries it, which icons show, and where the panel puts up to six boxes in
// its two patterns (a row of three and a row of two with one set apart, or
// the same down a screen edge), mirrored by the screen half it stands in.
#pragma once

#include "Base/Rtl/Math.h"
#include "Game/Mission/MissionTeams.h"

#include <cstdint>

enum : uint32_t {
    SCORE_BOX_FLAG_LABEL_STYLE = 0x1,  // the label in text style 10
    SCORE_BOX_FLAG_COUNTDOWN = 0x2,    // the line's timer, counted down
    SCORE_BOX_FLAG_TOOLTIP = 0x4,
};
// Placement flags of the panel.
enum : uint32_t {
    SCORE_BOX_PLACE_RIGHT = 0x1,  // the panel's centre in the right half of the screen
    SCORE_BOX_PLACE_LOWER = 0x2,  // in the lower half
    SCORE_BOX_PLACE_TALL = 0x4,   // taller than wide
};
constexpr uint32_t SCORE_BOX_ICONS = 18;
constexpr float SCORE_BOX_ICON_PX = 52.0f;
constexpr float SCORE_BOX_SLOT_W = 150.0f, SCORE_BOX_SLOT_H = 100.0f;
constexpr uint32_t SCORE_BOX_SLOTS = 6;  // box ids 0..5 have a place

// A box as it reads a score line: the first text is the second line under
// the label, the second text the label; the two bytes are the icon and the
// team colour that tints it.
struct ScoreBoxRecord {
    uint32_t flags;
    const char16_t* subLabel;  // coded text; null or empty: none
    uint32_t subLabelColor;
    const char16_t* label;
    uint32_t labelColor;
    uint32_t icon;
    uint32_t teamColor;
};
ScoreBoxRecord ScoreBoxRecordOf(const MissionScoreData& line);

bool ScoreBoxIconShown(uint32_t icon);
bool ScoreBoxHasText(const char16_t* text);

uint32_t ScoreBoxPlacement(MathVec2 panelCentre, MathVec2 screenSize, MathVec2 panelSize);
// The panel's size for an offered size.
MathVec2 ScoreBoxPanelMeasure(MathVec2 offered);
// The slot of a box id in a panel of the size laid out with the flags
// (frame units, y upward); false for an id without a place.
bool ScoreBoxSlot(uint32_t boxId, uint32_t flags, MathVec2 panelSize, MathRect* slot);
// A box measured `height` high hangs from the top of its slot.
MathRect ScoreBoxRectInSlot(const MathRect& slot, float height);
