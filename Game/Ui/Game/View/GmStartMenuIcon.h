// The start menu icon: the 24 x 24 button of one start menu item (create
// parameter: the item), drawn from the shared icon sheet in its four states
// (normal, highlighted, pushed, both), with the item's name as tooltip. A
// press moved 8 units starts a drag (code 10, data: the item); the parent
// hears the outcome: notification 12 {point} when the icon was dropped
// there, 10 when it was thrown away or start menu dragging was turned off,
// 11 {entered} on hover. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    GM_START_MENU_ICON_STYLE_NO_TIP = 0x1000000,
    GM_START_MENU_ICON_STYLE_DRAG_CURSORS = 0x2000000,
};
constexpr uint32_t GM_START_MENU_ICON_MSG_HIGHLIGHT = 96;  // data: 0 or 1 as a value
constexpr uint32_t GM_START_MENU_ICON_MSG_GET_IMAGE = 97;  // out: uint32_t
enum : uint32_t {
    GM_START_MENU_ICON_NOTIFY_REMOVE = 10,   // param 0
    GM_START_MENU_ICON_NOTIFY_HOVER = 11,    // param: 1 entered, 0 left
    GM_START_MENU_ICON_NOTIFY_DROPPED = 12,  // param: const MathVec2*, the point in the parent
};

int32_t GmStartMenuIconProc(const FrameMsgHdr& hdr, void* data, void* out);
// The sheet image the icon shows now.
uint32_t GmStartMenuIconGetImage(FrameId icon);
