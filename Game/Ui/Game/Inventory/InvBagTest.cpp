// The bag control: its grid and measure (collapsed bags continuing each
// other's rows), following the item client for its own bag only, server
// slot numbers out of range, and drops turned into move broadcasts.
#include "Game/Ui/Game/Inventory/InvBag.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Inventory/InvSlot.h"
#include "Game/Ui/Game/Inventory/InvTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Covers the grid functions with plain numbers, then a live bag control over a fake world. The
// frame tests broadcast item messages by hand and read the control's list back, or send slot
// notifications and compare the requests the fake has logged. The fixture's bag 1 has 4 slots with
// item 70 in slot 2, and most expected values follow from that.
TEST(InvBagLayoutTest, ASecondCollapsedBagContinuesTheFirstBagsLastRow) {
    // A first bag of 13 slots in 5 columns ends with 3 slots in its last
    // row, so the second starts at column 3, in line with that row (above
    // its own frame).
    const auto places = InvBagLayout(5 * 41 + 6, 100, INV_BAG_STYLE_COLLAPSED, 7, 13);
    ASSERT_EQ(places.size(), 7u);
    EXPECT_FLOAT_EQ(places[0].x, 4 + 41 * 3);
    EXPECT_FLOAT_EQ(places[0].y, 100);
    EXPECT_FLOAT_EQ(places[1].x, 4 + 41 * 4);
    EXPECT_FLOAT_EQ(places[2].x, 4);
    EXPECT_FLOAT_EQ(places[2].y, 50);
    EXPECT_FLOAT_EQ(places[6].x, 4 + 41 * 4);
}

TEST(InvBagLayoutTest, APlainBagStartsFourUnitsBelowItsTop) {
    // The 13 earlier slots are passed on purpose: without the collapsed style they must not shift
    // the first column.
    const auto places = InvBagLayout(300, 200, 0, 6, 13);
    ASSERT_EQ(places.size(), 6u);
    EXPECT_FLOAT_EQ(places[0].y, 200 - 4 - 48);
    EXPECT_FLOAT_EQ(places[4].x, 4 + 41 * 4);
    EXPECT_FLOAT_EQ(places[5].x, 4);
    // The sixth slot wraps to column 0, one row step of 50 lower: 148 becomes 98.
    EXPECT_FLOAT_EQ(places[5].y, 200 - 4 - 48 - 50);
}

TEST(InvBagMeasureTest, TwiceTwentyFiveUnitsARowPlusTheMarginLessTwo) {
    struct Case {
        float width;
        uint32_t styles, slots, before;
        float w, h;
    };
    // The width is 41 * 5 + 6 = 211 wherever 5 columns are used. For height, 20 slots make 4 rows
    // and 206, and one slot more opens a fifth row and gives 256. An empty bag still asks for 1.
    const Case cases[] = {
        {0, 0, 20, 0, 211, 2 * (25 * 4 + 4) - 2},
        {0, 0, 21, 0, 211, 2 * (25 * 5 + 4) - 2},
        {0, 0, 0, 0, 211, 1},
        {0, INV_BAG_STYLE_COLLAPSED, 7, 13, 211, 2 * (25 * 1 + 1) - 2},  // 2 slots finish the row above
        {0, INV_BAG_STYLE_COLLAPSED, 2, 13, 211, 1},                     // all of them do
        {0, INV_BAG_STYLE_COLLAPSED, 10, 0, 211, 2 * (25 * 2 + 1) - 2},
        {410, INV_BAG_STYLE_FIT_COLUMNS, 20, 0, 41 * 10 + 6, 2 * (25 * 2 + 4) - 2},
        {100, INV_BAG_STYLE_FIT_COLUMNS, 20, 0, 211, 2 * (25 * 4 + 4) - 2},  // never below 5 columns
    };
    for (const Case& c : cases) {
        const MathVec2 size = InvBagMeasure(c.width, c.styles, c.slots, c.before);
        EXPECT_FLOAT_EQ(size.x, c.w) << c.slots << "/" << c.before;
        EXPECT_FLOAT_EQ(size.y, c.h) << c.slots << "/" << c.before;
    }
}

class InvBagFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // The bag is filled before the control is made, because the control reads it on creation.
        m_world.AddBag(1, 50, 4);
        m_world.Put(1, 2, 70, 2);
        m_world.Listen();
        m_parent = MakeParent({100, 100}, {400, 400});
        m_bag = Make(m_parent, InvBagProc, 0, 1, {0, 0}, {211, 200}, 1);
        Pass();
    }
    FrameId Slot(uint32_t index) { return FrameGetChild(m_bag, index + INV_BAG_SLOT_CODE_FIRST); }
    InvFakeWorld m_world;
    FrameId m_parent = 0, m_bag = 0;
};

TEST_F(InvBagFrameTest, SlotsShowTheBagsItemsAndFollowItsBroadcastsOnly) {
    EXPECT_EQ(InvBagGetItems(m_bag), (std::vector<uint32_t>{0, 0, 70, 0}));
    EXPECT_EQ(InvSlotGetState(Slot(2)).item, 70u);
    // The bag's four standing flags, without the set mark.
    EXPECT_EQ(InvSlotGetState(Slot(2)).flags, 0xA05u);
    uint32_t put[4] = {7, 71, 1, 0};
    m_world.items.items[71].data.type = 2;
    FrameBroadcast(ITEM_MSG_ITEM_PUT, put, nullptr);
    // Bag 0 and not 1: if the bag were not compared, item 72 would appear in slot 1.
    uint32_t elsewhere[4] = {7, 72, 0, 1};
    FrameBroadcast(ITEM_MSG_ITEM_PUT, elsewhere, nullptr);
    uint32_t taken[4] = {7, 70, 1, 2};
    FrameBroadcast(ITEM_MSG_ITEM_TAKEN, taken, nullptr);
    // The fake's own bag was not edited here, so this list can only come from the broadcasts.
    EXPECT_EQ(InvBagGetItems(m_bag), (std::vector<uint32_t>{71, 0, 0, 0}));
}

TEST_F(InvBagFrameTest, ASlotNumberPastTheBagIsLoggedAndIgnored) {
    // Slot 4 is the first past the end of a 4-slot bag, and the largest value below must fail the
    // same check.
    uint32_t put[4] = {7, 71, 1, 4};
    FrameBroadcast(ITEM_MSG_ITEM_PUT, put, nullptr);
    uint32_t huge[4] = {7, 71, 1, 0xFFFFFFFF};
    FrameBroadcast(ITEM_MSG_ITEM_TAKEN, huge, nullptr);
    EXPECT_EQ(InvBagGetItems(m_bag), (std::vector<uint32_t>{0, 0, 70, 0}));
    EXPECT_TRUE(FrameIsValid(m_bag));
}

TEST_F(InvBagFrameTest, ADropOnASlotAsksTheGameViewToMoveThere) {
    m_world.items.items[80].quantity = 5;
    // A drop is an item and its split request. A stack of 5 may be split, so the flag passes
    // through as 1.
    InvSlotDrop drop = {80, 1};
    FrameNotify(Slot(3), INV_SLOT_NOTIFY_PLACE, reinterpret_cast<uintptr_t>(&drop), nullptr);
    drop = {70, 1};  // a single item is never split
    FrameNotify(Slot(0), INV_SLOT_NOTIFY_PLACE, reinterpret_cast<uintptr_t>(&drop), nullptr);
    // No such item exists in the fake world, so the validity check drops the move and the log
    // holds only two entries.
    drop = {99, 0};  // gone
    FrameNotify(Slot(0), INV_SLOT_NOTIFY_PLACE, reinterpret_cast<uintptr_t>(&drop), nullptr);
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"MOVE 80 1 3 1", "MOVE 70 1 0 0"}));
}

TEST_F(InvBagFrameTest, ADoubleClickUsesAUsableItemAndAttachesABag) {
    m_world.usable.insert(70);
    MathVec2 point = {0, 0};
    FrameNotify(Slot(2), INV_SLOT_NOTIFY_DOUBLE_CLICK, reinterpret_cast<uintptr_t>(&point), nullptr);
    m_world.items.items[90].data.type = 3;
    // Editing the fake alone changes nothing on screen; the compacted broadcast below makes the
    // control reread the bag.
    m_world.bags[1][0] = 90;
    uint32_t changed[2] = {7, 1};
    FrameBroadcast(ITEM_MSG_BAG_COMPACTED, changed, nullptr);
    FrameNotify(Slot(0), INV_SLOT_NOTIFY_DOUBLE_CLICK, reinterpret_cast<uintptr_t>(&point), nullptr);
    // The first entry carries item and agent. The second shows the -1 given to equipBag, printed
    // as an unsigned number.
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"USE 70 100", "equip bag 90 4294967295"}));
}

