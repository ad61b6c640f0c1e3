// The test realm's competitive map (realm option -competitive, on top of the
// world script): what a game server of a match sends the player there and
// how it answers the competitive windows.
//
//   enter  the character's professions (0xb6), the account's competitive
//          unlocks (0x1a pending entries, then 0x1b), the match's score
//          lines (0x1a5): two keeps whose timers count down and a relic
//          count without a timer, and the score history of two teams
//          (0xbe values, then 0xc0: a table of eight time slices).
//   tick   every slice period one more time slice of both teams (0xbe,
//          then 0xc1).
//   watch  the observe list request (0x8f) is answered with five games in
//          three categories (0x19c each, then 0x19d); an observe request
//          (0x8e) of a listed game is taken (Observe), and the mission scene
//          sends the player to the second instance, entered as an observer.
//
// The character is a competitive one by its summary (the realm sets the
// competitive bit of every character's appearance with -competitive), and
// the competitive item request goes to the merchant's books
// (TestGameMerchant.h), which keep the inventory.
//
// Messages are structs in their decoded form (u32 id, then every field as
// the row gives it). Not thread-safe: the world script holds its lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TestCompetitiveScore {
    std::u16string label;
    uint32_t labelColor;
    uint32_t icon;
    uint32_t teamColor;
    uint32_t limitMs;  // 0: no timer
};

struct TestCompetitiveGame {
    uint32_t key;
    uint32_t mission;
    uint32_t minutes;
    uint32_t type;
    int32_t event;
    std::u16string teams[2];
};

struct TestCompetitiveFacts {
    uint32_t agent = 100;
    uint32_t primary = 1;  // the character's profession, as the appearance word's
    // Unlocked competitive upgrades (indices of the kit's unlock table).
    std::vector<uint32_t> unlocks = {1, 2, 3, 5, 8, 13, 21, 34};
    // The score history: the slices sent at the entry, and the ticks
    // between later ones.
    uint32_t historySlices = 8;
    unsigned sliceTicks = 50;
    std::vector<TestCompetitiveScore> scores = {
        {u"Emberhold Keep", 0xFFFF9080, 3, 1, 300000},
        {u"Frostmere Keep", 0xFF80B0FF, 4, 2, 240000},
        {u"Relics 2 of 5", 0xFFF0F0F0, 10, 0, 0},
    };
    // The observable games: two of game type 1, one of type 2 and two
    // special events (type 0, event 5).
    std::vector<TestCompetitiveGame> games = {
        {71, 0, 12, 1, -1, {u"Ashen Vow", u"Tidebreakers"}},
        {72, 0, 3, 1, -1, {u"Gullwing Pact", u"Ironbark"}},
        {73, 0, 27, 2, -2, {u"Saltmarsh Few", u"Pale Lanterns"}},
        {74, 0, 8, 0, 5, {u"Copperfen", u"Wyrdmoor"}},
        {75, 0, 41, 0, 5, {u"Hollow Crowns", u"Mistreach"}},
    };
};

class TestCompetitive {
public:
    explicit TestCompetitive(const TestCompetitiveFacts& facts = {}) : m_facts(facts) {}

    const TestCompetitiveFacts& Facts() const { return m_facts; }
    std::vector<std::vector<uint8_t>> Enter();
    // The next time slice of the history, when the tick (counted from the
    // entry) is due for one; nothing otherwise.
    std::vector<std::vector<uint8_t>> Tick(unsigned ticks);
    // The answers to one client message (none for those it does not handle).
    std::vector<std::vector<uint8_t>> Answer(uint32_t id, const std::vector<uint8_t>& msg) const;
    static bool IsRequest(uint32_t id) { return id == 0x8f; }
    // An observe request (0x8e {id, game key}): true when it names a listed
    // game (logged "TestGame: observe game N"), false (logged) otherwise.
    bool Observe(const std::vector<uint8_t>& msg) const;

private:
    // Both teams' three score values at a slice: the first team leads and
    // pulls away, the second keeps close.
    std::vector<uint32_t> SliceValues(uint32_t slice) const;

    TestCompetitiveFacts m_facts;
    uint32_t m_slices = 0;
};
