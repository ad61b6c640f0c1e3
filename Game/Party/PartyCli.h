// The party client: the client's copy of every party the game server
// describes (players, heroes, henchmen, minions), the member list derived
// from them with its two lookup indexes, the flag word that tells the
// windows what the local player may do, the membership lock and the two
// invitation lists. Its state is one context per property context (slot
// 19); only the party messages and the character client's three entry points
// change it, and every change the windows must see is broadcast. The windows
// read it back through the getters; their pointers stay valid until the next
// party message. Party arguments take a party id in which 0 means the own
// party. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Text/Text.h"
#include "Game/Net/Cli/GcProto.h"

constexpr unsigned PARTY_HENCHMAN_NAME_CHARS = 20;
// A party keeps at most this many players, heroes and henchmen; one more
// from the server is logged and dropped, so the lists cannot grow without end.
constexpr uint32_t PARTY_PLAYERS_MAX = 256;
constexpr uint32_t PARTY_HEROES_MAX = 256;
constexpr uint32_t PARTY_HENCHMEN_MAX = 256;

struct PartyPlayerEntry {
    uint32_t playerId;
    uint32_t agentId;  // 0 until the character client reports the player's agent
    uint32_t flags;    // PARTY_PLAYER_FLAG_*
};
enum : uint32_t {
    PARTY_PLAYER_FLAG_0 = 0x1,  // offered by the chat's name completion
    PARTY_PLAYER_FLAG_1 = 0x2,
    PARTY_PLAYER_FLAG_2 = 0x4,
};

struct PartyHeroEntry {
    uint32_t agentId;
    uint32_t ownerPlayerId;  // the player who owns and commands the hero
    uint32_t heroId;
    uint32_t zero1;
    uint32_t zero2;
    uint32_t heroValue;
};

struct PartyHenchmanEntry {
    uint32_t agentId;
    char16_t name[PARTY_HENCHMAN_NAME_CHARS];  // always terminated
    uint32_t henchmanValue1;
    uint32_t henchmanValue2;
};

enum : uint32_t {
    PARTY_MEMBER_PLAYER = 0,
    PARTY_MEMBER_AGENT = 1,  // a hero, henchman or minion
};
struct PartyMemberEntry {
    uint32_t position;  // its own index in the member list
    uint32_t kind;
    uint32_t id;        // player id or agent id
};
struct PartyIndexEntry {
    uint32_t key;       // agent id or player id
    uint32_t position;  // index in the member list
};

// Bits of the party flag word.
enum : uint32_t {
    PARTY_FLAG_BATTLE_PENDING = 0x1,
    PARTY_FLAG_ENTRY_PENDING = 0x2,
    PARTY_FLAG_FORMATION_PENDING = 0x4,
    PARTY_FLAG_VOTE_ACTIVE = 0x8,
    PARTY_FLAG_MODE = 0x10,
    PARTY_FLAG_DEFAULT_ENTRY = 0x20,
    PARTY_FLAG_BATTLE_OPEN = 0x40,
    PARTY_FLAG_LEADER = 0x80,
    PARTY_FLAG_8 = 0x100,
    PARTY_FLAGS_PENDING = 0x7,
};

// Result codes the client itself uses (the server sends codes 0 to 88).
enum : uint32_t {
    PARTY_ERROR_PENDING = 2,     // a request of the same kind is already pending
    PARTY_ERROR_STATE = 43,      // not possible in the current state
    PARTY_ERROR_NOT_LEADER = 56,
    PARTY_ERROR_NONE = 81,       // the local checks passed
    PARTY_ERROR_CODES = 89,
};

