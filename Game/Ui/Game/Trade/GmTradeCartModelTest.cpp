// The trade cart's slots: filling, removing, emptying, refusing.
#include "Game/Ui/Game/Trade/GmTradeCartModel.h"

#include <gtest/gtest.h>

namespace {

// Lists all seven slots, not just the filled ones, so a comparison also shows stale entries behind
// the last item.
std::vector<uint32_t> Items(const GmTradeCartModel& cart) {
    std::vector<uint32_t> items;
    for (uint32_t slot = 0; slot < TRADE_CART_SLOTS; ++slot)
        items.push_back(cart.Slot(slot).item);
    return items;
}

TEST(GmTradeCartModelTest, AnEighthItemIsIgnored) {
    GmTradeCartModel cart;
    for (uint32_t item = 1; item <= TRADE_CART_SLOTS; ++item)
        EXPECT_EQ(cart.Add(item, 1, true, 1), GmTradeCartAdd::ADDED);
    // Item 8 is new and has a quantity, so only the full cart can be the reason for the refusal.
    EXPECT_EQ(cart.Add(8, 1, true, 1), GmTradeCartAdd::IGNORED);
    EXPECT_EQ(cart.Filled(), TRADE_CART_SLOTS);
    EXPECT_EQ(cart.FindItem(8), -1);
}

TEST(GmTradeCartModelTest, AStackAsksForAQuantityAndASingleItemGoesInAtOnce) {
    GmTradeCartModel cart;
    // Asking must not reserve a slot: the count stays 0, and item 12, added next, gets slot 0
    // ahead of the stack.
    EXPECT_EQ(cart.Add(11, 0, true, 5), GmTradeCartAdd::ASK_QUANTITY);
    EXPECT_EQ(cart.Filled(), 0u);
    EXPECT_EQ(cart.Add(12, 0, true, 1), GmTradeCartAdd::ADDED);
    EXPECT_EQ(cart.Slot(0), (GmTradeCartItem{12, 1}));
    // The dialog's answer comes back with its quantity.
    EXPECT_EQ(cart.Add(11, 3, true, 5), GmTradeCartAdd::ADDED);
    EXPECT_EQ(cart.Slot(1), (GmTradeCartItem{11, 3}));
}

TEST(GmTradeCartModelTest, APartnersItemWithoutQuantityShowsOneAndNeverAsks) {
    GmTradeCartModel cart;
    // The lock binds the player only; the parent's additions still go in.
    cart.SetReadOnly(true);
    EXPECT_EQ(cart.Add(21, 0, false, 50), GmTradeCartAdd::ADDED);
    EXPECT_EQ(cart.Slot(0), (GmTradeCartItem{21, 1}));
    // The second offer does not update the first: the slot keeps quantity 1, not 4.
    EXPECT_EQ(cart.Add(21, 4, false, 50), GmTradeCartAdd::IGNORED);  // the same item twice
    EXPECT_EQ(cart.Add(0, 4, false, 50), GmTradeCartAdd::IGNORED);
    // Closing the gap over it later keeps every slot with a quantity.
    cart.Add(22, 2, false, 2);
    GmTradeCartItem removed;
    // Item 22 moves from slot 1 to slot 0, passing the assertion in the shift loop that a moved
    // item has a quantity.
    EXPECT_TRUE(cart.RemoveAndClose(0, &removed));
    EXPECT_EQ(cart.Slot(0), (GmTradeCartItem{22, 2}));
}

TEST(GmTradeCartModelTest, RemovingTheSecondOfThreeMovesTheThirdUp) {
    GmTradeCartModel cart;
    // Quantity equals the item number, so the checks below can tell that a quantity moved along
    // with its item.
    for (uint32_t item : {1u, 2u, 3u})
        cart.Add(item, item, true, item);
    GmTradeCartItem removed;
    ASSERT_TRUE(cart.RemoveAndClose(1, &removed));
    EXPECT_EQ(removed, (GmTradeCartItem{2, 2}));
    EXPECT_EQ(Items(cart), (std::vector<uint32_t>{1, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(cart.Slot(1).quantity, 3u);
    EXPECT_EQ(cart.Filled(), 2u);
    // Two items remain, in slots 0 and 1, so slot 5 is within range but empty: the call returns
    // false instead of asserting.
    EXPECT_FALSE(cart.RemoveAndClose(5, &removed));  // an empty slot
}

TEST(GmTradeCartModelTest, AnEmptiedCartFillsFromTheFirstSlotAgain) {
    GmTradeCartModel cart;
    for (uint32_t item : {4u, 5u, 6u})
        cart.Add(item, 1, true, 1);
    const std::vector<GmTradeCartItem> removed = cart.Empty();
    ASSERT_EQ(removed.size(), 3u);
    EXPECT_EQ(removed[0].item, 6u);  // last first
    EXPECT_EQ(cart.Filled(), 0u);
    // Shows that the fill count went back to 0 along with the slots; otherwise item 9 would land
    // behind them.
    cart.Add(9, 1, true, 1);
    EXPECT_EQ(cart.FindItem(9), 0);
}

TEST(GmTradeCartModelTest, RefusedRemovalsRemoveNothing) {
    GmTradeCartModel cart;
    cart.Add(4, 1, true, 1);
    cart.Add(5, 1, true, 1);
    cart.SetRefuseRemovals(true);
    GmTradeCartItem removed;
    // Each of the three ways out is tried, since they all have to respect the refusal.
    EXPECT_FALSE(cart.RemoveAndClose(0, &removed));
    EXPECT_TRUE(cart.Empty().empty());
    EXPECT_FALSE(cart.TakeBackLast());
    EXPECT_EQ(cart.Filled(), 2u);
    cart.SetRefuseRemovals(false);
    // Takes item 5, the last one added, and leaves item 4 in place.
    EXPECT_TRUE(cart.TakeBackLast());
    EXPECT_EQ(Items(cart), (std::vector<uint32_t>{4, 0, 0, 0, 0, 0, 0}));
}

TEST(GmTradeCartModelTest, SlotsTakeOnlyTradableCarriedItemsNotYetInTheCart) {
    GmTradeCartModel cart;
    cart.Add(30, 1, true, 1);
    struct Case {
        GmTradeCartDragged dragged;
        bool accepted;
    };
    // Each row gives drag code, item, in a carried bag, data flags and bag number. The refused
    // rows each break one condition. Bag number 0 in the plain item rows has no effect, because
    // the number is looked at only for TRADE_CART_DRAG_BAG_ITEM.
    const Case kCases[] = {
        {{TRADE_CART_DRAG_ITEM, 31, true, 0, 0}, true},
        {{TRADE_CART_DRAG_ITEM, 30, true, 0, 0}, false},  // already in
        {{TRADE_CART_DRAG_ITEM, 31, false, 0, 0}, false},  // from storage
        {{TRADE_CART_DRAG_ITEM, 31, true, TRADE_CART_ITEM_FLAG_NO_TRADE, 0}, false},
        {{TRADE_CART_DRAG_BAG_ITEM, 31, true, 0, TRADE_CART_NO_BAG_NUMBER}, true},
        {{TRADE_CART_DRAG_BAG_ITEM, 31, true, 0, 2}, false},  // a bag with its bag number
        {{TRADE_CART_DRAG_FROM_CART, 31, true, 0, 0}, false},
        {{3, 31, true, 0, 0}, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(cart.Accepts(c.dragged), c.accepted) << c.dragged.dragCode << " " << c.dragged.item;
    // The same drag as the first row, which was accepted, so the lock alone makes the difference.
    cart.SetReadOnly(true);
    EXPECT_FALSE(cart.Accepts({TRADE_CART_DRAG_ITEM, 31, true, 0, 0}));
}

TEST(GmTradeCartModelDeathTest, ThePlayerAddingToAReadOnlyCartIsAProgrammingError) {
    GmTradeCartModel cart;
    cart.SetReadOnly(true);
    // The pattern is matched against the error output, so this relies on ASSERT printing its
    // condition; renaming the playerAdded parameter of Add would break the match.
    EXPECT_DEATH(cart.Add(1, 1, true, 1), "playerAdded");
}

}  // namespace
