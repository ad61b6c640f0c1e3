// The store's price label: a markup text showing a price record (both
// regional prices in the shared currency, a sale price beside its struck
// list price otherwise). The cart entries, the details pane and the price
// summary show their prices with it.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Store/StorePriceText.h"

#include <cstdint>

// Create parameter: a const StorePriceRecord* or 0 (no text yet).
int32_t StorePriceLabelProc(const FrameMsgHdr& hdr, void* data, void* out);

constexpr uint32_t STORE_PRICE_LABEL_MSG_SET = 92;  // data: const StorePriceRecord*

void StorePriceLabelSet(FrameId label, const StorePriceRecord& record);
