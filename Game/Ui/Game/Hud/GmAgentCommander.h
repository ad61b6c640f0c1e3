// The agent commander: the small floating window that commands one
// companion (a hero of the player, or another agent the heads-up display
// opens it for): its portrait, effects, status bars, three AI mode buttons
// and the target button that locks the hero onto the player's target,
// unlocks it, or drops a carried bundle. The registry holds seven of them
// (AgentCommander0..6). Procedures GmAgentCommanderProc,
// GmAgentCommanderModeBtnProc and GmAgentCommanderTargetBtnProc. Game
// thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>

constexpr uint32_t GM_AGENT_COMMANDER_MODE_ART = 265563;    // 6 images, 128 x 64
constexpr uint32_t GM_AGENT_COMMANDER_TARGET_ART = 265564;  // 4 images, 128 x 32

constexpr uint32_t GM_AGENT_COMMANDER_CHILD_MODE_FIRST = 0;  // 0, 1, 2 by mode
constexpr uint32_t GM_AGENT_COMMANDER_CHILD_PORTRAIT = 3;
constexpr uint32_t GM_AGENT_COMMANDER_CHILD_EFFECTS = 4;
constexpr uint32_t GM_AGENT_COMMANDER_CHILD_ENERGY = 6;
constexpr uint32_t GM_AGENT_COMMANDER_CHILD_HEALTH = 7;
constexpr uint32_t GM_AGENT_COMMANDER_CHILD_TARGET = 8;
constexpr uint32_t GM_AGENT_COMMANDER_CHILD_EFFECTS_2 = 9;

enum : uint32_t {
    AGENT_COMMANDER_MSG_SET_AGENT = 84,  // agent id (also to the buttons)
    AGENT_COMMANDER_MSG_SET_MODE = 85,   // mode button: its mode
    AGENT_COMMANDER_MSG_GET_STATE = 86,  // window: out GmAgentCommanderState; buttons: out GmCommanderButtonState
};
// Broadcasts with the agent id: the window closes, a window takes a new
// agent, and the query whether a window is open for an agent (out word 1).
constexpr uint32_t UI_MSG_AGENT_COMMANDER_CLOSED = 0x10000184;
constexpr uint32_t UI_MSG_AGENT_COMMANDER_QUERY = 0x10000185;
constexpr uint32_t UI_MSG_AGENT_COMMANDER_AGENT = 0x10000186;
constexpr uint32_t GM_AGENT_COMMANDER_NOTIFY_CLOSED = 7;
constexpr uint32_t GM_AGENT_COMMANDER_NOTIFY_CREATED = 8;

struct GmAgentCommanderState {
    uint32_t agent;
    std::u16string title;  // coded
};
struct GmCommanderButtonState {
    uint32_t image;
    bool enabled;
    std::u16string tooltip;  // coded, empty for none
};

int32_t GmAgentCommanderProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmAgentCommanderModeBtnProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmAgentCommanderTargetBtnProc(const FrameMsgHdr& hdr, void* data, void* out);

void GmAgentCommanderSetAgent(FrameId commander, uint32_t agent);
GmAgentCommanderState GmAgentCommanderGetState(FrameId commander);
// A mode or target button's (or a pet commander button's) state.
GmCommanderButtonState GmCommanderButtonGetState(FrameId button);
