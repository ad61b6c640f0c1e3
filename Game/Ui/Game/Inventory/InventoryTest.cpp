// The inventory window: the remembered bag (and the values that name no
// carried bag), showing and toggling bags from the bags bar, peeking into a
// bag while a drag rests on its button, the bar following the bag
// broadcasts and the key table, the drop rules of a bag button, and the
// window opened by its registry row.
#include "Game/Ui/Game/Inventory/Inventory.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Inventory/InvBag.h"
#include "Game/Ui/Game/Inventory/InvEquipment.h"
#include "Game/Ui/Game/Inventory/InvSlot.h"
#include "Game/Ui/Game/Inventory/InvTestUtil.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

namespace {

TEST(InvRememberedBagTest, OnlyOneToFiveNameABag) {
    struct Case {
        uint32_t value, bag;
    };
    const Case cases[] = {{0, 21}, {1, 0}, {3, 2}, {5, 4}, {6, 21}, {7, 21}, {10, 21}, {21, 21}, {22, 21}, {0xFFFFFFFF, 21}};
    for (const Case& c : cases)
        EXPECT_EQ(InvRememberedBag(c.value), c.bag) << c.value;
}

// The window under a parent that answers the all-bags query and records
// the window's notifications.
uint32_t s_allBagsOpen = 0;
std::vector<std::string> s_parentLog;
int32_t HostProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY && data) {
        auto* rec = static_cast<FrameNotifyRec*>(data);
        if (rec->notifyId == INV_NOTIFY_QUERY_ALL_BAGS && rec->out)
            *static_cast<uint32_t*>(rec->out) = s_allBagsOpen;
        s_parentLog.push_back(std::to_string(rec->notifyId) + ":" + std::to_string(rec->param));
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

class InventoryFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_allBagsOpen = 0;
        s_parentLog.clear();
        m_world.AddBag(0, 50, 20);
        m_world.AddBag(1, 51, 10);
        m_world.AddBag(3, 53, 5);
        m_world.Put(0, 0, 70, 2);
        m_world.Listen();
        m_host = FrameCreate(0, 0, 77, HostProc, 0, nullptr);
        FrameSetRect(m_host, {0, 0}, {600, 600});
    }
    FrameId Open(uintptr_t param = 0) {
        m_window = FrameCreate(m_host, 0, 1, InventoryProc, param, nullptr);
        FrameSetRect(m_window, {10, 10}, {300, 500});
        Pass();
        return m_window;
    }
    uint32_t Shown() { return InventoryGetShownBag(m_window); }
    FrameId Bar() { return FrameGetChild(m_window, INV_CODE_BAGS_BAR); }
    FrameId Button(uint32_t i) { return FrameGetChild(Bar(), i); }
    void Click(uint32_t i) {
        MathVec2 point = {0, 0};
        FrameNotify(Button(i), INV_SLOT_NOTIFY_CLICK, reinterpret_cast<uintptr_t>(&point), nullptr);
    }
    InvFakeWorld m_world;
    FrameId m_host = 0, m_window = 0;
};

TEST_F(InventoryFrameTest, RememberedBagOfAnEmptySlotOpensNoneAndMarksNoButton) {
    m_world.remembered = 3;  // bag slot 2 holds no bag
    Open();
    EXPECT_EQ(Shown(), 21u);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_NE(InvSlotGetState(Button(i)).background, INV_BACKGROUND_BAG_OPEN) << i;
}

TEST_F(InventoryFrameTest, RememberedBagsPastTheCarriedOnesOpenNothingAndKeepTheWindowsChildren) {
    for (uint32_t value : {7u, 22u}) {
        m_world.remembered = value;
        Open();
        EXPECT_EQ(Shown(), 21u) << value;
        Click(0);
        Click(1);
        EXPECT_TRUE(Bar()) << value;  // the bags bar (child 6) is never taken for a bag
        EXPECT_EQ(Shown(), 1u);
        FrameDestroy(m_window);
    }
}

TEST_F(InventoryFrameTest, TheRememberedBagOpensAndItsButtonIsMarked) {
    m_world.remembered = 2;
    Open();
    EXPECT_EQ(Shown(), 1u);
    EXPECT_EQ(InvSlotGetState(Button(1)).background, INV_BACKGROUND_BAG_OPEN);
    EXPECT_EQ(InvSlotGetState(Button(0)).background, 10u);
    EXPECT_TRUE(FrameHasClass(FrameGetChild(m_window, 1), InvBagProc));
}

TEST_F(InventoryFrameTest, WhileAllBagsAreShownTheWindowOpensBagFourIfItHoldsOne) {
    m_world.AddBag(4, 54, 5);
    m_world.remembered = 1;
    s_allBagsOpen = 1;
    Open();
    EXPECT_EQ(Shown(), 4u);
}

