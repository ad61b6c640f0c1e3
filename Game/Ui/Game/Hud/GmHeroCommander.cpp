// The hero commander slots (see GmHeroCommander.h).
#include "Game/Ui/Game/Hud/GmHeroCommander.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharHero.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Pref/Pref.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The first argument is fixed at 0, so callers give just a position and walk upward until the
// result is null.
const PartyHeroEntry* ClientPartyHero(uint32_t position) {
    return PartyCliGetHero(0, position);
}

// Walks the active hero records from cursor 0 until one matches. 0 means no match, which is how
// GmHeroCommanderRemove recognises a hero with no agent to announce.
uint32_t ClientHeroAgent(uint32_t hero) {
    unsigned cursor = 0;
    while (const CharHeroActive* active = CharCliHeroEnumActive(&cursor))
        if (active->hero == hero)
            return active->agent;
    return 0;
}

GmHeroCommanderWorld ClientWorld() {
    return {ClientPartyHero, MissionCliGetPlayerId, PrefIsWindowVisible, ClientHeroAgent};
}

// Every read of the party, player, preferences and agents in this code goes through this table, so
// replacing it redirects them all at once. Each member is tested for null before it is called.
GmHeroCommanderWorld s_world = ClientWorld();

struct RosterHero {
    uint32_t hero;
    uint32_t roster;
};

// The player's heroes in party order with their roster indices; other
// players' heroes are not counted. The party list is server data: heroes
// beyond the seven slots are left out with one line.
std::vector<RosterHero> PlayerHeroes() {
    std::vector<RosterHero> heroes;
    if (!s_world.partyHero)
        return heroes;
    // Without an ownPlayer function the owner compared against is 0.
    const uint32_t own = s_world.ownPlayer ? s_world.ownPlayer() : 0;
    bool logged = false;
    for (uint32_t position = 0;; ++position) {
        const PartyHeroEntry* entry = s_world.partyHero(position);
        if (!entry)
            break;
        if (entry->ownerPlayerId != own)
            continue;
        // Checked before the append, so the list holds seven entries at most. The walk still runs
        // to the end of the party, but the flag keeps the log to the first hero left out.
        if (heroes.size() == GM_CONTEXT_COMMANDER_SLOTS) {
            if (!logged)
                LogWrite(LOG_ERROR,
                         "Hero commanders: the party lists more than %u heroes of the player; hero %u "
                         "and later ones get no commander",
                         GM_CONTEXT_COMMANDER_SLOTS, entry->heroId);
            logged = true;
            continue;
        }
        // The index is the count of own heroes stored so far, so it has no gaps. With own hero 21,
        // another player's 30, then own hero 22, the indices are 21 at 0 and 22 at 1.
        heroes.push_back({entry->heroId, uint32_t(heroes.size())});
    }
    return heroes;
}

// Removes the record alone. The hero's entry in heroCommanderSlot must be cleared too, or
// GmHeroCommanderEnum would meet a slot whose record is missing and assert.
void EraseRecord(uint32_t hero) {
    auto& table = GmContextGet()->heroCommanderTable;
    table.erase(std::remove_if(table.begin(), table.end(),
                               [hero](const GmCommanderRecord& r) { return r.key == hero; }),
                table.end());
}

}  // namespace

// The struct is copied, so the caller's may be a local. The function pointers in it must stay
// valid until the next call.
void GmHeroCommanderSetWorld(const GmHeroCommanderWorld* world) {
    s_world = world ? *world : ClientWorld();
}

uint32_t GmHeroCommanderWindowPref(uint32_t slot) {
    // The preferences lie in two runs: slots 0 to 2 give 54 to 56, and slots 3 to 6 give 97 to
    // 100. The slot is not range-checked here.
    return slot < 3 ? 54 + slot : 97 + (slot - 3);
}

GmCommanderRecord* GmHeroCommanderFind(uint32_t hero) {
    return GmContextFindCommander(hero);
}

GmCommanderRecord* GmHeroCommanderGetSlot(uint32_t slot) {
    if (slot >= GM_CONTEXT_COMMANDER_SLOTS)
        return nullptr;
    const uint32_t hero = GmContextGet()->heroCommanderSlot[slot];
    return hero ? GmContextFindCommander(hero) : nullptr;
}

GmCommanderRecord* GmHeroCommanderEnum(uint32_t* index) {
    ASSERTMSG(index, "enumIndex");
    const GmContext* context = GmContextGet();
    while (*index < GM_CONTEXT_COMMANDER_SLOTS) {
        // The index moves on before the slot is examined, so the next call resumes after the one
        // returned. With slots 21, 0, 23 the calls return 21 and leave 1, then 23 and leave 3,
        // then null with the index at 7.
        const uint32_t hero = context->heroCommanderSlot[(*index)++];
        if (!hero)
            continue;
        GmCommanderRecord* record = GmContextFindCommander(hero);
        ASSERTMSG(record, "commander");
        return record;
    }
    return nullptr;
}

