// The quest log's details pane: the details of one quest (its steps, where
// to go, its description), the current mission's objectives, and the task
// line that shows one step or objective. A quest's description is asked of
// the server the first time a pane needs it. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Quest/QuestModel.h"

#include <cstdint>

// Both details frames take a QuestTag* as create parameter and answer
// QUEST_DETAILS_MSG_GET_TAG (out: QuestTag).
constexpr uint32_t QUEST_DETAILS_MSG_GET_TAG = 84;
int32_t QuestChallengeProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t QuestMissionProc(const FrameMsgHdr& hdr, void* data, void* out);

// Children of the quest details frame.
enum : uint32_t {
    QUEST_CHALLENGE_CODE_STEPS = 0,
    QUEST_CHALLENGE_CODE_DESCRIPTION = 1,
    QUEST_CHALLENGE_CODE_LOCATION = 2,
};
constexpr uint32_t QUEST_MISSION_CODE_VIEW = 0;

// The task line: create parameter QuestTaskParam*; style
// QUEST_TASK_STYLE_NO_BULLET leaves out the bullet. Messages: 84 (data
// non-zero: completed) sets the state, 85 (data: coded text) the text.
struct QuestTaskParam {
    const char16_t* codedText;
    uint32_t completed;
};
constexpr uint32_t QUEST_TASK_STYLE_NO_BULLET = 0x1000;
enum : uint32_t {
    QUEST_TASK_MSG_SET_COMPLETED = 84,
    QUEST_TASK_MSG_SET_TEXT = 85,
    QUEST_TASK_MSG_GET = 86,  // out: QuestTaskState (tests and walks)
};
enum : uint32_t {
    QUEST_TASK_CODE_BULLET = 0,
    QUEST_TASK_CODE_TEXT = 1,
};
constexpr uint32_t QUEST_TASK_COLOR_OPEN = 0xFFF0F0F0;
constexpr uint32_t QUEST_TASK_COLOR_DONE = 0xFFA0A0A0;
struct QuestTaskState {
    uint32_t completed;
    uint32_t color;
};
int32_t QuestTaskProc(const FrameMsgHdr& hdr, void* data, void* out);

// The location line of a description: empty for none.
std::u16string QuestLocationLine(const std::u16string& location, uint32_t locationMap);
