// The gamepad input guide: a small list that tells a gamepad player which
// button does what around it. Windows make it with a group number; it shows
// up to seven rows of {button picture, action text} from a fixed table,
// following the gamepad modifier held and the side of the screen it is on.
// Outside gamepad input its rows keep their places and show nothing. The
// game view makes it as "InputGuide" (code 82). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t GM_INPUT_GUIDE_ROWS = 7;
constexpr uint32_t GM_INPUT_GUIDE_TABLE_ROWS = 26;
constexpr uint32_t GM_INPUT_GUIDE_MSG_SET_GROUP = 84;  // data: the group as a value
constexpr float GM_INPUT_GUIDE_ROW_WIDTH = 175, GM_INPUT_GUIDE_ROW_HEIGHT = 45;

enum : uint32_t {
    GM_INPUT_ROW_CODE_LEFT_TEXT = 1,
    GM_INPUT_ROW_CODE_RIGHT_TEXT = 2,
    GM_INPUT_ROW_CODE_PICTURE = 3,
};

struct GmInputGuideEntry {
    uint32_t button;    // gamepad button 1..20
    uint32_t textId;
    uint32_t modifier;  // 0 none, 1 or 2
    uint32_t group;
};
const GmInputGuideEntry* GmInputGuideTable();

// The table row that row `index` of a guide of `group` shows while
// `heldModifier` (0 none, 1 or 2) is held; -1 for none.
int32_t GmInputGuideLookup(uint32_t index, uint32_t group, uint32_t heldModifier);

// The held gamepad modifier (0 none) and the picture of a gamepad button,
// as the guide reads them; tests put their own in place (null restores the
// frame system's and the interface's).
struct GmInputGuideWorld {
    uint32_t (*heldModifier)();
    bool (*gamepadMode)();
    // The image list and image of a button; false when there is none.
    bool (*buttonImage)(uint32_t button, void** list, uint32_t* index);
};
void GmInputGuideSetWorld(const GmInputGuideWorld* world);

int32_t GmInputGuideProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmInputGuideRowProc(const FrameMsgHdr& hdr, void* data, void* out);

// What a row shows: its table row (-1 none), its side and whether its
// picture and text are drawn (tests).
struct GmInputGuideRowState {
    int32_t tableRow;
    bool leftSide;
    bool drawn;
};
GmInputGuideRowState GmInputGuideGetRow(FrameId row);
// The rows of a guide with a table row.
unsigned GmInputGuideShownRows(FrameId guide);
