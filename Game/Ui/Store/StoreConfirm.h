// The confirmation page after a purchase: the order's number, the price
// summary of the reply, and two buttons, to go on shopping or to close the
// store.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t StoreConfirmProc(const FrameMsgHdr& hdr, void* data, void* out);

enum : uint32_t {
    STORE_CONFIRM_CODE_CONTINUE = 0,
    STORE_CONFIRM_CODE_CLOSE = 1,
    STORE_CONFIRM_CODE_TEXT = 2,
    STORE_CONFIRM_CODE_SUMMARY = 3,
};
// To the store frame.
enum : uint32_t {
    STORE_CONFIRM_NOTIFY_CLOSE = 7,
    STORE_CONFIRM_NOTIFY_CONTINUE = 8,
};
