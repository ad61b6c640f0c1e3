// The pages of the service window built here: buying from a merchant,
// selling to one, and the player's inventory pane the sell page shows.
// Each follows the window's page contract (VnFrame.h). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Buy page (service 1).
enum : uint32_t {
    VN_BUY_CODE_BUY = 0,
    VN_BUY_CODE_EXIT = 1,
    VN_BUY_CODE_LIST = 2,
    VN_BUY_CODE_GOLD_INV = 3,
    VN_BUY_CODE_DETAIL = 4,
    VN_BUY_CODE_HELP = 5,
    VN_BUY_CODE_GOLD_TEXT = 6,
    VN_BUY_CODE_BOX = 7,
};
int32_t VnBuyProc(const FrameMsgHdr& hdr, void* data, void* out);
// The buy page's frame list inside its scroll view.
FrameId VnBuyGetList(FrameId page);

// Sell page (service 11).
enum : uint32_t {
    VN_SELL_CODE_EXIT = 0,
    VN_SELL_CODE_SELL = 1,
    VN_SELL_CODE_DETAIL = 2,
    VN_SELL_CODE_INVENTORY = 3,
    VN_SELL_CODE_HELP = 4,
    VN_SELL_CODE_BOX = 5,
    VN_SELL_CODE_CONFIRM = 6,
};
int32_t VnSellProc(const FrameMsgHdr& hdr, void* data, void* out);

// Success sounds.
constexpr uint32_t VN_SOUND_BUY = 144759;
constexpr uint32_t VN_SOUND_SELL = 144761;
