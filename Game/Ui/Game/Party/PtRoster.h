// The party roster: the members of one party as rows (its players with
// each player's heroes under the player's row, its henchmen), or, in an
// outpost, the invitations between the own party and others. Rows are made
// from the party client's entries at creation and kept current from its
// broadcasts in arrival order; the roster owns the party's member selection
// and tells the rows which one is highlighted. Broadcasts that disagree
// with the rows it holds (a row added twice, a removal for a row it lacks)
// are logged and ignored: the server's order can cause each. Game thread
// only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Party/PtFrame.h"

#include <cstdint>
#include <string>
#include <vector>

// Roster styles (bits 0 to 14 go on to the rows).
enum : uint32_t {
    PT_ROSTER_STYLE_INCOMING_INVITES_ONLY = 0x8000,
};

// Lists of a roster.
enum : uint32_t {
    PT_LIST_PLAYERS = 0,
    PT_LIST_HENCHMEN = 1,
    PT_LIST_INVITES_IN = 2,
    PT_LIST_INVITES_OUT = 5,
    PT_LISTS = 6,
};

// Messages to a roster.
enum : uint32_t {
    PT_ROSTER_MSG_GET_PARTY = 84,      // out: u32
    PT_ROSTER_MSG_GET_SELECTION = 85,  // out: PtSelection
    PT_ROSTER_MSG_TAKE_CHANGED = 86,   // out: u32, then cleared
};
// Notifications of a roster to its parent.
enum : uint32_t {
    PT_ROSTER_NOTIFY_COUNTED = 7,    // param 1: the first counted row came, 0: the last went
    PT_ROSTER_NOTIFY_SELECTION = 8,  // param: const PtSelection*
};

// Messages to a row.
enum : uint32_t {
    PT_ROW_MSG_SELECT = 84,  // data: const PtSelection*; highlights the row it names
    PT_ROW_MSG_SLOT = 86,    // hero rows: data: slot as a value
};
// Notification of a row to the roster: data: const PtSelection*.
constexpr uint32_t PT_ROW_NOTIFY_SELECT = 8;

constexpr uint32_t PT_HERO_SLOTS = 7;

int32_t PtRosterProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t PtPlayerRowProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t PtHeroRowProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t PtHenchmanRowProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t PtPartyEntryProc(const FrameMsgHdr& hdr, void* data, void* out);

// What a roster shows (tests and the formation panel).
uint32_t PtRosterCount(FrameId roster, uint32_t memberType);
uint32_t PtRosterTotal(FrameId roster);
// The row of a list's item (0: none).
FrameId PtRosterRow(FrameId roster, uint32_t list, uint32_t id);
// The hero agents of a player row by slot (0: free), and a hero row's slot.
uint32_t PtPlayerRowHero(FrameId row, uint32_t slot);
FrameId PtPlayerRowHeroRow(FrameId row, uint32_t heroAgent);
uint32_t PtHeroRowSlot(FrameId row);
// The member tooltip of a party entry row, one coded line per member: each
// player (text 1222) followed by that player's heroes (text 50540), then
// the henchmen (text 1222); the name is text 704 when empty. A party below
// two members has none (an empty list).
std::vector<std::u16string> PtPartyEntryTooltipLines(uint32_t party);
// Whether a row shows itself selected.
bool PtRowIsSelected(FrameId row);
