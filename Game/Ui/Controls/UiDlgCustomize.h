// The window-customization page of the options window. Opening it asks the
// game view for its windows (UI_MSG_CUSTOMIZE_COLLECT), lays a placement
// handle over every placeable one, and lists the windows with a check box
// each that shows or hides it. "Reset" puts every window back to its
// default place, "Undo" back to where it was when the page opened; closing
// the page removes the handles (UI_MSG_CUSTOMIZE_END). Procedures
// DlgCustomizeProc and DlgCustomizeListProc (the list's content).
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

struct PrefWindowState;

// Filled by the game view: its windows, their flags and preferences.
struct UiCustomizeWindowList {
    FrameId parent;               // the parent of the windows and of the handles
    uint32_t count;
    const uint32_t* childCodes;   // count window child codes
    const uint32_t* flags;        // UI_CUSTOMIZE_WINDOW_*
    const uint32_t* prefs;        // count window preference ids
    uint32_t firstHandleCode;     // the handles' child codes start here
};
enum : uint32_t {
    UI_CUSTOMIZE_WINDOW_NOT_LISTED = 0x1,     // no check box
    UI_CUSTOMIZE_WINDOW_NOT_PLACEABLE = 0x2,  // no handle
};
// Broadcast with out = UiCustomizeWindowList*, zeroed.
constexpr uint32_t UI_MSG_CUSTOMIZE_COLLECT = 0x1000016C;

enum : uint32_t {
    DLG_CUSTOMIZE_CODE_RESET = 0,
    DLG_CUSTOMIZE_CODE_UNDO = 1,
    DLG_CUSTOMIZE_CODE_TEXT_1 = 2,
    DLG_CUSTOMIZE_CODE_TEXT_2 = 3,
    DLG_CUSTOMIZE_CODE_HEADER = 4,
    DLG_CUSTOMIZE_CODE_LIST = 5,
};

int32_t DlgCustomizeProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t DlgCustomizeListProc(const FrameMsgHdr& hdr, void* data, void* out);

// Two window states are the same place: equal flags and edges equal after
// rounding to whole units.
bool DlgCustomizeSamePlace(const PrefWindowState& a, const PrefWindowState& b);
