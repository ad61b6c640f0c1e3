// One cart entry as a row of the cart lists: a remove button, the quantity
// field, the item's name (red while its quantity is 0), its price label and
// a small mark. It follows the cart's broadcasts for its prices and its
// regional swap.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Create parameter: the catalogue index.
int32_t StoreCartEntryProc(const FrameMsgHdr& hdr, void* data, void* out);

enum : uint32_t {
    STORE_CART_ENTRY_MSG_GET_INDEX = 84,    // out: uint32_t
    STORE_CART_ENTRY_MSG_SET_QUANTITY = 85, // data: the quantity as a value
    STORE_CART_ENTRY_MSG_LEAVE = 86,        // the entry fades out; it stands for no index any more
};
enum : uint32_t {
    STORE_CART_ENTRY_CODE_REMOVE = 0,
    STORE_CART_ENTRY_CODE_QUANTITY = 1,
    STORE_CART_ENTRY_CODE_NAME = 2,
    STORE_CART_ENTRY_CODE_PRICE = 3,
    STORE_CART_ENTRY_CODE_MARK = 4,
};
constexpr unsigned STORE_CART_ENTRY_QUANTITY_CHARS = 3;
