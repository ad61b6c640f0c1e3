// The compass's world (see CompassWorld.h).
#include "Game/Ui/Game/Compass/CompassWorld.h"

namespace {

CompassWorld s_world = {};

}  // namespace

void CompassSetWorld(const CompassWorld* world) {
    s_world = world ? *world : CompassWorld{};
}

const CompassWorld& CompassGetWorld() {
    return s_world;
}
