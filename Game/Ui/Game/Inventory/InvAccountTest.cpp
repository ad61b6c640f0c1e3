// The account storage window opened on its registry row with the view's
// record: unlocked, locked and placeholder panes, the material storage's
// page, a storage without bags, the remembered page, and the gold buttons:
// exactly 1 moved at once, a full character that cannot withdraw, and an
// amount that arrives after the gold changed, held to what can move.
#include "Game/Ui/Game/Inventory/InvAccount.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlPage.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Hud/GmSplit.h"
#include "Game/Ui/Game/Inventory/InvAccountRules.h"
#include "Game/Ui/Game/Inventory/InvAccountTab.h"
#include "Game/Ui/Game/Inventory/InvSlot.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Ui/Game/Inventory/InvBag.h"
#include "Game/Ui/Game/Inventory/InvRegistryTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

namespace {

// Opens the storage window over the fixture's world and checks its pages, gold buttons and tabs.
// Each test first puts bags, gold or a remembered page into m_world and then calls Open, which
// stores m_window for the other helpers, so those need Open to have run. After that the tests act
// through notifications, broadcasts and drag messages, and read the result from the frames or from
// m_world.Take(), which returns the logged requests and empties the log.
class InvAccountTest : public InvRegistryTest {
protected:
    void SetUp() override {
        InvRegistryTest::SetUp();
        // Bits 1 and 2 are two owned regions, and one more pane comes on top, so the tests start
        // from 3 unlocked panes.
        m_world.allowedMask = 0x7;
        MakeView();
    }
    // Bags(3) fills bag slots 7, 8 and 9 with the bag items 200, 201 and 202, the slots that panes
    // 0 to 2 show.
    void Bags(uint32_t count) {
        m_world.storageBags = count;
        for (uint32_t i = 0; i < count; ++i)
            m_world.AddBag(INV_ACCOUNT_BAG_FIRST + i, 200 + i, 25);
    }
    FrameId Open(uint32_t materials, uint32_t extra) {
        const InvAccountCreate record = {100, materials, extra};
        m_window = DialogShow(m_view, GM_WINDOW_INV_ACCOUNT, true, uintptr_t(&record));
        Pass();
        return m_window;
    }
    FrameId Pages() { return FrameGetChild(m_window, INV_ACCOUNT_CODE_PAGES); }
    // "code" for an enabled page, "-code" for a disabled one, in order.
    std::vector<int32_t> PageStates() {
        std::vector<int32_t> states;
        // The 100 keeps a disabled page 0 apart from an enabled one: it is listed as -100, and a
        // disabled page 3 as -103. A code without a page frame is left out of the list altogether.
        for (int32_t code = 0; code <= int32_t(INV_ACCOUNT_PAGE_MATERIALS); ++code)
            if (CtlPageGetPageFrame(Pages(), code))
                states.push_back(CtlPageIsPageEnabled(Pages(), code) ? code : -code - 100);
        return states;
    }
    void Press(uint32_t code) { FrameNotify(FrameGetChild(m_window, code), CTL_BTN_NOTIFY_CLICK, 0, nullptr); }
    bool Enabled(uint32_t code) { return FrameIsEnabled(FrameGetChild(m_window, code)); }
    // The world changes before the broadcast, so a handler that reads it finds the new amounts.
    // The message itself carries just the character's gold; the stored gold can be had from the
    // world alone.
    void Gold(uint32_t carried, uint32_t stored) {
        m_world.gold = carried;
        m_world.storageGold = stored;
        uint32_t words[2] = {1, carried};
        FrameBroadcast(ITEM_MSG_GOLD, words, nullptr);
    }
    FrameId m_window = 0;
};

TEST_F(InvAccountTest, ThreeUnlockedPanesOfFourteenAndTheMaterials) {
    Bags(14);
    ASSERT_TRUE(Open(1, 0));
    EXPECT_TRUE(FrameHasClass(m_window, InvAccountProc));
    EXPECT_EQ(InvAccountGetUnlocked(m_window), 3u);
    std::vector<int32_t> expected = {0, 1, 2};
    for (int32_t code = 3; code < 14; ++code)
        expected.push_back(-code - 100);
    expected.push_back(14);
    EXPECT_EQ(PageStates(), expected);
    // Pane 2 shows bag slot 2 + 7 = 9.
    EXPECT_EQ(InvBagGetBag(CtlPageGetPageFrame(Pages(), 2)), 9u);
    EXPECT_EQ(InvBagGetBag(CtlPageGetPageFrame(Pages(), 14)), 5u);
    EXPECT_EQ(InvAccountTabOf(3, 3, false).dimmed, true);
}

TEST_F(InvAccountTest, FewerBagsLeaveLockedPlaceholdersAndNoMaterialsWithoutThem) {
    Bags(2);
    m_world.storagePage = 14;  // remembered, but there is no material storage
    m_world.boughtPanes = 2;
    Open(0, 2);
    // Three base panes, two bought ones and the extra pane make 6. The extra value passed is 2 and
    // still adds a single pane.
    EXPECT_EQ(InvAccountGetUnlocked(m_window), 6u);
    std::vector<int32_t> expected = {0, 1};
    for (int32_t code = 2; code < 14; ++code)
        expected.push_back(-code - 100);  // placeholders are never enabled
    EXPECT_EQ(PageStates(), expected);
    // Pane 5 is the last of the six unlocked ones, but with only two bags it is a placeholder all
    // the same.
    ASSERT_TRUE(CtlPageGetPageFrame(Pages(), 5));
    EXPECT_EQ(InvBagGetBag(CtlPageGetPageFrame(Pages(), 5)), INV_BAG_NONE);  // no bag of its own
}

TEST_F(InvAccountTest, ZeroStorageBagsOpenTheMaterialsAndTheGoldOnly) {
    // Bags is not called here, so panes 0 to 13 get no page frames at all, not even the
    // placeholders that the two-bag case has.
    Open(1, 0);
    ASSERT_TRUE(m_window);
    EXPECT_EQ(PageStates(), (std::vector<int32_t>{14}));
    EXPECT_TRUE(FrameGetChild(m_window, INV_ACCOUNT_CODE_GOLD));
    EXPECT_FALSE(TakeLog("no storage bags").empty());
}

TEST_F(InvAccountTest, ChoosingAPageIsRemembered) {
    Bags(3);
    m_world.storagePage = 1;
    Open(1, 0);
    EXPECT_EQ(CtlPageGetCurrent(Pages()), 1);
    FrameNotify(Pages(), CTL_PAGE_NOTIFY_SELECT, 2, nullptr);
    // Just the choice of page 2 is logged; opening on the remembered page 1 sends no request of
    // its own.
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"storage page 2"}));
}

