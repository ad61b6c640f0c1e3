// The battle list, the formation data with its entry requests, and the
// party search listings: their handlers and requests.
#include "Game/Party/PartyBattle.h"

#include <cstring>

#include "Base/Rtl/Log.h"
#include "Game/Const/ConstMission.h"
#include "Game/Net/Cli/GcGameSend.h"
#include "Game/Party/PartyCliInt.h"

namespace {

// Size in UTF-16 units of the server's refusal text, used for both the message field and the local
// buffer, which must agree.
constexpr unsigned TEXT_UNITS = 122;
constexpr unsigned BATTLE_TEXT_UNITS = 64;
// Text ids of the entry reasons 0..7.
const uint32_t s_reasonText[PARTY_REASON_NONE] = {33746, 2620, 2621, 2622, 2623, 2624, 2625, 51804};

PartyCliContext& C() {
    return PartyCliCtx();
}

// Word i of a decoded message, counted in 32-bit steps: word 1 starts at byte 4. The handlers here
// read their fields from word 1 on.
uint32_t W(const void* msg, unsigned i) {
    return PartyMsgWord(msg, i);
}

bool Send(const GcGameMsg& msg) {
    return PartyCliSend(msg.Data(), msg.Bytes());
}

// Sets or clears all the given bits together and leaves the other flags as they are.
void SetFlags(uint32_t bits, bool on) {
    C().flags = on ? C().flags | bits : C().flags & ~bits;
}

// Battle list ---------------------------------------------------------------------

bool BattleListRequest(bool open) {
    // Shared by opening and closing. The error code is picked by rank: a pending request outweighs
    // everything, then a list already in the wanted state, then missing leadership. A member who
    // is not the leader and asks to open an open list is therefore told PARTY_ERROR_STATE, not
    // PARTY_ERROR_NOT_LEADER.
    PartyCliContext& c = C();
    if (!c.partyClient) {
        LogWrite(LOG_ERROR, "PartyCli: battle list request without an own party; not sent");
        return false;
    }
    const bool isOpen = c.flags & PARTY_FLAG_BATTLE_OPEN;
    uint32_t code = isOpen == open ? PARTY_ERROR_STATE
                    : (c.flags & PARTY_FLAG_LEADER) ? PARTY_ERROR_NONE
                                                    : PARTY_ERROR_NOT_LEADER;
    if (c.flags & PARTY_FLAGS_PENDING)
        code = PARTY_ERROR_PENDING;
    if (code != PARTY_ERROR_NONE) {
        PartyCliShowError(code, PARTY_MSG_ERROR);
        return false;
    }
    // Stays set until the server answers: the handlers for refused, opened and closed clear it.
    c.flags |= PARTY_FLAG_BATTLE_PENDING;
    return Send(GcGameMsg(open ? 0x98 : 0x99));
}

// The battle id is the index into the table, so the table grows to id + 1 slots and the gaps stay
// null: id 5 arriving in an empty table gives six slots, 0..4 empty. An id already present has its
// entry replaced, which destroys the old object. The limit is tested against slots, empty ones
// included.
void BattleAdd(const void* msg, bool announce) {
    PartyCliContext& c = C();
    const uint32_t id = W(msg, 1);
    if (c.battles.size() >= PARTY_BATTLE_SLOTS_MAX) {
        LogWrite(LOG_DEBUG, "PartyCli: battle %u arrives with the battle table full; dropped", id);
        return;
    }
    auto entry = std::make_unique<PartyBattleEntry>();
    entry->battleId = id;
    entry->type = W(msg, 2);
    PartyMsgReadText(msg, 3, PARTY_BATTLE_NAME_CHARS, entry->name, PARTY_BATTLE_NAME_CHARS);
    // Two UTF-16 units fill one word, so the name takes PARTY_BATTLE_NAME_CHARS / 2 words from
    // word 3 on, and the three values follow it.
    entry->battleValue1 = W(msg, 3 + PARTY_BATTLE_NAME_CHARS / 2);
    entry->battleValue2 = W(msg, 4 + PARTY_BATTLE_NAME_CHARS / 2);
    entry->tournamentIndex = W(msg, 5 + PARTY_BATTLE_NAME_CHARS / 2);
    // Read before the move below, which leaves entry null. Battles of type 6 are stored without
    // telling the listeners.
    const bool type6 = entry->type == 6;
    if (c.battles.size() <= id)
        c.battles.resize(size_t(id) + 1);
    c.battles[id] = std::move(entry);
    if (announce && !type6)
        PartyCliBroadcast(PARTY_MSG_BATTLES_CHANGED, nullptr);
}

void RecvBattleAdd(const void* msg) { BattleAdd(msg, true); }
// Stores without a broadcast; message 0x1b5 broadcasts without storing, so a run of silent
// additions can be announced once at its end.
void RecvBattleAddSilent(const void* msg) { BattleAdd(msg, false); }

void RecvBattlesClear(const void*) {
    PartyCliFreeBattles();
    PartyCliBroadcast(PARTY_MSG_BATTLES_CHANGED, nullptr);
}

void RecvBattlesChanged(const void*) {
    PartyCliBroadcast(PARTY_MSG_BATTLES_CHANGED, nullptr);
}

void RecvBattleRemove(const void* msg) {
    PartyCliContext& c = C();
    const uint32_t id = W(msg, 1);
    if (id >= c.battles.size()) {
        PartyCliCtx().drops.Write(
            "PartyCli: removal of battle %u, beyond the battle table's %zu slots; dropped", id,
            c.battles.size());
        return;
    }
    // Empties the slot but keeps the table's size, because erasing it would shift the battles
    // behind it away from their ids. Removing a battle from a slot that is already empty still
    // broadcasts.
    c.battles[id].reset();
    PartyCliBroadcast(PARTY_MSG_BATTLES_CHANGED, nullptr);
}

void RecvBattleRefused(const void* msg) {
    SetFlags(PARTY_FLAG_BATTLE_PENDING, false);
    PartyCliShowError(W(msg, 1), PARTY_MSG_BATTLE_REFUSED);
}

void RecvBattleOpened(const void*) {
    // Membership is locked and both flags are updated before the broadcast, so a listener that
    // reads the flags finds the list open and no request pending.
    PartyCliLockMembership();
    SetFlags(PARTY_FLAG_BATTLE_PENDING, false);
    SetFlags(PARTY_FLAG_BATTLE_OPEN, true);
    const PartyMsgOn on{1};
    PartyCliBroadcast(PARTY_MSG_BATTLE_LIST, &on);
}

// Undoes RecvBattleOpened. The entries go first, and that broadcast still runs with the open flag
// set; the flags are cleared before listeners hear that the list is closed, and membership is
// unlocked last.
void RecvBattleClosed(const void*) {
    PartyCliFreeBattles();
    PartyCliBroadcast(PARTY_MSG_BATTLES_CHANGED, nullptr);
    SetFlags(PARTY_FLAG_BATTLE_PENDING | PARTY_FLAG_BATTLE_OPEN, false);
    const PartyMsgOn off{0};
    PartyCliBroadcast(PARTY_MSG_BATTLE_LIST, &off);
    PartyCliUnlockMembership();
}

// Formation -----------------------------------------------------------------------

// The decoded form of 0x1d6: the id, a count and room for 16 u16 values, a
// count and room for 16 records.
constexpr unsigned FORMATION_VALUES_AT = 8;
// The record count is the 4 bytes just before this offset. With room for 16 values that is 8 + 32
// + 4 = 44, and the count stands at byte 40.
constexpr unsigned FORMATION_RECORDS_AT = FORMATION_VALUES_AT + 2 * PARTY_FORMATION_MAX + 4;

void RecvFormation(const void* msg) {
    PartyCliContext& c = C();
    const auto* bytes = static_cast<const uint8_t*>(msg);
    PartyFormation& f = c.formation;
    // Starting from an empty formation keeps values of a longer, earlier message from remaining
    // behind the new counts.
    f = PartyFormation{};
    // Both counts come from the message and are cut to the arrays' size before they steer a copy.
    // The offsets do not depend on them: the records start at the same byte even when fewer than
    // 16 values are in use.
    f.valueCount = std::min<uint32_t>(W(msg, 1), PARTY_FORMATION_MAX);
    for (uint32_t i = 0; i < f.valueCount; ++i) {
        uint16_t value;
        memcpy(&value, bytes + FORMATION_VALUES_AT + 2 * i, 2);
        f.values[i] = value;
    }
    uint32_t records;
    memcpy(&records, bytes + FORMATION_RECORDS_AT - 4, 4);
    f.recordCount = std::min<uint32_t>(records, PARTY_FORMATION_MAX);
    memcpy(f.records, bytes + FORMATION_RECORDS_AT, sizeof(PartyFormationRecord) * f.recordCount);
    // From now on PartyCliRequestFormation answers from this copy instead of asking the server.
    // The payload points into the context, so a later 0x1d6 changes what it shows.
    c.contextFlags |= PARTY_CONTEXT_FORMATION;
    const PartyMsgFormation payload{&f};
    PartyCliBroadcast(PARTY_MSG_FORMATION, &payload);
}

// The common end of an entry attempt, whether the server refused or ended it or a local check
// failed. The pending flag is cleared before the broadcast, so listeners already see it gone. A
// caller fills in what it has: an error code, a reason or the server's own text.
void EntryEnded(uint32_t code, uint32_t reason, TextCodedString text, const char16_t* serverText = nullptr) {
    SetFlags(PARTY_FLAG_FORMATION_PENDING, false);
    const PartyMsgEntryEnded payload{code, reason, text, serverText};
    PartyCliBroadcast(PARTY_MSG_FORMATION_REFUSED, &payload);
}

void Refuse(uint32_t code) {
    EntryEnded(code, PARTY_REASON_NONE, PartyCliGetErrorText(code));
}

// A reason past the table has no text: it is reported as no reason.
uint32_t CheckedReason(uint32_t reason) {
    if (reason < PARTY_REASON_NONE)
        return reason;
    LogWrite(LOG_ERROR, "PartyCli: formation reason %u has no text; reported as none", reason);
    return PARTY_REASON_NONE;
}

void RecvFormationRefused(const void* msg) {
    Refuse(W(msg, 1));
}

void RecvFormationRefusedText(const void* msg) {
    // The buffer lives on the stack, so a listener that wants to keep serverText must copy it
    // during the broadcast.
    char16_t text[TEXT_UNITS];
    PartyMsgReadText(msg, 1, TEXT_UNITS, text, TEXT_UNITS);
    EntryEnded(PARTY_ERROR_NONE, PARTY_REASON_NONE, nullptr, text);
}

void RecvFormationEnded(const void* msg) {
    const uint32_t reason = CheckedReason(W(msg, 1));
    EntryEnded(PARTY_ERROR_NONE, reason, PartyCliGetReasonText(reason));
}

// Carries a reason like RecvFormationEnded but leaves the pending flag alone: the entry attempt
// goes on.
void RecvFormationNotice(const void* msg) {
    const uint32_t reason = CheckedReason(W(msg, 1));
    const PartyMsgNotice payload{reason, PartyCliGetReasonText(reason)};
    PartyCliBroadcast(PARTY_MSG_FORMATION_NOTICE, &payload);
}

// Party search --------------------------------------------------------------------

PartySearchEntry* Listing(uint32_t index) {
    // Null stands both for an index past the table and for an empty slot, so callers need one test
    // only.
    const auto& entries = C().searchEntries;
    return index < entries.size() ? entries[index].get() : nullptr;
}

// One bit per listing, 32 to a word: index 70 is bit 6 of word 2. An index beyond the set reads as
// off.
bool BitGet(const std::vector<uint32_t>& set, uint32_t index) {
    return index / 32 < set.size() && (set[index / 32] >> (index % 32) & 1);
}

// Grows the set only to switch a bit on; clearing one beyond the end changes nothing, since it
// already reads as off. Setting index 70 in an empty set makes three words, the new ones zero.
void BitSet(std::vector<uint32_t>* set, uint32_t index, bool on) {
    if (index / 32 >= set->size()) {
        if (!on)
            return;
        set->resize(index / 32 + 1);
    }
    const uint32_t bit = 1u << (index % 32);
    (*set)[index / 32] = on ? (*set)[index / 32] | bit : (*set)[index / 32] & ~bit;
}

void RecvSearchEntry(const void* msg) {
    PartyCliContext& c = C();
    const uint32_t index = W(msg, 1);
    if (c.searchEntries.size() <= index)
        c.searchEntries.resize(size_t(index) + 1);
    // Must be taken before the slot is filled, as it chooses between the changed and the added
    // broadcast.
    const bool replaced = c.searchEntries[index] != nullptr;
    if (!replaced)
        c.searchEntries[index] = std::make_unique<PartySearchEntry>();
    PartySearchEntry& e = *c.searchEntries[index];
    // A replaced listing is overwritten in place, so pointers to it stay valid and show the new
    // contents.
    e = PartySearchEntry{};
    e.searchIndex = index;
    e.searchValue2 = W(msg, 2);
    e.searchValue3 = W(msg, 3);
    e.searchValue4 = W(msg, 4);
    e.searchValue5 = W(msg, 5);
    e.listingType = W(msg, 6);
    e.searchValue7 = W(msg, 7);
    PartyMsgReadText(msg, 8, PARTY_SEARCH_TITLE_CHARS, e.title, PARTY_SEARCH_TITLE_CHARS);
    // Title and name are fixed fields of two units per word, so each start is the previous one
    // plus half the character count.
    constexpr unsigned NAME_AT = 8 + PARTY_SEARCH_TITLE_CHARS / 2;
    PartyMsgReadText(msg, NAME_AT, PARTY_SEARCH_NAME_CHARS, e.characterName, PARTY_SEARCH_NAME_CHARS);
    constexpr unsigned REST_AT = NAME_AT + PARTY_SEARCH_NAME_CHARS / 2;
    e.searchValue10 = W(msg, REST_AT);
    e.searchValue11 = W(msg, REST_AT + 1);
    e.searchValue12 = W(msg, REST_AT + 2);
    e.searchValue13 = W(msg, REST_AT + 3);
    const PartyMsgSearchEntry payload{&e, PARTY_SEARCH_CHANGE_REPLACED};
    PartyCliBroadcast(replaced ? PARTY_MSG_SEARCH_CHANGED : PARTY_MSG_SEARCH_ADDED, &payload);
}

void RecvSearchOwn(const void* msg) {
    PartyCliContext& c = C();
    c.searchId = W(msg, 1);
    // The marks tell who asked whom relative to the own listing, so they lose their meaning when
    // its id is set anew.
    c.requested.clear();
    c.requestedBy.clear();
    const PartyMsgIndex payload{c.searchId};
    PartyCliBroadcast(PARTY_MSG_SEARCH_OWN, &payload);
}

// Records a request between two listings if one of them is the own one. With own id 7, the pair 7,
// 12 marks 12 in requested, and the pair 12, 7 marks 12 in requestedBy; the broadcast names 12
// both times. Pairs without the own listing, or with one the client does not have, are passed over
// without a log line.
void SearchRequest(const void* msg, bool made) {
    PartyCliContext& c = C();
    const uint32_t from = W(msg, 1);
    const uint32_t to = W(msg, 2);
    if (!Listing(from) || !Listing(to))
        return;
    if (from == c.searchId) {
        BitSet(&c.requested, to, made);
        const PartyMsgIndex payload{to};
        PartyCliBroadcast(made ? PARTY_MSG_SEARCH_REQUESTED : PARTY_MSG_SEARCH_UNMARKED, &payload);
    } else if (to == c.searchId) {
        BitSet(&c.requestedBy, from, made);
        const PartyMsgIndex payload{from};
        PartyCliBroadcast(made ? PARTY_MSG_SEARCH_REQUESTED_BY : PARTY_MSG_SEARCH_UNMARKED, &payload);
    }
}

void RecvSearchRequestMade(const void* msg) { SearchRequest(msg, true); }
void RecvSearchRequestWithdrawn(const void* msg) { SearchRequest(msg, false); }

// The listing a change message names; null (logged) when there is none.
PartySearchEntry* Changed(uint32_t index, const char* what) {
    PartySearchEntry* e = Listing(index);
    if (!e)
        PartyCliCtx().drops.Write("PartyCli: %s of listing %u, which the client does not have; dropped", what,
                                  index);
    return e;
}

void RecvSearchRemove(const void* msg) {
    PartyCliContext& c = C();
    const uint32_t index = W(msg, 1);
    if (!Changed(index, "removal"))
        return;
    // The marks go first, while the listing still exists, so a listener told of the unmarking can
    // look it up. Clearing them also keeps a new listing at the same index from inheriting them.
    if (BitGet(c.requested, index) || BitGet(c.requestedBy, index)) {
        BitSet(&c.requested, index, false);
        BitSet(&c.requestedBy, index, false);
        const PartyMsgIndex payload{index};
        PartyCliBroadcast(PARTY_MSG_SEARCH_UNMARKED, &payload);
    }
    c.searchEntries[index].reset();
    const PartyMsgIndex payload{index};
    PartyCliBroadcast(PARTY_MSG_SEARCH_REMOVED, &payload);
}

void RecvSearchValues(const void* msg) {
    PartySearchEntry* e = Changed(W(msg, 1), "value change");
    if (!e)
        return;
    e->searchValue4 = W(msg, 2);
    e->searchValue5 = W(msg, 3);
    // Broadcast even when both values are the same as before, unlike the type change below.
    const PartyMsgSearchEntry payload{e, PARTY_SEARCH_CHANGE_VALUES};
    PartyCliBroadcast(PARTY_MSG_SEARCH_CHANGED, &payload);
}

void RecvSearchType(const void* msg) {
    PartySearchEntry* e = Changed(W(msg, 1), "type change");
    if (!e)
        return;
    // Gathers one bit for each field that really differs; if the message repeats the known values
    // the mask stays 0 and nobody is told.
    uint32_t mask = 0;
    if (e->listingType != W(msg, 2)) {
        e->listingType = W(msg, 2);
        mask |= PARTY_SEARCH_CHANGE_TYPE;
    }
    if (e->searchValue7 != W(msg, 3)) {
        e->searchValue7 = W(msg, 3);
        mask |= PARTY_SEARCH_CHANGE_VALUE7;
    }
    if (mask) {
        const PartyMsgSearchEntry payload{e, mask};
        PartyCliBroadcast(PARTY_MSG_SEARCH_CHANGED, &payload);
    }
}

// Binds message ids to handlers. A new handler needs a row here, since PartyBattleHandlers hands
// out this table alone.
const PartyRecvBinding s_handlers[] = {
    {0x1b2, RecvBattleAdd},          {0x1b3, RecvBattlesClear},         {0x1b4, RecvBattleAddSilent},
    {0x1b5, RecvBattlesChanged},     {0x1b6, RecvBattleRemove},         {0x1b7, RecvBattleRefused},
    {0x1b8, RecvBattleOpened},       {0x1b9, RecvBattleClosed},         {0x1d6, RecvFormation},
    {0x1da, RecvSearchRequestMade},  {0x1db, RecvSearchRequestWithdrawn}, {0x1dc, RecvSearchEntry},
    {0x1dd, RecvSearchOwn},          {0x1de, RecvSearchRemove},         {0x1df, RecvSearchValues},
    {0x1e0, RecvSearchType},         {0x1e1, RecvFormationRefused},     {0x1e2, RecvFormationRefusedText},
    {0x1e3, RecvFormationEnded},     {0x1e4, RecvFormationNotice},
};

}  // namespace

