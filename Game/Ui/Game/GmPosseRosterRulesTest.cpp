// The party roster's rules: cells, padding, selection and size.
#include "Game/Ui/Game/GmPosseRosterRules.h"

#include <gtest/gtest.h>

namespace {

// Calls the rule functions directly, without a frame, and compares exact results, so the order of
// the agents counts as well as their number. The hero table makes one GmRosterAgents call per
// case; padding, selection and width follow at their limits.
constexpr uint32_t ME = 3, OTHER = 4, PLAYER_AGENT = 10;

TEST(GmPosseRosterRulesTest, CellsOfThePlayerAndItsHeroes) {
    struct Case {
        const char* what;
        std::vector<GmRosterHero> heroes;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"alone", {}, {PLAYER_AGENT}},
        {"three own heroes", {{21, ME}, {22, ME}, {23, ME}}, {PLAYER_AGENT, 21, 22, 23}},
        {"another player's hero", {{21, ME}, {30, OTHER}}, {PLAYER_AGENT, 21}},
        {"an id past the cells", {{0x1000000, ME}, {21, ME}}, {PLAYER_AGENT, 21}},
        {"agent 0", {{0, ME}}, {PLAYER_AGENT}},
        {"a hero twice", {{21, ME}, {21, ME}}, {PLAYER_AGENT, 21}},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> agents =
            GmRosterAgents(PLAYER_AGENT, c.heroes.data(), uint32_t(c.heroes.size()), ME);
        EXPECT_EQ(agents, c.expected) << c.what;
    }
    EXPECT_EQ(GmRosterEmptyCells(1), 7u);
    EXPECT_EQ(GmRosterEmptyCells(4), 4u);
    EXPECT_EQ(GmRosterEmptyCells(8), 0u);
    // Nine cells are more than the row holds, and 8 - 9 in uint32_t would wrap to a huge count, so
    // the answer must stop at 0.
    EXPECT_EQ(GmRosterEmptyCells(9), 0u);
    // 0x1FFFFFF is past 0xFFFFFF, the last id that fits, so even the player gets no cell, and the
    // null list must not be read despite its count of 5.
    EXPECT_TRUE(GmRosterAgents(0x1FFFFFF, nullptr, 5, ME).empty());
}

TEST(GmPosseRosterRulesTest, SelectionFallsBackToThePlayer) {
    const std::vector<uint32_t> agents = {PLAYER_AGENT, 21, 22};
    EXPECT_EQ(GmRosterKeepSelection(agents, 22, PLAYER_AGENT), 22u);
    EXPECT_EQ(GmRosterKeepSelection(agents, 23, PLAYER_AGENT), PLAYER_AGENT);
    EXPECT_EQ(GmRosterKeepSelection(agents, 0, PLAYER_AGENT), PLAYER_AGENT);
}

TEST(GmPosseRosterRulesTest, CellsAreAtMost45Wide) {
    EXPECT_EQ(GmRosterCellWidth(8, 1000), 45);
    // 160 / 8 = 20, below the cap of 45.
    EXPECT_EQ(GmRosterCellWidth(8, 160), 20);
    EXPECT_EQ(GmRosterCellWidth(8, -5), 0);
    EXPECT_EQ(GmRosterCellWidth(0, 100), 0);
}

}  // namespace
