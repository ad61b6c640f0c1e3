// The own guild's roster (with its staged member update), the invitations,
// the history and the alliance: their handlers, getters and clearing.
#include <algorithm>
#include <cstring>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/Time.h"
#include "Game/Guild/GuildCliInt.h"

using GuildClient::Guild;

namespace {

// Keeps the lists around the own guild in the shared context: members, invitations, history events
// and allied guilds. Members and invitations live in slot vectors where slot 0 stays empty and
// freed slots are reused, so a slot number is valid only while its entry lives; counts by rank or
// kind are kept alongside. Member changes arrive in pieces, are gathered in one staged update and
// take effect with the commit that names the member. The own guild has a separate alliance entry
// that stands in as leader while the list has none. The clear functions for members and
// invitations restore the empty slot 0 that the slot code relies on.
constexpr unsigned NAME_UNITS = 32;
constexpr unsigned TAG_UNITS = 6;
constexpr unsigned CHAR_UNITS = 20;

uint32_t W(const void* msg, unsigned i) {
    return PartyMsgWord(msg, i);
}

GuildCliContext& C() {
    return GuildCliCtx();
}

// A slot for a new entry: the most recently freed one, else a new one at
// the end (slot 0 is never used).
template <class T>
uint32_t TakeSlot(std::vector<std::unique_ptr<T>>* slots, std::vector<uint32_t>* freeSlots) {
    if (!freeSlots->empty()) {
        const uint32_t slot = freeSlots->back();
        freeSlots->pop_back();
        return slot;
    }
    slots->emplace_back();
    return uint32_t(slots->size() - 1);
}

// Rank counts exist for ranks 0..5; a member of a higher rank is counted on
// none.
void CountRank(uint32_t rank, int delta) {
    if (rank < GUILD_RANKS)
        C().rankCount[rank] += delta;
}

// A kind outside the counted range is still stored as an invitation, but appears in no count.
void CountKind(uint32_t kind, int delta) {
    if (kind < GUILD_INVITATION_KINDS)
        C().invitationCount[kind] += delta;
}

GuildMember* FindMember(const char16_t name[]) {
    // The index takes a light reference as its lookup key, so no member object has to be built.
    // The result is null when no member has the name.
    GuildNameRef ref;
    ref.name = name;
    return C().nameIndex.Find(ref);
}

void RemoveMember(GuildMember* m) {
    GuildCliContext& c = C();
    // Copied first, because the member is destroyed below while its slot number is still needed
    // for the broadcast.
    const uint32_t slot = m->slot;
    c.freeRosterSlots.push_back(slot);
    // The index must let go of the member, and its rank must be read, before reset destroys it.
    // When listeners hear of the removal, the slot is already empty.
    c.nameIndex.Remove(m);
    --c.memberCount;
    CountRank(m->rank, -1);
    c.roster[slot].reset();
    const GuildMsgValue payload{slot};
    GuildCliBroadcast(GUILD_MSG_MEMBER_REMOVED, &payload);
}

// 0x126 {name, display name, text, note, unused, value1, value2, status, rank}
void RecvMemberAdd(const void* msg) {
    GuildCliContext& c = C();
    auto m = std::make_unique<GuildMember>();
    PartyMsgReadText(msg, 1, CHAR_UNITS, m->memberName, GUILD_MEMBER_NAME_CHARS);
    // A name that is already known is replaced: listeners hear a removal and then an addition. As
    // this comes before the size check, a full roster still takes the replacement, and the freed
    // slot is the next one handed out.
    if (GuildMember* old = FindMember(m->memberName))
        RemoveMember(old);
    if (c.memberCount >= GUILD_ROSTER_MAX) {
        GuildCliCtx().drops.Write("GuildCli: the roster passes %u members; the new member is dropped",
                                  GUILD_ROSTER_MAX);
        return;
    }
    // Texts of 20 units take 10 words each, hence offsets 1, 11, 21 and 31. The 64-unit note ends
    // at word 62, and word 63 is the unused field.
    PartyMsgReadText(msg, 11, CHAR_UNITS, m->displayName, GUILD_MEMBER_NAME_CHARS);
    // Gives each new member a display name, as the chat name list below shows that one.
    if (!m->displayName[0])
        memcpy(m->displayName, m->memberName, sizeof(m->displayName));
    PartyMsgReadText(msg, 21, CHAR_UNITS, m->memberText, GUILD_MEMBER_NAME_CHARS);
    PartyMsgReadText(msg, 31, GUILD_NOTE_CHARS, m->memberNote, GUILD_NOTE_CHARS);
    m->memberValue1 = W(msg, 64);
    m->memberValue2 = W(msg, 65);
    m->memberStatus = W(msg, 66);
    m->rank = W(msg, 67);
    m->updateTime = TimeGetMs();
    m->slot = TakeSlot(&c.roster, &c.freeRosterSlots);
    // Ownership moves into the roster on the next line; the plain pointer stays valid, since the
    // object itself does not move.
    GuildMember* member = m.get();
    c.roster[member->slot] = std::move(m);
    c.nameIndex.Add(member);
    ++c.memberCount;
    CountRank(member->rank, 1);
    const GuildMsgName payload{member->memberName};
    GuildCliBroadcast(GUILD_MSG_MEMBER_ADDED, &payload);
}

// 0x127 {name}
void RecvMemberRemove(const void* msg) {
    char16_t name[GUILD_MEMBER_NAME_CHARS];
    PartyMsgReadText(msg, 1, CHAR_UNITS, name, GUILD_MEMBER_NAME_CHARS);
    // An unknown name is ignored without a log line.
    if (GuildMember* m = FindMember(name))
        RemoveMember(m);
}

// The messages 0x128, 0x12a, 0x12b and 0x12c share this one update and carry no member name; the
// commit supplies it. The first of them creates the update.
GuildMemberUpdate& Update() {
    std::unique_ptr<GuildMemberUpdate>& u = C().memberUpdate;
    if (!u)
        u = std::make_unique<GuildMemberUpdate>();
    return *u;
}

void RecvUpdateDisplayName(const void* msg) {
    GuildMemberUpdate& u = Update();
    PartyMsgReadText(msg, 1, CHAR_UNITS, u.displayName, GUILD_MEMBER_NAME_CHARS);
    // The flag tells the commit which parts were sent, so an empty name can be told apart from no
    // name.
    u.flags |= GuildMemberUpdate::DISPLAY_NAME;
}

void RecvUpdateNote(const void* msg) {
    GuildMemberUpdate& u = Update();
    // The text starts at word 2; the value in word 1 is not used.
    PartyMsgReadText(msg, 2, GUILD_NOTE_CHARS, u.note, GUILD_NOTE_CHARS);
    u.flags |= GuildMemberUpdate::NOTE;
}

// Value 1 and the status travel together and are applied together; value 2 of a member has no
// update message.
void RecvUpdateValues(const void* msg) {
    GuildMemberUpdate& u = Update();
    u.memberValue1 = W(msg, 1);
    u.memberStatus = W(msg, 2);
    u.flags |= GuildMemberUpdate::VALUES;
}

void RecvUpdateRank(const void* msg) {
    GuildMemberUpdate& u = Update();
    u.rank = W(msg, 1);
    u.flags |= GuildMemberUpdate::RANK;
}

// 0x129 {name}: applies the staged changes to that member.
void RecvUpdateCommit(const void* msg) {
    GuildCliContext& c = C();
    char16_t name[GUILD_MEMBER_NAME_CHARS];
    PartyMsgReadText(msg, 1, CHAR_UNITS, name, GUILD_MEMBER_NAME_CHARS);
    GuildMember* m = FindMember(name);
    if (!m)
        return;  // the staged changes wait for the next commit
    if (!c.memberUpdate) {
        char name8[3 * GUILD_MEMBER_NAME_CHARS];
        StrToUtf8(name8, name, sizeof(name8));
        GuildCliCtx().drops.Write("GuildCli: an update of member %s commits, but none is staged; dropped",
                                  name8);
        return;
    }
    const GuildMemberUpdate& u = *c.memberUpdate;
    // Kept for the broadcast, so listeners can compare the old status and time with what the
    // member holds now.
    const uint32_t previousTime = m->updateTime;
    const uint32_t previousStatus = m->memberStatus;
    if (u.flags & GuildMemberUpdate::DISPLAY_NAME)
        memcpy(m->displayName, u.displayName, sizeof(m->displayName));
    if (u.flags & GuildMemberUpdate::NOTE)
        memcpy(m->memberNote, u.note, sizeof(m->memberNote));
    if (u.flags & GuildMemberUpdate::VALUES) {
        m->memberValue1 = u.memberValue1;
        m->memberStatus = u.memberStatus;
        // Only the values part renews the time; a new note, display name or rank leaves it alone.
        m->updateTime = TimeGetMs();
    }
    if (u.flags & GuildMemberUpdate::RANK) {
        // Moves the member between the counts. A staged rank 4 for a member of rank 3 takes one
        // off count 3 and adds one to count 4.
        CountRank(m->rank, -1);
        m->rank = u.rank;
        CountRank(m->rank, 1);
    }
    const GuildMsgMemberUpdated payload{m->memberName, previousTime, previousStatus};
    GuildCliBroadcast(GUILD_MSG_MEMBER_UPDATED, &payload);
    // Dropped after the broadcast, so listeners still see an update as pending. The reference `u`
    // must not be used past this point.
    c.memberUpdate.reset();
}

// Invitations -------------------------------------------------------------------

void RemoveInvitation(uint32_t slot, bool broadcast) {
    GuildCliContext& c = C();
    CountKind(c.invitations[slot]->kind, -1);
    c.invitations[slot].reset();
    c.freeInvitationSlots.push_back(slot);
    if (broadcast) {
        const GuildMsgValue payload{slot};
        GuildCliBroadcast(GUILD_MSG_INVITATION_REMOVED, &payload);
    }
}

// 0x122 {key, guild name, tag, inviter, value1, value2, kind}
void RecvInvitationAdd(const void* msg) {
    GuildCliContext& c = C();
    // Counts the live invitations: all slots, less slot 0, less the free ones. With 5 slots and 1
    // free that is 3. The vector must hold at least slot 0, or the unsigned subtraction would
    // wrap.
    if (c.invitations.size() - 1 - c.freeInvitationSlots.size() >= GUILD_INVITATIONS_MAX) {
        GuildCliCtx().drops.Write("GuildCli: more than %u invitations; the new one is dropped",
                                  GUILD_INVITATIONS_MAX);
        return;
    }
    auto inv = std::make_unique<GuildInvitation>();
    memcpy(inv->guildKey, GuildMsgKey(msg, 1), GUILD_KEY_BYTES);
    PartyMsgReadText(msg, 5, NAME_UNITS, inv->guildName, GUILD_NAME_CHARS);
    PartyMsgReadText(msg, 5 + NAME_UNITS / 2, TAG_UNITS, inv->guildTag, GUILD_TAG_CHARS);
    // Gives word 24 for the inviter, whose 10 words put the two values at 34 and 35 and the kind
    // at 36.
    constexpr unsigned INVITER_AT = 5 + NAME_UNITS / 2 + TAG_UNITS / 2;
    PartyMsgReadText(msg, INVITER_AT, CHAR_UNITS, inv->inviterName, GUILD_NAME_CHARS);
    inv->inviteValue1 = W(msg, INVITER_AT + CHAR_UNITS / 2);
    inv->inviteValue2 = W(msg, INVITER_AT + CHAR_UNITS / 2 + 1);
    inv->kind = W(msg, INVITER_AT + CHAR_UNITS / 2 + 2);
    inv->receivedTime = TimeGetMs();
    // Taken only after the limit check, so a dropped invitation uses up no slot. There is no
    // search for an equal one: the same key and kind sent twice fills two slots.
    inv->slot = TakeSlot(&c.invitations, &c.freeInvitationSlots);
    CountKind(inv->kind, 1);
    const GuildInvitation* stored = inv.get();
    c.invitations[stored->slot] = std::move(inv);
    const GuildMsgInvitation payload{stored};
    GuildCliBroadcast(GUILD_MSG_INVITATION_ADDED, &payload);
}

// 0x123 {key, kind}
void RecvInvitationRemove(const void* msg) {
    GuildCliContext& c = C();
    const uint8_t* key = GuildMsgKey(msg, 1);
    const uint32_t kind = W(msg, 5);
    // Takes the first match from slot 1 up and stops, so one message removes at most one
    // invitation. No match does nothing.
    for (uint32_t slot = 1; slot < c.invitations.size(); ++slot) {
        const GuildInvitation* inv = c.invitations[slot].get();
        if (inv && inv->kind == kind && !memcmp(inv->guildKey, key, GUILD_KEY_BYTES)) {
            RemoveInvitation(slot, true);
            return;
        }
    }
}

// History -----------------------------------------------------------------------

// 0x11e {value, text}
void RecvEvent(const void* msg) {
    GuildCliContext& c = C();
    // A full history keeps its old events and turns the new one away.
    if (c.history.size() >= GUILD_HISTORY_MAX) {
        GuildCliCtx().drops.Write("GuildCli: the history passes %u events; the new one is dropped",
                                  GUILD_HISTORY_MAX);
        return;
    }
    auto e = std::make_unique<GuildEvent>();
    e->eventValue = W(msg, 1);
    PartyMsgReadText(msg, 2, GUILD_EVENT_CHARS, e->eventText, GUILD_EVENT_CHARS);
    // Equals the position in the vector, which GuildCliGetEvent relies on; events leave only when
    // the whole history is cleared.
    e->index = uint32_t(c.history.size());
    c.history.push_back(std::move(e));
    const GuildMsgEvent payload{c.history.back().get()};
    GuildCliBroadcast(GUILD_MSG_EVENT, &payload);
}

// Alliance ----------------------------------------------------------------------

bool SameKey(const GuildAllianceEntry& e, const uint8_t* key) {
    return !memcmp(e.guildKey, key, GUILD_KEY_BYTES);
}

// Removes a list entry with its broadcasts.
void RemoveAllianceEntry(size_t at) {
    GuildCliContext& c = C();
    // Taken out of the list first, so listeners already see the list without it, while its id and
    // rank remain readable until the function ends.
    std::unique_ptr<GuildAllianceEntry> entry = std::move(c.alliance[at]);
    c.alliance.erase(c.alliance.begin() + long(at));
    const GuildMsgValue removed{entry->guildId};
    GuildCliBroadcast(GUILD_MSG_ALLIANCE_REMOVED, &removed);
    // When the leader goes, the own guild's separate entry stands in for it, and listeners are
    // told of it as an addition.
    if (entry->rank == GUILD_ALLIANCE_LEADING_RANK && c.ownEntry) {
        const GuildMsgAlliance own{c.ownEntry.get()};
        GuildCliBroadcast(GUILD_MSG_ALLIANCE_ADDED, &own);
    }
}

// Keeps the own entry, unlike GuildAllianceClear, so the guild remains as an alliance of its own.
void EmptyAllianceList() {
    GuildCliContext& c = C();
    c.alliance.clear();
    GuildCliBroadcast(GUILD_MSG_ALLIANCE_EMPTIED, nullptr);
}

// 0x115 {guild, key, rank, value}
void RecvAllianceAdd(const void* msg) {
    GuildCliContext& c = C();
    const uint32_t id = W(msg, 1);
    const uint32_t rank = W(msg, 6);
    // An entry needs a stored guild record, because its allied flag is kept there.
    Guild* g = id < c.guilds.size() ? c.guilds[id].get() : nullptr;
    if (!g) {
        LogWrite(LOG_ERROR, "Guild: %d Rank: %d", int(id), int(rank));
        return;
    }
    const uint8_t* key = GuildMsgKey(msg, 2);
    // Drops the kind 0 invitations, telling listeners of each.
    if (rank == 2)
        GuildInvitationsDropKind(0, true);
    // A guild already listed is replaced, before the size check, so a full list can still take a
    // change of rank. If the leader is sent again, listeners hear: leader removed, own entry
    // added, own entry removed, leader added.
    for (size_t i = 0; i < c.alliance.size(); ++i)
        if (SameKey(*c.alliance[i], key)) {
            RemoveAllianceEntry(i);
            break;
        }
    if (c.alliance.size() >= GUILD_ALLIANCE_MAX) {
        GuildCliCtx().drops.Write("GuildCli: the alliance passes %u guilds; guild %u is dropped",
                                  GUILD_ALLIANCE_MAX, id);
        return;
    }
    auto entry = std::make_unique<GuildAllianceEntry>();
    entry->guildId = id;
    entry->allianceValue = W(msg, 7);
    entry->rank = rank;
    memcpy(entry->guildKey, key, GUILD_KEY_BYTES);
    const GuildAllianceEntry* stored = entry.get();
    if (rank == GUILD_ALLIANCE_LEADING_RANK) {
        if (c.ownEntry) {
            // A listed leader takes the place of the own entry, so listeners are told that it is
            // gone. The entry itself is kept for the time when the leader leaves.
            const GuildMsgValue displaced{c.ownEntry->guildId};
            GuildCliBroadcast(GUILD_MSG_ALLIANCE_REMOVED, &displaced);
        }
        // The leader goes to the front, the only place GuildCliGetAllianceLeader looks; other
        // guilds follow in order of arrival.
        c.alliance.insert(c.alliance.begin(), std::move(entry));
    } else {
        c.alliance.push_back(std::move(entry));
    }
    const GuildMsgAlliance added{stored};
    GuildCliBroadcast(GUILD_MSG_ALLIANCE_ADDED, &added);
    g->flags |= GUILD_FLAG_ALLIED;
}

// 0x116 {key}
void RecvAllianceRemove(const void* msg) {
    GuildCliContext& c = C();
    const uint8_t* key = GuildMsgKey(msg, 1);
    GuildKeyRef ref;
    ref.key = key;
    // Cleared on the record found by key, whether or not the guild has an entry in the list.
    if (Guild* g = c.keyIndex.Find(ref))
        g->flags &= ~GUILD_FLAG_ALLIED;
    // A position equal to the list size means "not in the list"; the own entry is then tried,
    // since it is kept outside the list.
    size_t at = c.alliance.size();
    for (size_t i = 0; i < c.alliance.size(); ++i)
        if (SameKey(*c.alliance[i], key)) {
            at = i;
            break;
        }
    const GuildAllianceEntry* entry = at < c.alliance.size()              ? c.alliance[at].get()
                                      : c.ownEntry && SameKey(*c.ownEntry, key) ? c.ownEntry.get()
                                                                                : nullptr;
    if (!entry)
        return;
    // Removing the own guild means it has left the alliance, so the whole list goes and the own
    // entry is announced as what remains.
    if (entry->guildId == c.guildId) {
        EmptyAllianceList();
        if (c.ownEntry) {
            const GuildMsgAlliance own{c.ownEntry.get()};
            GuildCliBroadcast(GUILD_MSG_ALLIANCE_ADDED, &own);
        }
    } else if (at < c.alliance.size()) {
        RemoveAllianceEntry(at);
    }
}

const GuildRecvBinding s_handlers[] = {
    {0x115, RecvAllianceAdd},       {0x116, RecvAllianceRemove},   {0x11e, RecvEvent},
    {0x122, RecvInvitationAdd},     {0x123, RecvInvitationRemove}, {0x126, RecvMemberAdd},
    {0x127, RecvMemberRemove},      {0x128, RecvUpdateDisplayName}, {0x129, RecvUpdateCommit},
    {0x12a, RecvUpdateNote},        {0x12b, RecvUpdateValues},     {0x12c, RecvUpdateRank},
};

// Id 0 asks for the own guild. The list is searched first, because there the own guild has the
// rank the server gave it, while the own entry holds the leading rank.
const GuildAllianceEntry* FindAlliance(uint32_t guildId) {
    GuildCliContext& c = C();
    const uint32_t id = guildId ? guildId : c.guildId;
    for (const auto& e : c.alliance)
        if (e->guildId == id)
            return e.get();
    return c.ownEntry && c.ownEntry->guildId == id ? c.ownEntry.get() : nullptr;
}

}  // namespace

