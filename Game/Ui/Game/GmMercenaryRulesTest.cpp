// The mercenary roster's rules and the name confirmation's check.
#include "Game/Ui/Game/GmMercenaryRules.h"

#include <gtest/gtest.h>

namespace {

TEST(GmMercenaryRulesTest, SlotCountIsAtMostEight) {
    EXPECT_EQ(GmMercenarySlotCount(0, 0, 0), 0u);
    EXPECT_EQ(GmMercenarySlotCount(1, 2, 3), 6u);
    EXPECT_EQ(GmMercenarySlotCount(4, 4, 4), 8u);
    // In 32 bits these three add up to exactly 0, so a plain sum capped afterwards would give no
    // slots at all.
    EXPECT_EQ(GmMercenarySlotCount(0xFFFFFFFF, 0xFFFFFFFF, 2), 8u);  // no wrap to a small count
}

TEST(GmMercenaryRulesTest, SelectStaysOnAnExistingSlot) {
    struct Case {
        uint32_t value, count;
        int32_t expected;
    };
    // A value equal to the count goes back to slot 0, while one beyond it goes to the last slot: 8
    // of 8 gives 0, but 9 of 8 gives 7 and 100 of 3 gives 2. With a count of 0 no value has a
    // slot.
    const Case cases[] = {{0, 8, 0}, {7, 8, 7}, {8, 8, 0}, {9, 8, 7}, {100, 3, 2}, {0, 0, GM_MERCENARY_NO_SLOT},
                          {5, 0, GM_MERCENARY_NO_SLOT}};
    for (const Case& c : cases)
        EXPECT_EQ(GmMercenarySelect(c.value, c.count), c.expected) << c.value << " of " << c.count;
}

TEST(GmMercenaryRulesTest, ChatterWrapsOverFourteen) {
    EXPECT_EQ(GmMercenaryChatterStep(13, 1), 0);
    EXPECT_EQ(GmMercenaryChatterStep(0, -1), 13);
    EXPECT_EQ(GmMercenaryChatterStep(10, 1), 11);
    // The ids rise by 16 up to index 9 (93879), but 10 and 11 hold 93927 and 93943 before 12 and
    // 13 return to 93895 and 93911, so the first id plus 16 times the index is wrong from index 10
    // on.
    const uint32_t texts[14] = {93735, 93751, 93767, 93783, 93799, 93815, 93831,
                                93847, 93863, 93879, 93927, 93943, 93895, 93911};
    for (int32_t i = 0; i < 14; ++i)
        EXPECT_EQ(GmMercenaryChatterText(i), texts[i]) << i;
}

TEST(GmMercenaryRulesTest, SlotStates) {
    // The first flag wins when both are set; the second only decides between a taken name and an
    // empty slot when the first is false.
    GmMercenarySlotState s = GmMercenarySlotStateOf(true, true);
    EXPECT_EQ(s.infoText, GM_MERCENARY_TEXT_NAMED);
    EXPECT_TRUE(s.dismissEnabled);
    EXPECT_FALSE(s.hireShown);
    s = GmMercenarySlotStateOf(false, true);
    EXPECT_EQ(s.infoText, GM_MERCENARY_TEXT_NAME_TAKEN);
    EXPECT_FALSE(s.hireEnabled);
    EXPECT_FALSE(s.dismissEnabled);
    s = GmMercenarySlotStateOf(false, false);
    EXPECT_EQ(s.infoText, GM_MERCENARY_TEXT_EMPTY);
    EXPECT_TRUE(s.hireShown);
    EXPECT_TRUE(s.hireEnabled);
    EXPECT_FALSE(s.dismissEnabled);

    // The null entry has to be passed over, and it must not match the empty name asked for last.
    const char16_t* names[] = {nullptr, u"Orla Fenwick", u"Tamsin Reed"};
    EXPECT_TRUE(GmMercenaryNameTaken(names, 3, u"Tamsin Reed"));
    EXPECT_FALSE(GmMercenaryNameTaken(names, 3, u"tamsin reed"));  // exact comparison
    EXPECT_FALSE(GmMercenaryNameTaken(names, 2, u"Tamsin Reed"));  // past the slot count
    EXPECT_FALSE(GmMercenaryNameTaken(names, 3, u""));
}

TEST(GmNameConfirmRulesTest, MatchesOnlyTheNormalisedName) {
    struct Case {
        const char16_t* typed;
        bool expected;
    };
    // Case and surplus blanks are forgiven, a missing or extra letter is not. The last text has 30
    // characters, more than a name can hold.
    const Case cases[] = {
        {u"Orla Fenwick", true},   {u"orla  fenwick ", true}, {u"Orla Fenwic", false},
        {u"Orla Fenwickk", false}, {u"", false},              {u"Orla Fenwick Orla Fenwick Orla", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmNameConfirmMatches(c.typed, u"Orla Fenwick"), c.expected);
    EXPECT_FALSE(GmNameConfirmMatches(nullptr, u"Orla Fenwick"));
}

}  // namespace
