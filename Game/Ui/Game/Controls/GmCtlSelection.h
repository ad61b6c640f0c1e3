// Two small controls many game windows reuse: the selection highlight, drawn
// behind a list row (on a negative layer) while the row is hovered or
// selected, and the edit box that gives up the keyboard focus when it
// reports Enter, Escape or Tab (each kept by a style bit). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    GM_CTL_SELECTION_MSG_SET_HOVERED = 84,   // data: 0 or 1 as a value
    GM_CTL_SELECTION_MSG_SET_SELECTED = 85,  // data: 0 or 1 as a value
    GM_CTL_SELECTION_MSG_GET_STATE = 86,     // out: uint32_t, bit 0 hovered, bit 1 selected
};
enum : uint32_t {
    GM_CTL_SELECTION_HOVERED = 0x1,
    GM_CTL_SELECTION_SELECTED = 0x2,
};

// Styles of the focus-releasing edit box: keep the focus on Enter, Escape,
// Tab.
enum : uint32_t {
    GM_CTL_FOCUS_EDIT_KEEP_ON_ENTER = 0x1,
    GM_CTL_FOCUS_EDIT_KEEP_ON_ESCAPE = 0x2,
    GM_CTL_FOCUS_EDIT_KEEP_ON_TAB = 0x4,
};

int32_t GmCtlSelectionProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmCtlFocusEditProc(const FrameMsgHdr& hdr, void* data, void* out);
