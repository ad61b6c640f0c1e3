// The agent views' world hooks (see AvWorld.h).
#include "Game/AgentView/AvWorld.h"

namespace {
AvWorld s_world;
}

void AvSetWorld(const AvWorld& world) {
    s_world = world;
}

const AvWorld& AvGetWorld() {
    return s_world;
}
