// The auto-complete edit box: an edit box with a drop-down list of known
// strings (friends' names, recent recipients). As the player types, the
// list shows only the strings that begin with the typed text (letter case
// ignored) and the edit completes the text with the first of them, the
// completed part selected so that typing on replaces it; Up and Down walk
// the list and choosing an entry copies it into the edit. The owner feeds
// the strings. Procedure CtlEditAutoCompleteProc, a class over CtlEditProc.
// Game thread only.
#pragma once

#include "Engine/Controls/CtlEdit.h"

#include <cstdint>

// Shows the list also while the text is empty (and on focus).
constexpr uint32_t CTL_EDIT_STYLE_SHOW_ALL = 0x4000000;

enum : uint32_t {
    CTL_EDIT_AC_MSG_FEED = CTL_EDIT_MSG_EX,             // data: CtlEditAutoCompleteFeed
    CTL_EDIT_AC_MSG_GET_LIST_METRICS = CTL_EDIT_MSG_EX + 1,  // out: CtlEditAutoCompleteMetrics, asked of itself
};

// The drop-down list is the edit's child with this code.
constexpr uint32_t CTL_EDIT_AC_CHILD_LIST = 0;

// Consecutive zero-terminated strings filling length units.
struct CtlEditAutoCompleteFeed {
    const char16_t* strings;
    uint32_t reserved;
    uint32_t length;
};

// The list's look, prefilled with the defaults before the edit asks itself.
struct CtlEditAutoCompleteMetrics {
    FrameProc itemProc;
    FrameProc listProc;
    float xOffset;
    float widthAdjust;
    float gapAbove;
    float gapBelow;
    float maxHeight;
};

int32_t CtlEditAutoCompleteProc(const FrameMsgHdr& hdr, void* data, void* out);

// Feeds the known strings (consecutive zero-terminated strings filling
// length units): new ones are added, ones left out are removed, one entry
// per string whatever its letter case.
void CtlEditAutoCompleteFeedStrings(FrameId frameId, const char16_t* strings, uint32_t length);
// The drop-down list's frame list (0 while there is no list).
FrameId CtlEditAutoCompleteGetList(FrameId frameId);