TEST_F(InventoryFrameTest, ClickingTheOpenBagsButtonKeepsItOpen) {
    Open();
    Click(0);
    EXPECT_EQ(Shown(), 0u);
    EXPECT_EQ(m_world.remembered, 1u);
    const FrameId bag = FrameGetChild(m_window, 0);
    Click(0);
    EXPECT_EQ(Shown(), 0u);
    EXPECT_EQ(FrameGetChild(m_window, 0), bag);
    Click(3);
    EXPECT_EQ(Shown(), 3u);
    EXPECT_FALSE(FrameIsValid(bag));
    Click(2);  // no bag there: the open one closes
    EXPECT_EQ(Shown(), 21u);
}

TEST_F(InventoryFrameTest, APassiveWindowIgnoresButtonsAndHotkeys) {
    Open(1);
    Click(0);
    Key(m_window, 178);
    EXPECT_EQ(Shown(), 21u);
}

TEST_F(InventoryFrameTest, TheHotkeyOfTheOpenBagOnlyTellsTheParent) {
    Open();
    Key(m_window, 179);
    EXPECT_EQ(Shown(), 1u);
    s_parentLog.clear();
    Key(m_window, 179);
    EXPECT_EQ(Shown(), 1u);
    EXPECT_EQ(s_parentLog, (std::vector<std::string>{"8:0"}));
    Key(m_window, 180);  // bag 2 holds no bag
    EXPECT_EQ(Shown(), 1u);
}

TEST_F(InventoryFrameTest, ADragRestingOnAButtonPeeksUnlessAllBagsAreShown) {
    Open();
    Click(0);
    const FrameId first = FrameGetChild(m_window, 0);
    s_allBagsOpen = 1;
    FrameNotify(Button(1), INV_SLOT_NOTIFY_REST, 51, nullptr);
    EXPECT_EQ(Shown(), 0u);
    s_allBagsOpen = 0;
    FrameNotify(Button(1), INV_SLOT_NOTIFY_REST, 51, nullptr);
    EXPECT_EQ(Shown(), 1u);
    EXPECT_TRUE(FrameIsValid(first));  // hidden, the drag may have started there
    EXPECT_FALSE(FrameIsShown(first));
    FrameNotify(first, INV_BAG_NOTIFY_DRAG_ENDED, 0, nullptr);
    EXPECT_FALSE(FrameIsValid(first));
    EXPECT_EQ(Shown(), 1u);
}

TEST_F(InventoryFrameTest, TheBarFollowsCarriedBagsOnlyAndTheRemovedOpenBagCloses) {
    Open();
    Click(1);
    uint32_t storage[3] = {7, 9, 88};
    FrameBroadcast(ITEM_MSG_BAG_ATTACHED, storage, nullptr);
    uint32_t added[3] = {7, 2, 52};
    FrameBroadcast(ITEM_MSG_BAG_ATTACHED, added, nullptr);
    EXPECT_EQ(InvSlotGetState(Button(2)).item, 52u);
    for (uint32_t i : {0u, 1u, 3u, 4u})
        EXPECT_EQ(InvSlotGetState(Button(i)).item, m_world.bagItems[i]) << i;
    uint32_t swapped[3] = {7, 0, 1};
    FrameBroadcast(ITEM_MSG_BAGS_SWAPPED, swapped, nullptr);
    EXPECT_EQ(InvSlotGetState(Button(0)).item, 51u);
    EXPECT_EQ(InvSlotGetState(Button(1)).item, 50u);
    EXPECT_EQ(Shown(), 21u);
    Click(3);
    uint32_t removed[2] = {7, 3};
    FrameBroadcast(ITEM_MSG_BAG_DETACHED, removed, nullptr);
    EXPECT_EQ(InvSlotGetState(Button(3)).item, 0u);
    EXPECT_EQ(Shown(), 21u);
}

TEST_F(InventoryFrameTest, KeyCapsForTheFirstFourButtonsOnly) {
    uint32_t keys[117] = {};
    keys[30] = 178;
    keys[40] = 178;  // the last key of an action counts
    keys[41] = 181;
    keys[42] = 182;  // no action of a bag
    FrameSetKeyRemapTable(117, keys);
    Open();
    EXPECT_EQ(InvSlotGetState(Button(0)).key, 40u);
    EXPECT_EQ(InvSlotGetState(Button(1)).key, 0u);
    EXPECT_EQ(InvSlotGetState(Button(3)).key, 41u);
    EXPECT_EQ(InvSlotGetState(Button(4)).key, 0u);
    keys[41] = 182;
    keys[43] = 182 - 1;
    FrameSetKeyRemapTable(117, keys);
    EXPECT_EQ(InvSlotGetState(Button(3)).key, 43u);
}

