// The toggle slot: a 24-unit square that a click toggles on and off, lit
// while highlighted or under the pointer. It draws nothing itself: it asks
// the classes above it to paint its parts by paint mode (the game slots and
// the drop menu's button answer), and tells its parent of each toggle.
// Frame style UI_CTL_TOGGLE_SLOT_STYLE_STATIC leaves out the background and
// ignores the mouse. Create parameter: the slot's value. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t UI_CTL_TOGGLE_SLOT_STYLE_STATIC = 0x1000;

enum : uint32_t {
    UI_CTL_TOGGLE_SLOT_MSG_SET_HIGHLIGHT = 84,  // data: 0 or 1 as a value
    UI_CTL_TOGGLE_SLOT_MSG_SET_VALUE = 85,      // data: the value
    UI_CTL_TOGGLE_SLOT_MSG_SET_TOGGLED = 86,    // data: 0 or 1 as a value; no notification
};
enum : uint32_t {
    UI_CTL_TOGGLE_SLOT_NOTIFY_OFF = 7,  // param: the FrameMouseRec of the click
    UI_CTL_TOGGLE_SLOT_NOTIFY_ON = 8,
};
// Paint modes asked of the frame (FramePaint kind); the value rides in the
// request's extra word.
enum : uint32_t {
    UI_CTL_TOGGLE_SLOT_PAINT_OFF = 1,         // layer 0
    UI_CTL_TOGGLE_SLOT_PAINT_ON = 2,          // layer 0
    UI_CTL_TOGGLE_SLOT_PAINT_HIGHLIGHT = 3,   // layer 2, while off and lit
    UI_CTL_TOGGLE_SLOT_PAINT_VALUE_OFF = 4,   // layer 1
    UI_CTL_TOGGLE_SLOT_PAINT_VALUE_ON = 5,    // layer 1
};
constexpr float UI_CTL_TOGGLE_SLOT_SIZE = 24.0f;

int32_t UiCtlToggleSlotProc(const FrameMsgHdr& hdr, void* data, void* out);

bool UiCtlToggleSlotIsToggled(FrameId frameId);
bool UiCtlToggleSlotIsHighlighted(FrameId frameId);
