// The score history chart: for every team of the match a line of one score
// type over time (ribbons of the visible samples only, rebuilt at most once
// a frame), dashed guide lines, a time axis with a label every 32 pixels,
// scrolled through the match. It draws itself in its frame's 3-D pass and
// tells its parent (FRAME_NOTIFY_EX, param: pixels past its width) how far
// its content extends. The create parameter is the score type. Procedure
// ScoreHistoryProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <vector>

enum : uint32_t {
    SCORE_HISTORY_MSG_SHOW_SERIES = 84,  // data: const ScoreHistoryShowSeries*
    SCORE_HISTORY_MSG_SET_TYPE = 85,     // data: the type as a value
    SCORE_HISTORY_MSG_SCROLL = 86,       // data: the pixel scroll as a value
};
struct ScoreHistoryShowSeries {
    uint32_t series;  // the team's place in the chart's order
    uint32_t enabled;
};
// The label children's first code (one per label in view).
constexpr uint32_t SCORE_HISTORY_CODE_LABEL_FIRST = 16;

// What the chart reads of the match; null members: the character client's.
struct ScoreHistoryWorld {
    uint32_t (*enumTeams)(uint32_t* cursor);
    void (*history)(uint32_t team, uint32_t type, std::vector<uint32_t>* out);
    uint32_t (*sampleCount)();
};
void ScoreHistorySetWorld(const ScoreHistoryWorld* world);  // null: the defaults

// For tests and pictures: what the chart holds.
struct ScoreHistoryState {
    uint32_t scroll;
    uint32_t type;
    std::vector<uint32_t> teams;
    std::vector<uint32_t> enabled;
    std::vector<uint32_t> lineBuilds;  // times each team's line was rebuilt
    std::vector<uint32_t> lineVertices;
};
constexpr uint32_t SCORE_HISTORY_MSG_GET_STATE = 0x7EC50B04;  // out: ScoreHistoryState

int32_t ScoreHistoryProc(const FrameMsgHdr& hdr, void* data, void* out);
