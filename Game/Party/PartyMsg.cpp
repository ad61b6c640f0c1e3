// The handlers of the party rows that keep the parties, the own party, the
// leader flag, the invitation lists and the entry state. A message that
// names a party, player or building record the client does not have is
// logged and dropped; the connection carries on.
#include <algorithm>
#include <cstring>

#include "Base/Rtl/Log.h"
#include "Game/Char/CharCli.h"
#include "Game/Party/PartyCliInt.h"

using PartyClient::Party;

namespace {

// Serves both as the length of the message's text field and as the size of the local buffers,
// which hold 121 units and the terminator.
constexpr unsigned TEXT_UNITS = 122;

// Word 0 lies before the fields, so the first field listed in the braces above a handler is word
// 1. For 0x1c1 {party, owner, agent, hero id, value} the agent is word 3.
uint32_t W(const void* msg, unsigned i) {
    return PartyMsgWord(msg, i);
}

// Changes the given bits of the client's flags and leaves the others as they were.
void SetFlag(uint32_t bit, bool on) {
    uint32_t& flags = PartyCliCtx().flags;
    flags = on ? flags | bit : flags & ~bit;
}

// The party an add message names: the building record when its id matches,
// else a known party; null (logged when the caller says so) when unknown.
Party* ForAdd(uint32_t party, const char* what, bool logUnknown, bool* building) {
    // When building comes back true the caller stores the entry without a broadcast or refresh:
    // the party is still being described, and RecvBuildEnd refreshes once it is complete.
    Party* p = PartyCliResolveForAdd(party, building);
    if (!p && logUnknown)
        PartyCliCtx().drops.Write("PartyCli: %s for party %u, which the client does not know; dropped", what,
                                  party);
    return p;
}

// For messages whose unknown party is worth a log line. Handlers that call PartyCliResolve
// directly drop such a message silently.
Party* Known(uint32_t party, const char* what) {
    Party* p = PartyCliResolve(party);
    if (!p)
        PartyCliCtx().drops.Write("PartyCli: %s for party %u, which the client does not know; dropped", what,
                                  party);
    return p;
}

// Whether a party's list is at its bound (logged, with what is dropped).
bool Full(size_t size, uint32_t max, const char* what, uint32_t party, uint32_t id) {
    // The size is the one before the add: with a bound of 8, a list of 7 takes one more and a list
    // of 8 refuses.
    if (size < max)
        return false;
    PartyCliCtx().drops.Write("PartyCli: party %u passes %u %s; %u dropped", party, max, what, id);
    return true;
}

// The result points into the party's vector, so adding or erasing players can leave it dangling.
// Use it before the list changes.
PartyPlayerEntry* FindPlayer(Party* p, uint32_t playerId) {
    for (PartyPlayerEntry& player : p->players)
        if (player.playerId == playerId)
            return &player;
    return nullptr;
}

// 0x1b1 {party, leader}
void RecvOwnParty(const void* msg) {
    const uint32_t party = W(msg, 1);
    Party* p = PartyCliResolve(party);
    if (!p) {
        PartyCliCtx().drops.Write("PartyCli: own party %u, which the client does not know; dropped", party);
        return;
    }
    PartyCliContext& c = PartyCliCtx();
    // Cleared only once the party is found, so a dropped message leaves the pending flags
    // standing.
    c.flags &= ~PARTY_FLAGS_PENDING;
    // Naming the same party again keeps the order built up so far. For another party whose players
    // have the agents 10, 0 and 12, the new order is {0, 2}.
    if (p != c.partyClient) {
        // The agent order names positions in the own party's players: for
        // another party it starts again from the players that have agents.
        c.agentOrder.clear();
        for (uint32_t i = 0; i < p->players.size(); ++i)
            if (p->players[i].agentId)
                c.agentOrder.push_back(i);
    }
    c.partyClient = p;
    const PartyMsgParty payload{party};
    // The leader flag is settled before the own-party broadcast in both branches, so a listener
    // that asks about it then gets the new answer. The separate leader broadcast goes out only
    // when the player leads.
    if (W(msg, 2)) {
        c.flags |= PARTY_FLAG_LEADER;
        PartyCliBroadcast(PARTY_MSG_OWN_PARTY, &payload);
        PartyCliBroadcast(PARTY_MSG_LEADER, nullptr);
    } else {
        c.flags &= ~PARTY_FLAG_LEADER;
        PartyCliBroadcast(PARTY_MSG_OWN_PARTY, &payload);
    }
    PartyCliRefreshAll();
}

// 0x1ba {value, active, text}
void RecvVote(const void* msg) {
    char16_t text[TEXT_UNITS];
    PartyMsgReadText(msg, 3, TEXT_UNITS, text, TEXT_UNITS);
    // The flag changes before the broadcast, so listeners find the vote state already updated.
    SetFlag(PARTY_FLAG_VOTE_ACTIVE, W(msg, 2) != 0);
    // The payload's order differs from the wire's: text, active, value against value, active,
    // text.
    const PartyMsgVote payload{text, W(msg, 2), W(msg, 1)};
    PartyCliBroadcast(PARTY_MSG_VOTE, &payload);
}

// 0x1bb {code}
void RecvError(const void* msg) {
    PartyCliShowError(W(msg, 1), PARTY_MSG_ERROR);
}

// 0x1bc {status}
void RecvServerStatus(const void* msg) {
    PartyCliCtx().serverStatus = W(msg, 1);
    // The callback is optional, and the status is stored first so that it can read the new one.
    if (PartyCliGetWorld().updateTournamentNotice)
        PartyCliGetWorld().updateTournamentNotice();
}

// 0x1bd {on}
void RecvMode(const void* msg) {
    SetFlag(PARTY_FLAG_MODE, W(msg, 1) != 0);
    const PartyMsgOn payload{W(msg, 1)};
    PartyCliBroadcast(PARTY_MSG_MODE, &payload);
}

// 0x1be {party, agent, name, value1, value2}
void RecvHenchmanAdd(const void* msg) {
    bool building;
    // An unknown party is dropped without a log line here, as for heroes; only the player add asks
    // for one.
    Party* p = ForAdd(W(msg, 1), "henchman", false, &building);
    const uint32_t agent = W(msg, 2);
    if (!p)
        return;
    // An agent is listed at most once among a party's henchmen; a repeat is ignored and leaves the
    // first entry unchanged.
    for (const PartyHenchmanEntry& h : p->henchmen)
        if (h.agentId == agent)
            return;
    if (Full(p->henchmen.size(), PARTY_HENCHMEN_MAX, "henchmen", W(msg, 1), agent))
        return;
    PartyHenchmanEntry entry{};
    entry.agentId = agent;
    PartyMsgReadText(msg, 3, PARTY_HENCHMAN_NAME_CHARS, entry.name, PARTY_HENCHMAN_NAME_CHARS);
    // The name takes two UTF-16 units to a word, so the values follow half its length later. A
    // name field of 20 units would fill words 3 to 12 and put the values in words 13 and 14.
    entry.henchmanValue1 = W(msg, 3 + PARTY_HENCHMAN_NAME_CHARS / 2);
    entry.henchmanValue2 = W(msg, 4 + PARTY_HENCHMAN_NAME_CHARS / 2);
    p->dirty = true;
    p->henchmen.push_back(entry);
    if (building)
        return;
    // The payload points at the entry inside the vector, so it holds only until the henchmen
    // change.
    const PartyMsgHenchman payload{PartyCliPayloadId(p), &p->henchmen.back()};
    PartyCliBroadcast(PARTY_MSG_HENCHMAN_ADDED, &payload);
    PartyCliRefreshAgent(agent);
}

// 0x1bf {party, agent}
void RecvHenchmanRemove(const void* msg) {
    Party* p = PartyCliResolve(W(msg, 1));
    const uint32_t agent = W(msg, 2);
    if (!p)
        return;
    auto it = std::find_if(p->henchmen.begin(), p->henchmen.end(),
                           [agent](const PartyHenchmanEntry& h) { return h.agentId == agent; });
    if (it == p->henchmen.end())
        return;
    p->henchmen.erase(it);
    p->dirty = true;
    // The entry is already erased, so the payload carries the agent's id instead of a pointer to
    // it.
    const PartyMsgAgent payload{PartyCliPayloadId(p), agent};
    PartyCliBroadcast(PARTY_MSG_HENCHMAN_REMOVED, &payload);
    PartyCliRefreshAgent(agent);
}

// 0x1c0 {party}
void RecvHenchmenClear(const void* msg) {
    Party* p = PartyCliResolve(W(msg, 1));
    if (!p)
        return;
    p->henchmen.clear();
    p->dirty = true;
    const PartyMsgParty payload{PartyCliPayloadId(p)};
    PartyCliBroadcast(PARTY_MSG_HENCHMEN_CLEARED, &payload);
    PartyCliRefreshAll();
}

// 0x1c1 {party, owner, agent, hero id, value}
void RecvHeroAdd(const void* msg) {
    bool building;
    Party* p = ForAdd(W(msg, 1), "hero", false, &building);
    if (!p)
        return;
    const uint32_t agent = W(msg, 3);
    if (Full(p->heroes.size(), PARTY_HEROES_MAX, "heroes", W(msg, 1), agent))
        return;
    // The entry takes the agent (word 3) before the owner (word 2), the reverse of the message.
    p->heroes.push_back(PartyHeroEntry{agent, W(msg, 2), W(msg, 4), 0, 0, W(msg, 5)});
    p->dirty = true;
    if (building)
        return;
    const PartyMsgHero payload{PartyCliPayloadId(p), &p->heroes.back()};
    PartyCliBroadcast(PARTY_MSG_HERO_ADDED, &payload);
    PartyCliRefreshAgent(agent);
}

// 0x1c2 {party, owner, agent}
void RecvHeroRemove(const void* msg) {
    Party* p = PartyCliResolve(W(msg, 1));
    if (!p)
        return;
    const uint32_t agent = W(msg, 3);
    // Copied before the erase, which destroys the entry. It stays 0 when the party has no hero
    // with this agent, and then no removal is broadcast, though the party is still marked dirty
    // and the agent refreshed.
    uint32_t heroId = 0;
    auto it = std::find_if(p->heroes.begin(), p->heroes.end(),
                           [agent](const PartyHeroEntry& h) { return h.agentId == agent; });
    if (it != p->heroes.end()) {
        heroId = it->heroId;
        p->heroes.erase(it);
    }
    p->dirty = true;
    if (heroId) {
        const PartyMsgHeroRemoved payload{PartyCliPayloadId(p), agent, W(msg, 2), heroId};
        PartyCliBroadcast(PARTY_MSG_HERO_REMOVED, &payload);
    }
    PartyCliRefreshAgent(agent);
}

// The lists hold plain pointers to parties and do not own them, so a party must leave its list
// before it is destroyed.
std::vector<Party*>& List(uint32_t link) {
    PartyCliContext& c = PartyCliCtx();
    return link == PartyClient::LINK_IN ? c.invitesIn : c.invitesOut;
}

// A party has one link, so it can be invited in one direction at a time. Refusing a party that is
// already linked either way keeps it out of both lists at once and from being listed twice.
void Link(const void* msg, uint32_t link) {
    Party* p = Known(W(msg, 1), "invitation");
    if (!p)
        return;
    if (p->link != PartyClient::LINK_NONE) {
        PartyCliCtx().drops.Write(
            "PartyCli: party %u is invited a second time before its invitation ended; dropped", p->partyId);
        return;
    }
    // The link and the list entry are set together; Unlink relies on finding both.
    p->link = link;
    List(link).push_back(p);
    const PartyMsgParty payload{PartyCliPayloadId(p)};
    PartyCliBroadcast(link == PartyClient::LINK_IN ? PARTY_MSG_INVITE_IN : PARTY_MSG_INVITE_OUT, &payload);
}

void Unlink(const void* msg, uint32_t link, uint32_t reason) {
    Party* p = Known(W(msg, 1), "end of an invitation");
    if (!p)
        return;
    // The direction must match too: a message ending a sent invitation does not touch a received
    // one.
    if (p->link != link) {
        PartyCliCtx().drops.Write("PartyCli: the %s invitation of party %u ends, but it has none; dropped",
                                  link == PartyClient::LINK_IN ? "received" : "sent", p->partyId);
        return;
    }
    std::vector<Party*>& list = List(link);
    // The result of find is erased unchecked. That rests on the rule that a party whose link is
    // set stands in the matching list, because erasing at the end iterator is undefined.
    list.erase(std::find(list.begin(), list.end(), p));
    p->link = PartyClient::LINK_NONE;
    const PartyMsgUnlinked payload{PartyCliPayloadId(p), reason};
    PartyCliBroadcast(PARTY_MSG_UNLINKED, &payload);
}

// Messages 0x1c3 to 0x1c8 carry neither direction nor reason, so each id has a small handler that
// supplies them.
void RecvLinkOut(const void* msg) { Link(msg, PartyClient::LINK_OUT); }
void RecvLinkIn(const void* msg) { Link(msg, PartyClient::LINK_IN); }
void RecvUnlinkOut1(const void* msg) { Unlink(msg, PartyClient::LINK_OUT, PARTY_UNLINK_CANCELLED); }
void RecvUnlinkIn0(const void* msg) { Unlink(msg, PartyClient::LINK_IN, PARTY_UNLINK_DECLINED); }
void RecvUnlinkIn2(const void* msg) { Unlink(msg, PartyClient::LINK_IN, PARTY_UNLINK_REASON2); }
void RecvUnlinkOut3(const void* msg) { Unlink(msg, PartyClient::LINK_OUT, PARTY_UNLINK_REASON3); }

// 0x1c9 {leader}
void RecvLeader(const void* msg) {
    // The message names no party: the flag is about the player's standing in the own party.
    SetFlag(PARTY_FLAG_LEADER, W(msg, 1) != 0);
    PartyCliBroadcast(PARTY_MSG_LEADER, nullptr);
}

// 0x1ca {party, player, flags}
void RecvPlayerAdd(const void* msg) {
    bool building;
    Party* p = ForAdd(W(msg, 1), "player", true, &building);
    if (!p)
        return;
    // Tested before the bound, so a repeat in a full party is logged as a repeat and not as one
    // player too many.
    if (FindPlayer(p, W(msg, 2))) {
        // A player listed twice would list each of its heroes twice: repeats
        // would grow the member list by the product of the two.
        PartyCliCtx().drops.Write("PartyCli: player %u is added to party %u a second time; dropped",
                                  W(msg, 2), W(msg, 1));
        return;
    }
    if (Full(p->players.size(), PARTY_PLAYERS_MAX, "players", W(msg, 1), W(msg, 2)))
        return;
    // Only flags 0 and 1 are taken from an add. Flag 2 starts clear and is changed by 0x1cb and
    // 0x1cc.
    const uint32_t flags = W(msg, 3) & (PARTY_PLAYER_FLAG_0 | PARTY_PLAYER_FLAG_1);
    p->dirty = true;
    // The agent order is not touched here, even when the player joins the own party.
    p->players.push_back(PartyPlayerEntry{W(msg, 2), 0, flags});
    if (building)
        return;
    const PartyMsgPlayer payload{PartyCliPayloadId(p), &p->players.back()};
    PartyCliBroadcast(PARTY_MSG_PLAYER_ADDED, &payload);
}

// 0x1cb to 0x1ce and 0x1d0: one flag of a player.
void PlayerFlag(const void* msg, uint32_t bit, bool on, uint32_t broadcast, bool ignoreUnknownParty) {
    Party* p = ignoreUnknownParty ? PartyCliResolve(W(msg, 1)) : Known(W(msg, 1), "player flag");
    if (!p)
        return;
    PartyPlayerEntry* player = FindPlayer(p, W(msg, 2));
    if (!player) {
        PartyCliCtx().drops.Write("PartyCli: player flag for player %u, who is not in party %u; dropped",
                                  W(msg, 2), W(msg, 1));
        return;
    }
    player->flags = on ? player->flags | bit : player->flags & ~bit;
    const PartyMsgPlayer payload{PartyCliPayloadId(p), player};
    PartyCliBroadcast(broadcast, &payload);
}

void RecvPlayerFlag2Clear(const void* msg) { PlayerFlag(msg, PARTY_PLAYER_FLAG_2, false, PARTY_MSG_PLAYER_FLAG2_CLEARED, false); }
void RecvPlayerFlag2Set(const void* msg) { PlayerFlag(msg, PARTY_PLAYER_FLAG_2, true, PARTY_MSG_PLAYER_FLAG2_SET, false); }
void RecvPlayerFlag0Set(const void* msg) { PlayerFlag(msg, PARTY_PLAYER_FLAG_0, true, PARTY_MSG_PLAYER_FLAG0_SET, false); }
void RecvPlayerFlag0Clear(const void* msg) { PlayerFlag(msg, PARTY_PLAYER_FLAG_0, false, PARTY_MSG_PLAYER_FLAG0_CLEARED, true); }
// This message carries the new state in word 3 and uses one broadcast for both, where flags 0 and
// 2 have separate messages for set and clear.
void RecvPlayerFlag1(const void* msg) { PlayerFlag(msg, PARTY_PLAYER_FLAG_1, W(msg, 3) != 0, PARTY_MSG_PLAYER_FLAG1, false); }

// The own party's agent order names positions in its players: a departure
// drops the leaver's position and moves the later ones down.
void AgentOrderRemove(uint32_t position) {
    std::vector<uint32_t>& order = PartyCliCtx().agentOrder;
    // The leaver's own position goes first; left in, it would name the player who moves into that
    // place. With the order {2, 0, 3}, the departure of position 0 leaves {2, 3}, which then
    // becomes {1, 2}.
    order.erase(std::remove(order.begin(), order.end(), position), order.end());
    for (uint32_t& at : order)
        if (at > position)
            --at;
}

// 0x1cf {party, player}
void RecvPlayerRemove(const void* msg) {
    Party* p = PartyCliResolve(W(msg, 1));
    if (!p)
        return;
    const uint32_t playerId = W(msg, 2);
    auto it = std::find_if(p->players.begin(), p->players.end(),
                           [playerId](const PartyPlayerEntry& e) { return e.playerId == playerId; });
    if (it == p->players.end()) {
        PartyCliCtx().drops.Write("PartyCli: removal of player %u, who is not in party %u; dropped", playerId,
                                  W(msg, 1));
        return;
    }
    // Must come before the erase, while the iterator still gives the leaver's position. Other
    // parties have no agent order to correct.
    if (p == PartyCliCtx().partyClient)
        AgentOrderRemove(uint32_t(it - p->players.begin()));
    p->players.erase(it);
    p->dirty = true;
    const PartyMsgPlayerId payload{PartyCliPayloadId(p), playerId};
    PartyCliBroadcast(PARTY_MSG_PLAYER_REMOVED, &payload);
    // The player's agent comes from the character client, as the party entry is gone. Without an
    // agent there is nothing to refresh.
    if (const uint32_t agent = CharCliPlayerGetAgent(playerId))
        PartyCliRefreshAgent(agent);
}

// 0x1d1 {party}
void RecvBuildStart(const void* msg) {
    // One party is described at a time. A second start is refused, even for the same id, and the
    // description under way carries on.
    PartyCliContext& c = PartyCliCtx();
    if (c.partyBuilding) {
        PartyCliCtx().drops.Write(
            "PartyCli: party %u starts while party %u is still being described; dropped", W(msg, 1),
            c.partyBuilding->partyId);
        return;
    }
    c.partyBuilding = std::make_unique<Party>();
    c.partyBuilding->partyId = W(msg, 1);
}

// 0x1d2 {party}
void RecvBuildEnd(const void* msg) {
    PartyCliContext& c = PartyCliCtx();
    const uint32_t partyId = W(msg, 1);
    // An end with the wrong id leaves the record in place, so its own end can still complete it.
    if (!c.partyBuilding || c.partyBuilding->partyId != partyId) {
        PartyCliCtx().drops.Write("PartyCli: party %u ends, but it is not the party being described; dropped",
                                  partyId);
        return;
    }
    // Taking the record out first leaves no party under construction on every path below, dropped
    // ones included, so the next start is accepted.
    std::unique_ptr<Party> built = std::move(c.partyBuilding);
    // A known party keeps its object and only has its three lists replaced. The own-party pointer
    // and the invitation lists point at that object, and its link and value are not part of the
    // description.
    if (Party* existing = PartyCliResolve(partyId)) {
        existing->players = std::move(built->players);
        existing->henchmen = std::move(built->henchmen);
        existing->heroes = std::move(built->heroes);
        existing->dirty = true;
        if (existing == c.partyClient) {
            // The players were replaced: only positions that still hold a
            // player with an agent stay in the agent order.
            std::vector<uint32_t>& order = c.agentOrder;
            // With the order {0, 2, 3} and three new players of whom only the first has an agent,
            // {0} remains: position 2 has no agent and position 3 no longer exists.
            order.erase(std::remove_if(order.begin(), order.end(),
                                       [existing](uint32_t at) {
                                           // The bound is tested first, so a position past the new
                                           // list is never used as an index.
                                           return at >= existing->players.size() || !existing->players[at].agentId;
                                       }),
                        order.end());
        }
    } else if (!partyId) {
        // Id 0 names the own party; without one there is no slot to keep it in.
        PartyCliCtx().drops.Write("PartyCli: the own party is described, but there is none; dropped");
    } else {
        // The table is indexed by party id, so it must reach the id before the store: party 7
        // needs at least eight slots.
        PartyCliGrowParties(partyId);
        c.parties[partyId] = std::move(built);
    }
    PartyCliRefreshAll();
}

// 0x1d3 {text}
void RecvMissionText(const void* msg) {
    char16_t text[TEXT_UNITS];
    PartyMsgReadText(msg, 1, TEXT_UNITS, text, TEXT_UNITS);
    const PartyMsgText payload{text};
    PartyCliBroadcast(PARTY_MSG_MISSION_TEXT, &payload);
}

// 0x1d4
void RecvFlag8(const void*) {
    SetFlag(PARTY_FLAG_8, true);
    PartyCliBroadcast(PARTY_MSG_FLAG8, nullptr);
}

// 0x1d5 {code}
void RecvEntryRefused(const void* msg) {
    // The refusal ends the wait for entry, and the flag is cleared before the error is shown.
    SetFlag(PARTY_FLAG_ENTRY_PENDING, false);
    PartyCliShowError(W(msg, 1), PARTY_MSG_ENTRY_REFUSED);
}

// 0x1d7
void RecvDefaultEntry(const void*) {
    SetFlag(PARTY_FLAG_DEFAULT_ENTRY, true);
    PartyCliBroadcast(PARTY_MSG_DEFAULT_ENTRY, nullptr);
}

// 0x1d8 {state, active, text}
void RecvEntryState(const void* msg) {
    PartyCliContext& c = PartyCliCtx();
    const uint32_t state = W(msg, 1);
    const uint32_t active = W(msg, 2);
    // Cleared ahead of the comparison below, so a message that repeats the current state still
    // ends the waiting.
    c.flags &= ~(PARTY_FLAG_ENTRY_PENDING | PARTY_FLAG_FORMATION_PENDING);
    // A vote counts as active only in a nonzero state: state 0 with active 1 clears the flag.
    SetFlag(PARTY_FLAG_VOTE_ACTIVE, state && active);
    // From here on the state has changed, so old and state cannot both be 0 and at most one of the
    // two branches runs. Going from 0 to 3 enters, 3 to 0 leaves, and 3 to 5 only stores the state
    // and updates the notice.
    if (state == c.entryState)
        return;
    const uint32_t old = c.entryState;
    if (!state) {
        // Leaving broadcasts first and unlocks afterwards, while entering locks first and then
        // broadcasts, so both broadcasts go out with the membership locked.
        const PartyMsgOn off{0};
        PartyCliBroadcast(PARTY_MSG_ENTRY_STATE, &off);
        PartyCliUnlockMembership();
    }
    if (!old) {
        PartyCliLockMembership();
        const PartyMsgOn on{1};
        PartyCliBroadcast(PARTY_MSG_ENTRY_STATE, &on);
        char16_t text[TEXT_UNITS];
        PartyMsgReadText(msg, 3, TEXT_UNITS, text, TEXT_UNITS);
        // The text is read only on entering, and an empty one starts no vote broadcast. The
        // message has no vote value, so the payload gets 0.
        if (text[0]) {
            const PartyMsgVote payload{text, active, 0};
            PartyCliBroadcast(PARTY_MSG_VOTE, &payload);
        }
    }
    // Stored after the broadcasts, so a listener that reads entryState during them still sees the
    // old state; the notice callback sees the new one.
    c.entryState = state;
    if (PartyCliGetWorld().updateTournamentNotice)
        PartyCliGetWorld().updateTournamentNotice();
}

// 0x1d9 {party, value}
void RecvValue(const void* msg) {
    Party* p = PartyCliResolve(W(msg, 1));
    if (!p)
        return;
    p->value = W(msg, 2);
    const PartyMsgValue payload{PartyCliPayloadId(p), p->value};
    PartyCliBroadcast(PARTY_MSG_VALUE, &payload);
}

// Each entry pairs a message id with its handler. The ids have gaps, such as 0x1b2 to 0x1b9 and
// 0x1d6, so an id cannot serve as an index into the table.
const PartyRecvBinding s_handlers[] = {
    {0x1b1, RecvOwnParty},        {0x1ba, RecvVote},           {0x1bb, RecvError},
    {0x1bc, RecvServerStatus},    {0x1bd, RecvMode},           {0x1be, RecvHenchmanAdd},
    {0x1bf, RecvHenchmanRemove},  {0x1c0, RecvHenchmenClear},  {0x1c1, RecvHeroAdd},
    {0x1c2, RecvHeroRemove},      {0x1c3, RecvLinkOut},        {0x1c4, RecvLinkIn},
    {0x1c5, RecvUnlinkOut1},      {0x1c6, RecvUnlinkIn0},      {0x1c7, RecvUnlinkIn2},
    {0x1c8, RecvUnlinkOut3},      {0x1c9, RecvLeader},         {0x1ca, RecvPlayerAdd},
    {0x1cb, RecvPlayerFlag2Clear}, {0x1cc, RecvPlayerFlag2Set}, {0x1cd, RecvPlayerFlag0Set},
    {0x1ce, RecvPlayerFlag0Clear}, {0x1cf, RecvPlayerRemove},  {0x1d0, RecvPlayerFlag1},
    {0x1d1, RecvBuildStart},      {0x1d2, RecvBuildEnd},       {0x1d3, RecvMissionText},
    {0x1d4, RecvFlag8},           {0x1d5, RecvEntryRefused},   {0x1d7, RecvDefaultEntry},
    {0x1d8, RecvEntryState},      {0x1d9, RecvValue},
};

}  // namespace