// The table is static, so the returned pointer stays valid for the run; the count follows from the
// array's size.
const PartyRecvBinding* PartyBattleHandlers(unsigned* count) {
    *count = sizeof(s_handlers) / sizeof(s_handlers[0]);
    return s_handlers;
}

// Destroys the entries and shrinks the table to zero slots, so pointers to battles become invalid.
// It does not broadcast; the handlers above do that after calling it.
void PartyCliFreeBattles() {
    C().battles.clear();
}

void PartyCliFreeSearchEntries() {
    C().searchEntries.clear();
}

// Battle list -------------------------------------------------------------------

bool PartyCliOpenBattleList() {
    return BattleListRequest(true);
}

bool PartyCliCloseBattleList() {
    return BattleListRequest(false);
}

// A battle tied to a tournament is hidden unless that tournament exists, and a missing callback
// counts as not existing. Types 6..8 must have one: type 6 shows when the label value is 0, types
// 7 and 8 when it is not. So type 7 with an existing tournament labelled 0 is hidden, while type 1
// without a tournament is visible.
bool PartyCliIsBattleVisible(const PartyBattleEntry& e) {
    const PartyCliWorld& w = PartyCliGetWorld();
    const bool hasTournament = e.tournamentIndex && w.tournamentExists && w.tournamentExists(e.tournamentIndex);
    if (e.tournamentIndex && !hasTournament)
        return false;
    if (e.type < 6 || e.type > 8)
        return true;
    if (!hasTournament)
        return false;
    const uint32_t label = w.tournamentLabelValue ? w.tournamentLabelValue(e.tournamentIndex) : 0;
    return e.type == 6 ? label == 0 : label != 0;
}

