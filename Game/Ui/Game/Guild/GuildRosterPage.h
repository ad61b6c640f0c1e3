// The roster tab of the guild navigator (form "GuildRoster"): the member
// list grouped by rank ("Members") and the guild's tabard ("Tabard"). The
// list follows the guild client's member broadcasts one member at a time
// and refreshes its last-seen times once a minute. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

class GuildRosterModel;

// Children of the page.
enum : uint32_t {
    GUILD_ROSTER_CODE_MEMBERS = 0,
    GUILD_ROSTER_CODE_TABARD = 1,
};

// Messages to the member list.
enum : uint32_t {
    GUILD_LIST_MSG_ADD = 84,           // data: member id as a value
    GUILD_LIST_MSG_FILL = 85,          // all members of the guild client
    GUILD_LIST_MSG_REMOVE = 87,        // data: member id as a value
    GUILD_LIST_MSG_UPDATE = 88,        // data: member id as a value
    GUILD_LIST_MSG_MAY_INVITE = 90,    // data: flag as a value
    GUILD_LIST_MSG_REFRESH_SEEN = 92,
};
// Children of a member entry.
enum : uint32_t {
    GUILD_ENTRY_CODE_MENU = 0,
    GUILD_ENTRY_CODE_NAME = 1,
    GUILD_ENTRY_CODE_STATUS = 2,
    GUILD_ENTRY_CODE_CONFIRM = 3,
};
// The broadcast that opens a whisper to a character (data: its name).
constexpr uint32_t GUILD_UI_MSG_CHAT_WHISPER = 0x10000090;
// Seconds between two last-seen refreshes.
constexpr float GUILD_ROSTER_REFRESH_SECONDS = 60;

int32_t GuildRosterPageProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GuildMemberListProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GuildMemberEntryProc(const FrameMsgHdr& hdr, void* data, void* out);

// The page's list and what it shows (tests and the scripts that drive the
// client).
FrameId GuildRosterPageGetList(FrameId page);
const GuildRosterModel* GuildMemberListGetModel(FrameId list);
// The entry frame of a member, 0 when not shown.
FrameId GuildMemberListGetEntry(FrameId list, uint32_t memberId);
// The invite edit and hint below the invited (rank 1) or guest (rank 2)
// header, 0 when none.
FrameId GuildMemberListGetInviteEdit(FrameId list, uint32_t rank);
FrameId GuildMemberListGetHint(FrameId list, uint32_t rank);
// Whether the player may invite (not observing, rank at least 4).
bool GuildRosterMayInvite();
