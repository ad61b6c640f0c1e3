// The store's price texts: a price in its currency's form, and the text of a
// price label (both regional prices for currency 0, a sale price beside its
// list price otherwise). The price label, the cart and the summary use them.
#pragma once

#include "Engine/Text/Text.h"

#include <cstdint>

struct StorePriceRecord {
    float prices[4];  // by currency 0..3
    uint32_t currency;
    float listPrice;  // 0: none
};

// Pooled coded strings (see Engine/Text/Text.h).
TextCodedString StoreFormatPrice(uint32_t currency, float price);
TextCodedString StorePriceText(const StorePriceRecord& record);