// Walks the visible battles in id order. Start with *position at 0 and pass it back unchanged: if
// slot 0 is empty and battle 1 is visible, the first call returns battle 1 and leaves 2. At the
// end it returns null and leaves the slot count.
const PartyBattleEntry* PartyCliNextBattle(uint32_t* position) {
    const auto& battles = C().battles;
    for (uint32_t i = *position; i < battles.size(); ++i)
        if (battles[i] && PartyCliIsBattleVisible(*battles[i])) {
            *position = i + 1;
            return battles[i].get();
        }
    *position = uint32_t(battles.size());
    return nullptr;
}

// Visibility is not tested here. The context owns the entry, and the pointer ends with its
// removal, replacement or the clearing of the table.
const PartyBattleEntry* PartyCliGetBattle(uint32_t battleId) {
    const auto& battles = C().battles;
    return battleId < battles.size() ? battles[battleId].get() : nullptr;
}

uint32_t PartyCliGetBattleSlots() {
    // Counts slots, empty ones included, so it bounds the ids and is not the number of battles.
    return uint32_t(C().battles.size());
}

// Formation ---------------------------------------------------------------------

bool PartyCliRequestFormation() {
    PartyCliContext& c = C();
    // With the formation at hand the listeners get it at once; false then means that nothing was
    // sent, not that the request failed.
    if (c.contextFlags & PARTY_CONTEXT_FORMATION) {
        const PartyMsgFormation payload{&c.formation};
        PartyCliBroadcast(PARTY_MSG_FORMATION, &payload);
        return false;
    }
    return Send(GcGameMsg(0x9a));
}

