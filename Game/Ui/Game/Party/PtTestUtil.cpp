// Test fixture of the party windows.
#include "Game/Ui/Game/Party/PtTestUtil.h"

#include "Game/Net/Cli/GcGameSend.h"
#include "Game/Party/PartyCli.h"
#include "Game/Party/PartyTestUtil.h"

#include <cstring>

namespace {

// Stands scripted data in for the map, the player lookup and the outgoing connection while one
// party window test runs. The callbacks capture nothing, so they reach the fixture's m_map and
// m_sent through these file-wide pointers, which hold one fixture at a time. SetUp sets the
// pointers before it installs the callbacks, and TearDown clears them last.
PtTest* s_test = nullptr;
PtFakeMap* s_map = nullptr;
std::vector<std::vector<uint32_t>>* s_sent = nullptr;

void Tap(const void* msg, unsigned bytes) {
    // Whole words only: a 10-byte message is recorded as two words and its last two bytes are left
    // out.
    std::vector<uint32_t> words(bytes / 4);
    memcpy(words.data(), msg, words.size() * 4);
    s_sent->push_back(words);
}

const PtWorld kFake = {
    [] { return s_map->kind; },
    [] { return s_map->flags; },
    [] { return s_map->type; },
    [] { return s_map->partyMax; },
    [] { return s_map->player; },
    [] { return false; },
    [] { return s_map->target; },
    [](uint32_t agent) -> uint32_t {
        // The pairs lie flat, and the i + 1 bound skips an unpaired last entry: {7, 2, 9} answers
        // 2 for agent 7 and 0 for agent 9.
        for (size_t i = 0; i + 1 < s_map->playerAgents.size(); i += 2)
            if (s_map->playerAgents[i] == agent)
                return s_map->playerAgents[i + 1];
        return 0;
    },
    [](uint32_t agent) -> uint32_t {
        for (size_t i = 0; i + 1 < s_map->agentFlags.size(); i += 2)
            if (s_map->agentFlags[i] == agent)
                return s_map->agentFlags[i + 1];
        return 0;
    },
    [](uint32_t hero) { s_map->heroKicks.push_back(hero); },
    [] { return s_map->now; },
};

void Describe(uint32_t party, const std::vector<uint32_t>& players, const std::vector<std::vector<uint32_t>>& heroes,
              const std::vector<uint32_t>& henchmen) {
    std::vector<PartyTestHero> h;
    // at() throws on a hero row of fewer than three values instead of reading past its end.
    for (const auto& hero : heroes)
        h.push_back({hero.at(0), hero.at(1), hero.at(2)});
    PartyTestDescribe(party, players, h, henchmen);
}

}  // namespace

void PtTest::SetUp() {
    CtlTest::SetUp();
    s_test = this;
    s_map = &m_map;
    s_sent = &m_sent;
    PtWorldSet(&kFake);
    GcGameSetSendTap(Tap);
    PartyTestFreeContexts();
    PartyCliWorld world;
    world.playerId = [] { return s_map->player; };
    PartyCliSetWorld(world);
}

void PtTest::TearDown() {
    PartyTestFreeContexts();
    PartyCliSetWorld(PartyCliWorld{});
    // The tap and the table go before the pointers they dereference are nulled.
    GcGameSetSendTap(nullptr);
    PtWorldSet(nullptr);
    s_sent = nullptr;
    s_map = nullptr;
    s_test = nullptr;
    CtlTest::TearDown();
}

void PtTest::Own(uint32_t party, const std::vector<uint32_t>& players, bool leader,
                 const std::vector<std::vector<uint32_t>>& heroes, const std::vector<uint32_t>& henchmen) {
    Describe(party, players, heroes, henchmen);
    // Follows the description, so the party it names has already been described.
    PartyTestSend(0x1b1, {party, leader ? 1u : 0u});
}

void PtTest::Other(uint32_t party, const std::vector<uint32_t>& players,
                   const std::vector<std::vector<uint32_t>>& heroes, const std::vector<uint32_t>& henchmen) {
    Describe(party, players, heroes, henchmen);
}

void PtTest::Server(uint32_t id, std::initializer_list<uint32_t> values) {
    PartyTestSend(id, values);
}

std::vector<std::vector<uint32_t>> PtTest::TakeSent() {
    std::vector<std::vector<uint32_t>> sent;
    // The swap leaves m_sent empty but in place, so s_sent stays valid for later requests.
    sent.swap(m_sent);
    return sent;
}