TEST_F(InvAccountTest, OneGoldThatFitsMovesAtOnceAndAFullCharacterCannotWithdraw) {
    Bags(1);
    m_world.gold = 5;
    m_world.storageGold = 999999;
    Open(1, 0);
    EXPECT_TRUE(Enabled(INV_ACCOUNT_CODE_DEPOSIT));
    // The storage holds at most 1000000, so of the 5 carried only 1 fits. With a single possible
    // amount there is nothing to ask, and the move goes out without the amount dialog.
    Press(INV_ACCOUNT_CODE_DEPOSIT);
    EXPECT_FALSE(FrameGetChild(m_window, INV_ACCOUNT_CODE_DEPOSIT_AMOUNT));
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"gold move 4 1000000"}));
    Gold(100000, 500);
    EXPECT_FALSE(Enabled(INV_ACCOUNT_CODE_WITHDRAW));
    // One below the character's limit of 100000 leaves room for 1, which is enough to enable the
    // button again.
    Gold(99999, 500);
    EXPECT_TRUE(Enabled(INV_ACCOUNT_CODE_WITHDRAW));
    Gold(0, 1000000);
    EXPECT_FALSE(Enabled(INV_ACCOUNT_CODE_DEPOSIT));
}

TEST_F(InvAccountTest, AnAmountThatArrivesAfterTheGoldChangedIsHeldToWhatCanMove) {
    Bags(1);
    m_world.gold = 100;
    m_world.storageGold = 0;
    Open(1, 0);
    Press(INV_ACCOUNT_CODE_DEPOSIT);
    const FrameId ask = FrameGetChild(m_window, INV_ACCOUNT_CODE_DEPOSIT_AMOUNT);
    ASSERT_TRUE(ask);
    EXPECT_TRUE(FrameHasClass(ask, GmGoldSplitProc));
    Gold(30, 0);  // spent meanwhile: 100 would wrap the carried gold
    FrameNotify(ask, GM_SPLIT_NOTIFY_CHOSEN, 100, nullptr);
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"gold move 0 30"}));
    // The same dialog answers 100 once more, now with no gold carried: the amount is held to 0,
    // which counts as no move.
    Gold(0, 30);
    FrameNotify(ask, GM_SPLIT_NOTIFY_CHOSEN, 100, nullptr);
    EXPECT_TRUE(m_world.Take().empty());  // nothing can move: nothing is sent
    Press(INV_ACCOUNT_CODE_WITHDRAW);
    const FrameId back = FrameGetChild(m_window, INV_ACCOUNT_CODE_WITHDRAW_AMOUNT);
    ASSERT_TRUE(back);
    // The withdrawal was asked for with 30 stored. Only 10 are left when the answer of 30 arrives,
    // so 10 move and the storage ends at 0 without wrapping.
    Gold(0, 10);
    FrameNotify(back, GM_SPLIT_NOTIFY_CHOSEN, 30, nullptr);
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"gold move 10 0"}));
}

