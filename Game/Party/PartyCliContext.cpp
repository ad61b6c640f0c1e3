// The party client context in property slot 19: its life and reset, party
// lookup, the derived member list, the membership lock, the getters and the
// character client's entry points.
#include <algorithm>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharCli.h"
#include "Game/Const/ConstMission.h"
#include "Game/Party/PartyCliInt.h"

using PartyClient::Party;

namespace {

// One copy serves all property contexts, unlike the party context itself. Its function pointers
// may be null, so each use below tests the pointer first.
PartyCliWorld s_world;

// The two constants exist for their initialisers, which register the slot's create and destroy
// functions during static initialisation.
const unsigned s_createSlot = PropRegisterCreate(PROP_SLOT_PARTY, PartyCliContextCreate);
const unsigned s_freeSlot = PropRegisterFree(PROP_SLOT_PARTY, PartyCliContextDestroy);

PartyCliContext* CreateContext() {
    // Threads on the default property context (and tests) get theirs on
    // first use; it is freed with that property context.
    ASSERTMSG(PropContextGet() != PROP_CONTEXT_NONE, "context");
    auto* c = new PartyCliContext;
    // The pointer is stored before it is returned, so the next Ctx() on this property context
    // finds it instead of allocating a second one.
    PropSet(PROP_SLOT_PARTY, reinterpret_cast<uintptr_t>(c));
    return c;
}

// The getters' lookups are kept inline: a window asks for a party's members
// one at a time.
[[gnu::always_inline]] inline PartyCliContext& Ctx() {
    auto* c = reinterpret_cast<PartyCliContext*>(PropGet(PROP_SLOT_PARTY));
    return c ? *c : *CreateContext();
}

// Id 0 never reaches the table: it answers partyClient, which is null while there is no own party.
// Other ids are bounds-checked, so with 8 slots id 9 gives null, as does an empty slot within the
// table.
[[gnu::always_inline]] inline Party* Resolve(uint32_t party) {
    PartyCliContext& c = Ctx();
    if (!party)
        return c.partyClient;
    return party < c.parties.size() ? c.parties[party].get() : nullptr;
}

// The party for a getter: null when unknown. Getters read the own party
// through id 0 like everyone else.
[[gnu::always_inline]] inline const Party* Get(uint32_t party) {
    return Resolve(party);
}

// The member list is rebuilt before a getter reads it.
[[gnu::always_inline]] inline const Party* GetBuilt(uint32_t party) {
    // Changes to the raw arrays only set dirty; the work is done here, once, however many changes
    // came before. The rebuild rewrites members in place, so a member pointer handed out earlier
    // must not be kept across a change to the party.
    Party* p = Resolve(party);
    if (p && p->dirty)
        PartyCliRebuild(p);
    return p;
}

// By key, keeping the order of equal keys.
void SortIndexStable(std::vector<PartyIndexEntry>* index) {
    auto byKey = [](const PartyIndexEntry& a, const PartyIndexEntry& b) { return a.key < b.key; };
    if (index->size() > 24) {
        std::stable_sort(index->begin(), index->end(), byKey);
        return;
    }
    PartyIndexEntry* e = index->data();
    for (size_t i = 1; i < index->size(); ++i) {
        const PartyIndexEntry item = e[i];
        size_t j = i;
        // The strict comparison stops at an equal key, so an entry is never moved in front of an
        // earlier one with the same key.
        for (; j > 0 && e[j - 1].key > item.key; --j)
            e[j] = e[j - 1];
        e[j] = item;
    }
}

// The first entry whose key is not below the key (branch-free), or the end.
[[gnu::always_inline]] inline const PartyIndexEntry* LowerBound(const std::vector<PartyIndexEntry>& index,
                                                                 uint32_t key) {
    // Keys {10, 10, 20, 30} and key 20: half is 2 and base[1] is 10, so base moves to position 2
    // with len 2; then base[0] is 20, not below, so base stays and len is 1. The last step adds 0
    // and answers position 2.
    size_t len = index.size();
    // The last line reads base->key, which needs at least one entry.
    if (!len)
        return index.data();
    const PartyIndexEntry* base = index.data();
    while (len > 1) {
        const size_t half = len / 2;
        base = base[half - 1].key < key ? base + half : base;
        // The length shrinks by half whether or not base moved; for an odd length the extra entry
        // stays in the range. The answer is therefore always within base to base + len, and the
        // final comparison picks between the last two candidates.
        len -= half;
    }
    return base + (base->key < key);
}

// By key, as unsigned numbers. Parties are small: most indexes are sorted
// by insertion, which beats a general sort at these sizes.
void SortIndex(std::vector<PartyIndexEntry>* index) {
    constexpr size_t SMALL = 24;
    PartyIndexEntry* e = index->data();
    const size_t n = index->size();
    if (n > SMALL) {
        std::sort(e, e + n, [](const PartyIndexEntry& a, const PartyIndexEntry& b) { return a.key < b.key; });
        return;
    }
    for (size_t i = 1; i < n; ++i) {
        const PartyIndexEntry item = e[i];
        size_t j = i;
        for (; j > 0 && e[j - 1].key > item.key; --j)
            e[j] = e[j - 1];
        e[j] = item;
    }
}

// A party of at most this many members keeps no indexes: its lookups walk
// the member list, which at these sizes costs less than sorting two indexes
// and searching them.
constexpr size_t SCAN_MEMBERS = 16;

// The member of the kind with the key, accepted only when equal. Without an
// index (a small party, or none of that kind) the member list is walked; the
// walk finds the first such member in list order, as the stably sorted index
// does.
[[gnu::always_inline]] inline const PartyMemberEntry* FindByKey(const Party* p,
                                                                const std::vector<PartyIndexEntry>& index,
                                                                uint32_t kind, uint32_t key) {
    // PartyCliRebuild clears both indexes of a small party, and that emptiness is what selects the
    // walk here. A large party that has no member of the kind also arrives here, and its walk
    // finds nothing.
    if (index.empty()) {
        const PartyMemberEntry* member = p->members.data();
        const PartyMemberEntry* const end = member + p->members.size();
        // The kind has to match too, because a player id and an agent id may be the same number.
        while (member != end && (member->id != key || member->kind != kind))
            ++member;
        return member != end ? member : nullptr;
    }
    const PartyIndexEntry* at = LowerBound(index, key);
    // The end test comes first: when all keys are below the one asked for, there is no entry to
    // read.
    if (at == index.data() + index.size() || at->key != key)
        return nullptr;
    return &p->members[at->position];
}

// Writes the member list in place (sized for every entry) and, when INDEXED,
// the two indexes (sized for every agent and player); answers the number of
// members written. Player ids are unique in a party, so no hero is written
// twice.
template <bool INDEXED>
uint32_t WriteMembers(Party* p) {
    // These are raw cursors into the vectors, so nothing may resize members or the indexes until
    // the function returns. The scratch heroOwners is a separate vector and may grow.
    PartyMemberEntry* member = p->members.data();
    PartyMemberEntry* const memberEnd = member + p->members.size();
    PartyIndexEntry* agentKey = p->agentIndex.data();
    PartyIndexEntry* playerKey = p->playerIndex.data();
    uint32_t position = 0;
    auto add = [&](uint32_t kind, uint32_t id) {
        ASSERT(member < memberEnd);
        *member++ = PartyMemberEntry{position, kind, id};
        // Players go to one index and heroes, henchmen and minions to the other. The stored
        // position is the one in the member list, which lets a lookup go straight from key to
        // member.
        if constexpr (INDEXED)
            *(kind == PARTY_MEMBER_PLAYER ? playerKey++ : agentKey++) = PartyIndexEntry{id, position};
        ++position;
    };
    // A player's heroes follow the player, in hero order. With more than a
    // few heroes they are looked up in a copy sorted by owner (a stable
    // sort keeps the hero order within an owner).
    constexpr size_t FEW_HEROES = 4;
    const bool grouped = p->heroes.size() > FEW_HEROES;
    if (grouped) {
        p->heroOwners.resize(p->heroes.size());
        // Here position means the place in heroes, not in the member list. Owners {10, 99, 30, 10,
        // 30} sort to 10:0, 10:3, 30:2, 30:4, 99:1.
        for (size_t i = 0; i < p->heroes.size(); ++i)
            p->heroOwners[i] = PartyIndexEntry{p->heroes[i].ownerPlayerId, uint32_t(i)};
        SortIndexStable(&p->heroOwners);
    }
    for (const PartyPlayerEntry& player : p->players) {
        add(PARTY_MEMBER_PLAYER, player.playerId);
        if (!grouped) {
            for (const PartyHeroEntry& hero : p->heroes)
                if (hero.ownerPlayerId == player.playerId)
                    add(PARTY_MEMBER_AGENT, hero.agentId);
            continue;
        }
        // The entries of one owner are adjacent, so the loop runs from the first of them until the
        // key changes. In the example above player 30 gets heroes 2 and 4; a player without heroes
        // lands on another key or the end and adds none. Hero 1 is never reached unless player 99
        // is in the party.
        const PartyIndexEntry* owner = LowerBound(p->heroOwners, player.playerId);
        const PartyIndexEntry* end = p->heroOwners.data() + p->heroOwners.size();
        for (; owner != end && owner->key == player.playerId; ++owner)
            add(PARTY_MEMBER_AGENT, p->heroes[owner->position].agentId);
    }
    for (const PartyHenchmanEntry& henchman : p->henchmen)
        add(PARTY_MEMBER_AGENT, henchman.agentId);
    for (uint32_t minion : p->minions)
        add(PARTY_MEMBER_AGENT, minion);
    return position;
}

}  // namespace

