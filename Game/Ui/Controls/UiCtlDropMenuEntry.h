// The drop-menu entry: one line of a drop menu's open list, an optional icon
// at the left and a text, lit while the pointer is over it. A release of the
// left button over the entry notifies the list (UI_CTL_DROP_MENU_ENTRY_NOTIFY_CHOSEN).
// The drop menu creates entries as items of its frame list; other callers
// may create one anywhere. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// The entry's create parameter (by address; read during the create only).
struct UiCtlDropMenuEntryParam {
    FrameProc entryProc;     // the entry's own procedure; null when it is UiCtlDropMenuEntryProc
    FrameProc iconProc;      // null: no icon
    uintptr_t iconParam;     // the icon's create parameter
    const char16_t* codedText;  // null: no text
};

enum : uint32_t {
    UI_CTL_DROP_MENU_ENTRY_CODE_ICON = 0,
    UI_CTL_DROP_MENU_ENTRY_CODE_TEXT = 1,
};
// Sent to the icon child: data 1 while the entry is enabled and under the
// pointer, else 0 (as a value).
constexpr uint32_t UI_CTL_DROP_MENU_ENTRY_ICON_MSG_HOT = 84;
constexpr uint32_t UI_CTL_DROP_MENU_ENTRY_NOTIFY_CHOSEN = 7;

int32_t UiCtlDropMenuEntryProc(const FrameMsgHdr& hdr, void* data, void* out);

// The text colour of an entry: grey when disabled, warm while hovered, else
// the normal text colour.
uint32_t UiCtlDropMenuEntryTextColor(bool enabled, bool hovered);
