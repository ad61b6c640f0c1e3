// The competitive item creation window: for the player's character or one
// of its heroes (chosen on the party roster), one tab per kind of
// equipment with the base items that fit it, three upgrade lists and a dye
// colour; Create asks the game server to make the item (0x86), equipping it
// at once when the check box asks for it, after asking before a bought item
// in that slot is replaced. The equipment record of the agent's inventory
// (0x85) and the account's unlocks must have arrived first. Built only for
// a player with the competitive character flag. Procedure PvpItemCreate
// (the registry's PvpItemCreate row); the tabs are PvpItemTabProc. Game
// thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/PvpItem/PvpItemInt.h"

#include <cstdint>

enum : uint32_t {
    PVP_ITEM_CODE_ROSTER = 0,
    PVP_ITEM_CODE_CREATE = 1,
    PVP_ITEM_CODE_EQUIP = 2,
    PVP_ITEM_CODE_PAGES = 3,
    PVP_ITEM_CODE_NOTE = 4,
    PVP_ITEM_CODE_REFUSED = 6,
    PVP_ITEM_CODE_QUESTION = 7,
};
enum : uint32_t {
    PVP_ITEM_TAB_CODE_PICKER = 0,
    PVP_ITEM_TAB_CODE_HEADING = 2,
    PVP_ITEM_TAB_CODE_UPGRADE3 = 3,
    PVP_ITEM_TAB_CODE_BASE = 4,
    PVP_ITEM_TAB_CODE_UPGRADE1 = 5,
    PVP_ITEM_TAB_CODE_UPGRADE2 = 6,
};
enum : uint32_t {
    PVP_ITEM_TAB_MSG_REFRESH = 84,
    PVP_ITEM_TAB_MSG_GET_SELECTION = 85,  // out: PvpItemSelection
    PVP_ITEM_TAB_MSG_SET_AGENT = 86,      // data: the agent as a value
    PVP_ITEM_TAB_MSG_SET_COLOR = 87,      // data: the picker's cell as a value
};
// The broadcasts the window follows.
constexpr uint32_t UI_MSG_ITEM_EQUIP_SPEC_READY = 0x100000F8;
constexpr uint32_t UI_MSG_ACCOUNT_UNLOCKS_LOADED = 0x100000FA;
constexpr uint32_t PVP_ITEM_TEXT_NOTE = 70165;  // shown for a hero instead of the equip check box
constexpr uint32_t PVP_ITEM_TEXT_KEPT = 70164;  // the equipped item cannot be replaced
constexpr uint32_t PVP_ITEM_COLORS = 8;

int32_t PvpItemCreate(const FrameMsgHdr& hdr, void* data, void* out);
int32_t PvpItemTabProc(const FrameMsgHdr& hdr, void* data, void* out);
// Registers the window on the game view's PvpItemCreate row (its key opens it).
void PvpItemInstall();
