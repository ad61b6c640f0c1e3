// The player's inventory pane of the pages that take items from the player
// (the merchant's sell page): the equipped items and the five carried bags,
// each group under a heading and switched on or off by a row of toggle
// buttons (the bag select, whose choice for the bags is kept in boolean
// preferences). The pane keeps one selected item whenever one is shown,
// follows the item client's broadcasts as items come and go, and tells its
// page: 8 an entry was added (item id), 9 the selection changed (pointer
// to the item id, or 0), 7 an entry was double-clicked (item id).
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    VN_INVENTORY_CODE_BAGS = 0,
    VN_INVENTORY_CODE_GOLD_INV = 1,
    VN_INVENTORY_CODE_LIST = 2,
    VN_INVENTORY_CODE_GOLD_TEXT = 3,
};
enum : uint32_t {
    VN_INVENTORY_MSG_ENTRY = 84,     // data: item id; out: FrameId of its entry or 0
    VN_INVENTORY_MSG_IS_SHOWN = 85,  // data: item id; out: u32
    VN_INVENTORY_MSG_GET_SELECTED = 86,  // out: u32 item id, 0 for none
};
enum : uint32_t {
    VN_INVENTORY_NOTIFY_DOUBLE_CLICK = 7,
    VN_INVENTORY_NOTIFY_ADDED = 8,
    VN_INVENTORY_NOTIFY_SELECTION = 9,
};
constexpr uint32_t VN_BAG_SELECT_EQUIPPED_ON = 0x1000;  // bag-select style: the equipped group starts on
constexpr uint32_t VN_ITEM_TYPE_BAG = 6;
constexpr uint32_t PREF_FLAGS = 108;

// The item broadcasts the pane follows.
enum : uint32_t {
    UI_MSG_ITEM_BAG_ADDED = 0x100000e1,
    UI_MSG_ITEM_BAG_REMOVED = 0x100000e4,
    UI_MSG_ITEM_ADDED = 0x100000ec,
    UI_MSG_ITEM_EQUIPPED = 0x100000ed,
    UI_MSG_ITEM_REMOVED = 0x100000ef,
    UI_MSG_ITEM_UNEQUIPPED = 0x100000f0,
    UI_MSG_ITEM_CHANGED = 0x10000104,
};

struct VnInventoryParam {
    uint32_t bagSelectStyles;
    // Nonzero hides the item; null: every item shows.
    uint32_t (*filter)(uint32_t item, uint32_t userValue);
    uint32_t userValue;
    FrameProc entryProc;
};

// The boolean preference of a bag group: 61..64 and 79 for bags 0..4,
// PREF_FLAGS (none) for any other.
uint32_t VnBagTypeToPref(uint32_t bag);

int32_t VnPlayerInventoryProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t VnBagSelectProc(const FrameMsgHdr& hdr, void* data, void* out);
// The pane's selected item (0: none) and the group list of a bag number.
uint32_t VnPlayerInventoryGetSelected(FrameId pane);
FrameId VnPlayerInventoryGetGroupList(FrameId pane, uint32_t bag);
