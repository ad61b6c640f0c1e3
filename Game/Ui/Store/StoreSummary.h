// The price summary the checkout and the confirmation show under the cart
// once the shop priced the sale: five labelled amounts of the checkout
// reply, the optional ones only when above 0.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Store/StoreNav.h"
#include "Game/Ui/Store/StorePriceText.h"

#include <array>
#include <cstdint>

constexpr uint32_t STORE_SUMMARY_MSG_SET = 84;  // data: const StoreCheckoutReply*
constexpr unsigned STORE_SUMMARY_ROWS = 5;

struct StoreSummaryRow {
    uint32_t labelChild;
    uint32_t amountChild;
    StorePriceRecord amount;  // only the reply's currency filled
    bool shown;
};
// The rows top to bottom. A non-finite amount reads as 0 and a currency of
// 4 or more as none (nothing filled), both logged.
std::array<StoreSummaryRow, STORE_SUMMARY_ROWS> StoreSummaryRows(const StoreCheckoutReply& reply);

int32_t StoreSummaryProc(const FrameMsgHdr& hdr, void* data, void* out);