void PartyCliSetWorld(const PartyCliWorld& world) {
    s_world = world;
}

const PartyCliWorld& PartyCliGetWorld() {
    return s_world;
}

uint32_t PartyCliWorldPlayerId() {
    // Without a hook, the character client's own player is used.
    return s_world.playerId ? s_world.playerId() : CharCliGetOwnPlayer();
}

uint32_t PartyCliWorldMapId() {
    return s_world.mapId ? s_world.mapId() : MAP_ID_NONE;
}

uintptr_t PartyCliContextCreate() {
    return reinterpret_cast<uintptr_t>(new PartyCliContext);
}

void PartyCliContextDestroy(uintptr_t context) {
    // Deleting the context also frees the parties, battles and search entries it holds by
    // unique_ptr. The invite lists and partyClient are plain pointers and own nothing.
    delete reinterpret_cast<PartyCliContext*>(context);
}

PartyCliContext& PartyCliCtx() {
    return Ctx();
}

// Brings the context back to having no parties, without replacing the object. The server status is
// not assigned here, so PartyCliIsEntryReady can still answer true afterwards.
void PartyCliReset() {
    PartyCliContext& c = PartyCliCtx();
    c.partyBuilding.reset();
    c.invitesIn.clear();
    c.invitesOut.clear();
    // This pointer and the two invite lists point at Party records, so they are emptied before the
    // table that owns records is cleared.
    c.partyClient = nullptr;
    c.parties.clear();
    PartyCliFreeBattles();
    c.agentOrder.clear();
    c.flags = 0;
    // The count is set directly rather than through PartyCliUnlockMembership, so this line
    // broadcasts no lock message.
    c.membershipLockRefCount = 0;
    c.entryState = 0;
    PartyCliFreeSearchEntries();
    c.formation = PartyFormation{};
    c.contextFlags = 0;
}

