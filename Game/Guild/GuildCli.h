// The guild client: the client's copy of the guild world as the game server
// describes it: the player's own membership and rank, a table of every guild
// the server has named (name, tag, cape, faction, status values) with an
// index by guild key, the message of the day, the hall map, the guilds that
// hold map locations, and the own guild's roster, invitations, history and
// alliance. Its state is one context per property context (slot 15); only
// the guild messages change it, and every change is broadcast. A guild id
// argument of 0 means the own guild. Pointers from the getters stay valid
// until the next guild message. Game thread only.
#pragma once

#include <cstdint>

#include "Base/Rtl/THashTable.h"
#include "Game/Net/Cli/GcProto.h"

constexpr unsigned GUILD_KEY_BYTES = 16;
constexpr unsigned GUILD_NAME_CHARS = 32;
constexpr unsigned GUILD_TAG_CHARS = 5;  // at most 4 and the terminator
constexpr unsigned GUILD_MEMBER_NAME_CHARS = 20;
constexpr unsigned GUILD_NOTE_CHARS = 64;
constexpr unsigned GUILD_MOTD_CHARS = 256;
constexpr unsigned GUILD_EVENT_CHARS = 64;
constexpr uint32_t GUILD_RANKS = 6;
constexpr uint32_t GUILD_INVITATION_KINDS = 3;
constexpr uint32_t GUILD_FACTION_NONE = 4;
constexpr uint32_t GUILD_NO_MAP = 877;
// The cape is shown from this progress on, the hall map from the next.
constexpr uint32_t GUILD_PROGRESS_CAPE = 20;
constexpr uint32_t GUILD_PROGRESS_HALL = 40;
constexpr uint32_t GUILD_ALLIANCE_LEADING_RANK = 3;
// What the client keeps of each server list at the most; a message beyond
// is logged and dropped, so a server cannot make the lists grow without end.
constexpr uint32_t GUILD_ROSTER_MAX = 2048;
constexpr uint32_t GUILD_INVITATIONS_MAX = 256;
constexpr uint32_t GUILD_HISTORY_MAX = 1024;
constexpr uint32_t GUILD_MAP_HOLDERS_MAX = 4096;
constexpr uint32_t GUILD_ALLIANCE_MAX = 64;

// Reasons of GUILD_MSG_REQUEST_FAILED that the client gives itself.
enum : uint32_t {
    GUILD_REFUSED_NO_INVITATION = 17,
    GUILD_REFUSED_RANK = 25,
};

// Bits of a guild record's flags.
enum : uint32_t {
    GUILD_FLAG_ALLIED = 0x1,    // in the own guild's alliance
    GUILD_FLAG_COMPLETE = 0x2,  // described in full (0x120)
    GUILD_FLAG_2 = 0x4,
    GUILD_FLAG_MARKED = 0x8,
};

struct GuildCape {
    uint32_t backgroundColor, trimColor, emblemColor, backgroundStyle, trimStyle, emblem, pattern;
};

// A lookup key over 16 key bytes (HashBytes).
struct GuildKeyRef {
    const uint8_t* key = nullptr;
    uint32_t GetHash() const;
    bool operator==(const GuildKeyRef& other) const;
};

namespace GuildClient {

struct Guild : GuildKeyRef {
    uint8_t guildKey[GUILD_KEY_BYTES] = {};
    THashLink<Guild> hashLink;
    uint32_t guildId = 0;
    uint32_t guildStatA = 0;
    uint32_t progress = 0;
    char16_t name[GUILD_NAME_CHARS] = {};
    uint32_t guildStatB = 0;
    uint32_t faction = GUILD_FACTION_NONE;
    uint32_t factionPoints = 0;
    uint32_t guildStatC = 0;
    char16_t tag[GUILD_TAG_CHARS] = {};
    uint32_t flags = 0;
    GuildCape cape = {};
    uint32_t guildStatD = 7;

    Guild() { key = guildKey; }
    Guild(const Guild&) = delete;
    Guild& operator=(const Guild&) = delete;
};

}  // namespace GuildClient

struct GuildMapHolder {
    uint32_t holderValue1;
    uint32_t side;  // 0 or 1
    uint32_t holderValue3;
    char16_t name[GUILD_NAME_CHARS];
    char16_t tag[GUILD_TAG_CHARS];
    GuildCape cape;
    uint32_t mapId;
};

// A name key (StrHash, exact comparison) over a borrowed name.
struct GuildNameRef {
    const char16_t* name = nullptr;
    uint32_t GetHash() const;
    bool operator==(const GuildNameRef& other) const;
};

struct GuildMember : GuildNameRef {
    char16_t memberName[GUILD_MEMBER_NAME_CHARS] = {};
    char16_t displayName[GUILD_MEMBER_NAME_CHARS] = {};
    char16_t memberText[GUILD_MEMBER_NAME_CHARS] = {};
    char16_t memberNote[GUILD_NOTE_CHARS] = {};
    uint32_t memberValue1 = 0;
    uint32_t updateTime = 0;
    uint32_t memberValue2 = 0;
    uint32_t rank = 0;
    uint32_t memberStatus = 0;  // non-zero: offered by the chat's name completion
    uint32_t slot = 0;
    THashLink<GuildMember> hashLink;

