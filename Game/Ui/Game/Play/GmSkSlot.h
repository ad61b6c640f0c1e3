// The skill slot: one hotkey of one agent's skill bar (the controlled
// character or a hero) as a control. It shows the hotkey's skill through a
// skill image child and keeps no skill state of its own: it reads the
// hotkey from the slot world (GmSkSlotWorld, the character client in the
// running client) and refreshes on the character client's bar broadcasts.
// A press uses, drags or toggles the skill (GmSkSlotPress); a skill
// dragged onto the slot is placed from a skills list (GmSkSlotPlace) or
// swapped with the bar hotkey it came from; a bar skill dropped where it is
// thrown away (drop result 5) empties its hotkey. The create parameter is
// the hotkey index 0..7. A slot holding a skill carries the skill's tip
// (GmSkSlotTip), with the hero AI hint on a hero's hotkey. Procedure
// GmSkSlotProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/GmTipSkillText.h"
#include "Game/Ui/Game/Play/GmSkSlotRules.h"

#include <cstdint>

enum : uint32_t {
    GM_SK_SLOT_MSG_SET_AGENT = 84,  // value: agent id, 0 none
    GM_SK_SLOT_MSG_SET_MODE = 85,   // GmSkSlotMode
    GM_SK_SLOT_MSG_GET_TIP = 86,    // out: TipSkillMsgCreate; answers 1 while the slot has a tip (tests)
};
enum : uint32_t {
    GM_SK_SLOT_STYLE_ALWAYS_TIP = 0x1000,
    GM_SK_SLOT_STYLE_DECK_BUILDER_BUTTON = 0x2000,
    GM_SK_SLOT_STYLE_USE_ON_CLICK = 0x4000,
    GM_SK_SLOT_STYLE_NO_HOTKEY = 0x8000,
};
constexpr uint32_t GM_SK_SLOT_CODE_IMAGE = 2;
// Drop results: refused, taken by a slot, thrown away.
constexpr int32_t GM_SK_DROP_REFUSED = 0, GM_SK_DROP_TAKEN = 3, GM_SK_DROP_THROWN_AWAY = 5;
constexpr uint32_t GM_SK_SLOT_KEY_ACTION_FIRST = 164;  // skill 1 of the controlled character
enum : uint32_t {
    UI_MSG_DECK_BUILDER_OPEN = 0x10000190,       // value: the agent
    UI_MSG_QUERY_HERO_SKILL_TOGGLE = 0x1000019E,  // out: uint32_t, 1 while the toggle key is held
};

struct GmSkSlotMode {
    uint32_t edge, type;  // edge below 4, type below 2
};

// The slot world in the running client: the character client's hotkeys,
// copies and bar requests, the account's unlocks, the mission client's map.
GmSkSlotWorld GmSkSlotWorldDefault();

int32_t GmSkSlotProc(const FrameMsgHdr& hdr, void* data, void* out);