const PartyFormation* PartyCliGetFormation() {
    const PartyCliContext& c = C();
    return (c.contextFlags & PARTY_CONTEXT_FORMATION) ? &c.formation : nullptr;
}

bool PartyCliEnterBattle(uint32_t battleId, const char16_t text[]) {
    PartyCliContext& c = C();
    if (!c.partyClient) {
        LogWrite(LOG_ERROR, "PartyCli: battle entry without an own party; not sent");
        return false;
    }
    // Later tests override the code of earlier ones.
    uint32_t code = PARTY_ERROR_NONE;
    // Id 0 counts as no battle, even if slot 0 were filled. As the order decides, a member who is
    // not the leader gets PARTY_ERROR_STATE while the list is closed and PARTY_ERROR_NOT_LEADER
    // once it is open.
    if (!battleId || !PartyCliGetBattle(battleId))
        code = PARTY_ERROR_STATE;
    if (!(c.flags & PARTY_FLAG_LEADER))
        code = PARTY_ERROR_NOT_LEADER;
    if (!(c.flags & PARTY_FLAG_BATTLE_OPEN))
        code = PARTY_ERROR_STATE;
    if (c.entryState)
        code = PARTY_ERROR_STATE;
    if (c.flags & PARTY_FLAGS_PENDING)
        code = PARTY_ERROR_PENDING;
    if (code != PARTY_ERROR_NONE) {
        Refuse(code);
        return false;
    }
    c.flags |= PARTY_FLAG_FORMATION_PENDING;
    return Send(GcGameMsg(0xa4).U(battleId).S(text ? text : u"", BATTLE_TEXT_UNITS));
}

