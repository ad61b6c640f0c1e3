// Party and guild messages of the test realm's game server: a scripted
// session that describes the player's party (players, a hero, a henchman),
// the invitations both ways, a join and a leave, the battle list, the
// formation data and party-search listings, and the player's guild with its
// roster updated in stages, an invitation, history events and an alliance;
// and bad-input modes that add
// what a broken or hostile server would send, each of which the client must
// drop with a log line while the rest of the session goes on.
#pragma once

#include <cstdint>
#include <vector>

enum TestPartyBad : unsigned {
    TEST_PARTY_GOOD,
    TEST_PARTY_BAD_OWN_PARTY,      // the own party named by an id nobody described
    TEST_PARTY_BAD_UNKNOWN_PARTY,  // a player and an invitation for an unknown party
    TEST_PARTY_BAD_NESTED,         // a description started inside another
    TEST_PARTY_BAD_LISTING,        // listing changes beyond the listings
    TEST_PARTY_BAD_BATTLE,         // a battle removed beyond the table
    TEST_PARTY_BAD_GUILD,          // values and a join of guilds nobody described
    TEST_PARTY_BAD_COMMIT,         // a roster update committed with nothing staged
    TEST_PARTY_BAD_MODES,
};

// The guilds' capes: {background colour, trim colour, emblem colour,
// background style, trim style, emblem, pattern}. The player's guild has
// reached the progress that shows its cape; the ally has not.
constexpr uint32_t kTestRealmCapeLanterns[7] = {2, 11, 0, 1, 2, 37, 3};
constexpr uint32_t kTestRealmCapeAllies[7] = {4, 1, 0, 0, 1, 120, 0};

struct TestPartyScene {
    uint32_t party = 12;
    uint32_t ownPlayer = 1;
    uint32_t otherPlayer = 2;   // leaves during the session
    uint32_t joiner = 7;        // joins during the session
    uint32_t heroAgent = 500;
    uint32_t henchmanAgent = 600;
    uint32_t invitingParty = 13;  // invites the player's party
    uint32_t invitedParty = 14;   // invited by it
    uint32_t battle = 3;
    uint32_t listing = 4;         // the party's own listing
    uint32_t otherListing = 5;    // asks to join it
    uint32_t guild = 3;
    uint32_t allyGuild = 4;       // leads the guild's alliance
};
std::vector<std::vector<uint8_t>> TestGamePartyScript(const TestPartyScene& scene, TestPartyBad bad);
