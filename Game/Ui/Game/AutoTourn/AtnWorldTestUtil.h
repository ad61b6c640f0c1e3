// A fake tournament table for the tournament window's tests and the fuzz
// target: tournaments and their parties per instance in maps, requests
// recorded.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Game/Ui/Game/AutoTourn/AtnWorld.h"

struct AtnTestWorld {
    std::map<uint32_t, MissionTournRecord> tourns;
    std::map<std::pair<uint32_t, uint32_t>, std::vector<MissionTournParty>> parties;
    std::map<uint32_t, uint32_t> playerInstances;
    std::vector<std::pair<uint32_t, uint32_t>> requests;
};

AtnTestWorld& AtnTestWorldInstall();
void AtnTestWorldRemove();
MissionTournRecord& AtnTestWorldAddTourn(uint32_t id, uint32_t start, uint32_t period = 2, uint32_t round = 1,
                                         uint32_t instances = 2);
// A party named by the test (names are kept alive by the fake).
MissionTournParty& AtnTestWorldAddParty(uint32_t id, uint32_t instance, const std::u16string& name,
                                        int32_t opponent, uint32_t status = 0);
