// The party client's battle list, formation data and formation entry
// requests, and the party search: the listings that parties post on the
// server, the local party's own listing and the requests between listings.
// They share the party client's context and its message rows. Game thread
// only.
#pragma once

#include <cstdint>

#include "Engine/Text/Text.h"

constexpr unsigned PARTY_BATTLE_NAME_CHARS = 32;
// Battle entries are taken only while the table has fewer slots than this.
constexpr uint32_t PARTY_BATTLE_SLOTS_MAX = 20;
constexpr unsigned PARTY_FORMATION_MAX = 16;
constexpr unsigned PARTY_SEARCH_TITLE_CHARS = 32;
constexpr unsigned PARTY_SEARCH_NAME_CHARS = 20;
// Reason 8 stands for no reason in the formation payloads.
constexpr uint32_t PARTY_REASON_NONE = 8;

struct PartyBattleEntry {
    uint32_t battleId;  // also its index in the battle table
    uint32_t type;      // types 6, 7 and 8 are shown only with their tournament
    char16_t name[PARTY_BATTLE_NAME_CHARS];
    uint32_t battleValue1;
    uint32_t battleValue2;
    uint32_t tournamentIndex;  // 0: none
};

struct PartyFormationRecord {
    uint32_t a, b, c;
};
// The formation data as received: the values first, then the records.
struct PartyFormation {
    uint32_t valueCount;
    uint32_t values[PARTY_FORMATION_MAX];
    uint32_t recordCount;
    PartyFormationRecord records[PARTY_FORMATION_MAX];
};

struct PartySearchEntry {
    uint32_t searchIndex;
    uint32_t listingType;
    uint32_t searchValue7;
    uint32_t searchValue2;
    uint32_t searchValue3;
    uint32_t searchValue4;
    uint32_t searchValue5;
    char16_t title[PARTY_SEARCH_TITLE_CHARS];
    char16_t characterName[PARTY_SEARCH_NAME_CHARS];  // whom the window contacts
    uint32_t searchValue10;
    uint32_t searchValue11;
    uint32_t searchValue12;
    uint32_t searchValue13;
};

// Change mask of PARTY_MSG_SEARCH_CHANGED.
enum : uint32_t {
    PARTY_SEARCH_CHANGE_REPLACED = 0,
    PARTY_SEARCH_CHANGE_VALUES = 1,  // values 4 and 5
    PARTY_SEARCH_CHANGE_VALUE7 = 2,
    PARTY_SEARCH_CHANGE_TYPE = 4,
};

struct PartyMsgFormation { const PartyFormation* data; };
struct PartyMsgSearchEntry { const PartySearchEntry* entry; uint32_t mask; };
struct PartyMsgIndex { uint32_t index; };
// text: the code's or reason's text; for a refusal in the server's own
// words (0x1e2) text is null and serverText holds them.
struct PartyMsgEntryEnded { uint32_t code, reason; TextCodedString text; const char16_t* serverText; };
struct PartyMsgNotice { uint32_t reason; TextCodedString text; };

// Battle list.
bool PartyCliOpenBattleList();
bool PartyCliCloseBattleList();
// The next visible battle at or after *position; *position ends one past it.
const PartyBattleEntry* PartyCliNextBattle(uint32_t* position);
const PartyBattleEntry* PartyCliGetBattle(uint32_t battleId);
bool PartyCliIsBattleVisible(const PartyBattleEntry& entry);
uint32_t PartyCliGetBattleSlots();

// Formation.
bool PartyCliRequestFormation();
const PartyFormation* PartyCliGetFormation();  // null until received
bool PartyCliEnterBattle(uint32_t battleId, const char16_t text[]);
bool PartyCliEnterTournamentBattle(uint32_t tournamentIndex);
bool PartyCliEnterMap(uint32_t mapId, uint32_t value, uint32_t option);
bool PartyCliRequestDefaultEntry();
// The text of an entry reason 0..7 (pooled); null beyond.
TextCodedString PartyCliGetReasonText(uint32_t reason);

// Party search.
const PartySearchEntry* PartySearchGetEntry(uint32_t index);
const PartySearchEntry* PartySearchNextEntry(uint32_t* position);
uint32_t PartySearchGetOwnId();
bool PartySearchIsRequested(uint32_t index);
bool PartySearchIsRequestedBy(uint32_t index);
bool PartySearchPost(uint32_t listingType, const char16_t title[], uint32_t index);
bool PartySearchRemovePost();
bool PartySearchSendRequest(uint32_t index);
bool PartySearchCancelRequest(uint32_t index);
bool PartySearchSetType(uint32_t listingType);
