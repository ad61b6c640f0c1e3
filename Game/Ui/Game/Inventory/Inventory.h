// The inventory window: what the player carries, the equipment panel
// (InvEquipment.h) over one open bag at a time, chosen on the bags bar (InvBags: a button per carried bag), which also
// takes bags and items dropped on its buttons. It is the registry's row
// "Inventory" (the game view creates, shows and places it); the bag it
// shows last is remembered in the preference InventoryBag. This unit also
// carries out the windows' move and use requests for the game view.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Children of the window.
enum : uint32_t {
    INV_CODE_BAGS_BAR = 6,
    INV_CODE_EQUIPMENT = 7,
    INV_CODE_DIVIDER = 8,
    INV_CODE_ROSTER = 9,
};

// Children of the bags bar: the bag buttons 0 to 4, then the trash.
constexpr uint32_t INV_BAGS_CODE_TRASH = 5;

// Messages to the window.
enum : uint32_t {
    INV_MSG_SHOW_LAST_BAG = 84,  // the all-bags window opened: show bag 4
    INV_MSG_RESTORE = 85,        // it closed: back to the remembered bag
    INV_MSG_SHOW_BAG = 86,       // data: bag slot; shows it unless open
    INV_MSG_TOGGLE_BAG = 87,     // data: bag slot; shows it or closes it
    INV_MSG_GET_FOCUS = 19,      // out: the open bag's frame or the bags bar
    INV_MSG_GET_SHOWN = 98,      // out: the bag slot shown (21: none)
};

// Notifications to the window's parent.
enum : uint32_t {
    INV_NOTIFY_BAG_OPENED = 7,   // param: bag slot
    INV_NOTIFY_CLOSE_ALL_BAGS = 8,
    INV_NOTIFY_QUERY_ALL_BAGS = 9,  // out: u32, 1 while the all-bags window is open
    INV_NOTIFY_EQUIP_SETS = 10,     // the equipment panel's set button was pressed
};

// Hotkey actions that open bags 0 to 3, and the registry's own.
constexpr uint32_t INV_ACTION_BAG_FIRST = 178;
constexpr uint32_t INV_ACTION_BAG_LAST = 181;
constexpr uint32_t INV_TEXT_TITLE = 849;

// The bag slot the window opens first for the remembered value (0 or 22:
// none; 1 to 5 name bag slots 0 to 4). Values 6 to 21 name bags the window
// does not show (and would take its own children for bags): none, logged.
uint32_t InvRememberedBag(uint32_t value);

// What a drop on bag button T does with item X: the request the bags bar
// sends (or the move broadcast it makes); false when nothing was asked.
bool InvDropOnBagButton(uint32_t item, uint32_t targetBag, uint32_t split);

int32_t InventoryProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t InvBagsProc(const FrameMsgHdr& hdr, void* data, void* out);
uint32_t InventoryGetShownBag(FrameId window);

// The game view's half of the windows' requests: a move or split
// ({item, bag slot, slot, split}) and a use ({item, agent}).
void InvCarryOutRequest(FrameId view, uint32_t msgId, const uint32_t* words);

// The game view's half of the windows' notifications: the inventory's
// all-bags query and close, and the all-bags window's creation (the
// inventory shows bag 4) and destruction (back to the remembered bag).
bool InvOnViewNotify(FrameId view, const FrameNotifyRec& rec);

// Registers the inventory, all-bags, auxiliary, storage, upgrade and
// salvage windows on their registry rows and the view's request and notification handlers.
void InventoryInstall();
