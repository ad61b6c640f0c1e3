// The bag control: one bag of the current character as a grid of item
// slots (InvSlot.h), one per slot of the bag, following the item client's
// broadcasts for its bag and turning the slots' drops and double-clicks
// into the player's requests. The inventory window shows one at a time,
// the all-bags window all carried bags stacked, the storage its panes.
// The create parameter is the bag slot. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <vector>

// Styles.
enum : uint32_t {
    INV_BAG_STYLE_NO_CAPTION = 0x1000,
    INV_BAG_STYLE_FIT_COLUMNS = 0x2000,  // as many columns as fit, at least 5
    INV_BAG_STYLE_COLLAPSED = 0x4000,    // no background; continues the previous bag's last row
};

enum : uint32_t {
    INV_BAG_MSG_MOVE_IN = 84,  // data: InvSlotDrop*; into any slot of this bag
    INV_BAG_MSG_FIRST_SLOT = 19,
};

// Notifications to the parent.
enum : uint32_t {
    INV_BAG_NOTIFY_DRAG_ENDED = 7,
    INV_BAG_NOTIFY_RESIZED = 8,
};

constexpr uint32_t INV_BAG_SLOT_CODE_FIRST = 2;  // slot i is child i + 2
constexpr uint32_t INV_BAG_COLUMNS = 5;
constexpr float INV_BAG_COLUMN_STEP = 41.0f;
constexpr float INV_BAG_ROW_STEP = 50.0f;
constexpr uint32_t INV_SLOT_ANY = 255;

// The grid: columns for a width, the first row's column offset of a
// collapsed bag (r), where each slot lies in a frame of width W and height
// H (lower-left corners), and the size the bag asks for.
uint32_t InvBagColumns(float width, uint32_t styles);
uint32_t InvBagRowOffset(uint32_t styles, uint32_t columns, uint32_t slotsBefore);
std::vector<MathVec2> InvBagLayout(float width, float height, uint32_t styles, uint32_t slotCount,
                                   uint32_t slotsBefore);
MathVec2 InvBagMeasure(float width, uint32_t styles, uint32_t slotCount, uint32_t slotsBefore);

// The move a drop into a bag asks the game view for: split only when asked
// and the stack holds 2 or more.
void InvBroadcastMove(uint32_t item, uint32_t bag, uint32_t slot, uint32_t split);

int32_t InvBagProc(const FrameMsgHdr& hdr, void* data, void* out);
// The bag slot a bag control shows (INV_BAG_NONE when not a bag control)
// and its items by slot.
uint32_t InvBagGetBag(FrameId bag);
std::vector<uint32_t> InvBagGetItems(FrameId bag);
