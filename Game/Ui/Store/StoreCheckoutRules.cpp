// The checkout's rules over the cart (see StoreCheckoutRules.h).
#include "Game/Ui/Store/StoreCheckoutRules.h"

#include "Game/Ui/Store/StoreProductId.h"
#include "Game/Ui/Store/StoreShopCart.h"

#include <algorithm>

namespace {

// Items sold at half price show the full price as their list price.
bool HalfPriceItem(uint32_t index) {
    // These are catalogue indexes, not product ids: 7, 12 and 63 pass, 13 and 19 do not.
    return (index >= 7 && index <= 12) || index == 14 || index == 17 || (index >= 31 && index <= 36) || index == 63;
}

}  // namespace

bool StoreCartIsComplete(const CShopCart& cart) {
    const auto& entries = cart.Entries();
    // all_of is true for an empty range, so the empty cart needs its own test.
    return !entries.empty() &&
           std::all_of(entries.begin(), entries.end(), [](const CShopCart::Entry& e) { return e.quantity > 0; });
}

void StoreCheckoutFill(const CShopCart& cart, StoreCheckoutRequest* request) {
    *request = {};
    for (const CShopCart::Entry& entry : cart.Entries()) {
        // Entries beyond the record's capacity are left out, which keeps count within both arrays.
        if (request->count == STORE_CHECKOUT_ENTRIES)
            break;
        request->productIds[request->count] = StoreGetProductId(entry.record->index);
        request->quantities[request->count] = entry.quantity;
        ++request->count;
    }
}

StorePriceRecord StoreCartEntryPrices(const CShopCart& cart, uint32_t index) {
    StorePriceRecord record = {};
    cart.GetPrices(index, record.prices);
    record.currency = cart.Currency();
    // The currency indexes prices below, so an unknown one skips the sale and leaves listPrice at
    // 0.
    if (cart.IsOnSale(index, true) && record.currency < STORE_CURRENCIES) {
        // Read before GetHalfPrices overwrites the array: a full price of 10 becomes the list
        // price while prices then holds 5.
        const float price = record.prices[record.currency];
        if (HalfPriceItem(index)) {
            record.listPrice = price;
            cart.GetHalfPrices(index, record.prices);
        } else {
            record.listPrice = cart.GetListPrice(price);
        }
    }
    return record;
}

uint32_t StoreParseQuantity(const char16_t* text) {
    uint32_t value = 0;
    // Four digits cap the result at 9999, so the multiplication cannot overflow. "030" gives 30,
    // "7x" stops at 7, and null gives 0.
    for (unsigned i = 0; text && i < 4 && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value * 10 + uint32_t(text[i] - u'0');
    return value;
}
