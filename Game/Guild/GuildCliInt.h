// The guild client's context and the helpers its units share.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Base/Rtl/LogDrop.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Party/PartyCliInt.h"  // the decoded-message readers, shared with the party client

struct GuildMemberUpdate {
    enum : uint32_t {
        DISPLAY_NAME = 0x1,
        NOTE = 0x2,
        VALUES = 0x4,
        RANK = 0x8,
    };
    uint32_t flags = 0;
    char16_t displayName[GUILD_MEMBER_NAME_CHARS] = {};
    char16_t note[GUILD_NOTE_CHARS] = {};
    uint32_t memberValue1 = 0;
    uint32_t rank = 0;
    uint32_t memberStatus = 0;
};

struct GuildCliContext {
    // Alliance: the own guild's entry (not in the list), then the list in
    // order, the leading guild first.
    std::unique_ptr<GuildAllianceEntry> ownEntry;
    std::vector<std::unique_ptr<GuildAllianceEntry>> alliance;
    char16_t characterName[GUILD_MEMBER_NAME_CHARS] = {};
    bool statusSeen = false;
    uint32_t guildId = 0;
    uint8_t guildKey[GUILD_KEY_BYTES] = {};
    uint32_t hallMap = GUILD_NO_MAP;
    char16_t motd[GUILD_MOTD_CHARS] = {};
    char16_t motdAuthor[GUILD_MEMBER_NAME_CHARS] = {};
    uint32_t rank = 0;
    uint32_t maxValue = 0;
    // Map holders, sorted by map id once complete.
    std::vector<GuildMapHolder> holders;
    uint32_t holderCount[2] = {};
    uint32_t holderListValue = 0;
    uint32_t holderListValue2 = 0;
    bool holdersComplete = true;
    std::vector<std::unique_ptr<GuildEvent>> history;
    uint32_t markedGuildId = 0;
    std::vector<std::unique_ptr<GuildClient::Guild>> guilds;  // by guild id; null: unknown
    THashTable<GuildClient::Guild, GuildKeyRef> keyIndex{HASH_OFFSET(GuildClient::Guild, hashLink)};
    // Invitations: slot 0 is never used; freed slots are reused last first.
    std::vector<std::unique_ptr<GuildInvitation>> invitations{1};
    uint32_t invitationCount[GUILD_INVITATION_KINDS] = {};
    std::vector<uint32_t> freeInvitationSlots;
    // Roster: the same slot rules, and an index by name.
    std::vector<std::unique_ptr<GuildMember>> roster{1};
    std::vector<uint32_t> freeRosterSlots;
    THashTable<GuildMember, GuildNameRef> nameIndex{HASH_OFFSET(GuildMember, hashLink)};
    uint32_t memberCount = 0;
    uint32_t rankCount[GUILD_RANKS] = {};
    std::unique_ptr<GuildMemberUpdate> memberUpdate;
    // Lines about server input that was dropped: the first of each kind,
    // the rest counted (a server repeating a faulty message grows the log by
    // one line).
    LogDropSet drops;

    GuildCliContext() = default;
    ~GuildCliContext();
    GuildCliContext(const GuildCliContext&) = delete;
    GuildCliContext& operator=(const GuildCliContext&) = delete;
};

GuildCliContext& GuildCliCtx();

// A guild id's record: 0 reads the own guild's slot. Null when unknown.
GuildClient::Guild* GuildCliResolve(uint32_t guildId);
void GuildCliBroadcast(uint32_t msgId, const void* data);
bool GuildCliSend(const void* msg, unsigned bytes);
const uint8_t* GuildMsgKey(const void* msg, unsigned word);
void GuildCliCopyCharacterName();
void GuildCliEmptyGuilds();

// Roster, invitations, history and alliance (their own unit).
void GuildRosterClear();
void GuildInvitationsClear();
void GuildInvitationsDropKind(uint32_t kind, bool broadcast);
void GuildHistoryClear();
void GuildAllianceClear();
// The own entry for the guild just joined (0: none).
void GuildAllianceSetOwn(uint32_t guildId, const uint8_t key[GUILD_KEY_BYTES]);
// After a guild record is stored: entries with its key take its id.
void GuildAllianceRecordStored(GuildClient::Guild* guild);

struct GuildRecvBinding {
    uint32_t id;
    void (*handler)(const void* msg);
};
const GuildRecvBinding* GuildMsgHandlers(unsigned* count);
const GuildRecvBinding* GuildRosterHandlers(unsigned* count);
