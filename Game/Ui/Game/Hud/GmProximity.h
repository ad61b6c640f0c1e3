// The proximity interaction list: while a gamepad is in use, the agents
// near the player that can be used (characters to talk to, items to pick
// up) in a list with one of them selected; one key steps the selection and
// another uses it. A tracker, advanced by the game view's tick, finds the
// agents and announces them by broadcasts; the list frame ("Proximity-
// Interactions", code 102) shows them. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Broadcasts, data: const GmProximityEntry*.
constexpr uint32_t PROXIMITY_MSG_ADD = 0x10000142;
constexpr uint32_t PROXIMITY_MSG_REMOVE = 0x10000143;
constexpr uint32_t PROXIMITY_MSG_SELECT = 0x10000144;  // {0, 0}: nothing selected any more
struct GmProximityEntry {
    uint32_t agent;
    uint32_t kind;
};

// An agent joins within 138 units of the focus and leaves beyond 156.
constexpr float GM_PROXIMITY_JOIN = 138, GM_PROXIMITY_LEAVE = 156;
constexpr float GM_PROXIMITY_SCAN_SECONDS = 0.2f;
// Key actions: use the selection, select the next.
constexpr uint32_t GM_PROXIMITY_ACTION_USE = 311, GM_PROXIMITY_ACTION_NEXT = 312;
constexpr uint32_t GM_PROXIMITY_NOTIFY_USE = 7;  // to the parent, param: const GmProximityEntry*
enum : uint32_t {
    GM_PROXIMITY_CODE_HINT = 0,
    GM_PROXIMITY_CODE_LIST = 2,
};
constexpr uint32_t GM_PROXIMITY_ART_TALK = 151338, GM_PROXIMITY_ART_OTHER = 382152,
                   GM_PROXIMITY_ART_BACK = 382150;

// Kinds 2 (talk), 3 (pick up) and 5 are listed.
bool GmProximityIsListedKind(uint32_t kind);

// The tracker: one per client, advanced with the elapsed seconds.
void GmProximityTick(float elapsed);
// Every entry goes with its broadcast; with resetTimer the next scan waits
// a whole period.
void GmProximityClear(bool resetTimer);
unsigned GmProximityTrackedCount();

int32_t GmProximityListProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmProximityItemProc(const FrameMsgHdr& hdr, void* data, void* out);

// What a list shows (tests): its entries' agents in order and the selected
// index (-1: none).
unsigned GmProximityListCount(FrameId list);
uint32_t GmProximityListAgent(FrameId list, unsigned index);
int32_t GmProximityListSelected(FrameId list);