    GuildMember() { name = memberName; }
    GuildMember(const GuildMember&) = delete;
    GuildMember& operator=(const GuildMember&) = delete;
};

struct GuildInvitation {
    char16_t guildName[GUILD_NAME_CHARS];
    char16_t guildTag[GUILD_TAG_CHARS];
    char16_t inviterName[GUILD_NAME_CHARS];
    uint32_t inviteValue2;
    uint32_t receivedTime;
    uint32_t inviteValue1;
    uint32_t slot;
    uint32_t kind;  // 0: dropped by an alliance entry of rank 2; 2: dropped on joining a guild
    uint8_t guildKey[GUILD_KEY_BYTES];
};

struct GuildEvent {
    uint32_t eventValue;
    char16_t eventText[GUILD_EVENT_CHARS];
    uint32_t index;
};

struct GuildAllianceEntry {
    uint32_t guildId;  // 0 once the guild table was cleared
    uint32_t allianceValue;
    uint32_t rank;     // 3: the leading guild (the own entry always has 3)
    uint8_t guildKey[GUILD_KEY_BYTES];
};

// UI broadcasts (FrameBroadcast ids) and their payloads.
enum : uint32_t {
    GUILD_MSG_ALLIANCE_ADDED = 0x100000c6,    // GuildMsgAlliance
    GUILD_MSG_ALLIANCE_REMOVED = 0x100000c7,  // GuildMsgValue {guild id}
    GUILD_MSG_ALLIANCE_EMPTIED = 0x100000c8,  // no data
    GUILD_MSG_JOINED = 0x100000c9,            // GuildMsgJoined
    GUILD_MSG_LEFT = 0x100000ca,              // no data
    GUILD_MSG_HOLDERS = 0x100000cb,           // no data
    GUILD_MSG_STATUS = 0x100000cc,            // no data
    GUILD_MSG_RANK = 0x100000cd,              // GuildMsgValue {rank}
    GUILD_MSG_RECORD_COMPLETE = 0x100000ce,   // GuildMsgValue {guild id}
    GUILD_MSG_RECORD = 0x100000cf,            // GuildMsgValue {guild id}
    GUILD_MSG_STAT_C = 0x100000d0,            // GuildMsgValue
    GUILD_MSG_EVENT = 0x100000d1,             // GuildMsgEvent
    GUILD_MSG_FACTION = 0x100000d2,           // GuildMsgFaction
    GUILD_MSG_INVITATION_ADDED = 0x100000d3,  // GuildMsgInvitation
    GUILD_MSG_INVITATION_REMOVED = 0x100000d4,  // GuildMsgValue {slot}
    GUILD_MSG_PROGRESS = 0x100000d5,          // GuildMsgProgress
    GUILD_MSG_MEMBER_ADDED = 0x100000d6,      // GuildMsgName
    GUILD_MSG_MEMBER_REMOVED = 0x100000d7,    // GuildMsgValue {slot}
    GUILD_MSG_MEMBER_UPDATED = 0x100000d8,    // GuildMsgMemberUpdated
    GUILD_MSG_HALL = 0x100000d9,              // GuildMsgValue {map id}
    GUILD_MSG_MOTD = 0x100000da,              // GuildMsgMotd
    GUILD_MSG_STAT_A = 0x100000db,            // GuildMsgValue
    GUILD_MSG_STAT_B = 0x100000dc,            // GuildMsgValue
    GUILD_MSG_REQUEST_FAILED = 0x100000dd,    // GuildMsgFailed
    GUILD_MSG_DATA = 0x100000de,              // no data
};

struct GuildMsgValue { uint32_t value; };
struct GuildMsgAlliance { const GuildAllianceEntry* entry; };
struct GuildMsgJoined { const char16_t* name; const char16_t* tag; GuildCape cape; };
struct GuildMsgEvent { const GuildEvent* event; };
struct GuildMsgFaction { uint32_t faction, points; };
struct GuildMsgInvitation { const GuildInvitation* invitation; };
struct GuildMsgProgress { uint32_t guildId, progress; };
struct GuildMsgName { const char16_t* name; };
struct GuildMsgMemberUpdated { const char16_t* name; uint32_t previousUpdateTime, previousStatus; };
struct GuildMsgMotd { const char16_t* message; const char16_t* author; };
struct GuildMsgFailed { uint32_t transaction, reason; };

// What the guild client asks of the modules around it; null hooks stand in.
struct GuildCliWorld {
    // The mission client's copy of the local character's name (null: the
    // character client's name of its own player).
    const char16_t* (*characterName)() = nullptr;
    // The network client's state query to the authentication server.
    void (*queryAuthState)() = nullptr;
};
void GuildCliSetWorld(const GuildCliWorld& world);
const GuildCliWorld& GuildCliGetWorld();

// The guild rows of protocol 0: 13 sends (0xb3 to 0xbf) and 31 receives
// (0x115 to 0x133).
const GcProtoModule* GuildCliModule();

