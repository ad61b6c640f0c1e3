// The score chart's getters over the character client's score table.
#include "Game/Char/CharScoreCli.h"

#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharScore.h"

// Translates between the chart's team ids and the score table's columns, taking its data from the
// client context.
uint32_t CharCliScoreEnumTeams(uint32_t* cursor) {
    uint32_t column = 0;
    if (!CharScoreEnumColumns(CharCliCtx().scores, cursor, &column))
        return 0;
    return column + 1;
}

void CharCliScoreGetHistory(uint32_t team, uint32_t type, std::vector<uint32_t>* out) {
    // CharScoreGetValues only appends, so old samples must go first, even when the request is then
    // refused.
    out->clear();
    if (team == 0 || type >= CHAR_SCORES_TEAM)
        return;
    CharScoreGetValues(CharCliCtx().scores, team - 1, type, out);
}

uint32_t CharCliScoreGetSampleCount() {
    return CharCliCtx().scores.m_timeSliceCount;
}
