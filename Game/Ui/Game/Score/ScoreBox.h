// The score boxes of competitive matches: a panel of the game view that
// follows the mission client's score lines (MISSION_MSG_SCORE_SET adds or
// updates the box of a line, MISSION_MSG_SCORE_REMOVED removes it) and
// places up to six boxes in the pattern of the screen edge it stands at
// (ScoreBoxRules.h). A box shows a team-tinted icon, a label (flashing when
// it changes after the box's creation), a countdown of the line's timer
// refreshed every half second, and a second line. Procedures
// ScoreBoxPanelProc and ScoreBoxProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Score/ScoreBoxRules.h"

#include <cstdint>

enum : uint32_t {
    SCORE_BOX_CODE_FLASH = 0,
    SCORE_BOX_CODE_ICON = 1,
    SCORE_BOX_CODE_COUNTDOWN = 2,
    SCORE_BOX_CODE_LABEL = 3,
    SCORE_BOX_CODE_SUB_LABEL = 4,
};
// The box's update (also its create data, by address).
constexpr uint32_t SCORE_BOX_MSG_UPDATE = 84;
struct ScoreBoxUpdate {
    uint32_t boxId;
    const ScoreBoxRecord* record;
};
// For tests: how often the box's label has flashed (out: uint32_t), and the
// panel's placement flags (out: uint32_t).
constexpr uint32_t SCORE_BOX_MSG_GET_FLASHES = 0x7EC50B01;
constexpr uint32_t SCORE_BOX_PANEL_MSG_GET_PLACEMENT = 0x7EC50B02;
// The icons: 18 pictures of 52 x 52 in a 512 x 128 art file.
constexpr uint32_t SCORE_BOX_ICON_ART = 332780;

// Where the countdowns read the time left; null: MissionCliGetTimerMs.
void ScoreBoxSetTimer(uint32_t (*timerMs)(uint32_t boxId));

int32_t ScoreBoxPanelProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t ScoreBoxProc(const FrameMsgHdr& hdr, void* data, void* out);
