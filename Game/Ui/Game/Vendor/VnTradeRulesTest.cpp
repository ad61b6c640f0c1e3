// The trader's rules: the goods each kind deals in, the profession buttons
// and their filter, price questions in batches of 16 from the end, and a
// sell row's trade units.
#include "Game/Ui/Game/Vendor/VnTradeRules.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(VnTradeRulesTest, EachKindDealsInItsGoods) {
    struct Case {
        uint32_t kind;
        VnTraderItemFacts item;
        bool deals;
    };
    // Each item lists type, flags, components and target type. The rejected rows mostly differ
    // from an accepted one in a single value, so a failure points at the condition that broke.
    const Case cases[] = {
        {10, {10, 0, 5, 0}, true},
        {10, {10, 0x100, 5, 0}, false},
        {10, {10, 0, 0, 0}, false},
        {10, {10, 0, 1, 0}, false},
        {10, {10, 0, 14, 0}, false},
        {11, {11, 0x20, 14, 0}, true},
        {11, {11, 0, 14, 0}, false},
        {11, {11, 0x120, 14, 0}, false},
        {14, {14, 0xFFFFFFFF, 14, 3}, true},
        {31, {31, 0, 14, 0}, true},
        {31, {14, 0, 14, 0}, false},
        {257, {8, 0, 14, 0}, true},
        {257, {8, 0, 14, 2}, false},
        {257, {8, 0x800000, 14, 0}, false},
        {258, {11, 0, 14, 0}, true},
        {258, {11, 0x20000, 14, 0}, false},
        {258, {11, 0x20, 14, 0}, false},
        {0, {11, 0, 14, 0}, false},
        {0xFFFFFFFF, {14, 0, 14, 0}, false},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the message
    // names the case.
    for (const Case& c : cases)
        EXPECT_EQ(VnTraderDealsIn(c.kind, c.item), c.deals)
            << c.kind << " type " << c.item.type << " flags " << c.item.flags << " comp " << c.item.components;
}

TEST(VnTradeRulesTest, ProfessionButtonsAndTheirFilter) {
    // profBtn2 stands for profession 3; the last three buttons are 10, 9, 0.
    EXPECT_EQ(VnTraderProfessionButton(3), 2u);
    EXPECT_EQ(VnTraderButtonProfession(8), 10u);
    EXPECT_EQ(VnTraderButtonProfession(9), 9u);
    EXPECT_EQ(VnTraderButtonProfession(10), 0u);
    EXPECT_EQ(VnTraderProfessionButton(11), VN_PROF_BUTTONS) << "no button for 'none'";
    // The round trip holds only while no profession stands twice in the table: the search returns
    // the first match, so a repeated entry would come back as the earlier button.
    for (uint32_t b = 0; b < VN_PROF_BUTTONS; ++b)
        EXPECT_EQ(VnTraderProfessionButton(VnTraderButtonProfession(b)), b);
    struct Case {
        uint32_t filter, itemProfession;
        bool shown;
    };
    // Item professions 0 and 11 both count as none, so the filter 0 shows them and the filter 3
    // hides them.
    const Case cases[] = {
        {3, 3, true}, {3, 0, false}, {3, 11, false}, {3, 4, false},
        {0, 0, true}, {0, 11, true}, {0, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VnTraderProfessionShows(c.filter, c.itemProfession), c.shown) << c.filter << " " << c.itemProfession;
}

TEST(VnTradeRulesTest, PriceQuestionsGoSixteenAtATimeFromTheEnd) {
    std::vector<uint32_t> pending(20);
    // The ids run from 100 to 119, so each value tells its place in the list: 104 is index 4,
    // where the last sixteen begin.
    std::iota(pending.begin(), pending.end(), 100u);
    const std::vector<uint32_t> first = VnTradeTakeQuestionBatch(&pending);
    // Must stop the test on failure, because front() and back() of an empty vector are undefined.
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(first.front(), 104u) << "the last sixteen first";
    EXPECT_EQ(first.back(), 119u);
    // The four left over keep their order. A further call on the empty list has to give an empty
    // batch, which is what ends the sell page's asking loop.
    const std::vector<uint32_t> second = VnTradeTakeQuestionBatch(&pending);
    EXPECT_EQ(second, (std::vector<uint32_t>{100, 101, 102, 103}));
    EXPECT_TRUE(pending.empty());
    EXPECT_TRUE(VnTradeTakeQuestionBatch(&pending).empty());
}

TEST(VnTradeRulesTest, SellRowsCountTradeUnits) {
    struct Case {
        uint32_t quantity, unit;
        VnTradeUnits units;
        bool quotable;
    };
    // Columns are quantity, unit, then count, shown and shortOfUnit, then whether the stack can be
    // quoted. With a unit of 0 the count is the whole quantity and the stack is never short.
    const Case cases[] = {
        {7, 10, {0, true, true}, false},   // a stack short of one unit: 0 in red
        {25, 10, {2, true, false}, true},
        {10, 10, {1, true, false}, true},
        {1, 1, {1, false, false}, true},   // single units need no count
        {5, 1, {5, true, false}, true},
        {250, 0, {250, true, false}, true},
    };
    for (const Case& c : cases) {
        const VnTradeUnits u = VnTradeSellUnits(c.quantity, c.unit);
        EXPECT_EQ(u.count, c.units.count) << c.quantity << "/" << c.unit;
        EXPECT_EQ(u.shown, c.units.shown) << c.quantity << "/" << c.unit;
        EXPECT_EQ(u.shortOfUnit, c.units.shortOfUnit) << c.quantity << "/" << c.unit;
        // In every row this is the opposite of shortOfUnit: the warning colour and the refusal to
        // quote have to agree.
        EXPECT_EQ(VnTradeHoldsUnit(c.quantity, c.unit), c.quotable) << c.quantity << "/" << c.unit;
    }
}

}  // namespace
