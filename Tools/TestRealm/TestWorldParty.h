// The parties of the test realm's world: the player leads a party of one
// on entering; a second player ("Bram") stands in a party of his own that
// invites the player's party. The realm answers the party window's
// requests as a server does, checking the leader's rights again on its
// side:
//
//   invite (0xa1 by name, 0xa0 by player)  Bram joins the player's party at
//            once (his party's invitation goes); another name is logged.
//   accept (0x9c)   the player joins the inviting party, which Bram leads.
//   decline (0x9e)  the invitation goes.
//   kick (0xa9)     a player of the own party (not the player) leaves it.
//   leave (0xa2)    the player leaves and leads a new party of one.
//
// Messages are in their decoded form (u32 id, then every field as a word;
// a name its 20 UTF-16 units). Not thread-safe: the world script locks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TestWorldPartyFacts {
    uint32_t party = 12;       // the player's own party at the entry
    uint32_t ownPlayer = 1;
    uint32_t otherPlayer = 2;  // Bram
    uint32_t otherParty = 13;  // Bram's, which invites the player's
    std::u16string otherName = u"Bram";
    uint32_t firstNewParty = 20;  // parties made by leaving
};

class TestWorldParty {
public:
    explicit TestWorldParty(const TestWorldPartyFacts& facts = {}) : m_facts(facts) {}

    const TestWorldPartyFacts& Facts() const { return m_facts; }
    std::vector<std::vector<uint8_t>> Enter();
    // The answers to a party request (none for other ids).
    std::vector<std::vector<uint8_t>> Answer(uint32_t id, const std::vector<uint8_t>& msg);

    // A hero {agent, hero id} of the owner's joins the own party (0x1c1).
    std::vector<uint8_t> HeroJoins(uint32_t agent, uint32_t hero, uint32_t owner) const;

    uint32_t OwnParty() const { return m_own; }
    const std::vector<uint32_t>& OwnPlayers() const { return m_players; }

private:
    void Describe(std::vector<std::vector<uint8_t>>* out, uint32_t party, const std::vector<uint32_t>& players);
    void BramJoins(std::vector<std::vector<uint8_t>>* out);
    bool Leads() const { return !m_players.empty() && m_players.front() == m_facts.ownPlayer; }

    TestWorldPartyFacts m_facts;
    uint32_t m_own = 0;
    std::vector<uint32_t> m_players;  // of the own party, the leader first
    bool m_invited = false;           // Bram's party invites the player's
    uint32_t m_nextParty = 0;
};