const GuildRecvBinding* GuildRosterHandlers(unsigned* count) {
    *count = sizeof(s_handlers) / sizeof(s_handlers[0]);
    return s_handlers;
}

void GuildRosterClear() {
    GuildCliContext& c = C();
    // The index must be emptied before the members it refers to are destroyed.
    c.nameIndex.HashDestroy();
    c.roster.clear();
    // Puts back the empty slot 0, so the next member gets slot 1. No removal is broadcast for the
    // members.
    c.roster.resize(1);
    c.freeRosterSlots.clear();
    c.memberCount = 0;
    std::fill(std::begin(c.rankCount), std::end(c.rankCount), 0u);
}

void GuildInvitationsClear() {
    GuildCliContext& c = C();
    c.invitations.clear();
    // Slot 0 again; the live count in RecvInvitationAdd subtracts one for it.
    c.invitations.resize(1);
    c.freeInvitationSlots.clear();
    std::fill(std::begin(c.invitationCount), std::end(c.invitationCount), 0u);
}

// Pass `broadcast` as false when listeners need not hear of each removal, as on joining a guild.
void GuildInvitationsDropKind(uint32_t kind, bool broadcast) {
    GuildCliContext& c = C();
    for (uint32_t slot = 1; slot < c.invitations.size(); ++slot)
        if (c.invitations[slot] && c.invitations[slot]->kind == kind)
            RemoveInvitation(slot, broadcast);
}

