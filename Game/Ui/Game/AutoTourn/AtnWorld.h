// What the tournament window reads of the game and asks of it: the
// tournament records, their parties per instance, the player's instance and
// the details request. Defaults go to the mission client's records
// (MissionTournRecord.h); tests and the fuzz target install a table of their
// own. Game thread only.
#pragma once

#include <cstdint>

#include "Game/Mission/MissionTournRecord.h"

struct AtnWorld {
    bool (*getTournament)(uint32_t id, MissionTournRecord* out);
    uint32_t (*count)();
    // The next tournament at or after *cursor (the cursor moves past it).
    bool (*next)(uint32_t* cursor, MissionTournRecord* out);
    uint32_t (*partyCount)(uint32_t id, uint32_t instance);
    bool (*getParty)(uint32_t id, uint32_t instance, uint32_t index, MissionTournParty* out);
    uint32_t (*playerInstance)(uint32_t id);
    bool (*request)(uint32_t id, uint32_t instance);
};

// Null restores the defaults.
void AtnSetWorld(const AtnWorld* world);
const AtnWorld& AtnGetWorld();
