// The score table as the score chart reads it: the teams that have a
// history, one team's samples of one score type, and how many time slices
// the table holds. A team id is the table's column + 1, so that 0 ends an
// enumeration (the chart colours team id n with team colour n). Score types
// are the three values of an entry (0, 1, 2; CHAR_SCORES_TEAM of them).
// Game thread only.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t CHAR_SCORES_TEAM = 3;

// The next team with a history after the cursor (start 0), 0 at the end.
uint32_t CharCliScoreEnumTeams(uint32_t* cursor);
// Replaces out by the team's samples of the type, oldest first; empty for an
// unknown team or a type of CHAR_SCORES_TEAM or more.
void CharCliScoreGetHistory(uint32_t team, uint32_t type, std::vector<uint32_t>* out);
// The time slices stored (what CHAR_MSG_SCORE_SLICE announces one more of).
uint32_t CharCliScoreGetSampleCount();
