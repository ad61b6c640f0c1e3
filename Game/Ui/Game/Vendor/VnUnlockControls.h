// The small controls the unlock and trainer pages share: the account
// features summary (how many of each account unlock are left, the one that
// would pay the current selection highlighted), the reward points line (the
// balance, or the cost of the selection and who pays it), and the cost text
// of a price in skill points and gold. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

// Account features summary. The frame carries style 0x1000.
enum : uint32_t {
    VN_SUMMARY_STYLE_INCLUDE_ALL = 0x1000,
    VN_SUMMARY_MSG_DEPLETED = 84,   // out: u32, 1 when nothing is left to list
    VN_SUMMARY_MSG_COST_KIND = 85,  // data: the cost kind to highlight
};
int32_t VnAccountFeaturesSummaryProc(const FrameMsgHdr& hdr, void* data, void* out);

// Reward points line: with style 0x2000 the balance, else a cost line;
// with style 0x1000 it colours itself (red when nothing or too little).
enum : uint32_t {
    VN_REWARD_STYLE_COLORED = 0x1000,
    VN_REWARD_STYLE_BALANCE = 0x2000,
    VN_REWARD_MSG_AFFORDABLE = 84,  // out: u32 (cost lines)
    VN_REWARD_MSG_SET_COST = 85,    // data: the cost
    VN_REWARD_MSG_SET_KIND = 86,    // data: the cost kind
};
int32_t VnRewardPointsProc(const FrameMsgHdr& hdr, void* data, void* out);

constexpr uint32_t VN_COLOR_LABEL = 0xFFFFEAB8;
constexpr uint32_t VN_COLOR_NORMAL = 0xFFF0F0F0;
constexpr uint32_t VN_COLOR_INACTIVE = 0xFFA0A0A0;
constexpr uint32_t VN_COLOR_WARNING = 0xFFFC423B;

// A cost in skill points (0: none) and gold, each part wrapped in the
// warning colour when warn is set and the character cannot pay it. Returns
// whether both parts can be paid.
bool VnFormatCost(TextBuffer* buffer, uint32_t gold, uint32_t skillPoints, bool warn);
