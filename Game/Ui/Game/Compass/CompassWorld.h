// What the compass reads of the rest of the client: the agent views (the
// followed agent, positions, validity, the agents of a filter, their map
// colour, the target), the camera's viewing direction, the compass lock
// preference, observer mode and the clock; and where it places the command
// flags' markers in the world. Any member may be null and then answers
// "none" (or places nothing); the program installs the client's, tests
// their own.
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Game/Char/CharReq.h"

#include <cstdint>
#include <vector>

struct CompassWorld {
    uint32_t (*focusAgent)();
    bool (*agentValid)(uint32_t agent);
    // The agent's view position in the map plane (x, y) and its height (z).
    bool (*agentPos)(uint32_t agent, MathVec3* out);
    void (*enumAgents)(uint32_t filter, std::vector<uint32_t>* out);
    uint32_t (*mapColor)(uint32_t agent);  // ARGB
    uint32_t (*target)();
    // The camera's viewing direction; its x and y lie in the map plane.
    bool (*viewVector)(MathVec3* out);
    bool (*compassLock)();
    bool (*observing)();
    // The sound of a ping (played only while the compass is shown).
    void (*playPingSound)();
    // The party's command flag as the character client keeps it (x or y
    // +infinity: none placed).
    bool (*partyFlag)(CharPoint* out);
    // A command flag's marker standing on the ground at the point (flag 0
    // the party's); a point whose x or y is not finite removes it.
    void (*placeFlag)(uint32_t flag, const CharPoint& point);
};

void CompassSetWorld(const CompassWorld* world);  // null: every member null
const CompassWorld& CompassGetWorld();
