// The agent portrait: one agent (the controlled character, a hero, another
// player or a creature) as a small figure in a frame. It wraps the
// character doll (GmDoll.h, child GM_AGENT_DOLL_CHILD_DOLL) and keeps it
// fed: appearance, the nine equipment slots, the cape, the hidden parts,
// background, camera and view; it takes dragged items (to equip them on the
// agent) and stored gold, and passes the doll's presses to its parent. The
// party roster and the commanders build on it. Procedure GmAgentDollProc;
// messages take data pointing to the words listed. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

struct GuildCape;

enum : uint32_t {
    AGENT_DOLL_STYLE_ENABLE_BACKGROUND = 0x1000,
    AGENT_DOLL_STYLE_BORDER = 0x2000,
    AGENT_DOLL_STYLE_NAME_TIP = 0x4000,
};

// Messages 84..97 belong to the doll and are never sent to the portrait.
enum : uint32_t {
    AGENT_DOLL_MSG_SET_AGENT = 98,       // agent id (0: none)
    AGENT_DOLL_MSG_SET_BACKGROUND = 99,  // ARGB, immediate; needs AGENT_DOLL_STYLE_ENABLE_BACKGROUND
    AGENT_DOLL_MSG_SET_HOVER = 100,      // on
    AGENT_DOLL_MSG_SET_SELECTED = 101,   // on
    AGENT_DOLL_MSG_SET_VIEW = 102,       // three words for the doll's input setting
    AGENT_DOLL_MSG_SET_CAPE = 103,       // const GuildCape* or null (copied)
    AGENT_DOLL_MSG_SET_CAMERA = 104,     // camera preset, immediate
    AGENT_DOLL_MSG_GET_STATE = 105,      // out: GmAgentDollState
};

enum : uint32_t {
    GM_AGENT_DOLL_CHILD_BORDER = 0,
    GM_AGENT_DOLL_CHILD_DOLL = 1,
    GM_AGENT_DOLL_CHILD_OVERLAY = 2,
};
// Notifications to the parent: a mouse button went down on the figure
// (param: the mouse record).
constexpr uint32_t GM_AGENT_DOLL_NOTIFY_PRESS = 9;
// The broadcast of an item dropped onto a portrait to be equipped: {item, agent}.
constexpr uint32_t UI_MSG_EQUIP_ITEM = 0x100001A0;
constexpr uint32_t GM_AGENT_DOLL_HIGHLIGHT_SELECTED_ART = 257163;
constexpr uint32_t GM_AGENT_DOLL_HIGHLIGHT_HOVER_ART = 265544;

// What the portrait reads of the game; each entry has a default over the
// client modules, and tests put their own in.
struct GmAgentDollWorld {
    uint32_t (*controlledAgent)();
    uint32_t (*inventoryOf)(uint32_t agent);
    uint32_t (*equipped)(uint32_t inventory, uint32_t slot, uint32_t* shown);
    uint32_t (*appearanceOf)(uint32_t agent);  // the agent's appearance word, 0 unknown
    bool (*isHero)(uint32_t agent);            // one of the player's heroes
    uint32_t (*characterFlags)();              // the controlled character's show/hide word
    uint32_t (*mapKind)();
    uint32_t (*mapFlags)();
    const GuildCape* (*playerGuildCape)();
    const char16_t* (*nameOf)(uint32_t agent);  // coded, may be null
    bool (*itemUsable)(uint32_t item);
    bool (*itemIsArmour)(uint32_t item);
    uint32_t (*carriedGold)();
    uint32_t (*storageGold)();
};
GmAgentDollWorld GmAgentDollDefaultWorld();
// Null restores the defaults.
void GmAgentDollSetWorld(const GmAgentDollWorld* world);

struct GmAgentDollState {
    uint32_t agent;
    uint32_t hiddenParts;
    uint32_t highlight;  // bit 0 hover, bit 1 selected
    bool capeOverride;
    uint32_t slotSends;  // equipment messages sent to the doll so far
};

int32_t GmAgentDollProc(const FrameMsgHdr& hdr, void* data, void* out);
GmAgentDollState GmAgentDollGetState(FrameId portrait);

// Senders.
void GmAgentDollSetAgent(FrameId portrait, uint32_t agent);
void GmAgentDollSetBackground(FrameId portrait, uint32_t argb, bool immediate);
void GmAgentDollSetHover(FrameId portrait, bool on);
void GmAgentDollSetSelected(FrameId portrait, bool on);
void GmAgentDollSetView(FrameId portrait, uint32_t a, uint32_t b, uint32_t mode);
void GmAgentDollSetCape(FrameId portrait, const GuildCape* cape);
void GmAgentDollSetCamera(FrameId portrait, uint32_t preset, bool immediate);