// UI broadcasts (FrameBroadcast ids) and their payloads. A party field is 0
// for the own party and the party id otherwise; entry pointers point into
// the party record and live only for the broadcast.
enum : uint32_t {
    PARTY_MSG_OWN_PARTY = 0x10000112,         // PartyMsgParty {party id as received}
    PARTY_MSG_PLAYER_AGENT = 0x10000113,      // PartyMsgPlayerAgent
    PARTY_MSG_BATTLES_CHANGED = 0x10000114,   // no data
    PARTY_MSG_BATTLE_REFUSED = 0x10000115,    // PartyMsgError
    PARTY_MSG_BATTLE_LIST = 0x10000116,       // PartyMsgOn {1 opened, 0 closed}
    PARTY_MSG_ERROR = 0x10000117,             // PartyMsgError
    PARTY_MSG_MODE = 0x10000118,              // PartyMsgOn
    PARTY_MSG_HENCHMAN_ADDED = 0x10000119,    // PartyMsgHenchman
    PARTY_MSG_HENCHMAN_REMOVED = 0x1000011a,  // PartyMsgAgent
    PARTY_MSG_HENCHMEN_CLEARED = 0x1000011b,  // PartyMsgParty
    PARTY_MSG_HERO_ADDED = 0x1000011c,        // PartyMsgHero
    PARTY_MSG_HERO_REMOVED = 0x1000011d,      // PartyMsgHeroRemoved
    PARTY_MSG_INVITE_IN = 0x1000011e,         // PartyMsgParty
    PARTY_MSG_INVITE_OUT = 0x1000011f,        // PartyMsgParty
    PARTY_MSG_LEADER = 0x10000120,            // no data
    PARTY_MSG_PLAYER_ADDED = 0x10000121,      // PartyMsgPlayer
    PARTY_MSG_PLAYER_FLAG0_SET = 0x10000122,  // PartyMsgPlayer
    PARTY_MSG_PLAYER_FLAG2_CLEARED = 0x10000123,
    PARTY_MSG_PLAYER_FLAG0_CLEARED = 0x10000124,
    PARTY_MSG_PLAYER_FLAG2_SET = 0x10000125,
    PARTY_MSG_PLAYER_REMOVED = 0x10000126,    // PartyMsgPlayerId
    PARTY_MSG_PLAYER_FLAG1 = 0x10000127,      // PartyMsgPlayer
    PARTY_MSG_MEMBERSHIP_LOCK = 0x10000128,   // PartyMsgOn
    PARTY_MSG_FLAG8 = 0x10000129,             // no data
    PARTY_MSG_ENTRY_REFUSED = 0x1000012a,     // PartyMsgError
    PARTY_MSG_VOTE = 0x1000012b,              // PartyMsgVote
    PARTY_MSG_FORMATION = 0x1000012c,         // PartyMsgFormation
    PARTY_MSG_DEFAULT_ENTRY = 0x1000012d,     // no data
    PARTY_MSG_ENTRY_STATE = 0x1000012e,       // PartyMsgOn
    PARTY_MSG_UNLINKED = 0x1000012f,          // PartyMsgUnlinked
    PARTY_MSG_VALUE = 0x10000130,             // PartyMsgValue
    PARTY_MSG_SEARCH_ADDED = 0x10000131,      // PartyMsgSearchEntry
    PARTY_MSG_SEARCH_OWN = 0x10000132,        // PartyMsgIndex
    PARTY_MSG_SEARCH_REMOVED = 0x10000133,    // PartyMsgIndex
    PARTY_MSG_SEARCH_CHANGED = 0x10000134,    // PartyMsgSearchEntry
    PARTY_MSG_SEARCH_REQUESTED_BY = 0x10000135,  // PartyMsgIndex
    PARTY_MSG_SEARCH_UNMARKED = 0x10000136,   // PartyMsgIndex
    PARTY_MSG_SEARCH_REQUESTED = 0x10000137,  // PartyMsgIndex
    PARTY_MSG_FORMATION_REFUSED = 0x10000138, // PartyMsgEntryEnded
    PARTY_MSG_MINION_ADDED = 0x10000139,      // PartyMsgMinion
    PARTY_MSG_MINION_REMOVED = 0x1000013a,    // PartyMsgAgent
    PARTY_MSG_FORMATION_NOTICE = 0x1000013c,  // PartyMsgNotice
    PARTY_MSG_MISSION_TEXT = 0x100000a8,      // PartyMsgText
};

