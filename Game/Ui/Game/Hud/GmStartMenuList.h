// The start button's menu and its entries (GmStartMenuBtn.h): the menu
// stacks an entry per shown item and a divider per separator, tracks the
// entry under the pointer while the button is dragged over it, and tells
// the button what was chosen, dropped or cancelled. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Notifications of an entry to the menu and of the menu to the button.
enum : uint32_t {
    GM_START_MENU_NOTIFY_ENTRY_DROPPED = 7,  // entry: param const MathVec2* (menu); menu: const GmStartMenuDrop* (button's parent)
    GM_START_MENU_NOTIFY_ENTRY_CHOSEN = 8,   // menu: param the item
    GM_START_MENU_NOTIFY_CANCEL = 9,
};
// Children of an entry.
enum : uint32_t {
    GM_START_MENU_ENTRY_ICON = 0,
    GM_START_MENU_ENTRY_HIGHLIGHT = 1,
    GM_START_MENU_ENTRY_LABEL = 2,
    GM_START_MENU_ENTRY_KEY = 3,
};
// Child codes of the three separators.
constexpr uint32_t GM_START_MENU_CODE_SEPARATOR = 0xFFFFFFF0;
constexpr uint32_t GM_START_MENU_NO_HOVER = 17;
constexpr float GM_START_MENU_MIN_WIDTH = 180;
constexpr float GM_START_MENU_DRAG_START = 4;

// The menu's create parameter: the button (whose side mirrors the art).
int32_t GmStartMenuListProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmStartMenuEntryProc(const FrameMsgHdr& hdr, void* data, void* out);

// The item under a point of the menu's client area; 17 when none.
uint32_t GmStartMenuListItemAt(FrameId menu, MathVec2 point);
// The highlighted item (17 when none) and the number of separators made.
uint32_t GmStartMenuListHovered(FrameId menu);
uint32_t GmStartMenuListSeparators(FrameId menu);
bool GmStartMenuEntryIsHighlighted(FrameId entry);
// The measured size of an entry from its label's and key label's widths
// (0 without a key label).
MathVec2 GmStartMenuEntrySize(float labelWidth, float keyWidth);
