// The store pages' navigation bar: the cart button with its popup (the
// cart list with a checkout and a collapse button), the checkout button and
// the leave button. The popup opens by itself when the first item enters
// the cart and closes when the cart empties. It tells the store frame 84
// (go to the checkout) and 85 (leave).
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t StoreNavBarProc(const FrameMsgHdr& hdr, void* data, void* out);

enum : uint32_t {
    STORE_NAV_CODE_CART = 0,
    STORE_NAV_CODE_CHECKOUT = 1,
    STORE_NAV_CODE_LEAVE = 2,
    STORE_NAV_CODE_POPUP = 3,
};
enum : uint32_t {
    STORE_NAV_NOTIFY_CHECKOUT = 84,
    STORE_NAV_NOTIFY_LEAVE = 85,
};
constexpr uint32_t STORE_NAV_MSG_GET_POPUP = 88;  // out: float, the popup's opening 0..1 (its target)
