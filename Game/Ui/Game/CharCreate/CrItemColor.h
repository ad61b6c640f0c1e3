// The equipment colour panel "ItemColor" of the body step: one slot frame
// for each of the five visible pieces (head, torso, legs, hands, feet), each
// with the piece's icon and a picker of the eight creation dyes; the head's
// slot also has the "show head" check box. The slot the pointer is over is
// shown bright, the others faint. Picking a colour dyes the piece through the
// creation context (which throttles the requests to the server).
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

// Children of a slot frame.
enum : uint32_t {
    CR_COLOR_SLOT_SHOW_HEAD = 0,
    CR_COLOR_SLOT_ICON = 1,
    CR_COLOR_SLOT_COLORS = 2,
};
// The panel's children: slot frames 0..4, their labels 5..9.
constexpr uint32_t CR_COLOR_SLOTS = 5;

// Messages to a slot frame.
enum : uint32_t {
    CR_COLOR_SLOT_MSG_SET_DYE = 84,   // data: the dye as a value
    CR_COLOR_SLOT_MSG_SET_ITEM = 85,  // data: the item id as a value
    CR_COLOR_SLOT_MSG_REDRAW = 86,
};
// Notifications of a slot frame to the panel: 7 the show-head flag (param),
// 8 a colour picked (param: const uint32_t[2] {creation slot, colour index}).
constexpr uint32_t CR_COLOR_SLOT_NOTIFY_SHOW_HEAD = 7;
constexpr uint32_t CR_COLOR_SLOT_NOTIFY_COLOR = 8;

int32_t CrItemColorProc(const FrameMsgHdr& hdr, void* data, void* out);
