// What the checkout and its cart list decide from the cart alone: whether
// the cart may be bought, the record a checkout sends, the prices an entry
// shows and the quantity a typed text stands for.
#pragma once

#include "Game/Ui/Store/StoreNav.h"
#include "Game/Ui/Store/StorePriceText.h"

#include <cstdint>

class CShopCart;

// At least one entry, and every quantity above 0.
bool StoreCartIsComplete(const CShopCart& cart);
// Entry i (from 1) is the product id in word i and its quantity in word
// 100 + i; word 0 the count; every other word 0.
void StoreCheckoutFill(const CShopCart& cart, StoreCheckoutRequest* request);
// The prices of an entry in every currency with the list price of a sale.
StorePriceRecord StoreCartEntryPrices(const CShopCart& cart, uint32_t index);
// The quantity of a typed text: its leading decimal digits (at most four
// characters read), 0 when it starts with none.
uint32_t StoreParseQuantity(const char16_t* text);

// The colour of an entry's name by its quantity: red at 0.
constexpr uint32_t STORE_QUANTITY_COLOR_NONE = 0xFFFF0000;
constexpr uint32_t STORE_QUANTITY_COLOR = 0xFFF0F0F0;
constexpr uint32_t StoreQuantityColor(uint32_t quantity) {
    return quantity ? STORE_QUANTITY_COLOR : STORE_QUANTITY_COLOR_NONE;
}
