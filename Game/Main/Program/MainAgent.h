// The agent simulation's connections to the rest of the program: the class
// factories of the five agent definitions (characters, gadgets, items, the
// cinematic agent), the character objects' agent hooks, the item client's
// timers on the server's clock, the mission client's path-data mismatch,
// the frame tick after the frame's messages and the game connection.
#pragma once

#include <cstdint>

struct MainGameHooks;

// Installs the hooks; once, before the network client starts. The tick
// hook runs the one installed before it (the network client's) first.
void MainAgentInstallHooks(MainGameHooks* hooks);
// The frame's agent step: follows the game connection, then ticks.
void MainAgentTick(uint32_t elapsedMs);
// An agent's team token as the agent simulation keeps it; 0 for an agent it
// does not know. The character client compares it with the own team's token
// to tell foes from allies.
uint32_t MainAgentTeamToken(uint32_t agent);
