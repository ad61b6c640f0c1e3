// The account storage's rules: unlocked panes, the tabs' tooltips, icons and
// dimming with and without the extra pane, and gold moves held to what can
// move when the amount arrives.
#include "Game/Ui/Game/Inventory/InvAccountRules.h"

#include <gtest/gtest.h>

namespace {

TEST(InvAccountRulesTest, UnlockedPanes) {
    struct Case {
        uint32_t mask, bought;
        bool extra;
        uint32_t panes;
    };
    const Case cases[] = {
        {0x7, 0, false, 3},           // bits 0 to 2: two regions beyond bit 0, plus one
        {0x1, 0, false, 1},           // bit 0 alone counts for nothing
        {0x0, 0, false, 1},
        {0xFFFFFFFF, 0, false, 4},    // at most 4 base panes
        {0x6, 9, false, 12},
        {0x6, 40, true, 3 + 9 + 1},   // at most 9 bought
        {0xFFFFFFFF, 0xFFFFFFFF, true, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InvAccountUnlockedPanes(c.mask, c.bought, c.extra), c.panes) << std::hex << c.mask;
}

TEST(InvAccountRulesTest, TabsByPageWithAndWithoutTheExtraPane) {
    struct Case {
        uint32_t page, unlocked;
        bool extra;
        uint32_t tooltip, icon;
        bool dimmed;
    };
    const Case cases[] = {
        {0, 3, false, 47760, 0, false},
        {2, 3, false, 47762, 2, false},
        {3, 3, false, 47763, 3, true},       // locked: half opacity
        {8, 3, false, 87538, 4, true},
        {13, 3, false, 100279, 16, true},
        {14, 3, false, 18435, 17, false},    // the materials are never dimmed
        {14, 1, true, 18435, 17, false},
        {2, 3, true, 100279, 16, false},     // the last unlocked pane is the extra one
        {3, 3, true, 47762, 2, true},        // the locked ones move one tab along
        {13, 3, true, 100285, 12, true},
        {1, 3, true, 47761, 1, false},
        {13, 14, true, 100279, 16, false},
        {99, 3, false, 18435, 17, false},    // past the pages: the last one's
    };
    for (const Case& c : cases) {
        const InvAccountTab tab = InvAccountTabOf(c.page, c.unlocked, c.extra);
        EXPECT_EQ(tab.tooltip, c.tooltip) << c.page << "/" << c.unlocked << "/" << c.extra;
        EXPECT_EQ(tab.icon, c.icon) << c.page << "/" << c.unlocked << "/" << c.extra;
        EXPECT_EQ(tab.dimmed, c.dimmed) << c.page << "/" << c.unlocked << "/" << c.extra;
    }
}

TEST(InvAccountRulesTest, GoldMovesAreHeldToWhatCanMoveWhenTheAmountArrives) {
    struct Case {
        bool deposit;
        uint32_t carried, stored, amount;
        bool moves;
        uint32_t newCarried, newStored;
    };
    const Case cases[] = {
        {true, 5, 999999, 1, true, 4, 1000000},    // storage one short of full: 1 at once
        {true, 5, 999999, 5, true, 4, 1000000},    // asked for more than fits
        {true, 100, 0, 100, true, 0, 100},
        {true, 30, 0, 100, true, 0, 30},           // carried gold fell while the dialog was open
        {true, 0, 0, 100, false, 0, 0},            // none left: nothing is sent
        {true, 5, 1000000, 1, false, 0, 0},
        {true, 5, 0xFFFFFFFF, 1, false, 0, 0},     // past the server's limit: no room, no wrap
        {false, 100000, 500, 1, false, 0, 0},      // the character is full
        {false, 99999, 500, 1, true, 100000, 499},
        {false, 99000, 500, 2000, true, 99500, 0}, // storage fell while the dialog was open
        {false, 0, 0, 5, false, 0, 0},
        {false, 0xFFFFFFFF, 500, 5, false, 0, 0},
    };
    for (const Case& c : cases) {
        InvGoldMove move = {0, 0};
        const bool moves = c.deposit ? InvAccountDeposit(c.carried, c.stored, c.amount, &move)
                                     : InvAccountWithdraw(c.carried, c.stored, c.amount, &move);
        EXPECT_EQ(moves, c.moves) << c.deposit << " " << c.carried << " " << c.stored << " " << c.amount;
        if (!moves)
            continue;
        EXPECT_EQ(move.carried, c.newCarried) << c.carried << " " << c.stored << " " << c.amount;
        EXPECT_EQ(move.stored, c.newStored) << c.carried << " " << c.stored << " " << c.amount;
        EXPECT_EQ(uint64_t(move.carried) + move.stored, uint64_t(c.carried) + c.stored);  // no gold made or lost
    }
}

}  // namespace
