// The store's start page: a welcome line, the promotion banner chosen by
// the account's offers (a click shows the banner's item, when it has one),
// and a row of featured upgrades under a header that opens their category.
// Also the promotion banner control and the promotion page.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t StoreStartPageProc(const FrameMsgHdr& hdr, void* data, void* out);
// Create parameter: the promotion id. A click notifies the parent 7.
int32_t StorePromoBannerProc(const FrameMsgHdr& hdr, void* data, void* out);
// The promotion page; a click on its heading notifies the store frame 7.
int32_t StorePromoPageProc(const FrameMsgHdr& hdr, void* data, void* out);

enum : uint32_t {
    STORE_START_CODE_BANNER = 0,
    STORE_START_CODE_HEADER = 1,
    STORE_START_CODE_ROW = 2,
    STORE_START_CODE_WELCOME = 4,
};
constexpr uint32_t STORE_START_FEATURED = 5;  // tiles in the row
constexpr uint32_t STORE_BANNER_MSG_GET_PROMOTION = 84;  // out: uint32_t
enum : uint32_t {
    STORE_BANNER_CODE_PICTURE = 0,
    STORE_BANNER_CODE_TITLE = 4,
    STORE_BANNER_CODE_SUBTITLE = 5,
};
constexpr uint32_t STORE_PROMO_CODE_HEADING = 5;
// The promotion page's text of a child (5..16) in a currency.
uint32_t StorePromoText(uint32_t child, uint32_t currency);
