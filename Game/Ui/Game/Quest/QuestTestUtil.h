// A fake character client for the quest windows' tests: quests with their
// texts and flags, objectives, the active quest and the map kind, and a log
// of the requests the windows send.
#pragma once

#include "Game/Ui/Game/Quest/QuestWorld.h"

#include <map>
#include <string>
#include <vector>

struct QuestFakeQuest {
    QuestInfo info;
    bool described = false;
    QuestDescription description;
};

class QuestFakeWorld {
public:
    QuestFakeWorld();
    ~QuestFakeWorld();

    std::map<uint32_t, QuestFakeQuest> quests;
    std::vector<QuestObjective> objectives;
    bool hasActive = false;
    uint32_t active = 0;
    bool activeHasMarker = false;
    bool outpost = true;
    uint32_t currentMapNameText = 0;
    uint32_t currentMapIcon = 0;  // map icons are 7000 + the map id
    // "active 5", "clear", "abandon 5", "describe 5", in order.
    std::vector<std::string> requests;

    std::vector<std::string> Take();
};