TEST_F(InvBagFrameTest, ADoubleClickOnATargetedUseItemAimsItOrUsesItByItsKind) {
    struct Case {
        uint8_t type;
        uint32_t toolKind;
        uint32_t code;  // the targeted drag started, 0: none
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {8, 0, INV_DRAG_UPGRADE, {}},
        {9, 0, 0, {"use 70"}},
        {43, 0, 0, {"use 70"}},
        {10, 0, INV_DRAG_DYE, {}},
        {21, 0, INV_DRAG_TARGETED_21, {}},
        {29, 1, INV_DRAG_KIT, {}},
        {29, 2, INV_DRAG_SALVAGE, {}},
        {29, 6, INV_DRAG_SALVAGE, {}},
        {29, 7, 0, {"use 70"}},
        {29, 4, INV_DRAG_KIT, {}},
        {29, 10, 0, {}},  // no tool kind (the server's): nothing, logged
        {5, 0, 0, {}},    // no targeted use for this kind
    };
    MathVec2 point = {0, 0};
    for (const Case& c : cases) {
        m_world.items.items[70].data.type = c.type;
        m_world.items.items[70].data.flags = 0x1000000;
        m_world.toolKinds[70] = c.toolKind;
        // Makes the item usable in the ordinary way too, so a wrong order of tests would log an
        // extra "USE" broadcast.
        m_world.usable.insert(70);  // the targeted use comes first
        FrameNotify(Slot(2), INV_SLOT_NOTIFY_DOUBLE_CLICK, reinterpret_cast<uintptr_t>(&point), nullptr);
        EXPECT_EQ(InvSlotGetState(Slot(2)).targeted, c.code) << int(c.type) << "/" << c.toolKind;
        EXPECT_EQ(m_world.Take(), c.log) << int(c.type) << "/" << c.toolKind;
        // Ends the targeted drag, so each case starts with no drag running.
        FrameDragCancel();
        EXPECT_EQ(InvSlotGetState(Slot(2)).targeted, 0u);
    }
    // The kit is gone by the double-click: nothing.
    m_world.items.items[70].data.type = 29;
    m_world.toolKinds[70] = 1;
    // The slot still lists item 70, as no broadcast was sent. The double-click therefore reaches
    // Use, which stops at the validity check.
    m_world.items.items.erase(70);
    FrameNotify(Slot(2), INV_SLOT_NOTIFY_DOUBLE_CLICK, reinterpret_cast<uintptr_t>(&point), nullptr);
    EXPECT_EQ(InvSlotGetState(Slot(2)).targeted, 0u);
    EXPECT_TRUE(m_world.Take().empty());
}

TEST_F(InvBagFrameTest, ResizedRebuildsSwappedOrRemovedCloses) {
    // The bag must have its new size before the broadcast, since the rebuild reads the slots from
    // it and not from the message.
    m_world.bags[1].resize(6);
    uint32_t resized[3] = {7, 1, 6};
    // Cleared so that the single notice counted below is the one from the resize.
    m_notices.clear();
    FrameBroadcast(ITEM_MSG_BAG_RESIZED, resized, nullptr);
    EXPECT_TRUE(Slot(5));
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0].notifyId, INV_BAG_NOTIFY_RESIZED);
    // Neither bag is number 1, so the control stays open.
    uint32_t swappedOthers[3] = {7, 2, 3};
    FrameBroadcast(ITEM_MSG_BAGS_SWAPPED, swappedOthers, nullptr);
    EXPECT_TRUE(FrameIsValid(m_bag));
    // Bag 1 stands second here, which checks that both sides of the swap are compared.
    uint32_t swapped[3] = {7, 3, 1};
    FrameBroadcast(ITEM_MSG_BAGS_SWAPPED, swapped, nullptr);
    EXPECT_FALSE(FrameIsValid(m_bag));
}

}  // namespace
