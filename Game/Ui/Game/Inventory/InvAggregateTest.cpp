// The all-bags window: how its column stacks bags with and without the
// collapse-bags option, the bags it shows and their styles, building the
// column again on bag broadcasts and on the option, and the inventory
// window beside it (bag 4 while it is open, no peeking, closed by a bag
// button), opened through the registry.
#include "Game/Ui/Game/Inventory/InvAggregate.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Game/Item/ItemCli.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Inventory/InvBag.h"
#include "Game/Ui/Game/Inventory/InvSlot.h"
#include "Game/Ui/Game/Inventory/InvRegistryTestUtil.h"
#include "Game/Ui/Game/Inventory/Inventory.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

namespace {

TEST(InvAggregateStackTest, GapsBetweenPlainBagsAndNoRoomForAnEmptyCollapsedOne) {
    struct Case {
        std::vector<float> heights;
        bool collapsed;
        std::vector<float> bottoms;
        float height;
    };
    const Case cases[] = {
        {{98, 48}, false, {302, 250}, 98 + 4 + 48},
        {{98, 48}, true, {302, 254}, 98 + 48},
        // A collapsed bag whose slots all finished the row above measures 1
        // and leaves the next bag where it would have been.
        {{98, 1, 48}, true, {302, 301, 254}, 98 + 1 + 48},
        {{98, 1.0001f, 48}, true, {302, 300.9999f, 254}, 98 + 1.0001f + 48},
        {{98, 1.01f, 48}, true, {302, 300.99f, 252.99f}, 98 + 1.01f + 48},
        {{}, false, {}, 0},
        {{48}, false, {352}, 48},
    };
    for (const Case& c : cases) {
        const std::vector<float> bottoms = InvAggregateStack(c.heights, 400, c.collapsed);
        ASSERT_EQ(bottoms.size(), c.bottoms.size());
        for (size_t i = 0; i < bottoms.size(); ++i)
            EXPECT_NEAR(bottoms[i], c.bottoms[i], 1e-3) << i;
        EXPECT_NEAR(InvAggregateHeight(c.heights, c.collapsed), c.height, 1e-3);
    }
    EXPECT_EQ(InvAggregateBagStyles(false), 0x2000u);
    EXPECT_EQ(InvAggregateBagStyles(true), 0x7000u);
}

class InvAggregateTest : public InvRegistryTest {
protected:
    void SetUp() override {
        InvRegistryTest::SetUp();
        m_world.AddBag(0, 50, 13);
        m_world.AddBag(1, 51, 10);
        m_world.AddBag(3, 53, 5);
        m_world.AddBag(4, 54, 5);
        m_world.Put(0, 0, 70, 2);
        MakeView();
    }
    FrameId OpenAll() {
        const FrameId window = DialogShow(m_view, GM_WINDOW_ALL_BAGS, true, 0);
        Pass();
        return window;
    }
    FrameId List() { return InvAggregateGetList(DialogGetFrame(m_view, GM_WINDOW_ALL_BAGS)); }
    // The bags in the column: "code:styles" in order.
    std::vector<std::string> Column() {
        std::vector<std::string> column;
        const FrameId list = List();
        for (FrameId item = FrameGetRelative(list, FRAME_REL_FIRST_CHILD, 0); item;
             item = FrameGetRelative(list, FRAME_REL_NEXT_CHILD, item)) {
            if (!FrameHasClass(item, InvBagProc))
                continue;
            char text[32];
            snprintf(text, sizeof(text), "%u:%x", InvBagGetBag(item), FrameTestStyles(item, 0x7000));
            column.push_back(text);
        }
        return column;
    }
};

TEST_F(InvAggregateTest, TheRowOpensBagsZeroToThreeThatExistAsAFittingColumn) {
    const FrameId window = OpenAll();
    ASSERT_TRUE(window);
    EXPECT_TRUE(FrameHasClass(window, InvAggregateProc));
    EXPECT_EQ(Column(), (std::vector<std::string>{"0:2000", "1:2000", "3:2000"}));
    // Bag 0 stands above bag 1 with a gap of 4 units.
    const FrameId bag0 = FrameGetChild(List(), 0), bag1 = FrameGetChild(List(), 1);
    const MathRect r0 = FrameGetOuterRect(bag0), r1 = FrameGetOuterRect(bag1);
    EXPECT_NEAR(r0.y0 - r1.y1, 4.0f, 1e-3);
    EXPECT_EQ(InvBagGetItems(bag0).size(), 13u);
}

TEST_F(InvAggregateTest, SwitchingTheCollapseOptionRebuildsTheColumnAtOnce) {
    OpenAll();
    const FrameId before = FrameGetChild(List(), 0);
    m_world.collapse = true;
    PrefChangeMsg other = {INV_PREF_COLLAPSE_BAGS + 1, 1};
    FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, &other, nullptr);
    EXPECT_EQ(Column(), (std::vector<std::string>{"0:2000", "1:2000", "3:2000"}));
    PrefChangeMsg change = {INV_PREF_COLLAPSE_BAGS, 1};
    FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, &change, nullptr);
    EXPECT_EQ(Column(), (std::vector<std::string>{"0:7000", "1:7000", "3:7000"}));
    EXPECT_FALSE(FrameIsValid(before));
    Pass();
    // Collapsed: bag 1 continues bag 0's last row (13 slots in at least 5
    // columns), so its top is bag 0's bottom with no gap.
    const MathRect r0 = FrameGetOuterRect(FrameGetChild(List(), 0)), r1 = FrameGetOuterRect(FrameGetChild(List(), 1));
    EXPECT_NEAR(r0.y0, r1.y1, 1e-3);
}

