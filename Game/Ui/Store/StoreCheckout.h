// The checkout page: the cart in its compact list, the price summary and a
// line of advice. The store frame asks it for the checkout record when the
// player buys; from then a time-out runs until a reply arrives, and when it
// fires the page tells the store frame, which ends the purchase with a
// notice. The page follows the checkout replies for its readiness.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t StoreCheckoutProc(const FrameMsgHdr& hdr, void* data, void* out);

enum : uint32_t {
    STORE_CHECKOUT_CODE_CART = 0,
    STORE_CHECKOUT_CODE_SUMMARY = 3,
    STORE_CHECKOUT_CODE_ADVICE = 4,
};
constexpr uint32_t STORE_CHECKOUT_MSG_IS_READY = 86;  // out: uint32_t
// To the store frame.
enum : uint32_t {
    STORE_CHECKOUT_NOTIFY_READY = 7,    // the readiness changed
    STORE_CHECKOUT_NOTIFY_TIMEOUT = 8,  // no reply within the time-out
};
constexpr float STORE_CHECKOUT_TIMEOUT_SECONDS = 600;
// The time-out for pages made from now on (tests shorten it); 0 restores it.
void StoreCheckoutSetTimeout(float seconds);
// Whether the page's last checkout succeeded (cleared by a cart change).
bool StoreCheckoutIsReady(FrameId page);
