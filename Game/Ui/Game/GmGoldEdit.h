// The gold edit: an amount entered as platinum and gold in two boxes with
// spinners, kept between a minimum and a maximum that may follow what the
// player can carry, deposit or withdraw (the GOLD_EDIT_LIMIT_ styles of
// GmGoldEditValue.h as frame styles). The trade window's "GoldEditPlayer"
// and the game view's gold dialogs make it. Procedure GmGoldEditProc, no
// create parameter. Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

enum : uint32_t {
    GOLD_EDIT_CODE_GOLD = 0,      // "EditGold", 3 digits
    GOLD_EDIT_CODE_PLATINUM = 1,  // "EditPlat", 4 digits
    GOLD_EDIT_CODE_ICON_GOLD = 2,
    GOLD_EDIT_CODE_ICON_PLATINUM = 3,
    GOLD_EDIT_CODE_SPIN_GOLD = 4,
    GOLD_EDIT_CODE_SPIN_PLATINUM = 5,
};

// Messages of the parent; 87 to 90 refresh the boxes and notify nobody.
enum : uint32_t {
    GOLD_EDIT_MSG_FOLLOW = 84,       // data word: non-zero follows the gold broadcasts, 0 stops
    GOLD_EDIT_MSG_GET_VALUE = 85,    // out u32
    GOLD_EDIT_MSG_GET_MAXIMUM = 86,  // out u32
    GOLD_EDIT_MSG_SET_VALUE = 87,    // data word
    GOLD_EDIT_MSG_FILL = 88,
    GOLD_EDIT_MSG_SET_MAXIMUM = 89,  // data word
    GOLD_EDIT_MSG_SET_MINIMUM = 90,  // data word
};
// Notifications to the parent.
enum : uint32_t {
    GOLD_EDIT_NOTIFY_VALUE = 7,          // param: the new value (the player's change or a limit's)
    GOLD_EDIT_NOTIFY_MAXIMUM = 8,        // param: the new maximum after a gold change
    GOLD_EDIT_NOTIFY_BELOW_MINIMUM = 9,  // the new maximum is below the minimum
};

int32_t GmGoldEditProc(const FrameMsgHdr& hdr, void* data, void* out);