// Word i starts at byte 4 * i, and the copy works at any alignment. The length is not known here,
// so the caller must name a word that lies inside the message.
uint32_t PartyMsgWord(const void* msg, unsigned i) {
    uint32_t word;
    memcpy(&word, static_cast<const uint8_t*>(msg) + 4 * size_t(i), 4);
    return word;
}

// Copies up to the first zero unit, the end of the field or the room in dst, whichever comes
// first. The field may lack a terminator; dst gets one in every case, so dstUnits must be at least
// 1.
void PartyMsgReadText(const void* msg, unsigned word, unsigned units, char16_t dst[], unsigned dstUnits) {
    const auto* at = static_cast<const uint8_t*>(msg) + 4 * size_t(word);
    unsigned n = 0;
    // One unit of dst is held back for the terminator. With units and dstUnits both 122, a full
    // field yields 121 units and dst[121] becomes 0.
    for (; n < units && n + 1 < dstUnits; ++n) {
        char16_t unit;
        memcpy(&unit, at + 2 * size_t(n), 2);
        if (!unit)
            break;
        dst[n] = unit;
    }
    dst[n] = 0;
}

// Hands out the file's static table, which the caller must not free, and writes its length to
// count, which must not be null.
const PartyRecvBinding* PartyMsgHandlers(unsigned* count) {
    *count = sizeof(s_handlers) / sizeof(s_handlers[0]);
    return s_handlers;
}
