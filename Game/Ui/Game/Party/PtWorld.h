// What the party windows read besides the party client (PartyCli.h, which
// they use directly): the current map's kind, flags, type and party size,
// the local player, the current target, the agents' display flags and the
// hero dismissal. It is a
// table so that tests and the fuzz target can stand a fake map in. Game
// thread only.
#pragma once

#include <cstdint>

// Map kinds of the mission client.
enum : uint32_t {
    PT_MAP_OUTPOST = 0,
    PT_MAP_GAME = 1,
};

// Display flags of a non-player agent.
enum : uint32_t {
    PT_AGENT_FLAG_INVITABLE = 0x10,  // the agent may be invited into a party
};

struct PtWorld {
    uint32_t (*mapKind)();
    uint32_t (*mapFlags)();  // the map record's flag word
    uint32_t (*mapType)();
    uint32_t (*partyMax)();  // the map's maximum party size
    uint32_t (*playerId)();  // the local player
    bool (*observing)();
    // The current target agent (0: none) and whether it is a player's
    // character (its player id, 0: not a player).
    uint32_t (*target)();
    uint32_t (*agentPlayer)(uint32_t agent);
    // The display flags of an agent that is not a player's character (its
    // class's flag word); 0 for an agent the character client does not hold.
    uint32_t (*agentFlags)(uint32_t agent);
    // Dismisses one of the local player's heroes by hero id.
    void (*heroKick)(uint32_t heroId);
    // Milliseconds for the invite button's click guard.
    uint32_t (*nowMs)();
};

const PtWorld& PtWorldGet();
// Null restores the client's own table.
void PtWorldSet(const PtWorld* world);
