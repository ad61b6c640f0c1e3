// What the feat board reads of the mission and character clients and asks
// of them: a feat page's request (answered later by MISSION_MSG_FEAT_PAGE,
// or at once from the cache), a page's entry by position, an agent's name
// and the current map's name. A table so that tests can put a fake in its
// place. Game thread only.
#pragma once

#include "Game/Mission/MissionStores.h"

#include <cstdint>
#include <string>

struct FeatWorld {
    void (*request)(uint32_t feat, uint32_t page);
    // Null past the page's last entry.
    const MissionFeat* (*entry)(uint32_t feat, uint32_t page, uint32_t position);
    // The agent's coded name; empty when the agent is gone or has none.
    std::u16string (*agentName)(uint32_t agent);
    // The current map's coded name; empty without one.
    std::u16string (*mapName)();
};

// The table in use; null restores the clients'.
const FeatWorld& FeatWorldGet();
void FeatWorldSet(const FeatWorld* world);
