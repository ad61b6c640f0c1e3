// The store's private frame messages: the cart's broadcasts, the file cache's
// ready notice and the store frame's requests. Every store control that shows
// the cart or a picture subscribes to the ones it needs.
#pragma once

#include <cstdint>

constexpr uint32_t STORE_MSG_ADD_TO_CART = 0x20000000;         // data: catalogue index
constexpr uint32_t STORE_MSG_CATEGORY_CHANGED = 0x20000001;    // data: category 0 or 1
constexpr uint32_t STORE_MSG_CHECKOUT_COMPLETE = 0x20000002;   // data: 1 success, 0 failure
constexpr uint32_t STORE_MSG_PAGE_RESET = 0x20000003;          // data: none
constexpr uint32_t STORE_MSG_GET_CART = 0x20000004;            // out: CShopCart*
constexpr uint32_t STORE_MSG_GET_CATEGORY = 0x20000005;        // out: u32 category
constexpr uint32_t STORE_MSG_FILE_READY = 0x20000006;          // data: file id
constexpr uint32_t STORE_MSG_ITEM_SHOW_DETAILS = 0x20000007;   // data: catalogue index
constexpr uint32_t STORE_MSG_REMOVE_FROM_CART = 0x20000008;    // data: catalogue index; -1 after Clear
constexpr uint32_t STORE_MSG_UPDATE_QUANTITY = 0x20000009;     // data: StoreCartQuantity*
constexpr uint32_t STORE_MSG_SET_CATEGORY = 0x2000000a;        // data: category 0 or 1
constexpr uint32_t STORE_MSG_SHOW_PROMOTION = 0x2000000b;      // data: none
constexpr uint32_t STORE_MSG_CART_ITEM_REPLACED = 0x2000000c;  // data: StoreCartReplaced*
constexpr uint32_t STORE_MSG_CART_REGION_DONE = 0x2000000d;    // data: none

// Control messages between the store frame and its pages.
constexpr uint32_t STORE_CHECKOUT_MSG_GET = 84;  // checkout page: fills a StoreCheckoutRequest
constexpr uint32_t STORE_CONFIRM_MSG_REPLY = 84; // confirmation page: data the StoreCheckoutReply
constexpr uint32_t STORE_PAGE_MSG_RESET = 84;    // category page: back to its first item
constexpr uint32_t STORE_MSG_UPDATE_CART = 85;   // checkout page: the cart changed
constexpr uint32_t STORE_NAV_MSG_LEAVE = 86;     // navigation bar: press leave again
constexpr uint32_t STORE_NAV_MSG_CART_FULL = 87; // navigation bar: data 1 when checkout is possible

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
