// The agent status dots: a short right-aligned row of tiny icons beside an
// agent's name in the party and target panels: up to four state dots from
// the character's state flags and the combo icon of its combo state. Only
// characters show anything. The views are read through the skill world
// (GmSkHelpers.h). Procedure GmAgentStatusDotProc; mouse input is off.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t GM_STATUS_DOT_ART = 143004;        // 4 images of 16 x 16 in 32 x 32
constexpr uint32_t GM_STATUS_DOT_COMBO_ART = 164481;  // 3 images of 16 x 16 in 32 x 32

enum : uint32_t {
    AGENT_STATUS_DOT_MSG_SET_AGENT = 84,  // agent id (0: none)
};
// Broadcasts the row follows: {agent, state flags, changed mask} and
// {agent, combo state}.
constexpr uint32_t UI_MSG_AGENT_MARK = 0x10000009;
constexpr uint32_t UI_MSG_AGENT_STATE_CHANGED = 0x1000000A;

int32_t GmAgentStatusDotProc(const FrameMsgHdr& hdr, void* data, void* out);
void GmAgentStatusDotSetAgent(FrameId dots, uint32_t agent);
// Bit i set when child i shows (GmAgentStatusDotRules.h).
uint32_t GmAgentStatusDotShown(FrameId dots);
