// The party roster's decisions (see GmPosseRosterRules.h).
#include "Game/Ui/Game/GmPosseRosterRules.h"

#include "Base/Rtl/Log.h"

#include <algorithm>

bool GmRosterAgentFits(uint32_t agent) {
    // The id is added to the first agent code to form a child code, which must stay below the end
    // code for GmPosseRosterProc to recognise the cell. Id 0 means no agent.
    if (agent == 0 || agent >= GM_ROSTER_AGENT_CODE_TERM - GM_ROSTER_AGENT_CODE_FIRST) {
        LOG_ONCE(2, "Party roster: agent id 0x%x cannot have a cell; skipped.", agent);
        return false;
    }
    return true;
}

std::vector<uint32_t> GmRosterAgents(uint32_t playerAgent, const GmRosterHero* heroes, uint32_t heroCount,
                                     uint32_t playerId) {
    std::vector<uint32_t> agents;
    // Keeps the first place of an agent listed twice, so the player's agent, added before the
    // heroes, stays in front.
    const auto add = [&](uint32_t agent) {
        if (!GmRosterAgentFits(agent))
            return;
        if (std::find(agents.begin(), agents.end(), agent) != agents.end()) {
            LOG_ONCE(2, "Party roster: agent 0x%x listed twice; one cell kept.", agent);
            return;
        }
        agents.push_back(agent);
    };
    add(playerAgent);
    for (uint32_t i = 0; heroes && i < heroCount; ++i)
        if (heroes[i].owner == playerId)
            add(heroes[i].agent);
    return agents;
}

uint32_t GmRosterEmptyCells(uint32_t agentCells) {
    // Compared before subtracting, because 9 agents would make the unsigned difference wrap to a
    // huge count.
    return agentCells >= GM_ROSTER_CELLS ? 0 : GM_ROSTER_CELLS - agentCells;
}

uint32_t GmRosterKeepSelection(const std::vector<uint32_t>& agents, uint32_t selected, uint32_t playerAgent) {
    // The fallback is returned unchecked, so it can be an agent without a cell, or 0.
    return std::find(agents.begin(), agents.end(), selected) != agents.end() ? selected : playerAgent;
}

float GmRosterCellWidth(uint32_t cells, float availableWidth) {
    if (cells == 0)
        return 0;
    // Eight cells in a width of 400 get 50 each, unless GM_ROSTER_CELL_WIDTH is smaller; a
    // negative width counts as 0.
    return std::min(GM_ROSTER_CELL_WIDTH, std::max(0.0f, availableWidth) / float(cells));
}
