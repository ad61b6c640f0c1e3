// The category page of the store: the tiles of the chosen category in a
// list that slides in from the left, and two details panes that slide in
// turn from the right when an item is shown. Choosing a category shows its
// first listed item; after a purchase (STORE_PAGE_MSG_RESET) the page
// forgets its category.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t StoreCategoryPageProc(const FrameMsgHdr& hdr, void* data, void* out);

enum : uint32_t {
    STORE_PAGE_CODE_LIST = 0,
    STORE_PAGE_CODE_PANE_A = 1,
    STORE_PAGE_CODE_PANE_B = 2,
    STORE_PAGE_CODE_FLYER = 3,  // an added item's picture on its way into the cart
};
constexpr uint32_t STORE_PAGE_MSG_GET_STATE = 87;  // out: StoreCategoryPageState
struct StoreCategoryPageState {
    uint32_t category;     // 0, 1, or 2 for none
    uint32_t shown;        // STORE_NO_ITEM for none
    uint32_t activePane;   // 1 or 2
    float listTarget;      // 1 while the list is in view
};

// The list of tiles: create parameter unused; control message 84 fills it
// with a category's listing (a value), 2 empties it.
int32_t StoreCategoryListProc(const FrameMsgHdr& hdr, void* data, void* out);
constexpr uint32_t STORE_CATEGORY_LIST_MSG_FILL = 84;
// The tiles' catalogue indexes in list order.
FrameId StoreCategoryListContent(FrameId list);