TEST_F(InvAggregateTest, BagBroadcastsAndAResizedBagBuildTheColumnAgain) {
    OpenAll();
    m_world.AddBag(2, 52, 4);
    uint32_t added[3] = {7, 2, 52};
    FrameBroadcast(ITEM_MSG_BAG_ATTACHED, added, nullptr);
    EXPECT_EQ(Column(), (std::vector<std::string>{"0:2000", "1:2000", "2:2000", "3:2000"}));
    m_world.bagItems[1] = 0;
    m_world.bags[1].clear();
    uint32_t removed[2] = {7, 1};
    FrameBroadcast(ITEM_MSG_BAG_DETACHED, removed, nullptr);
    EXPECT_EQ(Column(), (std::vector<std::string>{"0:2000", "2:2000", "3:2000"}));
    // A bag that grew rebuilds its own slots first; the column follows on
    // the next tick.
    m_world.bags[3].assign(12, 0);
    const FrameId bag3 = FrameGetChild(List(), 3);
    uint32_t resized[3] = {7, 3, 12};
    FrameBroadcast(ITEM_MSG_BAG_RESIZED, resized, nullptr);
    EXPECT_TRUE(FrameIsValid(bag3));
    Pass();
    EXPECT_FALSE(FrameIsValid(bag3));
    EXPECT_EQ(InvBagGetItems(FrameGetChild(List(), 3)).size(), 12u);
}

TEST_F(InvAggregateTest, BesideItTheInventoryShowsBagFourPeeksNothingAndABagButtonClosesIt) {
    m_world.remembered = 1;
    const FrameId inventory = DialogShow(m_view, GM_WINDOW_INVENTORY, true, 0);
    Pass();
    ASSERT_EQ(InventoryGetShownBag(inventory), 0u);
    OpenAll();
    EXPECT_EQ(InventoryGetShownBag(inventory), 4u);
    // A drag resting on bag 1's button while all bags are shown: no peek.
    const FrameId bar = FrameGetChild(inventory, INV_CODE_BAGS_BAR);
    FrameNotify(FrameGetChild(bar, 1), INV_SLOT_NOTIFY_REST, 51, nullptr);
    EXPECT_EQ(InventoryGetShownBag(inventory), 4u);
    EXPECT_FALSE(FrameGetChild(inventory, 1));
    // Choosing bag 1 on the bar closes the all-bags window.
    MathVec2 point = {0, 0};
    FrameNotify(FrameGetChild(bar, 1), INV_SLOT_NOTIFY_CLICK, reinterpret_cast<uintptr_t>(&point), nullptr);
    EXPECT_FALSE(DialogGetFrame(m_view, GM_WINDOW_ALL_BAGS));
    EXPECT_EQ(InventoryGetShownBag(inventory), 1u);
    // Without it the drag peeks.
    FrameNotify(FrameGetChild(bar, 3), INV_SLOT_NOTIFY_REST, 53, nullptr);
    EXPECT_EQ(InventoryGetShownBag(inventory), 3u);
}

TEST_F(InvAggregateTest, ClosingItReturnsTheInventoryToTheRememberedBag) {
    m_world.remembered = 2;
    const FrameId inventory = DialogShow(m_view, GM_WINDOW_INVENTORY, true, 0);
    Pass();
    OpenAll();
    EXPECT_EQ(InventoryGetShownBag(inventory), 4u);
    m_world.remembered = 2;  // the account preference changed meanwhile
    DialogShow(m_view, GM_WINDOW_ALL_BAGS, false, 0);
    EXPECT_EQ(InventoryGetShownBag(inventory), 1u);
}

}  // namespace
