// The trade cart control: one side of a trade offer as seven item slots in
// a row above a line naming what they hold. The trade window makes one
// read-only cart for the partner's items and one for the player's, into
// which the player drops items from the inventory; a stack first asks how
// many through the item split dialog. The cart tells its parent of every
// item the player puts in or takes out, and the parent keeps, takes back or
// locks. Procedures GmTradeCartProc and GmTradeCartSlotProc. Game thread
// only.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Trade/GmTradeCartText.h"

// Style: the player cannot put items in or take them out.
constexpr uint32_t TRADE_CART_STYLE_READ_ONLY = 0x1000;

// Messages from the parent.
enum : uint32_t {
    TRADE_CART_MSG_ADD = 84,              // const GmTradeCartItem*: an item that is not the player's
    TRADE_CART_MSG_KEEP = 85,             // the player's last addition was taken
    TRADE_CART_MSG_EMPTY = 86,
    TRADE_CART_MSG_TAKE_BACK = 87,        // the player's last addition goes, without a notification
    TRADE_CART_MSG_SET_READ_ONLY = 88,    // value 1 / 0
    TRADE_CART_MSG_REFUSE_REMOVALS = 89,  // value 1 / 0
    TRADE_CART_MSG_GET_MODEL = 90,        // out: const GmTradeCartModel*
};

// Notifications to the parent; the parameter is a const GmTradeCartItem*.
enum : uint32_t {
    TRADE_CART_NOTIFY_ADDED = 7,    // the player put the item in
    TRADE_CART_NOTIFY_REMOVED = 8,  // the item left its slot
};

// Children.
enum : uint32_t {
    TRADE_CART_CODE_TEXT = 0,
    TRADE_CART_CODE_SPLIT = 2,       // the quantity dialog while it is open
    TRADE_CART_CODE_SLOT_FIRST = 3,  // slot i is child 3 + i
};

// Texts of the quantity dialog.
constexpr uint32_t TRADE_CART_TEXT_SPLIT_OK = 1097, TRADE_CART_TEXT_SPLIT_PROMPT = 1098;

int32_t GmTradeCartProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmTradeCartSlotProc(const FrameMsgHdr& hdr, void* data, void* out);

// What the cart asks of the item client; null restores it.
struct GmTradeCartItems {
    bool (*validate)(uint32_t item);
    uint32_t (*quantity)(uint32_t item);  // how many the stack holds
    GmTradeCartDragged (*dragged)(uint32_t dragCode, uint32_t item);
    GmTradeCartNameFunc name;
};
void GmTradeCartSetItems(const GmTradeCartItems* items);

// The cart's slots as they stand (tests, the window).
const GmTradeCartModel& GmTradeCartGetModel(FrameId cart);
