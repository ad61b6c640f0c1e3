// The auxiliary bag's window, opened through its registry row: its slots
// four to a row, "AcceptAll" asking for every item only while some are
// left, and the window closing on its last removal, whether the items were
// claimed all at once or dragged out one by one.
#include "Game/Ui/Game/Inventory/InvAuxiliary.h"

#include "Engine/Controls/CtlBtn.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Inventory/InvSlot.h"
#include "Game/Ui/Game/Inventory/InvRegistryTestUtil.h"
#include "Game/Ui/Game/Inventory/Inventory.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

namespace {

// Checks the slot arithmetic on its own, then drives a real window over a fake item world. The
// fake only records the requests it gets, so the tests broadcast each removal themselves and can
// look at the window between request and result. The fixture fills the bag first, Open shows the
// window through the view, and Taken plays the item client's part.
TEST(InvAuxiliaryPlaceTest, FourSlotsARowFromTheTop) {
    struct Case {
        uint32_t index;
        float x, y;
    };
    const Case cases[] = {{0, 0, 152}, {3, 123, 152}, {4, 0, 102}, {9, 41, 52}};
    for (const Case& c : cases) {
        const MathVec2 place = InvAuxiliarySlotPlace(c.index, 200);
        EXPECT_FLOAT_EQ(place.x, c.x) << c.index;
        EXPECT_FLOAT_EQ(place.y, c.y) << c.index;
    }
}

class InvAuxiliaryTest : public InvRegistryTest {
protected:
    void SetUp() override {
        InvRegistryTest::SetUp();
        // Five places, of which 2 and 4 stay empty. The bag has to be filled before Open, since
        // the window reads it only while being created.
        m_world.AddBag(INV_BAG_AUXILIARY, 56, 5);
        m_world.Put(INV_BAG_AUXILIARY, 0, 80, 2);
        m_world.Put(INV_BAG_AUXILIARY, 1, 81, 2, 7);
        m_world.Put(INV_BAG_AUXILIARY, 3, 82, 2);
        MakeView();
    }
    FrameId Open() {
        m_window = DialogShow(m_view, GM_WINDOW_AUX_INVENTORY, true, 0);
        Pass();
        return m_window;
    }
    FrameId Slot(uint32_t i) { return FrameGetChild(m_window, i + INV_AUX_SLOT_CODE_FIRST); }
    void Taken(uint32_t item, uint32_t bag, uint32_t slot) {
        // The word order is the one OnTaken reads: inventory, item, bag, slot. The window ignores
        // the first and last words and finds the slot by its item.
        uint32_t words[4] = {7, item, bag, slot};
        FrameBroadcast(ITEM_MSG_ITEM_TAKEN, words, nullptr);
    }
    void AcceptAll() { FrameNotify(FrameGetChild(m_window, INV_AUX_CODE_ACCEPT_ALL), CTL_BTN_NOTIFY_CLICK, 0, nullptr); }
    FrameId m_window = 0;
};

TEST_F(InvAuxiliaryTest, TheRowOpensASlotPerPlaceShowingStacksAndTakingNoDrops) {
    ASSERT_TRUE(Open());
    EXPECT_TRUE(FrameHasClass(m_window, InvAuxiliaryProc));
    EXPECT_EQ(InvAuxiliaryGetCount(m_window), 3u);
    // The zeros are empty places, which still have slot frames.
    const uint32_t items[5] = {80, 81, 0, 82, 0};
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(InvSlotGetState(Slot(i)).item, items[i]) << i;
        EXPECT_EQ(InvSlotGetState(Slot(i)).flags, uint32_t(INV_SLOT_STACK_COUNT)) << i;
    }
    // Index 5 would be child 6, one past the last slot.
    EXPECT_FALSE(Slot(5));
    EXPECT_TRUE(FrameGetChild(m_window, INV_AUX_CODE_ACCEPT_ALL));
}

TEST_F(InvAuxiliaryTest, AcceptAllClaimsEverythingAndTheWindowClosesOnTheLastRemoval) {
    Open();
    AcceptAll();
    // The request alone empties nothing; the count is still 3 until the removals below arrive.
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"accept all 6"}));
    Taken(80, INV_BAG_AUXILIARY, 0);
    Taken(81, INV_BAG_AUXILIARY, 1);
    EXPECT_TRUE(FrameIsValid(m_window));
    EXPECT_EQ(InvSlotGetState(Slot(0)).item, 0u);
    // An emptied slot keeps its flags, so it still refuses drops.
    EXPECT_EQ(InvSlotGetState(Slot(0)).flags, uint32_t(INV_SLOT_STACK_COUNT));
    Taken(82, INV_BAG_AUXILIARY, 3);
    EXPECT_FALSE(FrameIsValid(m_window));
    EXPECT_FALSE(DialogGetFrame(m_view, GM_WINDOW_AUX_INVENTORY));
}

TEST_F(InvAuxiliaryTest, ItemsDraggedOutOneByOneCloseItTooAndOtherBagsCountForNothing) {
    Open();
    Taken(80, 0, 0);                   // the same item leaving a carried bag
    // Right bag but unknown item: no entry matches and the count stays 3.
    Taken(99, INV_BAG_AUXILIARY, 2);   // an item it does not show
    Taken(80, INV_BAG_AUXILIARY, 0);
    Taken(80, INV_BAG_AUXILIARY, 0);   // told twice: counted once
    EXPECT_EQ(InvAuxiliaryGetCount(m_window), 2u);
    Taken(82, INV_BAG_AUXILIARY, 3);
    EXPECT_EQ(InvAuxiliaryGetCount(m_window), 1u);
    AcceptAll();
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"accept all 6"}));
    // The last item sits in the middle of the bag, so closing depends on the count and not on the
    // order of the places.
    Taken(81, INV_BAG_AUXILIARY, 1);
    EXPECT_FALSE(FrameIsValid(m_window));
}

TEST_F(InvAuxiliaryTest, AnEmptyAuxiliaryBagAsksForNothing) {
    // Keeps the five places but empties them. The window still opens, because the count is
    // compared with 0 only when a removal arrives.
    m_world.bags[INV_BAG_AUXILIARY].assign(5, 0);
    Open();
    EXPECT_EQ(InvAuxiliaryGetCount(m_window), 0u);
    AcceptAll();
    EXPECT_TRUE(m_world.Take().empty());
}

}  // namespace
