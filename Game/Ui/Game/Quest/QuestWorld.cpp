// The quest windows' table over the character client (see QuestWorld.h).
#include "Game/Ui/Game/Quest/QuestWorld.h"

#include "Base/Rtl/Log.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharMapKind.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharRelay.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstText.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/UiMissionImage.h"

#include <cmath>

namespace {

// Texts from the server are coded texts; one that is not (or is missing)
// reads as empty, so that no window decodes it.
std::u16string Text(const char16_t* text) {
    if (!text || !text[0])
        return {};
    if (!TextValidateCoded(text)) {
        LogWrite(LOG_ERROR, "Quest: a quest text is not a coded text; read as empty");
        return {};
    }
    return text;
}

void EnumQuests(std::vector<uint32_t>* quests) {
    quests->clear();
    uint32_t cursor = 0;
    for (uint32_t id; (id = CharCliQuestEnum(&cursor)) != CHAR_QUEST_NONE;)
        quests->push_back(id);
}

// The character client keeps the area as the quest's first text and the
// name as its second.
bool GetInfo(uint32_t quest, QuestInfo* out) {
    CharQuestInfo info{};
    if (!CharCliQuestGetInfo(quest, &info))
        return false;
    *out = QuestInfo{Text(info.name), Text(info.second), info.flags};
    return true;
}

// Description, steps (the log text), location text and location map.
bool GetDescription(uint32_t quest, QuestDescription* out) {
    CharQuestDescription d{};
    if (!CharCliQuestGetDescription(quest, &d))
        return false;
    *out = QuestDescription{Text(d.description), Text(d.log), Text(d.third), d.value};
    return true;
}

bool GetActive(uint32_t* quest, bool* hasMarker) {
    CharPoint point{};
    if (!CharCliQuestGetActive(quest, &point, nullptr))
        return false;
    *hasMarker = std::isfinite(point.x) || std::isfinite(point.y);
    return true;
}

void EnumObjectives(std::vector<QuestObjective>* objectives) {
    objectives->clear();
    unsigned cursor = 0;
    while (const CharJournalEntry* e = CharCliObjectiveEnum(&cursor))
        objectives->push_back(QuestObjective{e->key, Text(e->text.c_str()), e->flags});
}

bool InOutpost() {
    return MissionCliGetMap() == MISSION_MAP_OUTPOST;
}

uint32_t MapName(uint32_t mapId) {
    if (mapId >= QUEST_MAP_NONE)
        return 0;
    const ConstMissionData* data = ConstMissionGetClientData(mapId);
    return data && data->nameTextId != TEXT_ID_NONE ? data->nameTextId : 0;
}

uint32_t CurrentMapName() {
    return MapName(MissionCliGetMission());
}

uint32_t MapIcon(uint32_t mapId) {
    return mapId < QUEST_MAP_NONE ? UiMissionImageFile(mapId) : 0;
}

uint32_t CurrentMapIcon() {
    return MapIcon(MissionCliGetMission());
}

const QuestWorld kCharWorld = {
    EnumQuests,
    GetInfo,
    GetDescription,
    GetActive,
    EnumObjectives,
    InOutpost,
    CurrentMapName,
    MapName,
    CharCliQuestSetCurrent,
    CharCliQuestClearCurrent,
    CharCliQuestRequest,
    CharCliQuestRequestInfo,
    CurrentMapIcon,
    MapIcon,
};

const QuestWorld* s_world = &kCharWorld;

}  // namespace

const QuestWorld& QuestWorldGet() {
    return *s_world;
}

void QuestWorldSet(const QuestWorld* world) {
    s_world = world ? world : &kCharWorld;
}
