// The alliance tab of the guild navigator (form "GuildAlliance", or
// "GuildAlliance-IncomingInvites" while the own guild holds alliance
// invitations): the guilds of the alliance grouped by standing, the
// leader's tabard, travel to an allied hall, and for the player who leads
// the alliance the removal of guilds and the cancelling of invitations; the
// own guild's leader may leave the alliance. One transaction at a time.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

class GuildAllianceModel;

// Children of the page (the buttons are GUILD_ALLIANCE_BTN_*).
enum : uint32_t {
    GUILD_ALLIANCE_CODE_LIST = 0,
    GUILD_ALLIANCE_CODE_TABARD = 1,
    GUILD_ALLIANCE_CODE_INVITES = 2,
    GUILD_ALLIANCE_CODE_CONFIRM = 8,
};
// Children of an entry.
enum : uint32_t {
    GUILD_ALLIANCE_ENTRY_CODE_TABARD = 1,
    GUILD_ALLIANCE_ENTRY_CODE_FACTION = 2,
    GUILD_ALLIANCE_ENTRY_CODE_TITLE = 3,
    GUILD_ALLIANCE_ENTRY_CODE_JOIN_DATE = 4,
};
// The list's notifications: a guild selected (param: guild id) and an
// entry double-clicked.
enum : uint32_t {
    GUILD_ALLIANCE_NOTIFY_ACTIVATE = 7,
    GUILD_ALLIANCE_NOTIFY_SELECT = 8,
};

int32_t GuildAlliancePageProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GuildAllianceListProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GuildAllianceEntryProc(const FrameMsgHdr& hdr, void* data, void* out);

// What the page shows (tests and the scripts that drive the client).
const GuildAllianceModel* GuildAlliancePageGetModel(FrameId page);
// The entry at a position, counted top to bottom over every group (0: none).
FrameId GuildAlliancePageGetEntry(FrameId page, uint32_t position);
uint32_t GuildAlliancePageGetSelected(FrameId page);
// The pending transaction (0: none).
uint32_t GuildAlliancePageGetPending(FrameId page);
