// The HUD's task tracker: one line that keeps the player's current goal on
// screen (the open objectives of the current mission, or else the open
// steps of the active quest, up to three under a title) with an icon that
// sits on the side of the line nearer the screen's edge. The game view
// creates the container among its HUD elements; it follows the character
// client's quest and objective broadcasts and the window preferences, and
// asks for a quest's description when it needs the steps. Clicks pass
// through. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Quest/QuestTrackerModel.h"

#include <cstdint>

// Children of the container ("TaskTracker") and of the line.
constexpr uint32_t QUEST_TRACKER_CODE_LINE = 0;
// The HUD's gamepad hint (the input guide), shown with window preference 14
// while the Gamepad feature is on.
constexpr uint32_t QUEST_TRACKER_CODE_HINT = 1000;
enum : uint32_t {
    QUEST_TRACKER_LINE_CODE_ICON = 0,
    QUEST_TRACKER_LINE_CODE_TEXT = 1,
};
constexpr uint32_t QUEST_TRACKER_TEXT_TITLE = 79570;

// What the line shows (tests and walks): QUEST_TRACKER_LINE_MSG_GET, out
// QuestTrackerLineState.
constexpr uint32_t QUEST_TRACKER_LINE_MSG_GET = 84;
struct QuestTrackerLineState {
    QuestTrackerPair pair;
    uint32_t icon;  // the image file shown; 0: hidden
    bool onLeft;
};

int32_t QuestTaskTrackerProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t QuestTrackerLineProc(const FrameMsgHdr& hdr, void* data, void* out);

// The container's child code among the game view's HUD elements.
constexpr uint32_t QUEST_TRACKER_HUD_CODE = 123;
// Registers the container as that HUD element's procedure.
void QuestTrackerInstall();