TEST_F(InventoryFrameTest, DropsOnABagButton) {
    // Bag 1 (item 51) holds nothing; bag 0 (item 50) holds item 70.
    m_world.items.items[60].data.type = 3;  // a bag not in use
    m_world.items.items[61].data.type = 3;
    m_world.items.items[61].occupied = 2;  // the server says it holds items
    m_world.items.items[62].data.type = 2;
    m_world.items.items[62].equipSlot = 1;
    m_world.items.items[63].data.type = 2;
    m_world.items.items[63].quantity = 4;
    struct Case {
        uint32_t item, target, split;
        std::vector<std::string> log;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {50, 2, 0, {"move bag 0 2"}, {}},                 // a full bag onto an empty button moves with its contents
        {50, 1, 0, {"move bag 0 1"}, {}},                 // a full bag onto an occupied one swaps
        {51, 0, 0, {"bag to slot 51 0 255"}, {}},         // an empty bag onto an occupied button goes inside
        {51, 2, 0, {"move bag 1 2"}, {}},                 // an empty bag onto an empty button moves
        {51, 1, 0, {}, {}},                               // onto its own button: nothing
        {60, 2, 0, {"equip bag 60 2"}, {}},               // a loose bag becomes bag 2
        {60, 0, 0, {"MOVE 60 0 255 0"}, {}},              // a loose bag onto a bag goes inside
        {61, 2, 0, {"MOVE 61 2 255 0"}, {}},              // a loose bag that holds items: an ordinary item
        {62, 0, 0, {}, {"sound 67e8", "unequip 1 1000 255"}},  // an equipped item is unequipped into the bag
        {63, 1, 1, {"MOVE 63 1 255 1"}, {}},              // a split of a stack
        {70, 1, 1, {"MOVE 70 1 255 0"}, {}},              // a single item is never split
        {99, 1, 0, {}, {}},                               // gone
    };
    Open();
    for (const Case& c : cases) {
        InvSlotDrop drop = {c.item, c.split};
        FrameNotify(Button(c.target), INV_SLOT_NOTIFY_PLACE, reinterpret_cast<uintptr_t>(&drop), nullptr);
        EXPECT_EQ(m_world.Take(), c.log) << c.item << " on " << c.target;
        EXPECT_EQ(m_world.items.Take(), c.items) << c.item << " on " << c.target;
    }
}

class InventoryRegistryTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        InventoryInstall();
        m_world.AddBag(0, 50, 20);
        m_world.Put(0, 3, 70, 2);
    }
    void TearDown() override {
        GmViewRegisterWindowProc(GM_WINDOW_INVENTORY, nullptr);
        GmViewSetInventoryRequestHandler(nullptr);
        GmViewTest::TearDown();
    }
    InvFakeWorld m_world;
};

TEST_F(InventoryRegistryTest, TheRegistryRowOpensTheWindowAndTheViewCarriesOutItsMoves) {
    MakeView();
    m_world.remembered = 1;
    const FrameId window = DialogToggle(m_view, GM_WINDOW_INVENTORY, 0);
    ASSERT_TRUE(window);
    EXPECT_TRUE(FrameHasClass(window, InventoryProc));
    Pass();
    EXPECT_EQ(InventoryGetShownBag(window), 0u);
    const FrameId bag = FrameGetChild(window, 0);
    InvSlotDrop drop = {70, 0};
    FrameNotify(FrameGetChild(bag, 0 + INV_BAG_SLOT_CODE_FIRST), INV_SLOT_NOTIFY_PLACE,
                reinterpret_cast<uintptr_t>(&drop), nullptr);
    EXPECT_EQ(m_world.items.Take(), (std::vector<std::string>{"move 70 0 0"}));
    EXPECT_FALSE(DialogToggle(m_view, GM_WINDOW_INVENTORY, 0));
}

}  // namespace

namespace {

TEST_F(InventoryFrameTest, ThePanelShowsThePlayersEquipmentAndItsSetButtonReachesTheParent) {
    Open();
    const FrameId panel = FrameGetChild(m_window, INV_CODE_EQUIPMENT);
    ASSERT_TRUE(panel);
    EXPECT_EQ(InvEquipmentGetAgent(panel), 100u);
    s_parentLog.clear();
    FrameNotify(FrameGetChild(panel, INV_EQUIP_CODE_SETS), 7, 0, nullptr);
    EXPECT_EQ(s_parentLog, (std::vector<std::string>{"10:0"}));
}

}  // namespace