TEST_F(InvAccountTest, AnItemHeldOverATabOpensItsPaneAndDroppedOnItGoesIn) {
    Bags(3);
    m_world.AddBag(0, 50, 5);
    m_world.Put(0, 0, 70, 2);
    m_world.Put(0, 1, 71, 2, 5);
    m_world.Put(0, 2, 72, 11);
    // Only item 72 gets a material kind, so the material tab takes it and refuses 70. The kind 3
    // returns as the place in its logged move.
    m_world.materialKinds[72] = 3;
    m_world.Listen();
    Open(1, 0);
    auto tab = [this](uint32_t page) { return FrameGetChild(Pages(), uint32_t(~int32_t(page))); };
    auto over = [&](uint32_t page, uint32_t code, uint32_t item) {
        // Starting at -1 tells a tab that never answered from one that refused with 0.
        int32_t result = -1;
        FrameDragRec rec = {0, 0, code, &item, 0, &result, 0, 0};
        FrameSendSys(tab(page), FRAME_MSG_DRAG_OVER, &rec, nullptr);
        return result;
    };
    auto drop = [&](uint32_t page, uint32_t item, uint32_t mods) {
        int32_t result = 0;
        FrameDragRec rec = {0, 0, INV_DRAG_ITEM, &item, 0, &result, mods, 0};
        FrameSendSys(tab(page), FRAME_MSG_DROP, &rec, nullptr);
    };
    ASSERT_TRUE(tab(1));
    EXPECT_EQ(over(1, INV_DRAG_ITEM, 70), 5);
    EXPECT_EQ(over(1, INV_DRAG_BAG, 70), 0);
    EXPECT_EQ(over(1, INV_DRAG_ITEM, 99), 0);  // not held
    EXPECT_EQ(over(14, INV_DRAG_ITEM, 70), 0);  // no material
    EXPECT_EQ(over(14, INV_DRAG_ITEM, 72), 5);

    EXPECT_EQ(CtlPageGetCurrent(Pages()), 0);
    // The tab only checks this pointer for null, so any non-null value can stand for a drag over
    // it.
    FrameSendSys(tab(1), FRAME_MSG_DRAG_TARGET, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    Advance(0.3f);
    EXPECT_EQ(CtlPageGetCurrent(Pages()), 0);
    // 0.3 seconds fall short of the 0.5 second hold; the second step brings the total to 0.6 and
    // passes it.
    Advance(0.3f);
    EXPECT_EQ(CtlPageGetCurrent(Pages()), 1);  // held half a second: the pane opens

    // A plain drop moves the item without turning the page, so page 1 stays current.
    drop(2, 70, 0);
    EXPECT_EQ(CtlPageGetCurrent(Pages()), 1);
    drop(2, 71, FRAME_MOD_SHIFT);  // a split opens the pane first
    EXPECT_EQ(CtlPageGetCurrent(Pages()), 2);
    drop(14, 72, 0);
    drop(14, 70, 0);  // no material: refused
    drop(5, 70, 0);   // a locked pane: nothing
    // A move lists the item, bag, slot and split flag. Page 2 is bag 9, and 255 leaves the slot
    // open, as a pane takes the item in any free one. "storage page 2" standing before the move of
    // 71 shows that the split opened the pane first, and the last two drops add no entry.
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"storage page 1", "MOVE 70 9 255 0", "storage page 2",
                                                        "MOVE 71 9 255 1", "MOVE 72 5 3 0"}));
}

}  // namespace