void GuildHistoryClear() {
    C().history.clear();
}

// Drops the own entry as well, and broadcasts even when the list was empty already.
void GuildAllianceClear() {
    GuildCliContext& c = C();
    c.alliance.clear();
    c.ownEntry.reset();
    GuildCliBroadcast(GUILD_MSG_ALLIANCE_EMPTIED, nullptr);
}

// Id 0 only removes the entry. Otherwise the guild gets the leading rank, as a guild without
// allies leads itself. No broadcast is made here; RecvJoined makes its own afterwards.
void GuildAllianceSetOwn(uint32_t guildId, const uint8_t key[GUILD_KEY_BYTES]) {
    GuildCliContext& c = C();
    c.ownEntry.reset();
    if (!guildId)
        return;
    c.ownEntry = std::make_unique<GuildAllianceEntry>();
    c.ownEntry->guildId = guildId;
    c.ownEntry->allianceValue = 0;
    c.ownEntry->rank = GUILD_ALLIANCE_LEADING_RANK;
    memcpy(c.ownEntry->guildKey, key, GUILD_KEY_BYTES);
}

// Brings entries up to date after a record was stored: they are matched by key, so a guild that
// returns under another id has its entries moved to that id. The allied flag is set again too, as
// storing a complete record wipes it.
void GuildAllianceRecordStored(Guild* g) {
    GuildCliContext& c = C();
    bool matched = false;
    for (auto& e : c.alliance)
        if (SameKey(*e, g->guildKey)) {
            e->guildId = g->guildId;
            matched = true;
        }
    if (c.ownEntry && SameKey(*c.ownEntry, g->guildKey)) {
        c.ownEntry->guildId = g->guildId;
        matched = true;
    }
    if (matched)
        g->flags |= GUILD_FLAG_ALLIED;
}