// Enters the first visible battle of the tournament in id order. Without one it passes id 0, which
// PartyCliEnterBattle refuses, so listeners get the usual refusal broadcast.
bool PartyCliEnterTournamentBattle(uint32_t tournamentIndex) {
    const auto& battles = C().battles;
    for (const auto& b : battles)
        if (b && b->tournamentIndex == tournamentIndex && PartyCliIsBattleVisible(*b))
            return PartyCliEnterBattle(b->battleId, u"");
    return PartyCliEnterBattle(0, u"");
}

bool PartyCliEnterMap(uint32_t mapId, uint32_t value, uint32_t option) {
    PartyCliContext& c = C();
    uint32_t code = (c.flags & PARTY_FLAG_LEADER) ? PARTY_ERROR_NONE : PARTY_ERROR_NOT_LEADER;
    if (c.entryState)
        code = PARTY_ERROR_STATE;
    if (c.flags & PARTY_FLAGS_PENDING)
        code = PARTY_ERROR_PENDING;
    if (code != PARTY_ERROR_NONE) {
        Refuse(code);
        return false;
    }
    // Tested after the refusals, unlike in PartyCliEnterBattle: a failed check above is broadcast
    // even without an own party.
    if (!c.partyClient) {
        LogWrite(LOG_ERROR, "PartyCli: map entry without an own party; not sent");
        return false;
    }
    c.flags |= PARTY_FLAG_FORMATION_PENDING;
    // Without a map the message carries the option alone, and value is not sent.
    if (mapId == MAP_ID_NONE)
        return Send(GcGameMsg(0xa5).U(option));
    return Send(GcGameMsg(0xa6).U(mapId).U(value).U(option));
}

