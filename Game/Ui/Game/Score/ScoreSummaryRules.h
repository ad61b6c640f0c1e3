// The score summary's rules: which form a record shows (a text per team,
// or one white text across), when a team's text flashes, and how large the
// flash beside it is.
#pragma once

#include <cstdint>
#include <string>

// The create data and update of the summary.
struct ScoreSummaryRecord {
    uint32_t teamColor1;  // 0: none
    const char16_t* text1;  // coded text; null allowed
    uint32_t teamColor2;
    const char16_t* text2;
};

bool ScoreSummaryIsTwoTeam(const ScoreSummaryRecord& record);
// Whether a team's text flashes when an update brings `next` where `copy`
// stood: only in the two-team form, for a new text that replaces a
// different one (a text that was empty does not flash on its first value,
// nor does one that empties).
bool ScoreSummaryFlashes(bool twoTeam, const std::u16string& copy, const char16_t* next);
// The flash beside a text `textHeight` high is this wide and high.
float ScoreSummaryFlashSize(float textHeight);
// The summary's copy of a text: empty for null.
std::u16string ScoreSummaryCopy(const char16_t* text);