// Getters -----------------------------------------------------------------------

const GuildMember* GuildCliGetMember(uint32_t slot) {
    const auto& roster = C().roster;
    // Null for slot 0, for a freed slot and for one past the end.
    return slot < roster.size() ? roster[slot].get() : nullptr;
}

const char16_t* GuildCliGetMemberName(uint32_t slot) {
    const GuildMember* m = GuildCliGetMember(slot);
    return m ? m->memberName : nullptr;
}

const GuildMember* GuildCliFindMember(const char16_t name[]) {
    return FindMember(name);
}

// Start with a position of 0 and call until null. With members in slots 1 and 3 the position goes
// 0, 2, 4: the slot just returned is the position less one.
const char16_t* GuildCliNextMember(uint32_t* position) {
    const auto& roster = C().roster;
    for (uint32_t i = *position; i < roster.size(); ++i)
        if (roster[i]) {
            *position = i + 1;
            return roster[i]->memberName;
        }
    *position = uint32_t(roster.size());
    return nullptr;
}

uint32_t GuildCliGetMemberCount() {
    const GuildCliContext& c = C();
    // Counts only ranks 3 to 5. Members of lower ranks are in the roster and in
    // GuildCliGetRosterSize, but not here.
    return c.rankCount[3] + c.rankCount[4] + c.rankCount[5];
}

