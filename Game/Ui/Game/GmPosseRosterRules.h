// The party roster's decisions, apart from its frames: which agents get a
// cell (the player's own character, then the heroes this player owns in
// the party), how many empty cells pad the row to eight, which agent stays
// selected, and the cells' size. Agent ids come from the server: an id the
// cells cannot hold is logged and skipped.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t GM_ROSTER_CELLS = 8;
constexpr uint32_t GM_ROSTER_AGENT_CODE_FIRST = 0x1000000;  // child code of agent a: first + a
constexpr uint32_t GM_ROSTER_AGENT_CODE_TERM = 0x2000000;
constexpr float GM_ROSTER_CELL_WIDTH = 45;
constexpr float GM_ROSTER_CELL_ASPECT = 1.5f;

enum : uint32_t {
    GM_ROSTER_COLOR_AGENT = 0xFF100060,
    GM_ROSTER_COLOR_SELECTED = 0xFFF0D050,
    GM_ROSTER_COLOR_EMPTY = 0xFF000000,
};

// A hero entry of the party: its agent and the player that owns it.
struct GmRosterHero {
    uint32_t agent;
    uint32_t owner;
};

// True for an agent a cell can show (not 0, below the child code range).
bool GmRosterAgentFits(uint32_t agent);
// The agents with cells in order: the player's own agent, then the heroes
// owned by this player; others' heroes, ids that do not fit and agents
// listed twice are left out.
std::vector<uint32_t> GmRosterAgents(uint32_t playerAgent, const GmRosterHero* heroes, uint32_t heroCount,
                                     uint32_t playerId);
uint32_t GmRosterEmptyCells(uint32_t agentCells);
// The selection after a rebuild or a departure: kept when it still has a
// cell, else the player's own agent.
uint32_t GmRosterKeepSelection(const std::vector<uint32_t>& agents, uint32_t selected, uint32_t playerAgent);
// Cell width for the cells in the available width (height is 1.5 x).
float GmRosterCellWidth(uint32_t cells, float availableWidth);
