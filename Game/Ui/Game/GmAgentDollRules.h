// The agent portrait's decisions, apart from its frames: the profession
// text beside a name, which armour parts the portrait hides, and what a
// dragged item or gold amount may do over it. The portrait, the name label,
// the commanders and the party windows share them.
#pragma once

#include "Engine/Text/Text.h"

#include <cstdint>

constexpr uint32_t GM_PROFESSION_TEXT_SINGLE = 825;   // "primary" (level)
constexpr uint32_t GM_PROFESSION_TEXT_DUAL = 826;     // "primary/secondary" (level)
constexpr uint32_t GM_PROFESSION_TEXT_LEVEL = 705;    // level alone
constexpr uint32_t GM_PROFESSION_TEXT_EMPTY = 1;
constexpr int32_t GM_PROFESSION_NO_LEVEL = -1;

// The profession line: abbreviations of the primary and secondary
// profession and the level (GM_PROFESSION_NO_LEVEL for none). A profession
// past the table reads as none (the constant tables log it).
TextCodedString GmProfessionTextBuild(uint32_t primary, uint32_t secondary, int32_t level);

// Hidden-part flags handed to the character doll.
enum : uint32_t {
    GM_AGENT_DOLL_HIDE_CAPE = 0x1,
    GM_AGENT_DOLL_HIDE_HELM = 0x2,
    GM_AGENT_DOLL_HIDE_COSTUME_1 = 0x4,
    GM_AGENT_DOLL_HIDE_COSTUME_2 = 0x8,
};
// Map kinds the flags depend on.
constexpr uint32_t GM_AGENT_DOLL_MAP_OUTPOST = 0;
constexpr uint32_t GM_AGENT_DOLL_MAP_GAME = 1;
// A game map whose flags word has this bit (and not the exception bit)
// hides every costume.
constexpr uint32_t GM_AGENT_DOLL_MAP_FLAG_NO_COSTUMES = 0x40000;
constexpr uint32_t GM_AGENT_DOLL_MAP_FLAG_COSTUMES_ALLOWED = 0x40000000;

struct GmAgentDollHideInput {
    bool controlled;         // the portrait shows the controlled character
    uint32_t characterFlags; // the character's show/hide word
    uint32_t mapKind;
    uint32_t mapFlags;
    bool capeOverride;       // a window put a cape of its own on the figure
};
uint32_t GmAgentDollHiddenParts(const GmAgentDollHideInput& in);

// Drop effects the portrait answers a drag with.
constexpr uint32_t GM_AGENT_DOLL_DROP_NONE = 0;
constexpr uint32_t GM_AGENT_DOLL_DROP_GOLD = 5;
constexpr uint32_t GM_AGENT_DOLL_DROP_EQUIP = 6;

struct GmAgentDollItemDrop {
    bool hasInventory;  // the agent has an inventory of its own
    bool usable;        // the item client says the item is usable
    bool armour;        // the item's equipment mask has an armour slot
    bool hero;          // the agent is one of the player's heroes
};
// Heroes take weapons only; the player's own character any usable item.
uint32_t GmAgentDollItemDropEffect(const GmAgentDollItemDrop& drop);
// Stored gold dragged onto the portrait: only the controlled character,
// and only while there is room to carry some of it.
uint32_t GmAgentDollGoldDropEffect(bool controlled, uint32_t carried, uint32_t storage);