uint32_t GuildCliGetRosterSize() {
    return C().memberCount;
}

bool GuildCliHasPendingUpdate() {
    return C().memberUpdate != nullptr;
}

const GuildInvitation* GuildCliGetInvitation(uint32_t slot) {
    const auto& inv = C().invitations;
    return slot < inv.size() ? inv[slot].get() : nullptr;
}

const uint8_t* GuildCliGetInvitationKey(uint32_t slot) {
    const GuildInvitation* inv = GuildCliGetInvitation(slot);
    return inv ? inv->guildKey : nullptr;
}

// Steps like GuildCliNextMember, skipping empty slots. Removing the invitation just returned does
// not upset the walk, as slots do not shift.
const GuildInvitation* GuildCliNextInvitation(uint32_t* position) {
    const auto& inv = C().invitations;
    for (uint32_t i = *position; i < inv.size(); ++i)
        if (inv[i]) {
            *position = i + 1;
            return inv[i].get();
        }
    *position = uint32_t(inv.size());
    return nullptr;
}

uint32_t GuildCliGetInvitationCount(uint32_t kind) {
    return kind < GUILD_INVITATION_KINDS ? C().invitationCount[kind] : 0;
}

const GuildEvent* GuildCliGetEvent(uint32_t index) {
    const auto& history = C().history;
    return index < history.size() ? history[index].get() : nullptr;
}