Party* PartyCliResolve(uint32_t party) {
    return Resolve(party);
}

Party* PartyCliResolveForAdd(uint32_t party, bool* building) {
    PartyCliContext& c = PartyCliCtx();
    *building = c.partyBuilding && c.partyBuilding->partyId == party;
    // The record being built is preferred even if the table already holds a party with the same
    // id, so additions do not leak into the old record. *building is written in both cases.
    return *building ? c.partyBuilding.get() : PartyCliResolve(party);
}

uint32_t PartyCliPayloadId(const Party* party) {
    // Compares the records, not the ids: if party 7 is the own party its broadcasts carry 0,
    // otherwise 7.
    return party == PartyCliCtx().partyClient ? 0 : party->partyId;
}

void PartyCliGrowParties(uint32_t id) {
    PartyCliContext& c = PartyCliCtx();
    // With 3 slots, id 7 grows the table to 8; a table already large enough is left alone. Growing
    // moves the owning pointers but not the Party records, so partyClient and the invite lists
    // stay valid.
    if (c.parties.size() <= id)
        c.parties.resize(size_t(id) + 1);
}

void PartyCliRebuild(Party* p) {
    // Sized for every entry, written in place, then cut to what was written
    // (a hero whose owner is not a player of the party has no member entry).
    const size_t agents = p->heroes.size() + p->henchmen.size() + p->minions.size();
    // This is an upper bound: it counts heroes whose owner is absent, which the written list
    // leaves out.
    const size_t most = p->players.size() + agents;
    p->members.resize(most);
    p->dirty = false;
    // The bound decides, not the final count: 16 entries give a walked party and 17 an indexed
    // one, even if some heroes are then left out.
    if (most <= SCAN_MEMBERS) {
        // Clearing is required, not just tidy: a party that has shrunk would otherwise be searched
        // through the entries of its earlier, larger list.
        p->agentIndex.clear();
        p->playerIndex.clear();
        p->members.resize(WriteMembers<false>(p));
        return;
    }
    p->agentIndex.resize(agents);
    p->playerIndex.resize(p->players.size());
    // The argument is evaluated first, so the writing is finished before members is cut to the
    // count.
    p->members.resize(WriteMembers<true>(p));
    // Each player writes exactly one member, so the rest are agents. With 10 players and 9 heroes,
    // one of them without its owner, 18 members are written and 18 - 10 = 8 index entries are
    // kept. The unwritten tail has to go before sorting, or it would be mixed in among the real
    // keys.
    p->agentIndex.resize(p->members.size() - p->players.size());
    SortIndex(&p->agentIndex);
    SortIndex(&p->playerIndex);
}

