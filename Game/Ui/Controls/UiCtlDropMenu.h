// The drop menu: a button (a toggle slot or any class given at creation)
// that opens a popup list of entries under it. When the list opens the menu
// asks its parent for the entries (UI_CTL_DROP_MENU_NOTIFY_FILL), and the
// parent adds them while it is open; choosing an entry closes the list and
// tells the parent the entry's user value. A click on the button while the
// list is open closes it without opening it again in the same frame.
// Disabling the menu closes the list. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Controls/UiCtlDropMenuEntry.h"

#include <cstdint>

// Create parameter (by address; read during the create only).
struct UiCtlDropMenuCreate {
    FrameProc buttonProc;
    uintptr_t buttonParam;
};
// An entry: the value the parent hears when it is chosen, and the entry
// frame's own create parameter.
struct UiCtlDropMenuItem {
    uintptr_t userValue;
    UiCtlDropMenuEntryParam entry;
};

enum : uint32_t {
    UI_CTL_DROP_MENU_MSG_ADD_ENTRY = 84,           // data: const UiCtlDropMenuItem*
    UI_CTL_DROP_MENU_MSG_ADD_DISABLED_ENTRY = 85,  // data: const UiCtlDropMenuItem*
    UI_CTL_DROP_MENU_MSG_ADD_SEPARATOR = 86,       // out: the separator's FrameProc, or null for a divider
    UI_CTL_DROP_MENU_MSG_GET_BUTTON = 87,          // out: FrameId
    UI_CTL_DROP_MENU_MSG_REFILL = 88,
    UI_CTL_DROP_MENU_MSG_SET_BUTTON_VALUE = 89,    // data: passed to the button as its message 85
};
enum : uint32_t {
    UI_CTL_DROP_MENU_NOTIFY_FILL = 7,    // the list opened (or is refilled): add the entries now
    UI_CTL_DROP_MENU_NOTIFY_CHOSEN = 8,  // param: the chosen entry's user value
};
enum : uint32_t {
    UI_CTL_DROP_MENU_CODE_BUTTON = 0,
    UI_CTL_DROP_MENU_CODE_LIST = 1,  // only while open
};
constexpr uint32_t UI_CTL_DROP_MENU_LIST_STYLES = 0x4028;

int32_t UiCtlDropMenuProc(const FrameMsgHdr& hdr, void* data, void* out);

bool UiCtlDropMenuIsOpen(FrameId frameId);
FrameId UiCtlDropMenuGetButton(FrameId frameId);
void UiCtlDropMenuAddEntry(FrameId frameId, const UiCtlDropMenuItem& item, bool enabled = true);
