// The crafter's rules: the craftable limit from gold, skill points and
// materials with the item's caps, formulas that cannot be used, the stacks
// a craft hands over, and the element pictures.
#include "Game/Ui/Game/Vendor/VnCraftRules.h"

#include "Game/Ui/Game/Vendor/VnElementCache.h"

#include <gtest/gtest.h>

namespace {

// Zeroed totals that a test fills in by element. Get hands out a pointer to this array, not a
// copy, so the object must outlive the holdings made from it.
struct Holdings {
    uint32_t totals[VN_ELEMENT_KINDS] = {};
    VnCraftHoldings Get(uint32_t gold, uint32_t skillPoints) const { return {gold, skillPoints, totals}; }
};

TEST(VnCraftRulesTest, TheLimitIsWhatEveryCostAffords) {
    const VnCraftFormula tenOfFive{100, 0, {{5, 10}}};
    const VnCraftFormula points{50, 2, {}};
    const VnCraftFormula free{0, 0, {}};
    Holdings h;
    // 257 in total, split as in the stack test below. At 10 per item that affords 25, and with a
    // formula count of 2 it is 257 / 20 = 12.
    h.totals[5] = 3 + 4 + 250;
    struct Case {
        const VnCraftFormula* formula;
        uint32_t formulaCount, flags, gold, skillPoints;
        uint32_t limit;
    };
    // Each row lets a different bound decide. The 0x80000 flag selects the larger cap, which lets
    // results above 10 such as 25 and 250 show; with flags 0 the same costs would stop at 10.
    const Case cases[] = {
        {&tenOfFive, 1, 0, 1000, 0, 10},         // min(10, 25, cap 10)
        {&tenOfFive, 1, 0x80000, 1000, 0, 10},   // the gold limits a stackable item
        {&tenOfFive, 1, 0x80000, 100000, 0, 25}, // the material does
        {&tenOfFive, 2, 0x80000, 100000, 0, 12},
        {&tenOfFive, 1, 0, 99, 0, 0},
        {&points, 1, 0x80000, 1000, 1, 0},       // too few skill points
        {&points, 1, 0x80000, 1000, 7, 3},
        {&free, 1, 0x80000, 0, 0, 250},
        {&free, 1, 0, 0, 0, 10},
        {&tenOfFive, 1, 0x2, 0, 0, 0},           // one at a time, but still paid for
        {&tenOfFive, 1, 0x2, 1000, 0, 1},
        {nullptr, 1, 0, 1000, 10, 0},            // no formula: not craftable
    };
    for (const Case& c : cases)
        EXPECT_EQ(VnCraftLimit(c.formula, c.formulaCount, c.flags, h.Get(c.gold, c.skillPoints)), c.limit)
            << c.formulaCount << " " << c.flags << " " << c.gold << " " << c.skillPoints;
}

// A zero quantity or a zero count would make the limit divide by zero, and element 41 would index
// one past the totals, so all three must give 0 before any arithmetic. The good formula affords
// 100 and is capped at 10.
TEST(VnCraftRulesTest, FormulasThatAskForNothingAreNotCraftable) {
    Holdings h;
    h.totals[5] = 100;
    const VnCraftFormula zeroRow{0, 0, {{5, 0}}};
    const VnCraftFormula badElement{0, 0, {{41, 1}}};
    const VnCraftFormula good{0, 0, {{5, 1}}};
    EXPECT_EQ(VnCraftLimit(&zeroRow, 1, 0, h.Get(0, 0)), 0u);
    EXPECT_EQ(VnCraftLimit(&badElement, 1, 0, h.Get(0, 0)), 0u);
    EXPECT_EQ(VnCraftLimit(&good, 0, 0, h.Get(0, 0)), 0u) << "a formula count of 0";
    EXPECT_EQ(VnCraftLimit(&good, 1, 0, h.Get(0, 0)), 10u);
}

TEST(VnCraftRulesTest, ACraftHandsOverWholeStacksSmallestFirst) {
    const VnCraftFormula tenOfFive{100, 0, {{5, 10}}};
    std::vector<VnStack> stacks[VN_ELEMENT_KINDS];
    // Pairs of item and quantity, already in ascending order because the pick walks them as given
    // and does not sort.
    stacks[5] = {{11, 3}, {12, 4}, {13, 250}, {14, 300}};
    std::vector<uint32_t> items;
    ASSERT_EQ(VnCraftPickStacks(tenOfFive, 1, 2, stacks, &items), VnCraftPick::Ok);
    EXPECT_EQ(items, (std::vector<uint32_t>{11, 12, 13})) << "20 needed: 3 + 4 + 250, the 300 stays";
    // Nothing is needed for a quantity of 0, so the loop stops before its first stack, and the
    // items left by the previous call are cleared.
    ASSERT_EQ(VnCraftPickStacks(tenOfFive, 1, 0, stacks, &items), VnCraftPick::Ok);
    EXPECT_TRUE(items.empty());

    const VnCraftFormula oneOfFive{0, 0, {{5, 17}}};
    stacks[5].clear();
    // Seventeen stacks of one unit make units and stacks the same number, so asking for 17 and
    // then 16 tests both sides of the request's limit.
    for (uint32_t i = 0; i < 17; ++i)
        stacks[5].push_back({100 + i, 1});
    EXPECT_EQ(VnCraftPickStacks(oneOfFive, 1, 1, stacks, &items), VnCraftPick::TooManyStacks);
    EXPECT_TRUE(items.empty()) << "nothing is sent";
    const VnCraftFormula sixteen{0, 0, {{5, 16}}};
    EXPECT_EQ(VnCraftPickStacks(sixteen, 1, 1, stacks, &items), VnCraftPick::Ok);
    EXPECT_EQ(items.size(), 16u);
}

TEST(VnCraftRulesTest, OnlyEntriesUsingAnElementHearOfIt) {
    const VnCraftFormula f{0, 0, {{5, 1}, {7, 2}}};
    EXPECT_TRUE(VnCraftUsesElement(f, 5));
    EXPECT_TRUE(VnCraftUsesElement(f, 7));
    EXPECT_FALSE(VnCraftUsesElement(f, 6));
    EXPECT_TRUE(VnCraftUsesElement(f, VN_CRAFT_ELEMENT_ANY));
    // The product is about 30 times what 32 bits can hold, so it comes out right only if the
    // widening precedes the first multiplication.
    EXPECT_EQ(VnCraftNeeded({5, 10}, 3, 0xFFFFFFFF), 30ull * 0xFFFFFFFF) << "no 32-bit wrap";
}

TEST(VnCraftRulesTest, ElementsThirtyEightAndFortyTradePictures) {
    struct Case {
        uint32_t element;
        int32_t image;
    };
    // Covers both swapped elements, their neighbours 37 and 39, and 41, the first value that is no
    // element.
    const Case cases[] = {{0, 0}, {5, 5}, {37, 37}, {38, 40}, {39, 39}, {40, 38}, {41, -1}, {0xFFFFFFFF, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(VnElementImageIndex(c.element), c.image) << c.element;
}

}  // namespace
