// The test realm's competitive map: what the entry sends (profession,
// unlocks, score lines with their timers, the score history), the history's
// later slices, the observe list and which observe requests it takes.
#include "Tools/TestRealm/TestGameCompetitive.h"

#include <gtest/gtest.h>

#include "Base/Rtl/ByteOrder.h"

namespace {

uint32_t Word(const std::vector<uint8_t>& msg, unsigned index) {
    return ByteGetLe32(msg.data() + 4 * index);
}
std::vector<std::vector<uint8_t>> Of(const std::vector<std::vector<uint8_t>>& msgs, uint32_t id) {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& m : msgs)
        if (Word(m, 0) == id)
            out.push_back(m);
    return out;
}

TEST(TestGameCompetitive, TheEntryBringsUnlocksScoreLinesAndTheHistory) {
    TestCompetitive competitive;
    const TestCompetitiveFacts& f = competitive.Facts();
    const auto out = competitive.Enter();
    ASSERT_EQ(Of(out, 0xb6).size(), 1u);
    EXPECT_EQ(Word(Of(out, 0xb6)[0], 2), f.primary);
    EXPECT_EQ(Of(out, 0x1a).size(), f.unlocks.size());
    ASSERT_EQ(Of(out, 0x1b).size(), 1u);
    // The keeps' lines run timers of their limits; the relic count has none.
    const auto lines = Of(out, 0x1a5);
    ASSERT_EQ(lines.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Word(lines[i], 1), i);
        EXPECT_EQ(Word(lines[i], 2), f.scores[i].limitMs ? 0x2u : 0u) << i;
        EXPECT_EQ(Word(lines[i], 3), f.scores[i].limitMs) << i;
    }
    // The history: three values per team and slice, then the table.
    const auto values = Of(out, 0xbe);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(Word(values[0], 1), 2 * 3 * f.historySlices);
    const auto table = Of(out, 0xc0);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(Word(table[0], 1), f.historySlices);
    EXPECT_EQ(Word(table[0], 2), 0x3u);
    // The next slice follows the table's, only when its tick is due.
    EXPECT_TRUE(competitive.Tick(f.sliceTicks - 1).empty());
    const auto slice = competitive.Tick(f.sliceTicks);
    ASSERT_EQ(slice.size(), 2u);
    EXPECT_EQ(Word(slice[0], 1), 6u);
    EXPECT_EQ(Word(slice[1], 0), 0xc1u);
    EXPECT_EQ(Word(slice[1], 1), f.historySlices);
    EXPECT_EQ(Word(competitive.Tick(2 * f.sliceTicks)[1], 1), f.historySlices + 1);
}

TEST(TestGameCompetitive, TheObserveListHoldsFiveGamesAndOnlyListedGamesAreWatched) {
    TestCompetitive competitive;
    const auto out = competitive.Answer(0x8f, {0x8f, 0, 0, 0});
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(Of(out, 0x19c).size(), 5u);
    EXPECT_EQ(Word(out.back(), 0), 0x19du) << "the commit last";
    // Game 74: a special event (type 0, event 5) with two teams.
    EXPECT_EQ(Word(out[3], 1), 74u);
    EXPECT_EQ(Word(out[3], 4), 0u);
    EXPECT_EQ(Word(out[3], 5), 5u);
    EXPECT_EQ(Word(out[3], 7), 2u);
    EXPECT_TRUE(competitive.Answer(0x8e, {0x8e, 0, 0, 0, 73, 0, 0, 0}).empty());
    EXPECT_TRUE(competitive.Observe({0x8e, 0, 0, 0, 73, 0, 0, 0}));
    EXPECT_FALSE(competitive.Observe({0x8e, 0, 0, 0, 99, 0, 0, 0}));
    EXPECT_FALSE(competitive.Observe({0x8e, 0, 0, 0}));
}

}  // namespace