uint32_t GuildCliGetEventCount() {
    return uint32_t(C().history.size());
}

uint32_t GuildCliGetAllianceLeader() {
    const GuildCliContext& c = C();
    // Without a leader at the front, the own guild counts as the leader; 0 means there is no own
    // entry either.
    if (!c.alliance.empty() && c.alliance.front()->rank == GUILD_ALLIANCE_LEADING_RANK)
        return c.alliance.front()->guildId;
    return c.ownEntry ? c.ownEntry->guildId : 0;
}

bool GuildCliIsAllianceLeader() {
    const GuildCliContext& c = C();
    // The player must hold rank 5 in the leading guild; belonging to it is not enough.
    return c.guildId && c.rank == 5 && c.guildId == GuildCliGetAllianceLeader();
}

uint32_t GuildCliGetAllianceRank(uint32_t guildId) {
    const GuildAllianceEntry* e = FindAlliance(guildId);
    // 0 stands for a guild that is in neither the list nor the own entry.
    return e ? e->rank : 0;
}

const uint8_t* GuildCliGetAllianceGuildKey(uint32_t guildId) {
    const GuildAllianceEntry* e = FindAlliance(guildId);
    return e ? e->guildKey : nullptr;
}

// Null starts the walk. An empty list yields the own entry alone, and the walk ends after it. An
// entry no longer in the list also ends the walk, so keep no entry across a removal.
const GuildAllianceEntry* GuildCliNextAllianceEntry(const GuildAllianceEntry* entry) {
    const GuildCliContext& c = C();
    if (!entry)
        return c.alliance.empty() ? c.ownEntry.get() : c.alliance.front().get();
    for (size_t i = 0; i + 1 < c.alliance.size(); ++i)
        if (c.alliance[i].get() == entry)
            return c.alliance[i + 1].get();
    return nullptr;
}