void PartyCliBroadcast(uint32_t msgId, const void* data) {
    // The cast only fits the parameter type of FrameBroadcast; payloads are passed in as const.
    FrameBroadcast(msgId, const_cast<void*>(data), nullptr);
}

void PartyCliRefreshAgent(uint32_t agent) {
    if (s_world.agentRefresh)
        s_world.agentRefresh(agent);
}

void PartyCliRefreshAll() {
    if (s_world.agentRefreshAll)
        s_world.agentRefreshAll();
}

void PartyCliLockMembership() {
    PartyCliContext& c = PartyCliCtx();
    // Locks nest, and only the change from 0 to 1 is announced: lock, lock, unlock, unlock sends
    // one "on" and one "off". The count changes before the broadcast, so a listener that asks
    // PartyCliIsMembershipLocked gets the new state.
    if (c.membershipLockRefCount++ == 0) {
        const PartyMsgOn on{1};
        PartyCliBroadcast(PARTY_MSG_MEMBERSHIP_LOCK, &on);
    }
}

void PartyCliUnlockMembership() {
    PartyCliContext& c = PartyCliCtx();
    // Decrementing an unsigned zero would wrap to 4294967295 and leave the membership locked.
    if (!c.membershipLockRefCount) {
        // The server closed a battle list or ended an entry state that never
        // took the lock.
        LogWrite(LOG_ERROR, "PartyCli: the membership lock is released more often than it was taken; ignored");
        return;
    }
    if (--c.membershipLockRefCount == 0) {
        const PartyMsgOn off{0};
        PartyCliBroadcast(PARTY_MSG_MEMBERSHIP_LOCK, &off);
    }
}

void PartyCliCopyText(char16_t dst[], unsigned dstUnits, const char16_t src[]) {
    unsigned i = 0;
    // Room is always kept for the terminator: with dstUnits 4, "Hello" becomes "Hel". A null
    // source gives an empty string. dstUnits must be at least 1, since dst[i] is written in any
    // case.
    for (; src && i + 1 < dstUnits && src[i]; ++i)
        dst[i] = src[i];
    dst[i] = 0;
}

// Getters -----------------------------------------------------------------------

uint32_t PartyCliGetPartyId() {
    const Party* own = PartyCliCtx().partyClient;
    return own ? own->partyId : 0;
}

uint32_t PartyCliGetPlayerCount(uint32_t party) {
    const Party* p = Get(party);
    return p ? uint32_t(p->players.size()) : 0;
}

