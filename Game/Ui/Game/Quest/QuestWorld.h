// What the quest windows read of the character client and send through it:
// the quests with their texts, the current mission's objectives, the active
// quest, the map kind and names of maps, and the quest requests. It is a
// table so that tests and the fuzz target can put a fake character client
// in its place. Texts are valid coded texts or empty (a text from the
// server that is not coded reads as empty). Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A location map id of this or above names no map.
constexpr uint32_t QUEST_MAP_NONE = 877;

enum : uint32_t {
    QUEST_FLAG_DESC_FILLED = 0x1,
    QUEST_FLAG_NAME_ALT = 0x2,
    QUEST_FLAG_GUIDE = 0x4,
    QUEST_FLAG_NO_ABANDON = 0x8,
    QUEST_FLAG_MISSION_GROUP = 0x10,
    QUEST_FLAG_GROUP_ONE = 0x20,
    QUEST_FLAG_GROUP_TWO = 0x40,
};
enum : uint32_t {
    OBJECTIVE_FLAG_BULLET = 0x1,
    OBJECTIVE_FLAG_COMPLETED = 0x2,
};

struct QuestInfo {
    std::u16string group;  // the area the quest belongs to
    std::u16string name;
    uint32_t flags = 0;
};
struct QuestDescription {
    std::u16string description;
    std::u16string steps;     // QuestStepMarkup
    std::u16string location;  // may be empty
    uint32_t locationMap = QUEST_MAP_NONE;
};
struct QuestObjective {
    uint32_t id = 0;
    std::u16string text;
    uint32_t flags = 0;
};

struct QuestWorld {
    void (*enumQuests)(std::vector<uint32_t>* quests);
    bool (*getInfo)(uint32_t quest, QuestInfo* out);
    // False until the quest's description has arrived.
    bool (*getDescription)(uint32_t quest, QuestDescription* out);
    // The active quest and whether its marker point is known; false: none.
    bool (*getActive)(uint32_t* quest, bool* hasMarker);
    void (*enumObjectives)(std::vector<QuestObjective>* objectives);
    bool (*inOutpost)();
    // The name text id of the current map, and of a map below
    // QUEST_MAP_NONE; 0 for none.
    uint32_t (*currentMapName)();
    uint32_t (*mapName)(uint32_t mapId);
    void (*setActive)(uint32_t quest);
    void (*clearActive)();
    void (*abandon)(uint32_t quest);
    void (*requestDescription)(uint32_t quest);
    // The icon file of the current map, and of a map below
    // QUEST_MAP_NONE; 0 for none.
    uint32_t (*currentMapIcon)();
    uint32_t (*mapIcon)(uint32_t mapId);
};

// The table in use; null restores the character client's.
const QuestWorld& QuestWorldGet();
void QuestWorldSet(const QuestWorld* world);
