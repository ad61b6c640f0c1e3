// Guild invitations in the guild window: the invitations tab (a guest's
// invitations for a player in a guild; member and guest invitations, with
// the founding hint, for a player without one), the invitation list of one
// kind with Accept and Decline, its entries (a guest invitation counts down
// from eight hours), and the invite edit with which an officer invites a
// character or the alliance's leader a guild, for a fee. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

// Invitation kinds.
enum : uint32_t {
    GUILD_INVITE_ALLIANCE = 0,
    GUILD_INVITE_GUEST = 1,
    GUILD_INVITE_MEMBER = 2,
    GUILD_INVITE_KINDS = 3,
};

// What inviting costs and starts, by kind.
struct GuildInviteDef {
    uint32_t cost;          // gold
    uint32_t shortText;     // the gold is short {10: missing gold, 8: name}
    uint32_t limit;         // characters of the edit
    uint32_t transaction;   // GUILD_TRANSACTION_*
    uint32_t confirmText;   // {10: cost, 8: name}
};
// Null for a kind past the table (logged).
const GuildInviteDef* GuildInviteGetDef(uint32_t kind);
// The texts of the edit's box when the gold is short, and of its
// confirmation.
TextCodedString GuildInviteShortText(const GuildInviteDef& def, uint32_t gold, const char16_t* name);
TextCodedString GuildInviteConfirmText(const GuildInviteDef& def, const char16_t* name);

// Children of the invitations tab.
enum : uint32_t {
    GUILD_INVITES_CODE_TITLE = 0,
    GUILD_INVITES_CODE_TEXT = 1,
    GUILD_INVITES_CODE_MEMBER = 2,
    GUILD_INVITES_CODE_GUEST = 3,
};
// Children of an invitation list.
enum : uint32_t {
    GUILD_INVITE_LIST_CODE_HEADER = 0,
    GUILD_INVITE_LIST_CODE_LIST = 1,
    GUILD_INVITE_LIST_CODE_ACCEPT = 2,
    GUILD_INVITE_LIST_CODE_DECLINE = 3,
};
// Children of an invitation entry.
enum : uint32_t {
    GUILD_INVITE_ENTRY_CODE_GUILD = 0,
    GUILD_INVITE_ENTRY_CODE_INVITER = 1,
    GUILD_INVITE_ENTRY_CODE_TIME = 2,
};
// Children of the invite edit.
enum : uint32_t {
    GUILD_INVITE_EDIT_CODE_BUTTON = 0,
    GUILD_INVITE_EDIT_CODE_EDIT = 1,
    GUILD_INVITE_EDIT_CODE_GOLD = 2,
    GUILD_INVITE_EDIT_CODE_SHORT = 3,
    GUILD_INVITE_EDIT_CODE_CONFIRM = 4,
};
// Notifications of an entry to its list.
enum : uint32_t {
    GUILD_INVITE_NOTIFY_SELECT = 8,
    GUILD_INVITE_NOTIFY_ACTIVATE = 9,
};
// Seconds between two countdown refreshes of a guest invitation.
constexpr float GUILD_INVITE_REFRESH_SECONDS = 30;
constexpr uint32_t GUILD_INVITE_GUEST_MINUTES = 480;

// The guest invitation's minutes left: eight hours less its age when it
// arrived and the minutes since, never below 0.
uint32_t GuildInviteRemainingMinutes(uint32_t ageMinutes, uint32_t stampMs, uint32_t nowMs);
// 519 {hours, rounded up} from an hour on, else 520 {minutes}.
TextCodedString GuildInviteTimeText(uint32_t remainingMinutes);

// The buttons of a list of a kind for the player's rank and map region.
struct GuildInviteButtons {
    bool acceptShown, acceptEnabled, declineShown, declineEnabled;
};
// selected: an entry is selected; busy: it has a transaction; acceptPending:
// an accept of the list is pending.
GuildInviteButtons GuildInviteDecideButtons(uint32_t kind, uint32_t rank, uint32_t region, bool selected, bool busy,
                                            bool acceptPending);

int32_t GuildInvitationsPageProc(const FrameMsgHdr& hdr, void* data, void* out);
// Create parameter: the kind.
int32_t GuildInvitationListProc(const FrameMsgHdr& hdr, void* data, void* out);
// Create parameter: the invitation slot.
int32_t GuildInvitationEntryProc(const FrameMsgHdr& hdr, void* data, void* out);
// Create parameter: the kind.
int32_t GuildInviteEditProc(const FrameMsgHdr& hdr, void* data, void* out);

// The entry of an invitation slot in a list (0: none), the selected slot.
FrameId GuildInvitationListGetEntry(FrameId list, uint32_t slot);
uint32_t GuildInvitationListGetSelected(FrameId list);