const PartyPlayerEntry* PartyCliGetPlayer(uint32_t party, uint32_t position) {
    const Party* p = Get(party);
    // The pointer goes into the party's own array, so it holds only until that array changes. The
    // same is true of the hero, henchman and minion getters.
    return p && position < p->players.size() ? &p->players[position] : nullptr;
}

bool PartyCliFindPlayer(uint32_t party, uint32_t playerId, uint32_t* position) {
    // Cleared up front, so every miss leaves 0. Position 0 is also a valid answer, and only the
    // return value tells the two apart.
    if (position)
        *position = 0;
    const Party* p = Get(party);
    if (!p)
        return false;
    for (size_t i = 0; i < p->players.size(); ++i)
        if (p->players[i].playerId == playerId) {
            if (position)
                *position = uint32_t(i);
            return true;
        }
    return false;
}

uint32_t PartyCliGetPlayerFlag1(uint32_t party, uint32_t playerId) {
    const Party* p = Get(party);
    // An unknown party answers 1 without a log line, while a known party that lacks the player
    // answers 0 and logs. Callers cannot tell the first case from a set flag.
    if (!p)
        return 1;
    uint32_t position;
    if (!PartyCliFindPlayer(party, playerId, &position)) {
        LogWrite(LOG_ERROR, "PartyCli: flag asked of player %u, who is not in party %u", playerId, party);
        return 0;
    }
    return (p->players[position].flags & PARTY_PLAYER_FLAG_1) ? 1 : 0;
}

uint32_t PartyCliGetHeroCount(uint32_t party) {
    const Party* p = Get(party);
    return p ? uint32_t(p->heroes.size()) : 0;
}

const PartyHeroEntry* PartyCliGetHero(uint32_t party, uint32_t position) {
    const Party* p = Get(party);
    return p && position < p->heroes.size() ? &p->heroes[position] : nullptr;
}

// Searches the raw hero array, so it also finds a hero whose owner is not in the party.
// PartyCliFindMemberByAgent does not, because such a hero has no member entry.
bool PartyCliFindHero(uint32_t party, uint32_t agentId, uint32_t* ownerPlayerId) {
    if (ownerPlayerId)
        *ownerPlayerId = 0;
    const Party* p = Get(party);
    if (!p)
        return false;
    for (const PartyHeroEntry& hero : p->heroes)
        if (hero.agentId == agentId) {
            if (ownerPlayerId)
                *ownerPlayerId = hero.ownerPlayerId;
            return true;
        }
    return false;
}

uint32_t PartyCliGetHenchmanCount(uint32_t party) {
    const Party* p = Get(party);
    return p ? uint32_t(p->henchmen.size()) : 0;
}

const PartyHenchmanEntry* PartyCliGetHenchman(uint32_t party, uint32_t position) {
    const Party* p = Get(party);
    return p && position < p->henchmen.size() ? &p->henchmen[position] : nullptr;
}

bool PartyCliFindHenchman(uint32_t party, uint32_t agentId, uint32_t* position) {
    if (position)
        *position = 0;
    const Party* p = Get(party);
    if (!p)
        return false;
    for (size_t i = 0; i < p->henchmen.size(); ++i)
        if (p->henchmen[i].agentId == agentId) {
            if (position)
                *position = uint32_t(i);
            return true;
        }
    return false;
}

uint32_t PartyCliGetMinionCount(uint32_t party) {
    const Party* p = Get(party);
    return p ? uint32_t(p->minions.size()) : 0;
}

const uint32_t* PartyCliGetMinion(uint32_t party, uint32_t position) {
    const Party* p = Get(party);
    return p && position < p->minions.size() ? &p->minions[position] : nullptr;
}

uint32_t PartyCliGetPartyValue(uint32_t party) {
    const Party* p = Get(party);
    return p ? p->value : 0;
}

const PartyMemberEntry* PartyCliGetMember(uint32_t party, uint32_t position) {
    const Party* p = GetBuilt(party);
    return p && position < p->members.size() ? &p->members[position] : nullptr;
}

uint32_t PartyCliGetMemberCount(uint32_t party) {
    const Party* p = GetBuilt(party);
    return p ? uint32_t(p->members.size()) : 0;
}

