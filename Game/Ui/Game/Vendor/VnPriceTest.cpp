// The merchant's arithmetic: buy unit prices and what the gold affords,
// factors no price can be made of, amounts that do not fit the request,
// and the quantity chooser's clamping, typing and spinning.
#include "Game/Ui/Game/Vendor/VnPrice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Calls the price and quantity functions directly, without frames or an item client. The flag and
// unit from VnBuyUnitPrice are passed on to VnBuyLargest and VnAffordable, so the functions are
// checked in combination, and the quantity rules are tried with values at their edges.
TEST(VnPriceTest, TheChooserOffersWhatTheGoldAffords) {
    uint64_t unit = 0;
    ASSERT_TRUE(VnBuyUnitPrice(10, 1.5f, &unit));
    EXPECT_EQ(unit, 30u);
    struct Case {
        uint32_t gold;
        bool stackable;
        uint32_t largest;
    };
    const Case cases[] = {
        {95, false, 3}, {1000, false, 10}, {1000, true, 33}, {10000, true, 250}, {29, false, 1}, {0, true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VnBuyLargest(true, unit, c.gold, c.stackable), c.largest) << c.gold << " " << c.stackable;
    EXPECT_FALSE(VnAffordable(true, unit, 1, 29)) << "less gold than one unit";
    EXPECT_TRUE(VnAffordable(true, unit, 3, 95));
    EXPECT_FALSE(VnAffordable(true, unit, 4, 95));
    // With a unit of 0 the cap of 10 applies even to an empty purse.
    EXPECT_EQ(VnBuyLargest(true, 0, 0, false), 10u) << "a free item";
}

TEST(VnPriceTest, FactorsWithoutAPriceMakeEveryItemUnaffordable) {
    const float factors[] = {std::numeric_limits<float>::quiet_NaN(), -1.0f, 1e30f,
                             std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (float factor : factors) {
        uint64_t unit = 7;
        const bool valid = VnBuyUnitPrice(0xFFFFFFFF, factor, &unit);
        EXPECT_FALSE(valid) << factor;
        // A failed price leaves the unit at 0, which with a valid flag would mean a free item and
        // an offer of 250. The flag alone brings it down to 1.
        EXPECT_EQ(VnBuyLargest(valid, unit, 0xFFFFFFFF, true), 1u);
        EXPECT_FALSE(VnAffordable(valid, unit, 1, 0xFFFFFFFF));
    }
    // A large but finite price is a price: dearer than any gold carried.
    uint64_t unit = 0;
    // About 4.29e9 x 1000 x 2 is 8.59e12: far below 2^63, yet beyond what 32 bits of gold can
    // hold.
    ASSERT_TRUE(VnBuyUnitPrice(0xFFFFFFFF, 1000.0f, &unit));
    EXPECT_GT(unit, uint64_t(0xFFFFFFFF));
    EXPECT_FALSE(VnAffordable(true, unit, 1, 0xFFFFFFFF));
}

TEST(VnPriceTest, CostsAreExactAndOnlyFittingAmountsAreSent) {
    uint64_t cost = 0;
    // 2^31 x 250 is 536870912000, an exact multiple of 2^32, so a 32-bit product would come out as
    // 0 and make the purchase free.
    ASSERT_TRUE(VnCost(0x80000000u, 250, &cost));
    EXPECT_EQ(cost, 0x80000000ull * 250) << "no 32-bit wrap";
    uint32_t gold = 0;
    EXPECT_FALSE(VnGoldAmount(cost, &gold));
    EXPECT_TRUE(VnGoldAmount(0xFFFFFFFF, &gold));
    EXPECT_EQ(gold, 0xFFFFFFFFu);
    // 2^63 - 1 times 3 passes 2^64, so no exact cost exists.
    EXPECT_FALSE(VnCost(std::numeric_limits<uint64_t>::max() / 2, 3, &cost));
    EXPECT_FALSE(VnAffordable(true, std::numeric_limits<uint64_t>::max() / 2, 3, 0xFFFFFFFF));
    EXPECT_EQ(VnSellUnitPrice(0xFFFFFFFF), 0xFFFFFFFFull);
}

TEST(VnPriceTest, TypedQuantitiesAreParsedSaturatedAndClamped) {
    struct Case {
        const char16_t* text;
        uint32_t step, maximum, value;
    };
    // 4294967296 is one more than 32 bits hold; wrapped it would be 0 and give 1, but saturated it
    // gives the maximum of 33.
    const Case cases[] = {
        {u"0", 1, 10, 1},           {u"999", 1, 10, 10}, {u"7x", 1, 10, 7},         {u"9999999999", 1, 250, 250},
        {u"4294967296", 1, 33, 33}, {u"", 1, 10, 1},     {u"x7", 1, 10, 1},         {u"7", 5, 20, 5},
        {u"25", 5, 22, 22},         {u"12", 5, 250, 10}, {u"0000000009", 1, 10, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VnQuantityParse(c.text, c.step, c.maximum), c.value)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
}

TEST(VnPriceTest, TheSpinnerStepsWithinItsBounds) {
    EXPECT_EQ(VnQuantityDown(1, 1, 10), 1u);
    EXPECT_EQ(VnQuantityDown(5, 2, 10), 2u);
    EXPECT_EQ(VnQuantityUp(10, 1, 10), 10u);
    EXPECT_EQ(VnQuantityUp(3, 1, 10), 4u);
    EXPECT_EQ(VnQuantityUp(0xFFFFFFFF, 1, 0xFFFFFFFF), 0xFFFFFFFFu) << "the addition overflows";
    // The sum wraps to 0x10, so the result is the highest multiple of 0x20 within the maximum.
    EXPECT_EQ(VnQuantityUp(0xFFFFFFF0, 0x20, 0xFFFFFFFF), 0xFFFFFFE0u);
    EXPECT_EQ(VnQuantityInitial(300, 7, 250), 250u) << "above the maximum: the maximum unrounded";
    EXPECT_EQ(VnQuantityInitial(0, 1, 250), 1u);
}

}  // namespace
