// The cinematic client's hooks into the world.
#include "Game/Cinematic/CiWorld.h"

namespace {
CineWorldApi s_world;
}

void CineSetWorldApi(const CineWorldApi& api) {
    s_world = api;
}

const CineWorldApi& CineGetWorldApi() {
    return s_world;
}