const PartyMemberEntry* PartyCliFindMemberByAgent(uint32_t party, uint32_t agentId) {
    const Party* p = GetBuilt(party);
    // Heroes, henchmen and minions are all of the agent kind, so one lookup covers the three.
    return p ? FindByKey(p, p->agentIndex, PARTY_MEMBER_AGENT, agentId) : nullptr;
}

const PartyMemberEntry* PartyCliFindMemberByPlayer(uint32_t party, uint32_t playerId) {
    const Party* p = GetBuilt(party);
    return p ? FindByKey(p, p->playerIndex, PARTY_MEMBER_PLAYER, playerId) : nullptr;
}

const PartyPlayerEntry* PartyCliGetRecentPlayer(uint32_t n) {
    const PartyCliContext& c = PartyCliCtx();
    // Checking n first keeps the unsigned subtraction below from wrapping.
    if (n >= c.agentOrder.size() || !c.partyClient)
        return nullptr;
    // The order runs oldest first, so it is read from the back: with three entries, n = 0 reads
    // index 2, the newest, and n = 2 reads index 0.
    const uint32_t position = c.agentOrder[c.agentOrder.size() - 1 - n];
    return position < c.partyClient->players.size() ? &c.partyClient->players[position] : nullptr;
}

void PartyCliGetInvitesIn(std::vector<uint32_t>* out) {
    // Ids are appended; whatever the caller's vector already holds is kept.
    for (const Party* p : PartyCliCtx().invitesIn)
        out->push_back(p->partyId);
}

void PartyCliGetInvitesOut(std::vector<uint32_t>* out) {
    for (const Party* p : PartyCliCtx().invitesOut)
        out->push_back(p->partyId);
}

bool PartyCliIsInvitedPlayer(uint32_t playerId) {
    // Looks through the players of each party invited by the own side; incoming invites are not
    // considered.
    for (const Party* p : PartyCliCtx().invitesOut)
        for (const PartyPlayerEntry& player : p->players)
            if (player.playerId == playerId)
                return true;
    return false;
}

bool PartyCliIsLeader() {
    return PartyCliCtx().flags & PARTY_FLAG_LEADER;
}

bool PartyCliGetModeFlag() {
    return PartyCliCtx().flags & PARTY_FLAG_MODE;
}

bool PartyCliIsBattleListOpen() {
    return PartyCliCtx().flags & PARTY_FLAG_BATTLE_OPEN;
}

bool PartyCliTestFlag8() {
    return PartyCliCtx().flags & PARTY_FLAG_8;
}

bool PartyCliIsMembershipLocked() {
    return PartyCliCtx().membershipLockRefCount != 0;
}

bool PartyCliHasEntryState() {
    return PartyCliCtx().entryState != 0;
}

bool PartyCliIsEntryReady() {
    const PartyCliContext& c = PartyCliCtx();
    // Either condition is enough, so bit 0 of the server status answers true whatever the entry
    // state is.
    return c.entryState == 3 || (c.serverStatus & 1);
}

uint32_t PartyCliGetFlags() {
    return PartyCliCtx().flags;
}

// The character client's entry points ------------------------------------------

void PartyCliSetPlayerAgent(uint32_t playerId, uint32_t agentId) {
    PartyCliContext& c = PartyCliCtx();
    Party* own = c.partyClient;
    uint32_t position;
    // Id 0 resolves to the same record as own, so the position found is valid for own->players.
    if (!own || !PartyCliFindPlayer(0, playerId, &position))
        return;
    PartyPlayerEntry& player = own->players[position];
    const uint32_t old = player.agentId;
    player.agentId = agentId;
    bool removedNewest = false;
    if (old) {
        // agentOrder holds player positions, not ids. The old entry is removed even when a new
        // agent follows, so a position appears once and the player moves to the newest place: {0,
        // 1} becomes {1, 0} when player position 0 gets another agent.
        auto it = std::find(c.agentOrder.begin(), c.agentOrder.end(), position);
        if (it != c.agentOrder.end()) {
            // Must be worked out before the erase, which invalidates the iterator.
            removedNewest = it + 1 == c.agentOrder.end();
            c.agentOrder.erase(it);
        }
    }
    PartyMsgPlayerAgent payload{};
    if (agentId) {
        c.agentOrder.push_back(position);
        payload = PartyMsgPlayerAgent{playerId, agentId, 0};
    } else {
        // A clear names the player in the third field. If that player was the newest and others
        // remain, the first two fields name the new newest: with 11 on agent 101 and 12 on agent
        // 102, clearing 12 sends {11, 101, 12}, while clearing 11 sends {0, 0, 11}.
        payload = PartyMsgPlayerAgent{0, 0, playerId};
        if (removedNewest && !c.agentOrder.empty() && c.agentOrder.back() < own->players.size()) {
            const PartyPlayerEntry& newest = own->players[c.agentOrder.back()];
            payload.playerId = newest.playerId;
            payload.agentId = newest.agentId;
        }
    }
    PartyCliBroadcast(PARTY_MSG_PLAYER_AGENT, &payload);
}

