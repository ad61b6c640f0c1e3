// The store promotion panel "Purchase" of the character select screen: a
// picture, a headline, a body text and a button advertising one store
// offer, chosen from the account's rights and features (ActPromoOffer) when
// it is made and replaced by what the store's promotion bits name once they
// arrive. Notifies its parent 7 when the button or the panel is clicked.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    ACT_CTL_PROMO_CHILD_BUTTON = 0,
    ACT_CTL_PROMO_CHILD_HEADLINE = 1,
    ACT_CTL_PROMO_CHILD_BODY = 2,
};
enum : uint32_t {
    ACT_CTL_PROMO_MSG_SET_BITS = 84,  // data: the bits as a value
    ACT_CTL_PROMO_MSG_GET_STATE = 85, // out: ActCtlPromoState
};
struct ActCtlPromoState {
    uint32_t offer;
    uint32_t bits;
    uint32_t headline, body;  // text ids shown
    uint32_t artFile;         // the picture's art, 0 before the bits came
};

int32_t ActCtlPromoProc(const FrameMsgHdr& hdr, void* data, void* out);
