// The competitive item creation window in a test host frame over the fake
// world: built only with the competitive flag, Create enabled once the
// equipment record (0x85, asked on opening) and the unlocks are in, a hero's
// tab without the equip check box (text 70165 instead), what Create sends
// (0x86) or asks first, a colour reaching every tab, and the lists' order.
#include "Game/Ui/Game/PvpItem/PvpItemCreate.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Game/Controls/GmCtlColorPick.h"
#include "Game/Ui/Game/GmPosseRoster.h"
#include "Game/Ui/Game/PvpItem/PvpItemList.h"
#include "Game/Ui/Game/PvpItem/PvpItemTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the real window procedure against PvpItemFakeWorld, whose tables, inventories and equipment
// the fixture fills in before a test opens the window. The tests find child frames by their codes,
// drive them with messages and notifications, and then read the frames' state and the requests the
// fake recorded. Facts about the world that a test changes, such as an equipped item, are set
// before Open, or are followed by the broadcast that makes the window look again. The fake world
// has to outlive the window.
const GmPosseRosterWorld kRoster = {
    []() -> uint32_t { return 1; },
    []() -> uint32_t { return 1; },
    []() -> uint32_t { return 1; },
    [](std::vector<GmRosterHero>* heroes) { *heroes = {{7, 1}}; },
};

class PvpItemCreateTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        GmPosseRosterSetWorld(&kRoster);
        w = std::make_unique<PvpItemFakeWorld>();
        w->heroes = {7};
        w->profession[7] = 4;
        w->inventory[7] = 107;
        // Type 5 is accepted by kind 0 and type 2 by kind 1, so each of the two weapon tabs used
        // here has a base item of its own.
        m_sword = w->AddBase(5);  // kind 0, slot 0
        m_axe = w->AddBase(2);    // kind 1
        // The masks are those of the first, second and third upgrade list, and types 37, 38 and 40
        // all fit a base item of type 5, so each list gets its own entry once the sword is chosen.
        m_hilts[0] = w->AddUnlock(37, 0x10000, 3);
        m_hilts[1] = w->AddUnlock(38, 0x100000, 2);
        m_hilts[2] = w->AddUnlock(40, 0x4000000, 1);
        m_hilts[3] = w->AddUnlock(37, 0x10000, 1);  // sorts before hilt 0, but locked
        // Stops at 3 so that the last unlock stays locked for the order test.
        for (uint32_t i = 0; i < 3; ++i)
            w->Unlock(m_hilts[i]);
        // Both the player's inventory (100) and the hero's (107) have a record from the start. Its
        // one entry is for slot 0 with base item 0, which PvpItemSpecFind accepts for kinds 0 and
        // 1; the other kinds find no entry.
        for (uint32_t inventory : {100u, 107u}) {
            ItemEquipSpec spec{};
            spec.count = 1;
            spec.entries[0] = {0, 0, 0, {}, 0};
            w->specs[inventory] = spec;
        }
    }
    // The window goes first and a pass runs while the fake world still exists; only then are the
    // world and the roster hooks taken away.
    void TearDown() override {
        if (m_window)
            FrameDestroy(m_window);
        Pass();
        w.reset();
        GmPosseRosterSetWorld(nullptr);
        CtlTest::TearDown();
    }
    FrameId Open() {
        m_window = Make(0, PvpItemCreate, 0, m_nextCode++, {0, 0}, {700, 520});
        Pass();
        return m_window;
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_window, code); }
    FrameId Tab(uint32_t kind) const { return CtlPageGetPageFrame(Child(PVP_ITEM_CODE_PAGES), int32_t(kind)); }
    FrameId List(uint32_t kind, uint32_t code) const { return FrameGetChild(Tab(kind), code); }
    // Chooses an entry of a list as a click does.
    void Choose(FrameId list, uint32_t code) {
        // The message changes the list's selection and the notification reports it, so both are
        // needed to stand in for a click. The code travels as the pointer's value, not as an
        // address.
        FrameSend(list, PVP_ITEM_LIST_MSG_SELECT, reinterpret_cast<void*>(uintptr_t(code)), nullptr);
        FrameNotify(list, FRAME_NOTIFY_EX, code, nullptr);
    }
    void SelectAgent(uint32_t agent) {
        GmPosseRosterSelect(Child(PVP_ITEM_CODE_ROSTER), agent);  // tells the window
    }
    std::unique_ptr<PvpItemFakeWorld> w;
    FrameId m_window = 0;
    uint32_t m_sword = 0, m_axe = 0, m_hilts[4] = {};
};

// The flag decides before anything else happens: neither the pages are built nor the equipment
// record asked for.
TEST_F(PvpItemCreateTest, WithoutTheCompetitiveFlagTheWindowStaysEmpty) {
    w->flag11 = false;
    Open();
    EXPECT_FALSE(Child(PVP_ITEM_CODE_PAGES));
    EXPECT_TRUE(w->specRequests.empty());
}

