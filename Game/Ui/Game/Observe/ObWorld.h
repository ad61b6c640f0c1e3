// What the observer windows read of the game and ask of it: the observe
// table's games, the list request, the observe request, the observer
// camera and the clock. Defaults go to the mission client (through its
// records, MissionObserveRecord.h) and the camera; tests and the fuzz target
// install a table of their own. Game thread only.
#pragma once

#include <cstdint>

#include "Game/Mission/MissionObserveRecord.h"

struct ObWorld {
    uint32_t (*count)();
    bool (*getGame)(uint32_t index, MissionObserveRecord* out);
    bool (*findGame)(uint32_t key, MissionObserveRecord* out);
    void (*requestList)();               // game-server 143, throttled to once per 15 s
    bool (*observe)(uint32_t key);       // game-server 142
    void (*setObserverCamera)(bool on);  // the camera request 32 and camera mode 8
    uint32_t (*nowMs)();
};

// Null restores the defaults.
void ObSetWorld(const ObWorld* world);
const ObWorld& ObGetWorld();
