// The score chart window's rules: the score types of its drop list, the
// scroll bar's steps, and how the bar follows the chart's growing content.
#pragma once

#include <cstdint>

struct ScoreChartTypeRow {
    uint32_t type;    // below CHAR_SCORES_TEAM
    uint32_t textId;
};
constexpr uint32_t SCORE_CHART_TYPE_ROWS = 3;
extern const ScoreChartTypeRow SCORE_CHART_TYPES[SCORE_CHART_TYPE_ROWS];
// The score type shown when the chart first opens in a run.
constexpr uint32_t SCORE_CHART_FIRST_TYPE = 2;

// The drop list row of a type; the first row for a type no row has.
uint32_t ScoreChartRowOfType(uint32_t type);

// The scroll bar's notifications: 7 and 8 step 32 right and left, 9 and 10
// step 128, 11 jumps to the parameter. The position asked of the bar (which
// keeps it within its range); false for another notification.
bool ScoreChartScrollStep(uint32_t code, int32_t position, int32_t param, int32_t* out);

// The chart's content now extends `extent` pixels past its view, and the bar
// stands at `position` of its range {0, range}. The bar's range becomes
// extent + 32; a view at the end (within 32 pixels of it) that the content
// now passes moves to the new end. `moved` says whether the chart must be
// told the new position. An extent past the bar's signed 32-bit positions
// counts as the largest it can hold.
struct ScoreChartFollow {
    bool changed;      // false: the range was already extent + 32
    uint32_t range;
    bool moved;
    uint32_t position;
};
ScoreChartFollow ScoreChartFollowExtent(uint32_t position, uint32_t range, uint32_t extent);