void PartyCliAddMinion(uint32_t party, uint32_t agentId) {
    Party* p = PartyCliResolve(party);
    if (!p) {
        // A record needs an id to be filed under, and 0 is only an alias for the own party. Any
        // other unknown id gets a new record holding just the minion.
        if (!party) {
            PartyCliCtx().drops.Write("PartyCli: minion %u for the own party, which does not exist; dropped",
                                      agentId);
            return;
        }
        PartyCliGrowParties(party);
        auto record = std::make_unique<Party>();
        record->partyId = party;
        // The plain pointer is taken before the move; it stays good because the record itself does
        // not move.
        p = record.get();
        PartyCliCtx().parties[party] = std::move(record);
    }
    // A repeated agent id ends here, with neither a broadcast nor an agent refresh.
    if (std::find(p->minions.begin(), p->minions.end(), agentId) != p->minions.end())
        return;
    p->minions.push_back(agentId);
    // Marked before the broadcast, so a listener that reads the member list triggers a rebuild and
    // sees the new minion.
    p->dirty = true;
    // The payload points into the minions array, so it is formed after push_back, which may
    // reallocate, and is good only until the array next changes.
    const PartyMsgMinion payload{PartyCliPayloadId(p), &p->minions.back()};
    PartyCliBroadcast(PARTY_MSG_MINION_ADDED, &payload);
    PartyCliRefreshAgent(agentId);
}

void PartyCliRemoveMinion(uint32_t party, uint32_t agentId) {
    Party* p = PartyCliResolve(party);
    if (!p)
        return;
    auto it = std::find(p->minions.begin(), p->minions.end(), agentId);
    if (it != p->minions.end()) {
        p->minions.erase(it);
        p->dirty = true;
        const PartyMsgAgent payload{PartyCliPayloadId(p), agentId};
        PartyCliBroadcast(PARTY_MSG_MINION_REMOVED, &payload);
    }
    // The refresh runs for a known party even when the agent was not among its minions; only the
    // broadcast depends on a removal.
    PartyCliRefreshAgent(agentId);
}

bool PartyCliOwnPartyHasAgent(uint32_t agentId) {
    return PartyCliFindMemberByAgent(0, agentId) != nullptr;
}

bool PartyCliOwnPartyHasPlayer(uint32_t playerId) {
    return PartyCliFindPlayer(0, playerId, nullptr);
}

bool PartyCliOwnPartyHasName(const char16_t name[]) {
    const Party* own = PartyCliCtx().partyClient;
    if (!own || !name)
        return false;
    for (const PartyPlayerEntry& player : own->players) {
        const char16_t* playerName = CharCliPlayerGetNameText(player.playerId);
        // Whole names are compared, so "Bo" does not match "Bo Lind". A player whose name is not
        // available is passed over.
        if (playerName && !StrCmp(playerName, name))
            return true;
    }
    return false;
}

void PartyCliForEachChatName(void (*add)(const char16_t* name, void* param), void* param) {
    const Party* own = PartyCliCtx().partyClient;
    if (!own)
        return;
    const uint32_t self = PartyCliWorldPlayerId();
    // The callback runs inside this loop over the own party's players, so it must not add or
    // remove any of them.
    for (const PartyPlayerEntry& player : own->players)
        if ((player.flags & PARTY_PLAYER_FLAG_0) && player.playerId != self)
            if (const char16_t* name = CharCliPlayerGetNameText(player.playerId))
                add(name, param);
}