void GuildCliGetAllianceFaction(uint32_t* faction, uint32_t* points) {
    const GuildCliContext& c = C();
    *faction = GUILD_FACTION_NONE;
    *points = 0;
    // Gives null for id 0 and for a guild without a record.
    auto record = [&c](uint32_t id) -> const Guild* {
        return id && id < c.guilds.size() ? c.guilds[id].get() : nullptr;
    };
    if (c.alliance.empty()) {
        if (const Guild* g = c.ownEntry ? record(c.ownEntry->guildId) : nullptr) {
            *faction = g->faction;
            *points = g->factionPoints;
        }
        return;
    }
    const Guild* first = record(c.alliance.front()->guildId);
    // Without a record for the first guild there is no faction to compare with, so the result
    // stays at none and 0.
    if (!first)
        return;
    *faction = first->faction;
    for (const auto& e : c.alliance) {
        const Guild* g = record(e->guildId);
        // Adds up guilds of alliance rank 2 or more that share the first guild's faction. A first
        // guild of rank 3 with 100 points, a rank 2 guild of that faction with 50 and a rank 1
        // guild with 30 give 150.
        if (e->rank >= 2 && g && g->faction == first->faction)
            *points += g->factionPoints;
    }
}

void GuildCliForEachChatName(void (*add)(const char16_t* name, void* param), void* param) {
    const GuildCliContext& c = C();
    // Leaves out the empty slots, members whose status is 0 and the player's own character, for
    // which StrCmp gives 0.
    for (const auto& m : c.roster)
        if (m && m->memberStatus && StrCmp(m->displayName, c.characterName, GUILD_MEMBER_NAME_CHARS))
            add(m->displayName, param);
}
