// The kinds of map the player can be on: an outpost (a town or meeting
// place) or a game (a mission or explorable area). The character client's
// requests and the mission client both name them.
#pragma once

#include <cstdint>

enum : uint32_t {
    MISSION_MAP_OUTPOST = 0,
    MISSION_MAP_GAME = 1,
    MISSION_MAP_NONE = 0xFFFFFFFF,
};
