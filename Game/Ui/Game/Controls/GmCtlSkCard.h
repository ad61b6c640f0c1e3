// The skill card: one skill's icon, name, optional tag, stat badges and
// full description (at the agent's rank with an agent, the whole range
// without), placed by the forms "GmCtlSkList-Description-NoTag" and
// "GmCtlSkList-Description-Tag". The skill list shows one for its
// selection and the skill placement window one for the offered skill. It
// can be dragged out as a skill when its owner allows. Procedure
// GmCtlSkCardProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    GM_CTL_SKILL_CARD_MSG_SET_AGENT = 84,  // data: agent id as a value
    GM_CTL_SKILL_CARD_MSG_SET_FLAGS = 85,  // data: entry flags as a value
    GM_CTL_SKILL_CARD_MSG_SET_SKILL = 86,  // data: skill id as a value, 0 none
};
// Notifications to the owner.
enum : uint32_t {
    GM_CTL_SKILL_CARD_NOTIFY_DRAG_SIZE = 7,  // out: float[2], starts {56, 56}
    GM_CTL_SKILL_CARD_NOTIFY_MAY_DRAG = 8,   // out: uint32_t, starts 0; non-zero allows
};
enum : uint32_t {
    GM_CTL_SKILL_CARD_CODE_ICON = 0,
    GM_CTL_SKILL_CARD_CODE_COST = 1,
    GM_CTL_SKILL_CARD_CODE_ACTIVATION = 2,
    GM_CTL_SKILL_CARD_CODE_RECHARGE = 3,
    GM_CTL_SKILL_CARD_CODE_UPKEEP = 4,
    GM_CTL_SKILL_CARD_CODE_DESCRIPTION = 5,
    GM_CTL_SKILL_CARD_CODE_TAG = 6,
    GM_CTL_SKILL_CARD_CODE_NAME = 7,
};

int32_t GmCtlSkCardProc(const FrameMsgHdr& hdr, void* data, void* out);
// The description's markup text inside the card's scroll view.
FrameId GmCtlSkCardGetDescription(FrameId card);
