// The party roster: a row of agent portraits, the player's own character
// followed by the heroes this player owns in the party, padded with empty
// cells up to eight. Clicking a portrait selects its agent; the selection
// is shared by every roster of the client, so windows that edit one agent
// at a time follow the same agent. A window reads the selection with
// GmPosseRosterGetSelected and hears of changes by the notification
// GM_ROSTER_NOTIFY_SELECTED (param: the new agent) or the broadcast
// UI_MSG_ROSTER_SELECTION_CHANGED; the parent hears of the cells changing
// by GM_ROSTER_NOTIFY_CELLS. Procedure GmPosseRosterProc.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/GmPosseRosterRules.h"

#include <cstdint>
#include <vector>

enum : uint32_t {
    GM_ROSTER_MSG_GET_SELECTED = 84,  // out: uint32_t
    GM_ROSTER_MSG_SELECT = 85,        // agent id
    GM_ROSTER_MSG_GET_AGENTS = 86,    // out: std::vector<uint32_t>, the agents with cells in order
};
constexpr uint32_t GM_ROSTER_NOTIFY_SELECTED = 7;
constexpr uint32_t GM_ROSTER_NOTIFY_CELLS = 8;  // param: the number of agent cells, after each change
constexpr uint32_t UI_MSG_ROSTER_SELECTION_CHANGED = 0x100001B3;

// What the roster reads of the game; defaults over the client modules.
struct GmPosseRosterWorld {
    uint32_t (*playerId)();
    uint32_t (*playerAgent)();
    uint32_t (*controlledAgent)();
    void (*ownPartyHeroes)(std::vector<GmRosterHero>* heroes);
};
GmPosseRosterWorld GmPosseRosterDefaultWorld();
void GmPosseRosterSetWorld(const GmPosseRosterWorld* world);  // null: the defaults

int32_t GmPosseRosterProc(const FrameMsgHdr& hdr, void* data, void* out);
uint32_t GmPosseRosterGetSelected(FrameId roster);
void GmPosseRosterSelect(FrameId roster, uint32_t agent);
// The agents with cells, in order (tests and windows).
std::vector<uint32_t> GmPosseRosterGetAgents(FrameId roster);
// The shared selection (0 while no roster lives).
uint32_t GmPosseRosterSharedSelection();
