// The merchant's arithmetic: buy and sell prices, what the gold carried
// affords, and the quantity chooser's rules. Prices come from the server (an
// item's value and a merchant's price factor, any float), so everything is
// worked out in 64 bits: a price that does not fit, a factor that is not a
// finite number or is negative, or a cost beyond the gold carried makes the
// item unaffordable, and an amount that does not fit the request's 32-bit
// gold field is never sent. Pure functions; any thread.
#pragma once

#include <cstdint>

constexpr uint32_t VN_BUY_MAX_SINGLE = 10;     // ordinary items per purchase
constexpr uint32_t VN_BUY_MAX_STACKABLE = 250; // stackable items per purchase
constexpr uint32_t VN_ITEM_FLAG_STACKABLE = 0x80000;
constexpr uint32_t VN_ITEM_FLAG_CONFIRM_SALE = 0x20010;
constexpr uint32_t VN_QUANTITY_EDIT_CHARS = 10;

// A buy unit price: round-to-nearest(value x factor x 2). False for a factor
// that is not finite or negative, or a price beyond 64 bits.
bool VnBuyUnitPrice(uint32_t value, float factor, uint64_t* unit);
// The most the chooser offers: gold / unit (at least 1; unlimited for a
// unit of 0), capped at 250 for a stackable item, else at 10; 1 when the
// price is invalid.
uint32_t VnBuyLargest(bool priceValid, uint64_t unit, uint32_t gold, bool stackable);
// unit x quantity, false when it passes 64 bits.
bool VnCost(uint64_t unit, uint32_t quantity, uint64_t* cost);
// Whether the gold carried pays the price of the quantity.
bool VnAffordable(bool priceValid, uint64_t unit, uint32_t quantity, uint32_t gold);
// A sell unit price (the item's value).
uint64_t VnSellUnitPrice(uint32_t value);
// An amount as the request's gold field; false when it does not fit.
bool VnGoldAmount(uint64_t amount, uint32_t* gold);

// The quantity chooser: quantities are multiples of step up to maximum.
uint32_t VnQuantityClamp(uint32_t value, uint32_t step, uint32_t maximum);
// The first value at creation: like clamp, but above the maximum it is the
// maximum unrounded.
uint32_t VnQuantityInitial(uint32_t value, uint32_t step, uint32_t maximum);
// Typed text: its leading decimal digits (none: 0), saturated at the
// largest 32-bit value, then clamped.
uint32_t VnQuantityParse(const char16_t* text, uint32_t step, uint32_t maximum);
uint32_t VnQuantityDown(uint32_t value, uint32_t step, uint32_t maximum);
uint32_t VnQuantityUp(uint32_t value, uint32_t step, uint32_t maximum);
