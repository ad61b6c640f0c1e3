// The quest log: the character's quests and the current mission's
// objectives grouped by area in a list of collapsible groups, the details
// of the selected one below, and the abandon button. Choosing a quest makes
// it the active one (the one the map and tracker follow); choosing the
// objectives clears the active quest. It is the registry's row "Quest";
// the window owns no quest state and follows the character client's quest
// broadcasts. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Quest/QuestModel.h"

#include <cstdint>
#include <string>
#include <vector>

// Children of the window.
enum : uint32_t {
    QUEST_LOG_CODE_ABANDON = 0,
    QUEST_LOG_CODE_CONFIRM = 1,
    QUEST_LOG_CODE_LIST_VIEW = 3,
    QUEST_LOG_CODE_HEADING = 4,
    QUEST_LOG_CODE_LABEL = 5,
    QUEST_LOG_CODE_DETAILS_VIEW = 6,
};

// Messages to the quest list (the list view's content).
enum : uint32_t {
    QUEST_LIST_MSG_ADD = 84,       // data: const QuestTag*
    QUEST_LIST_MSG_SELECTED = 85,  // out: QuestTag
    QUEST_LIST_MSG_REMOVE = 86,    // data: const QuestTag*
    QUEST_LIST_MSG_SELECT = 87,    // data: const QuestTag*
};
// Notifications of the quest list to the window.
enum : uint32_t {
    QUEST_LIST_NOTIFY_DESELECTED = 7,
    QUEST_LIST_NOTIFY_SELECTED = 8,  // param: const QuestTag*
};
int32_t QuestListProc(const FrameMsgHdr& hdr, void* data, void* out);
// Adds the shown entries' places ("Quest<id>", "Objectives"; UiPlaces.h).
void QuestListAddPlaces(FrameId list, std::vector<std::string>* places);

// Groups (children of the list, by group key) and their entries.
struct QuestGroupParam {
    const char16_t* codedTitle;
    uint32_t sortCode;
};
enum : uint32_t {
    QUEST_GROUP_CODE_HEADER = 0,
    QUEST_GROUP_CODE_ENTRIES = 1,
};
int32_t QuestGroupProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t QuestEntryProc(const FrameMsgHdr& hdr, void* data, void* out);

int32_t QuestLogProc(const FrameMsgHdr& hdr, void* data, void* out);

// What an open log shows: the list's selected tag and the details' tag.
QuestTag QuestLogGetSelected(FrameId window);
QuestTag QuestLogGetShown(FrameId window);
FrameId QuestLogGetList(FrameId window);

constexpr uint32_t QUEST_TEXT_TITLE = 1116;
constexpr uint32_t QUEST_TEXT_ABANDON = 1117;
constexpr uint32_t QUEST_TEXT_CONFIRM = 1118;

// Registers the window on its registry row.
void QuestInstall();
