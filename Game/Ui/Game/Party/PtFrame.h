// The party window: the always-available window of the player's party, the
// game view's child 99. In an outpost it holds the formation panel
// (PtFormation: the own party's roster with an invite line, the remove and
// leave buttons and the invitations received); in a game map the roster of
// the own party. The content is chosen once, at creation. This unit also
// holds the party utilities every party frame shares: the party size, the
// member selection, and the invite and kick rules. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Member types of a selection.
enum : uint32_t {
    PT_MEMBER_HENCHMAN = 2,
    PT_MEMBER_HERO = 3,
    PT_MEMBER_INVITE_IN = 4,   // an invitation received from another party
    PT_MEMBER_INVITE_OUT = 5,  // an invitation sent to another party
    PT_MEMBER_PLAYER = 9,
    PT_MEMBER_TYPES = 10,
};

// A member selection: nothing selected has all three words 0. The id is
// the agent of a henchman, the packed hero id of a hero, the party of an
// invitation and the player id of a player.
struct PtSelection {
    uint32_t memberType = 0;
    uint32_t selected = 0;
    uint32_t id = 0;
    bool operator==(const PtSelection&) const = default;
};

// Children of the window.
enum : uint32_t {
    PT_CODE_ROSTER = 0,     // in a game map
    PT_CODE_FORMATION = 1,  // in an outpost
};

// Messages to the window.
enum : uint32_t {
    PT_MSG_TARGET_ACTION = 84,  // the party hotkey on the current target
    PT_MSG_CONFIRM = 85,        // data: const uint32_t[3] {action 1 invite / 2 kick, member type, id}
    PT_MSG_OUTSIDE_LOCK = 89,   // data: flag as a value
    PT_MSG_RESIZE = 0x7E500030, // sizes the window to its content
};

// Notifications of the window to its parent.
enum : uint32_t {
    PT_NOTIFY_CONFIRM = 10,  // data: const PtConfirm*; the parent asks and answers with PT_MSG_CONFIRM
};
struct PtConfirm {
    const char16_t* question;
    const char16_t* yes;
    const char16_t* no;
    uint32_t action, memberType, id;
};

// The broadcast that opens the party search.
constexpr uint32_t PT_MSG_PARTY_SEARCH_OPEN = 0x100001ab;

// Texts.
constexpr uint32_t PT_TEXT_TITLE = 1207;
constexpr uint32_t PT_TEXT_TITLE_SIZE = 52068;  // {1: size, 2: maximum}

// Party utilities (party 0: the own party).
uint32_t PtGetPartySize(uint32_t party);
bool PtIsPartyFormationAllowed();
bool PtIsMissionEntryMap();
// The packed id of a hero: owner << 16 | agent. Both halves come from the
// server; an id that does not fit gives false (the hero's row is shown but
// cannot be selected), logged once.
bool PtPackHeroId(uint32_t ownerPlayerId, uint32_t heroAgentId, uint32_t* packed);
void PtUnpackHeroId(uint32_t packed, uint32_t* ownerPlayerId, uint32_t* heroAgentId);
// Whether the local player may invite the player (not in the own party nor
// in a party invited already).
bool PtCanInvitePlayer(uint32_t playerId);
// Whether the local player may invite an agent that is not a player's
// character: its display flags mark it invitable and it is not a henchman
// of the own party already.
bool PtCanInviteAgent(uint32_t agent);
bool PtCanKick(const PtSelection& selection);
// Sends the removal request of the selection's member; false when nothing
// is selected or the type has no removal.
bool PtKick(const PtSelection& selection);
// Whether the local player may invite anyone now: leads, the membership is
// not locked, and the party is below the map's maximum (a map of type 4
// always).
bool PtCanInviteNow();

int32_t PtFrameProc(const FrameMsgHdr& hdr, void* data, void* out);
// Gives a new window the game dialog class with the map's dialog flags
// and its size.
void PtFrameDecorate(FrameId window);

// The window's place in the game view: it opens when the own party arrives
// and is made again when the own party changes.
void PtFrameInstall();
