// The competitive item lists of the creation window's tabs: a heading and a
// scrolled list of entries, one per record of the base item or unlock table
// that passes the list's filter (PvpItemListFill), sorted (PvpItemSort's
// orders), entry 0 being the item in the slot (base lists) or "none"
// (upgrade lists). Locked upgrades and items of chapters not allowed show
// greyed and cannot be chosen. A choice notifies the tab with
// FRAME_NOTIFY_EX and the entry's code (-1 none). The create parameter is a
// PvpItemListParam (by address). Procedures PvpItemListProc and, for the
// entries, PvpItemBaseEntryProc and PvpItemUnlockEntryProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/PvpItem/PvpItemInt.h"

#include <cstdint>
#include <string>
#include <vector>

struct PvpItemListParam {
    uint32_t agent;
    uint32_t mask;
    uint32_t upgrades;  // 1: an upgrade list
};

enum : uint32_t {
    PVP_ITEM_LIST_MSG_GET_SELECTED = 84,  // out: int32_t
    PVP_ITEM_LIST_MSG_HAS_ENTRIES = 85,   // out: uint32_t
    PVP_ITEM_LIST_MSG_SELECT = 86,        // data: the code as a value (-1 none); no notification
    PVP_ITEM_LIST_MSG_SET_FILTER = 87,    // data: const PvpItemFilter* (mask and upgrades are the list's own)
    PVP_ITEM_LIST_MSG_REFRESH = 88,
};
enum : uint32_t {
    PVP_ITEM_LIST_CODE_HEADING = 0,
    PVP_ITEM_LIST_CODE_VIEW = 1,
};
// The entries' codes in display order (tests).
constexpr uint32_t PVP_ITEM_LIST_MSG_GET_ORDER = 0x7EC50B05;  // out: std::vector<uint32_t>

enum : uint32_t {
    PVP_ITEM_ENTRY_MSG_GET_INDEX = 84,   // out: uint32_t
    PVP_ITEM_ENTRY_MSG_HIGHLIGHT = 85,   // data: 1 on, 0 off
    PVP_ITEM_ENTRY_MSG_REFRESH = 86,
    PVP_ITEM_ENTRY_MSG_GET_SORT_KEY = 0x7EC50B06,  // out: PvpItemSortKey
};
constexpr uint32_t PVP_ITEM_ENTRY_NOTIFY_CHOSEN = 7;
constexpr uint32_t PVP_ITEM_ENTRY_NOTIFY_DOUBLE = 8;

int32_t PvpItemListProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t PvpItemBaseEntryProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t PvpItemUnlockEntryProc(const FrameMsgHdr& hdr, void* data, void* out);
// Adds "<prefix><code> <x> <y>" for each shown entry of a list whose centre
// a left click would reach (the entry is the frame hit there), for the
// scripts that click the window under a virtual display (UiPlaces.h); an
// entry drawn but covered there is logged as such instead.
void PvpItemListAddPlaces(FrameId list, const char* prefix, std::vector<std::string>* out);