bool PartyCliRequestDefaultEntry() {
    PartyCliContext& c = C();
    const uint32_t need = PARTY_FLAG_DEFAULT_ENTRY | PARTY_FLAG_LEADER;
    // Comparing with need demands both bits; one of them is not enough. A failed test returns
    // quietly, with no refusal broadcast, unlike the other entry requests.
    if ((c.flags & need) != need || (c.flags & PARTY_FLAGS_PENDING) || c.entryState)
        return false;
    c.flags |= PARTY_FLAG_FORMATION_PENDING;
    return Send(GcGameMsg(0xa7));
}

TextCodedString PartyCliGetReasonText(uint32_t reason) {
    // Reason 1 gives text id 2620. PARTY_REASON_NONE and anything above it lie past the table and
    // give null.
    return reason < PARTY_REASON_NONE ? TextEncodeId(s_reasonText[reason]) : nullptr;
}

// Party search ------------------------------------------------------------------

const PartySearchEntry* PartySearchGetEntry(uint32_t index) {
    return Listing(index);
}

// Same walk as PartyCliNextBattle, but it skips only empty slots.
const PartySearchEntry* PartySearchNextEntry(uint32_t* position) {
    const auto& entries = C().searchEntries;
    for (uint32_t i = *position; i < entries.size(); ++i)
        if (entries[i]) {
            *position = i + 1;
            return entries[i].get();
        }
    *position = uint32_t(entries.size());
    return nullptr;
}

