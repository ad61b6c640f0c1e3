// Test fixtures of the party and guild clients: the character modules'
// fixture (a frame tree with a listener for the broadcasts a test asks for)
// with a fake game connection that records every message the client sends
// instead of sending it, and hand-built server messages of the party and
// guild rows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Game/Char/CharModTestUtil.h"
#include "Tools/TestRealm/TestCharMsg.h"

class PartyGuildTest : public CharModTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The error lines logged since the last call (or the start).
    std::vector<std::u16string> Errors();
    // Every message that went out, as bytes.
    std::vector<std::vector<uint8_t>> out;

private:
    struct LogQueue* m_log = nullptr;
};

// Frees the party and guild contexts of the thread: the next use starts
// from fresh ones (a reset keeps a few values).
void PartyTestFreeContexts();
// A party or guild message of integer fields only, dispatched as the
// connection would.
void PartyTestSend(uint32_t id, std::initializer_list<uint32_t> values);
// A message of a party or guild receive row, to be filled field by field.
TestCharMsg PartyTestMsg(uint32_t id);
// A party described by the server: 0x1d1, players, heroes {owner, agent},
// henchmen, 0x1d2.
struct PartyTestHero {
    uint32_t owner, agent, heroId;
};
void PartyTestDescribe(uint32_t party, const std::vector<uint32_t>& players,
                       const std::vector<PartyTestHero>& heroes = {}, const std::vector<uint32_t>& henchmen = {});