// The slot-15 lifecycle.
uintptr_t GuildCliContextCreate();
void GuildCliContextDestroy(uintptr_t context);
// Forgets the membership and everything of the own guild, and every guild.
void GuildCliReset();
// The membership only (a new game connection).
void GuildCliClearMembership();
// The membership and every guild record; alliance entries keep their keys
// and lose their guild ids (leaving a game).
void GuildCliClearGuilds();

// Getters.
uint32_t GuildCliGetPlayerGuild();
const uint8_t* GuildCliGetGuildKey();
uint32_t GuildCliGetRank();
const char16_t* GuildCliGetCharacterName();  // null when empty
bool GuildCliHasSeenStatus();
const char16_t* GuildCliGetMotd();
const char16_t* GuildCliGetMotdAuthor();
uint32_t GuildCliGetHallMap();
uint32_t GuildCliGetMaxValue();
uint32_t GuildCliGetMarkedGuild();
const GuildClient::Guild* GuildCliGetGuild(uint32_t guildId);
const char16_t* GuildCliGetName(uint32_t guildId);
const char16_t* GuildCliGetTag(uint32_t guildId);
uint32_t GuildCliGetProgress(uint32_t guildId);
const GuildCape* GuildCliGetCape(uint32_t guildId);
void GuildCliGetGuildFaction(uint32_t guildId, uint32_t* faction, uint32_t* points);
uint32_t GuildCliGetGuildStatA(uint32_t guildId);
uint32_t GuildCliGetGuildStatB(uint32_t guildId);
uint32_t GuildCliGetGuildStatC(uint32_t guildId);
uint32_t GuildCliGetGuildStatD(uint32_t guildId);
bool GuildCliIsAllied(uint32_t guildId);
bool GuildCliHasFlag2(uint32_t guildId);
// The guild record of a key (the first, should two share it); null when none.
const GuildClient::Guild* GuildCliFindByKey(const uint8_t key[GUILD_KEY_BYTES]);
const GuildMapHolder* GuildCliFindMapHolder(uint32_t mapId);
uint32_t GuildCliGetMapHolderValue();
uint32_t GuildCliGetMapHolderCount(uint32_t side);

// Roster.
const char16_t* GuildCliGetMemberName(uint32_t slot);
const GuildMember* GuildCliGetMember(uint32_t slot);
const GuildMember* GuildCliFindMember(const char16_t name[]);
const char16_t* GuildCliNextMember(uint32_t* position);
// Members of rank 3, 4 and 5.
uint32_t GuildCliGetMemberCount();
uint32_t GuildCliGetRosterSize();
bool GuildCliHasPendingUpdate();

// Invitations.
const GuildInvitation* GuildCliGetInvitation(uint32_t slot);
const uint8_t* GuildCliGetInvitationKey(uint32_t slot);
const GuildInvitation* GuildCliNextInvitation(uint32_t* position);
uint32_t GuildCliGetInvitationCount(uint32_t kind);  // 0 for a kind above 2

// History.
const GuildEvent* GuildCliGetEvent(uint32_t index);
uint32_t GuildCliGetEventCount();

// Alliance.
uint32_t GuildCliGetAllianceLeader();
bool GuildCliIsAllianceLeader();
uint32_t GuildCliGetAllianceRank(uint32_t guildId);
const uint8_t* GuildCliGetAllianceGuildKey(uint32_t guildId);
const GuildAllianceEntry* GuildCliNextAllianceEntry(const GuildAllianceEntry* entry);
void GuildCliGetAllianceFaction(uint32_t* faction, uint32_t* points);

// Requests: each carries the caller's transaction value; a request the
// local rank does not allow is not sent and broadcasts
// GUILD_MSG_REQUEST_FAILED {transaction, 25}; true when sent.
bool GuildCliRequestB3(const char16_t name[], uint32_t transaction);
bool GuildCliRequestB4(const char16_t name[], uint32_t transaction);
bool GuildCliRequestB5(const char16_t guildName[], uint32_t kind, uint32_t transaction);
// An empty or unknown invitation slot broadcasts {transaction, 17}.
bool GuildCliAcceptInvitation(uint32_t slot, uint32_t transaction);
bool GuildCliDeclineInvitation(uint32_t slot, uint32_t transaction);
bool GuildCliRequestB8(const char16_t name[], uint32_t transaction);
bool GuildCliRequestB9(uint32_t value, uint32_t transaction);
bool GuildCliRequestBA(const char16_t name[], uint32_t transaction);
bool GuildCliRequestBB(uint32_t transaction);
// Sent only while the own guild does not lead its alliance (else nothing
// at all happens).
bool GuildCliRequestBC(uint32_t transaction);
bool GuildCliRequestBD(const char16_t name[], uint32_t transaction);
bool GuildCliSetMotd(const char16_t message[], uint32_t transaction);
bool GuildCliRequestBF(uint32_t kind, const char16_t guildName[], uint32_t transaction);

// The roster names the chat's name completion offers: the display names of
// members whose status is set, other than the player's own name.
void GuildCliForEachChatName(void (*add)(const char16_t* name, void* param), void* param);
