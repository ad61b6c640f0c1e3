// The score summary's rules (see ScoreSummaryRules.h).
#include "Game/Ui/Game/Score/ScoreSummaryRules.h"

#include <algorithm>

// Stateless rules on plain values, with no frames involved; one nonzero team colour is enough for
// the two-team form.
bool ScoreSummaryIsTwoTeam(const ScoreSummaryRecord& record) {
    return record.teamColor1 != 0 || record.teamColor2 != 0;
}

bool ScoreSummaryFlashes(bool twoTeam, const std::u16string& copy, const char16_t* next) {
    return twoTeam && next && next[0] && !copy.empty() && copy != next;
}

// Texts lower than 24 count as 24: 10 gives 48, 30 gives 60.
float ScoreSummaryFlashSize(float textHeight) {
    return std::max(24.0f, textHeight) * 2;
}

std::u16string ScoreSummaryCopy(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string();
}
