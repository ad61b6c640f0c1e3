// The quest windows' fake character client (see QuestTestUtil.h).
#include "Game/Ui/Game/Quest/QuestTestUtil.h"

#include <string>

namespace {

// Answers the quest windows from a test's own data and records what they ask for. The table's
// lambdas capture nothing, so they reach the current QuestFakeWorld through this pointer, and one
// fake can be in use at a time. It must be built before a window asks anything and outlive the
// windows.
QuestFakeWorld* s_fake = nullptr;

QuestFakeWorld& F() {
    return *s_fake;
}

const QuestWorld kFakeWorld = {
    [](std::vector<uint32_t>* quests) {
        quests->clear();
        for (const auto& [id, q] : F().quests)
            quests->push_back(id);
    },
    [](uint32_t quest, QuestInfo* out) {
        const auto it = F().quests.find(quest);
        if (it == F().quests.end())
            return false;
        *out = it->second.info;
        return true;
    },
    [](uint32_t quest, QuestDescription* out) {
        // A known quest without a description answers like an unknown one, which lets a test reach
        // the request path.
        const auto it = F().quests.find(quest);
        if (it == F().quests.end() || !it->second.described)
            return false;
        *out = it->second.description;
        return true;
    },
    [](uint32_t* quest, bool* hasMarker) {
        *quest = F().active;
        *hasMarker = F().activeHasMarker;
        return F().hasActive;
    },
    [](std::vector<QuestObjective>* objectives) { *objectives = F().objectives; },
    []() { return F().outpost; },
    []() { return F().currentMapNameText; },
    [](uint32_t mapId) { return mapId < QUEST_MAP_NONE ? 9000 + mapId : 0u; },
    [](uint32_t quest) {
        // Takes effect at once, whereas abandon and describe are just recorded and leave the
        // quests as they are.
        F().hasActive = true;
        F().active = quest;
        F().requests.push_back("active " + std::to_string(quest));
    },
    []() {
        F().hasActive = false;
        F().requests.push_back("clear");
    },
    [](uint32_t quest) { F().requests.push_back("abandon " + std::to_string(quest)); },
    [](uint32_t quest) { F().requests.push_back("describe " + std::to_string(quest)); },
    []() { return F().currentMapIcon; },
    [](uint32_t mapId) { return mapId < QUEST_MAP_NONE ? 7000 + mapId : 0u; },
};

}  // namespace

QuestFakeWorld::QuestFakeWorld() {
    s_fake = this;
    QuestWorldSet(&kFakeWorld);
}

QuestFakeWorld::~QuestFakeWorld() {
    QuestWorldSet(nullptr);
    s_fake = nullptr;
}

std::vector<std::string> QuestFakeWorld::Take() {
    std::vector<std::string> taken;
    // The swap empties the log, so the next Take gives later requests alone.
    taken.swap(requests);
    return taken;
}