uint32_t PartySearchGetOwnId() {
    return C().searchId;
}

bool PartySearchIsRequested(uint32_t index) {
    return BitGet(C().requested, index);
}

bool PartySearchIsRequestedBy(uint32_t index) {
    return BitGet(C().requestedBy, index);
}

bool PartySearchPost(uint32_t listingType, const char16_t title[], uint32_t index) {
    if (!(C().flags & PARTY_FLAG_LEADER))
        return false;
    // An index without a listing is sent as 0.
    return Send(GcGameMsg(0xaa).U(listingType).S(title, PARTY_SEARCH_TITLE_CHARS).U(Listing(index) ? index : 0));
}

bool PartySearchRemovePost() {
    if (!(C().flags & PARTY_FLAG_LEADER))
        return false;
    return Send(GcGameMsg(0xab));
}

bool PartySearchSendRequest(uint32_t index) {
    // Sends only for a listing the client has. The mark is not set here but in SearchRequest, when
    // the server reports the request as made.
    return Listing(index) && Send(GcGameMsg(0xac).U(index));
}

bool PartySearchCancelRequest(uint32_t index) {
    return Listing(index) && Send(GcGameMsg(0xad).U(index));
}

bool PartySearchSetType(uint32_t listingType) {
    // An own id of 0 means there is no own listing whose type could change, so nothing is sent.
    return C().searchId && Send(GcGameMsg(0xae).U(listingType));
}
