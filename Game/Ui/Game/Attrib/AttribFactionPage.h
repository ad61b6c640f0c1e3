// The character window's faction page: the four faction standings, each a
// row with its emblem, its name and a bar of its current points against the
// maximum; faction 2's row always shows, first, and the others once the map
// counts factions or any of their points were earned. The rows follow the
// statistics and maxima the character client broadcasts. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Attrib/AttribFactionModel.h"

#include <cstdint>
#include <string>

// Child 0 of the page is its view; the view's content is the frame list of
// rows, child code = faction.
constexpr uint32_t ATTRIB_FACTION_PAGE_CODE_VIEW = 0;
enum : uint32_t {
    ATTRIB_FACTION_CODE_SEPARATOR = 0,
    ATTRIB_FACTION_CODE_EMBLEM = 1,
    ATTRIB_FACTION_CODE_BAR = 2,
    ATTRIB_FACTION_CODE_NAME = 3,
};
// A row's position flags (data: the flags as a value); its flags (out:
// uint32_t, tests).
constexpr uint32_t ATTRIB_ROW_MSG_SET_POSITION = 84;
constexpr uint32_t ATTRIB_ROW_MSG_GET_POSITION = 85;
constexpr uint32_t ATTRIB_TEXT_FACTION_BAR = 31262;

int32_t AttribFactionPageProc(const FrameMsgHdr& hdr, void* data, void* out);
// Create parameter: the faction.
int32_t AttribFactionRowProc(const FrameMsgHdr& hdr, void* data, void* out);
FrameId AttribFactionPageGetRows(FrameId page);
// A row's tooltip: the faction's tooltip text with its total earned.
std::u16string AttribFactionTipText(unsigned faction);
