// A fake party for the portrait and roster tests: the player, its agent
// and the heroes of the own party, installed as the portraits' and
// rosters' worlds while the object lives (one at a time).
#pragma once

#include "Game/Ui/Game/GmPosseRosterRules.h"

#include <cstdint>
#include <vector>

class GmCompanionFakes {
public:
    GmCompanionFakes();
    ~GmCompanionFakes();

    uint32_t playerId = 3;
    uint32_t playerAgent = 10;
    std::vector<GmRosterHero> heroes;
};
