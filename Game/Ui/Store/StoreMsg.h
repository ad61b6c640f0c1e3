// The store's private frame messages: the cart's broadcasts, the file cache's
// ready notice and the store frame's requests. Every store control that shows
// the cart or a picture subscribes to the ones it needs.
#pragma once

#include <cstdint>

constexpr uint32_t STORE_MSG_ADD_TO_CART = 0x20000000;         // data: catalogue index
constexpr uint32_t STORE_MSG_FILE_READY = 0x20000006;          // data: file id
constexpr uint32_t STORE_MSG_REMOVE_FROM_CART = 0x20000008;    // data: catalogue index; -1 after Clear
constexpr uint32_t STORE_MSG_UPDATE_QUANTITY = 0x20000009;     // data: StoreCartQuantity*
constexpr uint32_t STORE_MSG_CART_ITEM_REPLACED = 0x2000000c;  // data: StoreCartReplaced*
constexpr uint32_t STORE_MSG_CART_REGION_DONE = 0x2000000d;    // data: none

// The catalogue index that stands for "no item" (the first group item when
// no discount-group item is in the cart).
constexpr uint32_t STORE_NO_ITEM = 100;

struct StoreCartQuantity {
    uint32_t index;
    uint32_t quantity;
};
struct StoreCartReplaced {
    uint32_t oldIndex;
    uint32_t newIndex;
};