// The hero id must not be 0, because 0 in heroCommanderSlot marks a free slot.
GmCommanderRecord* GmHeroCommanderGetOrCreate(uint32_t hero) {
    if (GmCommanderRecord* record = GmContextFindCommander(hero))
        return record;
    GmContext* context = GmContextGet();
    const auto free =
        std::find(std::begin(context->heroCommanderSlot), std::end(context->heroCommanderSlot), 0u);
    // Returning before anything is written keeps slots and records paired: no record is added
    // without a slot.
    if (free == std::end(context->heroCommanderSlot)) {
        LogWrite(LOG_ERROR, "Hero commanders: every slot is taken; hero %u gets none", hero);
        return nullptr;
    }
    *free = hero;
    GmCommanderRecord* record = GmContextAddCommander(hero);
    // The place stays unknown until GmHeroCommanderSetRosterIndex or GmHeroCommanderRefresh fills
    // it in from the party.
    record->a = GM_HERO_ROSTER_UNKNOWN;
    record->b = uint32_t(free - std::begin(context->heroCommanderSlot));
    return record;
}

GmCommanderRecord* GmHeroCommanderSetRosterIndex(uint32_t hero) {
    for (const RosterHero& h : PlayerHeroes())
        if (h.hero == hero) {
            GmCommanderRecord* record = GmHeroCommanderGetOrCreate(hero);
            // Null is possible even for a listed hero, when heroes who have left the party still
            // hold the slots.
            if (record)
                record->a = h.roster;
            return record;
        }
    LogWrite(LOG_ERROR, "Hero commanders: hero %u is not among the player's heroes in the party", hero);
    return nullptr;
}

// Heroes that stay keep their slots; just their roster indices are rewritten. No renumbering is
// broadcast from here, so a departure that must be announced goes through GmHeroCommanderRemove
// while the record still exists.
void GmHeroCommanderRefresh() {
    const std::vector<RosterHero> heroes = PlayerHeroes();
    GmContext* context = GmContextGet();
    auto& table = context->heroCommanderTable;
    // Departed heroes go first, so their slots are free for the newcomers added below. Walking
    // backwards means an erase shifts just the records already visited.
    for (size_t i = table.size(); i-- > 0;) {
        const GmCommanderRecord r = table[i];
        const bool listed =
            std::any_of(heroes.begin(), heroes.end(), [&r](const RosterHero& h) { return h.hero == r.key; });
        if (listed)
            continue;
        if (r.b < GM_CONTEXT_COMMANDER_SLOTS)
            context->heroCommanderSlot[r.b] = 0;
        table.erase(table.begin() + ptrdiff_t(i));
    }
    for (const RosterHero& h : heroes) {
        GmCommanderRecord* record = GmHeroCommanderGetOrCreate(h.hero);
        if (!record)
            continue;
        record->a = h.roster;
        // Sent for every listed hero whose slot's window is visible, on each refresh, not just for
        // new heroes.
        if (s_world.windowVisible && s_world.windowVisible(GmHeroCommanderWindowPref(record->b)))
            FrameBroadcast(GM_MSG_HERO_COMMANDER_SHOW, reinterpret_cast<void*>(uintptr_t(h.hero)), nullptr);
    }
}

bool GmHeroCommanderRemove(uint32_t hero) {
    const GmCommanderRecord* found = GmContextFindCommander(hero);
    if (!found)
        return false;
    // Copied because the erase below invalidates the found record, while its roster index is still
    // needed for the renumbering.
    const GmCommanderRecord removed = *found;
    GmContext* context = GmContextGet();
    if (removed.b < GM_CONTEXT_COMMANDER_SLOTS)
        context->heroCommanderSlot[removed.b] = 0;
    EraseRecord(hero);
    std::vector<uint32_t> renumbered;
    // Places above the removed one close up: with 21, 22, 23 at 0, 1, 2, removing 22 moves 23 to
    // 1. If the removed hero's own place is unknown, the highest value, no record compares greater
    // and nothing moves.
    for (GmCommanderRecord& r : context->heroCommanderTable)
        if (r.a != GM_HERO_ROSTER_UNKNOWN && r.a > removed.a) {  // an unknown place stays unknown
            --r.a;
            renumbered.push_back(r.key);
        }
    // Broadcast after the whole table is updated, so a listener that looks up any hero sees the
    // final indices.
    for (uint32_t other : renumbered) {
        // The hero's record may be gone before the party says so: nothing to tell then.
        const uint32_t agent = s_world.heroAgent ? s_world.heroAgent(other) : 0;
        if (!agent) {
            LogWrite(LOG_ERROR, "Hero commanders: hero %u has no agent; its new place goes untold", other);
            continue;
        }
        FrameBroadcast(GM_MSG_HERO_COMMANDER_RENUMBERED, reinterpret_cast<void*>(uintptr_t(agent)), nullptr);
    }
    return true;
}