struct PartyMsgParty { uint32_t party; };
struct PartyMsgOn { uint32_t on; };
struct PartyMsgPlayerAgent { uint32_t playerId, agentId, clearedPlayerId; };
struct PartyMsgError { uint32_t code; TextCodedString text; };
struct PartyMsgHenchman { uint32_t party; const PartyHenchmanEntry* entry; };
struct PartyMsgHero { uint32_t party; const PartyHeroEntry* entry; };
struct PartyMsgPlayer { uint32_t party; const PartyPlayerEntry* entry; };
struct PartyMsgAgent { uint32_t party, agentId; };
struct PartyMsgHeroRemoved { uint32_t party, agentId, ownerPlayerId, heroId; };
struct PartyMsgPlayerId { uint32_t party, playerId; };
struct PartyMsgUnlinked { uint32_t party, reason; };
struct PartyMsgValue { uint32_t party, value; };
struct PartyMsgMinion { uint32_t party; const uint32_t* minion; };
struct PartyMsgVote { const char16_t* text; uint32_t active, value; };
struct PartyMsgText { const char16_t* text; };

// Reasons of PARTY_MSG_UNLINKED.
enum : uint32_t {
    PARTY_UNLINK_DECLINED = 0,  // 0x1c6
    PARTY_UNLINK_CANCELLED = 1, // 0x1c5
    PARTY_UNLINK_REASON2 = 2,   // 0x1c7
    PARTY_UNLINK_REASON3 = 3,   // 0x1c8
};

// What the party client asks of the modules around it; each may be null
// while that module does not exist, and then the answer stands in.
struct PartyCliWorld {
    // The agent view: redraw one agent / every agent.
    void (*agentRefresh)(uint32_t agent) = nullptr;
    void (*agentRefreshAll)() = nullptr;
    // The mission client: whether it has a tournament of that index, the
    // tournament's label value, and the tournament notice to work out again.
    bool (*tournamentExists)(uint32_t index) = nullptr;  // null: none
    uint32_t (*tournamentLabelValue)(uint32_t index) = nullptr;
    void (*updateTournamentNotice)() = nullptr;
    // The current map (MISSIONS when none; null: none) and the local player.
    uint32_t (*mapId)() = nullptr;
    uint32_t (*playerId)() = nullptr;  // null: the character client's own player
};
void PartyCliSetWorld(const PartyCliWorld& world);
const PartyCliWorld& PartyCliGetWorld();
// The stand-in answers behind the hooks.
uint32_t PartyCliWorldPlayerId();
uint32_t PartyCliWorldMapId();

// The party rows of protocol 0: 27 sends (0x98 to 0xb2) and 52 receives
// (0x1b1 to 0x1e4), each with its handler.
const GcProtoModule* PartyCliModule();

// The slot-19 lifecycle.
uintptr_t PartyCliContextCreate();
void PartyCliContextDestroy(uintptr_t context);
// Leaving a game: frees every party, battle and listing, and clears the
// flags, the lock, the own party and the entry state (the server status,
// the listing id and the two request sets stay).
void PartyCliReset();

