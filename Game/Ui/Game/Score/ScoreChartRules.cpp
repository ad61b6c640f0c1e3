// The score chart window's rules (see ScoreChartRules.h).
#include "Game/Ui/Game/Score/ScoreChartRules.h"

#include <algorithm>

namespace {
constexpr int64_t kStep = 32, kPage = 128;
}  // namespace

const ScoreChartTypeRow SCORE_CHART_TYPES[SCORE_CHART_TYPE_ROWS] = {{2, 53736}, {0, 53227}, {1, 53228}};

uint32_t ScoreChartRowOfType(uint32_t type) {
    for (uint32_t row = 0; row < SCORE_CHART_TYPE_ROWS; ++row)
        if (SCORE_CHART_TYPES[row].type == type)
            return row;
    return 0;
}

bool ScoreChartScrollStep(uint32_t code, int32_t position, int32_t param, int32_t* out) {
    int64_t to;
    switch (code) {
    case 7: to = int64_t(position) + kStep; break;
    case 8: to = int64_t(position) - kStep; break;
    case 9: to = int64_t(position) + kPage; break;
    case 10: to = int64_t(position) - kPage; break;
    case 11: to = param; break;
    default: return false;
    }
    *out = int32_t(std::clamp<int64_t>(to, INT32_MIN, INT32_MAX));
    return true;
}

ScoreChartFollow ScoreChartFollowExtent(uint32_t position, uint32_t range, uint32_t extent) {
    // The bar counts in signed 32-bit positions.
    extent = uint32_t(std::min<int64_t>(extent, INT32_MAX - 2 * kStep));
    const int64_t newRange = int64_t(extent) + kStep;
    ScoreChartFollow f{false, range, false, position};
    if (newRange == int64_t(range))
        return f;
    f.changed = true;
    f.range = uint32_t(newRange);
    const bool atEnd = int64_t(position) >= int64_t(range) - kStep;
    if (atEnd && position < extent) {
        // Asked for two steps past the content, the bar stops at its new
        // end; the chart is told where the bar stands, not what was asked.
        f.moved = true;
        f.position = uint32_t(std::min<int64_t>(int64_t(extent) + 2 * kStep, newRange));
    }
    return f;
}
