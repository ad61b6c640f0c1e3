// The score chart window: a drop list of the score types, the history chart
// of the chosen one and a scroll bar through the match that follows the
// chart's growing content while the view is at its end. The type chosen
// last is kept for the run. Procedure ScoreChart (the registry's ScoreChart
// row). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    SCORE_CHART_CODE_HISTORY = 0,
    SCORE_CHART_CODE_TYPES = 1,
    SCORE_CHART_CODE_SCROLL = 2,
};
// Shows or hides a team's line: data const ScoreHistoryShowSeries*, passed on.
constexpr uint32_t SCORE_CHART_MSG_SHOW_SERIES = 84;

int32_t ScoreChart(const FrameMsgHdr& hdr, void* data, void* out);
// The score type the next chart opens with.
uint32_t ScoreChartLastType();
// Registers the window on the game view's ScoreChart row (its key opens it).
void ScoreInstall();
