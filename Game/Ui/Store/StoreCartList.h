// The cart as a list of entries. The checkout page shows it compact (frame
// style STORE_CART_LIST_STYLE_COMPACT: the entries only); the navigation
// bar's popup shows it with a checkout and a collapse button. It follows the
// cart's broadcasts: an added item fades in as a new row, a removed one
// fades out, a quantity change reaches its row.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

class CShopCart;

int32_t StoreCartListProc(const FrameMsgHdr& hdr, void* data, void* out);

constexpr uint32_t STORE_CART_LIST_STYLE_COMPACT = 0x1000;
enum : uint32_t {
    STORE_CART_LIST_CODE_VIEW = 0,
    STORE_CART_LIST_CODE_CHECKOUT = 1,
    STORE_CART_LIST_CODE_COLLAPSE = 2,
};
// To the parent.
enum : uint32_t {
    STORE_CART_LIST_NOTIFY_HAS_ENTRIES = 84,  // param: 1 while the cart holds entries
    STORE_CART_LIST_NOTIFY_CHECKOUT = 85,
    STORE_CART_LIST_NOTIFY_COLLAPSE = 86,
};

// The store frame's cart (STORE_MSG_GET_CART), or null without a store.
CShopCart* StoreFindCart();
// The list's rows in order, for its owner and tests.
FrameId StoreCartListContent(FrameId list);
