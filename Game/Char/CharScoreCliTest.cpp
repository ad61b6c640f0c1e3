// The score chart's getters: team ids over the table's columns, histories by
// score type, the slice count.
#include "Game/Char/CharScoreCli.h"

#include <gtest/gtest.h>

#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharModTestUtil.h"
#include "Game/Char/CharScore.h"

namespace {

class CharScoreCliTest : public CharModTest {};

TEST_F(CharScoreCliTest, TeamsAreTheColumnsPlusOneAndHistoriesFollowTheType) {
    CharScoreState& s = CharCliCtx().scores;
    // Two slices of columns 0 and 2: entries {0,1,2} {3,4,5} for column 0,
    // {6,7,8} {9,10,11} for column 2.
    std::vector<uint32_t> values(12);
    for (uint32_t i = 0; i < 12; ++i)
        values[i] = i;
    CharScoreGather(s, values.data(), 12);
    CharScoreTableReset(s, 2, 0b101);

    uint32_t cursor = 0;
    std::vector<uint32_t> teams;
    while (uint32_t team = CharCliScoreEnumTeams(&cursor))
        teams.push_back(team);
    EXPECT_EQ(teams, (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(CharCliScoreGetSampleCount(), 2u);

    std::vector<uint32_t> got{99};
    CharCliScoreGetHistory(3, 1, &got);
    EXPECT_EQ(got, (std::vector<uint32_t>{7, 10}));
    CharCliScoreGetHistory(1, 2, &got);
    EXPECT_EQ(got, (std::vector<uint32_t>{2, 5}));
    // Unknown teams and types give nothing rather than stale samples.
    for (auto [team, type] : {std::pair{0u, 0u}, {2u, 0u}, {9u, 0u}, {1u, CHAR_SCORES_TEAM}}) {
        CharCliScoreGetHistory(team, type, &got);
        EXPECT_TRUE(got.empty()) << team << " " << type;
    }
    CharScoreReset(s);
}

}  // namespace
