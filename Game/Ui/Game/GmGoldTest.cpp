// Money shown, afforded, dragged and entered.
#include <gtest/gtest.h>

#include "Game/Ui/Game/GmGoldAmount.h"
#include "Game/Ui/Game/GmGoldEditValue.h"

namespace {

// Checks the gold arithmetic with plain numbers and no window: how an amount splits for display,
// whether a price is affordable, what a coin drag carries, how much fits between character and
// storage, and the value behind the entry boxes. The figures rest on 1000 gold to the platinum,
// 100000 as the most a character carries and 1000000 as the most storage holds. The edit tests
// build a GmGoldEditValue with Edit and drive it through its methods, so a step often starts from
// the value the step before left.
TEST(GmGoldTest, AmountsShowAsPlatinumAndGold) {
    struct Case {
        uint32_t amount, style;
        bool platinumShown, suffixShown;
        uint32_t platinum, gold;
    };
    // The split is a division by 1000, so 999 stays plain gold and 1000 reads as 1 and 0. The
    // one-number style keeps 123456 whole and shows a suffix instead.
    const Case kCases[] = {
        {999, 0, false, false, 0, 999},
        {1000, 0, true, false, 1, 0},
        {5, GOLD_STYLE_ALWAYS_PLATINUM, true, false, 0, 5},
        {123456, GOLD_STYLE_ONE_NUMBER, false, true, 0, 123456},
        {100000, GOLD_STYLE_CARRIED, true, false, 100, 0},
        {0, 0, false, false, 0, 0},
    };
    for (const Case& c : kCases) {
        const GmGoldShown shown = GmGoldShow(c.amount, c.style);
        EXPECT_EQ(shown.platinumShown, c.platinumShown) << c.amount;
        EXPECT_EQ(shown.suffixShown, c.suffixShown) << c.amount;
        EXPECT_EQ(shown.platinum, c.platinum) << c.amount;
        EXPECT_EQ(shown.gold, c.gold) << c.amount;
    }
}

// With a price of 500, 499 carried is one short. The account style adds the 1 in storage and just
// reaches it. With neither style even an empty purse leaves the colour normal.
TEST(GmGoldTest, AffordabilityCountsCarriedOrAllGold) {
    EXPECT_EQ(GmGoldColor(500, GOLD_STYLE_AFFORD_CARRIED, 499, 1), GOLD_COLOR_UNAFFORDABLE);
    EXPECT_EQ(GmGoldColor(500, GOLD_STYLE_AFFORD_ACCOUNT, 499, 1), GOLD_COLOR_NORMAL);
    EXPECT_EQ(GmGoldColor(500, GOLD_STYLE_AFFORD_ACCOUNT, 499, 0), GOLD_COLOR_UNAFFORDABLE);
    EXPECT_EQ(GmGoldColor(500, 0, 0, 0), GOLD_COLOR_NORMAL);
    // Gold past the limits (the server's numbers) does not wrap.
    EXPECT_EQ(GmGoldColor(0xFFFFFFFF, GOLD_STYLE_AFFORD_ACCOUNT, 0xFFFFFFFF, 1), GOLD_COLOR_NORMAL);
}

TEST(GmGoldDeathTest, BothAffordabilityStylesAreAProgrammingError) {
    // The pattern is matched against the dying process's error output, so the test depends on the
    // wording of the assertion.
    EXPECT_DEATH(GmGoldColor(1, GOLD_STYLE_AFFORD_CARRIED | GOLD_STYLE_AFFORD_ACCOUNT, 0, 0), "carriedOnly");
}

TEST(GmGoldTest, ACoinDragsTheGoldOfItsKindAndNothingWithoutIt) {
    uint32_t code = 0, amount = 0;
    // With both kinds set the carried gold wins: 7 is dragged, not 9.
    EXPECT_TRUE(GmGoldCoinDrag(GOLD_STYLE_CARRIED | GOLD_STYLE_STORAGE, 7, 9, &code, &amount));
    EXPECT_EQ(code, GOLD_DRAG_CARRIED);
    EXPECT_EQ(amount, 7u);
    EXPECT_TRUE(GmGoldCoinDrag(GOLD_STYLE_STORAGE, 7, 9, &code, &amount));
    EXPECT_EQ(code, GOLD_DRAG_STORAGE);
    EXPECT_EQ(amount, 9u);
    // Only the kind the coin stands for counts: 9 in storage does not help a carried coin whose
    // own amount is 0.
    EXPECT_FALSE(GmGoldCoinDrag(GOLD_STYLE_CARRIED, 0, 9, &code, &amount));
    EXPECT_FALSE(GmGoldCoinDrag(GOLD_STYLE_STORAGE, 7, 0, &code, &amount));
    EXPECT_FALSE(GmGoldCoinDrag(GOLD_STYLE_CARRIED | GOLD_STYLE_NO_DRAG, 7, 9, &code, &amount));
    EXPECT_FALSE(GmGoldCoinDrag(0, 7, 9, &code, &amount));
}

TEST(GmGoldTest, RoomBetweenCharacterAndStorage) {
    struct Case {
        uint32_t carried, storage, deposit, withdraw;
    };
    // Room is the smaller of what the source holds and what the target can still take. For 500
    // carried and 999900 stored, a deposit is held to 100 by the storage limit and a withdrawal to
    // 99500 by the carry limit.
    const Case kCases[] = {
        {100, 200, 100, 200},
        {100000, 5, 100000, 0},
        {99999, 5, 99999, 1},
        {5, 1000000, 0, 99995},
        {500, 999900, 100, 99500},
        {200000, 2000000, 0, 0},  // past both limits: no room, no wrap
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(GmGoldDepositRoom(c.carried, c.storage), c.deposit) << c.carried << " " << c.storage;
        EXPECT_EQ(GmGoldWithdrawRoom(c.carried, c.storage), c.withdraw) << c.carried << " " << c.storage;
    }
}

// Writes the fields directly instead of going through Set, so the caller has to pass a value that
// already fits. The maximum comes before the minimum in the arguments.
GmGoldEditValue Edit(uint32_t value, uint32_t maximum, uint32_t minimum = 0) {
    GmGoldEditValue edit;
    edit.maximum = maximum;
    edit.minimum = minimum;
    edit.value = value;
    return edit;
}

TEST(GmGoldEditTest, TypedPlatinumKeepsTheGoldWithinTheMaximumElseTheOldValueStays) {
    GmGoldEditValue edit = Edit(345, 100000);
    // Each box replaces its own share only: 12 * 1000 + 345 is 12345, and 7 in the gold box then
    // gives 12000 + 7.
    EXPECT_TRUE(edit.Typed(GOLD_EDIT_BOX_PLATINUM, u"12"));
    EXPECT_EQ(edit.value, 12345u);
    EXPECT_TRUE(edit.Typed(GOLD_EDIT_BOX_GOLD, u"7"));
    EXPECT_EQ(edit.value, 12007u);

    edit = Edit(345, 10000);
    // 12345 would pass the maximum of 10000, so the whole entry is refused rather than cut down to
    // fit.
    EXPECT_FALSE(edit.Typed(GOLD_EDIT_BOX_PLATINUM, u"12"));
    EXPECT_EQ(edit.value, 345u);
    EXPECT_FALSE(edit.Typed(GOLD_EDIT_BOX_GOLD, u"x1"));
    EXPECT_EQ(edit.value, 345u);
    edit = Edit(345, 10000, 300);
    EXPECT_FALSE(edit.Typed(GOLD_EDIT_BOX_GOLD, u"2"));  // below the minimum
    EXPECT_FALSE(edit.Typed(GOLD_EDIT_BOX_GOLD, u""));  // an empty box is 0
    EXPECT_TRUE(edit.Typed(GOLD_EDIT_BOX_GOLD, u"310"));
    EXPECT_EQ(edit.value, 310u);
}

TEST(GmGoldEditTest, SpinnersStopAtTheMaximumAndNeverGoBelowZero) {
    GmGoldEditValue edit = Edit(500, 100000);
    // A step down that does not fit is dropped, not shortened: 500 - 1000 leaves 500. A step up is
    // shortened instead, so 99500 + 1000 ends at 100000.
    edit.Spin(-1000);
    EXPECT_EQ(edit.value, 500u);
    edit.Spin(-1);
    EXPECT_EQ(edit.value, 499u);
    edit = Edit(99500, 100000);
    edit.Spin(1000);
    EXPECT_EQ(edit.value, 100000u);
    edit = Edit(0xFFFFFFFFu, 0xFFFFFFFFu);
    edit.Spin(1000);  // no wrap past the top
    EXPECT_EQ(edit.value, 0xFFFFFFFFu);
    edit = Edit(50, 1000, 40);
    // The value does not drop to the minimum of 40 either; the step is ignored as a whole.
    edit.Spin(-1000);
    EXPECT_EQ(edit.value, 50u);
}

TEST(GmGoldEditTest, ParentRequestsKeepTheValueWithinTheLimits) {
    GmGoldEditValue edit = Edit(0, 1000);
    edit.Set(5000);
    EXPECT_EQ(edit.value, 1000u);
    edit.SetMaximum(600);
    EXPECT_EQ(edit.value, 600u);
    edit.SetMinimum(700);
    EXPECT_EQ(edit.value, 700u);  // the minimum wins over the maximum
    // The minimum has to go back to 0 first, or 10 could not be set and Fill would have nothing to
    // raise to 600.
    edit.SetMinimum(0);
    edit.Set(10);
    edit.Fill();
    EXPECT_EQ(edit.value, 600u);
}

TEST(GmGoldEditTest, AWithdrawLimitWhileCarryingTheMostLeavesNothingToEnter) {
    uint32_t maximum = 99;
    // 500 lies in storage, but a character with 100000 has no room left, so the limit is 0.
    ASSERT_TRUE(GmGoldEditLimit(GOLD_EDIT_LIMIT_WITHDRAW, 100000, 500, &maximum));
    EXPECT_EQ(maximum, 0u);
    GmGoldEditValue edit = Edit(200, 1000, 100);
    bool belowMinimum = false;
    // The maximum falls from 1000 to 0, below the minimum of 100, and that is reported through the
    // flag. The return value tells only whether the limit changed.
    EXPECT_TRUE(edit.FollowLimit(maximum, &belowMinimum));
    EXPECT_TRUE(belowMinimum);
    EXPECT_FALSE(edit.FollowLimit(maximum, &belowMinimum));  // unchanged: nothing to tell

    // The deposit limit is the 100 storage can still take, while the carried limit below ignores
    // storage and gives all 300.
    ASSERT_TRUE(GmGoldEditLimit(GOLD_EDIT_LIMIT_DEPOSIT, 300, 999900, &maximum));
    EXPECT_EQ(maximum, 100u);
    ASSERT_TRUE(GmGoldEditLimit(GOLD_EDIT_LIMIT_CARRIED, 300, 999900, &maximum));
    EXPECT_EQ(maximum, 300u);
    EXPECT_FALSE(GmGoldEditLimit(0, 300, 999900, &maximum));
}

}  // namespace
