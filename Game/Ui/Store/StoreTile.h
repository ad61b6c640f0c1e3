// An item tile: one catalogue item as its picture and name. A click shows
// the item's category and its details (STORE_MSG_SET_CATEGORY, then
// STORE_MSG_ITEM_SHOW_DETAILS); the tile of the shown item is marked.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Create parameter: the catalogue index.
int32_t StoreTileProc(const FrameMsgHdr& hdr, void* data, void* out);

enum : uint32_t {
    STORE_TILE_MSG_GET_INDEX = 84,    // out: uint32_t
    STORE_TILE_MSG_SET_SHOWN = 85,    // data: the shown index as a value
    STORE_TILE_MSG_IS_SELECTED = 86,  // out: uint32_t
};
enum : uint32_t {
    STORE_TILE_CODE_PICTURE = 0,
    STORE_TILE_CODE_NAME = 1,
};
constexpr uint32_t STORE_TILE_STYLE_COLUMN = 0x2000;  // the picture above the name
