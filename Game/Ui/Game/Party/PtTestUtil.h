// Test fixture of the party windows: the controls' frame system with the
// party client fed hand-built server messages, a fake map and target
// (PtWorld) and a fake game connection that records every party request.
#pragma once

#include "Engine/Controls/CtlTestUtil.h"
#include "Game/Ui/Game/Party/PtWorld.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

struct PtFakeMap {
    uint32_t kind = PT_MAP_OUTPOST;
    uint32_t flags = 0;
    uint32_t type = 0;
    uint32_t partyMax = 4;
    uint32_t player = 1;
    uint32_t target = 0;
    std::vector<uint32_t> playerAgents;  // pairs {agent, player}
    std::vector<uint32_t> agentFlags;    // pairs {agent, display flags}; others 0
    uint32_t now = 5000;
    std::vector<uint32_t> heroKicks;
};

class PtTest : public CtlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The own party: its players (the first leads), heroes {owner, agent,
    // hero id} and henchmen; leader: whether the local player leads.
    void Own(uint32_t party, const std::vector<uint32_t>& players, bool leader,
             const std::vector<std::vector<uint32_t>>& heroes = {}, const std::vector<uint32_t>& henchmen = {});
    // Another party described by the server.
    void Other(uint32_t party, const std::vector<uint32_t>& players,
               const std::vector<std::vector<uint32_t>>& heroes = {}, const std::vector<uint32_t>& henchmen = {});
    // A party message of integer fields.
    void Server(uint32_t id, std::initializer_list<uint32_t> values);
    // The requests sent since the last take, as words (id first).
    std::vector<std::vector<uint32_t>> TakeSent();

    PtFakeMap m_map;
    std::vector<std::vector<uint32_t>> m_sent;
};
