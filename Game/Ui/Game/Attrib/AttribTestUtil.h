// A fake character and mission client for the attribute windows' tests:
// the agents' attribute records and unspent points, the map kind, the game
// flag and the map's flag word, and a record of the requests the windows
// send ("raise 7 3", "lower 7 3", in order).
#pragma once

#include "Game/Ui/Game/Attrib/AttribWorld.h"

#include <map>
#include <string>
#include <vector>

class AttribFakeWorld {
public:
    AttribFakeWorld();
    ~AttribFakeWorld();

    std::map<uint32_t, std::vector<CharAttribEntry>> attribs;  // by agent
    std::map<uint32_t, int32_t> points;                        // by agent
    bool outpost = true;
    bool gameFlag = false;
    uint32_t mapFlags = 0;
    uint32_t controlledAgent = 0;
    std::u16string playerName;  // coded; empty: none
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> professions;  // by agent: primary, secondary
    std::map<uint32_t, uint32_t> stats;
    uint64_t stepStart = 0, stepNext = UINT64_MAX;  // the experience step of every experience
    std::map<uint32_t, uint32_t> factionMax;  // by the sheet's index
    bool mapCountsFactions = false;
    std::u16string accountName;
    uint32_t accountValues[6] = {};
    std::map<uint32_t, AttribTitle> titles;  // by index; every one has progress
    std::map<uint32_t, std::u16string> titleBarTexts;
    std::map<uint32_t, std::u16string> titleTipTexts;
    std::map<uint32_t, std::u16string> tierNames;  // by tier, both forms
    uint32_t displayedTier = 0;
    std::vector<std::string> requests;  // also "display 5", "hide"

    std::vector<std::string> Take();
};
