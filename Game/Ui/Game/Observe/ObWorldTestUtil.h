// A fake observe table for the observer windows' tests and the fuzz target:
// games held in a vector, requests counted, the clock set by the caller.
#pragma once

#include <string>
#include <vector>

#include "Game/Ui/Game/Observe/ObWorld.h"

struct ObTestWorld {
    std::vector<MissionObserveRecord> games;
    std::vector<std::u16string> names;  // keeps the records' names alive
    uint32_t listRequests = 0;
    std::vector<uint32_t> observed;
    std::vector<bool> camera;
    uint32_t nowMs = 1000;
    bool observeFails = false;
};

// Installs the fake (a fresh one) and returns it; ObTestWorldRemove puts the
// defaults back.
ObTestWorld& ObTestWorldInstall();
void ObTestWorldRemove();
// A game with one or two sides named after the key.
MissionObserveRecord& ObTestWorldAddGame(uint32_t key, uint32_t type, int32_t event, uint32_t minutes,
                                         uint32_t teams = 2);
