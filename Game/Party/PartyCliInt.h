// The party client's context and the helpers its units share.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Base/Rtl/LogDrop.h"
#include "Game/Party/PartyBattle.h"
#include "Game/Party/PartyCli.h"

namespace PartyClient {

enum : uint32_t {
    LINK_NONE = 0,
    LINK_IN = 1,   // in the context's invitesIn
    LINK_OUT = 2,  // in the context's invitesOut
};

struct Party {
    uint32_t partyId = 0;
    std::vector<PartyPlayerEntry> players;
    std::vector<PartyHenchmanEntry> henchmen;
    std::vector<PartyHeroEntry> heroes;
    std::vector<uint32_t> minions;
    // Derived from the four arrays above when dirty is set.
    std::vector<PartyMemberEntry> members;
    std::vector<PartyIndexEntry> agentIndex;
    std::vector<PartyIndexEntry> playerIndex;
    std::vector<PartyIndexEntry> heroOwners;  // rebuild scratch: {owner, hero position} by owner
    uint32_t value = 0;
    bool dirty = false;
    uint32_t link = LINK_NONE;
};

}  // namespace PartyClient

enum : uint32_t {
    PARTY_CONTEXT_FORMATION = 0x1,
};

struct PartyCliContext {
    // Lines about the server's messages that were dropped: the first of
    // each kind, then counts, for this connection.
    LogDropSet drops;
    uint32_t contextFlags = 0;
    std::vector<std::unique_ptr<PartyBattleEntry>> battles;  // by battle id
    uint32_t flags = 0;
    uint32_t serverStatus = 0;
    std::vector<PartyClient::Party*> invitesIn;   // in link order
    std::vector<PartyClient::Party*> invitesOut;
    uint32_t membershipLockRefCount = 0;
    std::vector<std::unique_ptr<PartyClient::Party>> parties;  // by party id; null: unknown
    std::unique_ptr<PartyClient::Party> partyBuilding;
    PartyClient::Party* partyClient = nullptr;
    uint32_t entryState = 0;
    // Positions in the own party's players of those given an agent, oldest first.
    std::vector<uint32_t> agentOrder;
    PartyFormation formation{};
    // Party search.
    uint32_t searchId = 0;
    std::vector<uint32_t> requested;    // bit set of listing indexes
    std::vector<uint32_t> requestedBy;  // bit set of listing indexes
    std::vector<std::unique_ptr<PartySearchEntry>> searchEntries;  // by listing index
};

PartyCliContext& PartyCliCtx();

// Party id 0: the own party; else that slot. Null when unknown.
PartyClient::Party* PartyCliResolve(uint32_t party);
// The party an add message fills: the record being built when its id
// matches, else PartyCliResolve. *building tells which.
PartyClient::Party* PartyCliResolveForAdd(uint32_t party, bool* building);
// The party field of a broadcast: 0 for the own party, else its id.
uint32_t PartyCliPayloadId(const PartyClient::Party* party);
// Grows the party table to hold id (new slots null).
void PartyCliGrowParties(uint32_t id);
void PartyCliRebuild(PartyClient::Party* party);
void PartyCliLockMembership();
void PartyCliUnlockMembership();
void PartyCliBroadcast(uint32_t msgId, const void* data);
void PartyCliRefreshAgent(uint32_t agent);
void PartyCliRefreshAll();
// Sends one message struct of a party send row.
bool PartyCliSend(const void* msg, unsigned bytes);
// Copies a received string bounded and always terminated.
template <size_t N, size_t M>
void PartyCliCopyText(char16_t (&dst)[N], const char16_t (&src)[M]) {
    size_t i = 0;
    for (; i + 1 < N && i < M && src[i]; ++i)
        dst[i] = src[i];
    dst[i] = 0;
}
void PartyCliCopyText(char16_t dst[], unsigned dstUnits, const char16_t src[]);

// Frees the battle entries / the search entries (reset and destruction).
void PartyCliFreeBattles();
void PartyCliFreeSearchEntries();

// Handlers of the battle list, formation and search rows, by id.
struct PartyRecvBinding {
    uint32_t id;
    void (*handler)(const void* msg);
};
const PartyRecvBinding* PartyBattleHandlers(unsigned* count);
const PartyRecvBinding* PartyMsgHandlers(unsigned* count);

// Word i of a decoded message (the id is word 0).
uint32_t PartyMsgWord(const void* msg, unsigned i);
// The string field of `units` units at word i, copied bounded and terminated
// (a field without its terminator is cut at its end).
void PartyMsgReadText(const void* msg, unsigned word, unsigned units, char16_t dst[], unsigned dstUnits);
