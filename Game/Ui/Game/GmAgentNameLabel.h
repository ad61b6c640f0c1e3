// The agent name label: one row with an agent's profession line and its
// name, kept current by the agent broadcasts (created, level, professions,
// character data). The party and target panels and the party tags over
// agents make it. Names come from the character, gadget and item clients
// (through GmAgentNameLabelWorld), levels, kinds and professions from the
// agent views through the skill world (GmSkHelpers.h). Procedure
// GmAgentNameLabelProc; it takes no mouse input. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

enum : uint32_t {
    AGENT_NAME_LABEL_STYLE_NO_LEVEL = 0x1000,
    AGENT_NAME_LABEL_STYLE_NO_NAME = 0x2000,      // the profession line only
    AGENT_NAME_LABEL_STYLE_TRANSLUCENT = 0x4000,  // opacity 0.5
    AGENT_NAME_LABEL_STYLE_ANY_AGENT = 0x8000,    // any agent counts as a character
};

enum : uint32_t {
    AGENT_NAME_LABEL_MSG_SET_AGENT = 84,        // agent id
    AGENT_NAME_LABEL_MSG_SET_COLOR = 85,        // third colour of both texts
    AGENT_NAME_LABEL_MSG_SET_LIVE = 86,         // 0 freezes the texts, non-zero refreshes them
    AGENT_NAME_LABEL_MSG_SET_OPTIONS = 87,      // markup options of both texts
    AGENT_NAME_LABEL_MSG_SET_PLAYER = 88,       // player id: that player's agent
    AGENT_NAME_LABEL_MSG_SET_NAME = 89,         // coded text
    AGENT_NAME_LABEL_MSG_SET_PROFESSION = 90,   // {primary, secondary, int32 level}
    AGENT_NAME_LABEL_MSG_SET_TEXT_STYLE = 91,   // text style of both texts
};

enum : uint32_t {
    GM_AGENT_NAME_LABEL_CHILD_NAME = 0,
    GM_AGENT_NAME_LABEL_CHILD_PROFESSION = 1,
};
constexpr float GM_AGENT_NAME_LABEL_GAP = 6;

// Names the label reads; each entry has a default over the client modules,
// and tests put their own in. Null results mean no name.
struct GmAgentNameLabelWorld {
    TextCodedString (*playerName)(uint32_t player);
    uint32_t (*playerAgent)(uint32_t player);
    const char16_t* (*agentName)(uint32_t agent);   // a character's, coded
    const char16_t* (*gadgetName)(uint32_t agent);  // coded
    TextCodedString (*itemName)(uint32_t agent);    // the short name of the item the agent shows
};
GmAgentNameLabelWorld GmAgentNameLabelDefaultWorld();
// Null restores the defaults.
void GmAgentNameLabelSetWorld(const GmAgentNameLabelWorld* world);

int32_t GmAgentNameLabelProc(const FrameMsgHdr& hdr, void* data, void* out);

// The profession line of an agent as its view knows it, with the level or
// without.
TextCodedString GmAgentDollGetProfessionText(uint32_t agent, bool withLevel);

// Senders.
void GmAgentNameLabelSetAgent(FrameId label, uint32_t agent);
void GmAgentNameLabelSetPlayer(FrameId label, uint32_t player);
void GmAgentNameLabelSetLive(FrameId label, bool live);