TEST_F(PvpItemCreateTest, CreateWaitsForTheSpecAndTheUnlocks) {
    // The equipment record is already there, so the unlocks are the one thing that holds Create
    // back.
    w->unlocksLoaded = false;
    Open();
    EXPECT_EQ(w->specRequests, std::vector<uint32_t>{100}) << "0x85 for the player's inventory";
    EXPECT_FALSE(FrameIsEnabled(Child(PVP_ITEM_CODE_CREATE)));
    w->unlocksLoaded = true;
    FrameBroadcast(UI_MSG_ACCOUNT_UNLOCKS_LOADED, nullptr, nullptr);
    EXPECT_TRUE(FrameIsEnabled(Child(PVP_ITEM_CODE_CREATE)));
    // Slots 0 and 1 of inventory 100 are both empty, so PvpItemKindOfEquipment gets no item type
    // and falls through kinds 0 to 2 to 3.
    EXPECT_EQ(CtlPageGetCurrent(Child(PVP_ITEM_CODE_PAGES)), 3) << "no weapon: the first armour tab";
}

TEST_F(PvpItemCreateTest, UncheckedTheItemGoesToNoSlotWithoutAQuestion) {
    w->equipped[{100, 0}] = 50;  // a bought sword: replacing it would ask
    w->itemType[50] = 5;
    Open();
    // Item 50 has type 5, which kind 0 accepts, so the window opens on that tab.
    EXPECT_EQ(CtlPageGetCurrent(Child(PVP_ITEM_CODE_PAGES)), 0);
    Choose(List(0, PVP_ITEM_TAB_CODE_BASE), m_sword);
    EXPECT_TRUE(FrameIsShown(Child(PVP_ITEM_CODE_EQUIP)));
    EXPECT_FALSE(FrameIsShown(Child(PVP_ITEM_CODE_NOTE)));
    Choose(List(0, PVP_ITEM_TAB_CODE_UPGRADE1), m_hilts[0]);
    Choose(List(0, PVP_ITEM_TAB_CODE_UPGRADE2), m_hilts[1]);
    Choose(List(0, PVP_ITEM_TAB_CODE_UPGRADE3), m_hilts[2]);
    FrameNotify(Child(PVP_ITEM_CODE_CREATE), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    // With the box shown but not checked, PvpItemPlanCreate never looks at the equipped item, and
    // the request keeps slot 9 and equip 255, the two "none" values.
    EXPECT_FALSE(Child(PVP_ITEM_CODE_QUESTION));
    ASSERT_EQ(w->itemRequests.size(), 1u);
    const PvpItemRequest& r = w->itemRequests[0];
    EXPECT_EQ(r.inventory, 100u);
    EXPECT_EQ(r.base, m_sword);
    EXPECT_EQ(r.upgrades, (std::vector<uint32_t>{m_hilts[0], m_hilts[1], m_hilts[2]}));
    EXPECT_EQ(r.slot, 9u);
    EXPECT_EQ(r.equip, 255u);
    // Create is disabled again once the request has gone out, so a second click cannot repeat it.
    EXPECT_FALSE(FrameIsEnabled(Child(PVP_ITEM_CODE_CREATE)));
}

// A press on an entry chooses that entry, wherever it stands in the list:
// the frame list that holds the entries wraps their notifications.
TEST_F(PvpItemCreateTest, APressOnAnEntryChoosesThatEntry) {
    // A second base item of the same type, so that a press which always chose one fixed entry
    // would fail for one of the two.
    const uint32_t dagger = w->AddBase(5);
    w->equipped[{100, 0}] = 50;
    w->itemType[50] = 5;
    Open();
    const FrameId list = List(0, PVP_ITEM_TAB_CODE_BASE);
    const FrameId entries = CtlViewGetContentFrame(FrameGetChild(list, PVP_ITEM_LIST_CODE_VIEW));
    for (uint32_t base : {dagger, m_sword}) {
        const FrameId entry = CtlFrameListGetItemFrameId(entries, base);
        ASSERT_TRUE(entry) << base;
        FrameMouseRec press = {0, 0, 5, 5, 1, 1, 0};
        // Sent to the entry itself and not to the list, so the notification has to travel up
        // through the frame list, a path that Choose skips.
        FrameSendSys(entry, FRAME_MSG_MOUSE_DOWN, &press, nullptr);
        // Starts at -1, which is no entry, so a message left unanswered fails the check.
        int32_t selected = -1;
        FrameSend(list, PVP_ITEM_LIST_MSG_GET_SELECTED, nullptr, &selected);
        EXPECT_EQ(selected, int32_t(base));
        EXPECT_TRUE(FrameIsShown(Child(PVP_ITEM_CODE_EQUIP))) << "a base item chosen shows the check box";
    }
}

TEST_F(PvpItemCreateTest, CheckedOverABoughtItemAsksFirstAndTheAnswerSends) {
    w->equipped[{100, 0}] = 50;
    w->itemType[50] = 5;
    Open();
    Choose(List(0, PVP_ITEM_TAB_CODE_BASE), m_sword);
    CtlBtnSetChecked(Child(PVP_ITEM_CODE_EQUIP), true);
    FrameNotify(Child(PVP_ITEM_CODE_CREATE), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    // Item 50 was given no flags, so it lacks PVP_ITEM_FLAG_REPLACEABLE and the plan is
    // AskReplace; nothing may be sent until the answer.
    ASSERT_TRUE(Child(PVP_ITEM_CODE_QUESTION));
    EXPECT_TRUE(w->itemRequests.empty());
    // Code 11 is the answer that goes ahead. The request then carries the slot of kind 0 and equip
    // 0.
    FrameNotify(Child(PVP_ITEM_CODE_QUESTION), 11, 0, nullptr);
    ASSERT_EQ(w->itemRequests.size(), 1u);
    EXPECT_EQ(w->itemRequests[0].slot, 0u);
    EXPECT_EQ(w->itemRequests[0].equip, 0u);
}

TEST_F(PvpItemCreateTest, AHeroHasNoCheckBoxAndGetsTheItemInTheTabsSlot) {
    Open();
    SelectAgent(7);
    // Choosing the hero asks for the record of inventory 107 as well; the first request was made
    // on opening.
    EXPECT_EQ(w->specRequests, (std::vector<uint32_t>{100, 107}));
    // The page is switched and the notification sent by hand, so that the window hears of the new
    // tab too.
    CtlPageSelect(Child(PVP_ITEM_CODE_PAGES), 1);
    FrameNotify(Child(PVP_ITEM_CODE_PAGES), CTL_PAGE_NOTIFY_SELECT, 1, nullptr);
    Choose(List(1, PVP_ITEM_TAB_CODE_BASE), m_axe);
    EXPECT_FALSE(FrameIsShown(Child(PVP_ITEM_CODE_EQUIP)));
    EXPECT_TRUE(FrameIsShown(Child(PVP_ITEM_CODE_NOTE)));
    FrameNotify(Child(PVP_ITEM_CODE_CREATE), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    ASSERT_EQ(w->itemRequests.size(), 1u);
    EXPECT_EQ(w->itemRequests[0].inventory, 107u);
    EXPECT_EQ(w->itemRequests[0].base, m_axe);
    // Kind 1 makes for slot 0, and without a check box the plan equips at once. The hero's slot is
    // empty, so no question comes between.
    EXPECT_EQ(w->itemRequests[0].slot, 0u);
    EXPECT_EQ(w->itemRequests[0].equip, 0u);
}

TEST_F(PvpItemCreateTest, AColourChosenOnOneTabReachesEveryTab) {
    Open();
    const int32_t current = CtlPageGetCurrent(Child(PVP_ITEM_CODE_PAGES));
    // Stands for the record in which the page control relays a tab's notification: the page, the
    // notification's code and its value, here colour 5.
    const CtlPageNotifyRec page = {current, FRAME_NOTIFY_EX, 5};
    FrameNotify(Child(PVP_ITEM_CODE_PAGES), CTL_PAGE_NOTIFY_PAGE, uintptr_t(&page), nullptr);
    for (uint32_t kind = 0; kind < PVP_ITEM_KINDS; ++kind) {
        // The showing tab is skipped because the choice is only announced in its name here, not
        // made in its picker.
        if (int32_t(kind) == current)
            continue;
        EXPECT_EQ(GmCtlColorPickGetSelection(FrameGetChild(Tab(kind), PVP_ITEM_TAB_CODE_PICKER)), 5) << kind;
    }
    // A choice relayed from a tab that is not showing is ignored.
    const CtlPageNotifyRec other = {(current + 1) % 8, FRAME_NOTIFY_EX, 2};
    FrameNotify(Child(PVP_ITEM_CODE_PAGES), CTL_PAGE_NOTIFY_PAGE, uintptr_t(&other), nullptr);
    // Looks at a tab that is neither the showing one nor the sender. With tab 3 showing, the
    // sender is 4 and the tab checked is 5, which must still hold colour 5 and not 2.
    EXPECT_EQ(GmCtlColorPickGetSelection(FrameGetChild(Tab((current + 2) % 8), PVP_ITEM_TAB_CODE_PICKER)), 5);
}

TEST_F(PvpItemCreateTest, UpgradeListsShowUnlockedThenLockedBySortKey) {
    Open();
    Choose(List(0, PVP_ITEM_TAB_CODE_BASE), m_sword);
    std::vector<uint32_t> order;
    // Hilts 1 and 2 carry the masks of other lists and are absent. The locked hilt has the lower
    // key, 1 against 3, yet comes last, because the lock is compared before the key.
    FrameSend(List(0, PVP_ITEM_TAB_CODE_UPGRADE1), PVP_ITEM_LIST_MSG_GET_ORDER, nullptr, &order);
    // Entry 0 has no key of its own (0), then hilt 0 (key 3), then the locked one.
    EXPECT_EQ(order, (std::vector<uint32_t>{m_hilts[0], m_hilts[3]}));
}

}  // namespace
