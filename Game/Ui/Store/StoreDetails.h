// The details pane of one catalogue item: its description (with its
// pictures), its price with a struck list price on sale, and the button
// that adds it to the cart or a red line that says why it cannot be added.
// It follows the cart's broadcasts so its button and prices always match
// the cart. Adding tells the parent 7 with a StoreFlyRecord.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t StoreDetailsProc(const FrameMsgHdr& hdr, void* data, void* out);

constexpr uint32_t STORE_DETAILS_MSG_SHOW = 84;       // data: the catalogue index as a value
constexpr uint32_t STORE_DETAILS_MSG_GET_SHOWN = 86;  // out: uint32_t, STORE_NO_ITEM for none
enum : uint32_t {
    STORE_DETAILS_CODE_ADD = 0,
    STORE_DETAILS_CODE_REASON = 2,
    STORE_DETAILS_CODE_PRICE = 3,
    STORE_DETAILS_CODE_DESCRIPTION = 6,
    STORE_DETAILS_CODE_SKILLS_TOGGLE = 7,  // a skill pack's button that shows or hides its list
    STORE_DETAILS_CODE_SKILLS = 8,         // the pack's skill list (StoreSkillListFrame.h)
};
constexpr uint32_t STORE_DETAILS_NOTIFY_ADDED = 7;  // param: const StoreFlyRecord*

// What flies into the cart: the picture and where it starts, in the pane.
struct StoreFlyRecord {
    uint32_t fileId;
    float startX, startY, startW, startH;
    float endX, endY, endW, endH;
};

// The text id of a reason the cart refuses an item (0: the line is hidden).
uint32_t StoreDetailsReasonText(uint32_t reason);