// Getters (party 0 = own party).
uint32_t PartyCliGetPartyId();
uint32_t PartyCliGetPlayerCount(uint32_t party);
const PartyPlayerEntry* PartyCliGetPlayer(uint32_t party, uint32_t position);
bool PartyCliFindPlayer(uint32_t party, uint32_t playerId, uint32_t* position);
// 1 for an unknown party; an unknown player of a known party is logged and
// gives 0.
uint32_t PartyCliGetPlayerFlag1(uint32_t party, uint32_t playerId);
uint32_t PartyCliGetHeroCount(uint32_t party);
const PartyHeroEntry* PartyCliGetHero(uint32_t party, uint32_t position);
bool PartyCliFindHero(uint32_t party, uint32_t agentId, uint32_t* ownerPlayerId);
uint32_t PartyCliGetHenchmanCount(uint32_t party);
const PartyHenchmanEntry* PartyCliGetHenchman(uint32_t party, uint32_t position);
bool PartyCliFindHenchman(uint32_t party, uint32_t agentId, uint32_t* position);
uint32_t PartyCliGetMinionCount(uint32_t party);
const uint32_t* PartyCliGetMinion(uint32_t party, uint32_t position);
uint32_t PartyCliGetPartyValue(uint32_t party);
// The derived member list, rebuilt first when the party changed.
const PartyMemberEntry* PartyCliGetMember(uint32_t party, uint32_t position);
uint32_t PartyCliGetMemberCount(uint32_t party);
const PartyMemberEntry* PartyCliFindMemberByAgent(uint32_t party, uint32_t agentId);
const PartyMemberEntry* PartyCliFindMemberByPlayer(uint32_t party, uint32_t playerId);
// The own party's player most recently given an agent (n = 0 the latest).
const PartyPlayerEntry* PartyCliGetRecentPlayer(uint32_t n);
void PartyCliGetInvitesIn(std::vector<uint32_t>* out);
void PartyCliGetInvitesOut(std::vector<uint32_t>* out);
bool PartyCliIsInvitedPlayer(uint32_t playerId);
bool PartyCliIsLeader();
bool PartyCliGetModeFlag();
bool PartyCliIsBattleListOpen();
bool PartyCliTestFlag8();
bool PartyCliIsMembershipLocked();
bool PartyCliHasEntryState();
bool PartyCliIsEntryReady();
uint32_t PartyCliGetFlags();

// Entry points for the character client.
void PartyCliSetPlayerAgent(uint32_t playerId, uint32_t agentId);
void PartyCliAddMinion(uint32_t party, uint32_t agentId);
void PartyCliRemoveMinion(uint32_t party, uint32_t agentId);
// Whether the own party holds the agent (a hero, henchman or minion) or the
// player: the character client's "in my party" tests.
bool PartyCliOwnPartyHasAgent(uint32_t agentId);
bool PartyCliOwnPartyHasPlayer(uint32_t playerId);

// Error texts: a coded string (pooled) for a result code; codes past the
// table give the generic text.
TextCodedString PartyCliGetErrorText(uint32_t code);
// Shows the text in chat channel 10 and broadcasts {code, text} with msgId.
void PartyCliShowError(uint32_t code, uint32_t msgId);

// Requests. Each refused locally sends nothing: a refusal with a code shows
// it (PartyCliShowError with PARTY_MSG_ERROR); a leader-only request without
// the leader flag is dropped silently. True when the request was sent.
bool PartyCliSetModeFlag(bool on);
bool PartyCliAcceptInvite(uint32_t partyId);
bool PartyCliCancelInvite(uint32_t partyId);
bool PartyCliDeclineInvite(uint32_t partyId);
bool PartyCliInviteAgent(uint32_t agentId);
bool PartyCliInvitePlayer(uint32_t playerId);
bool PartyCliInviteByName(const char16_t name[]);
bool PartyCliLeaveParty();
bool PartyCliRequestEntry();
bool PartyCliKickHenchman(uint32_t agentId);
bool PartyCliKickPlayer(uint32_t playerId);
bool PartyCliSetPlayerFlag1(bool on);
bool PartyCliTravelByKey(const uint8_t key[16], uint32_t option);
bool PartyCliTravelToMap(uint32_t mapId, uint32_t territory, uint32_t district, uint32_t language, uint32_t option);
bool PartyCliTravelSimple(uint32_t option);

// What the chat reads of the own party: whether a player of it goes by the
// name (the character client's name), and the names of its other players
// whose flag 0 is set (the name completion offers them).
bool PartyCliOwnPartyHasName(const char16_t name[]);
void PartyCliForEachChatName(void (*add)(const char16_t* name, void* param), void* param);
