// The merchant's pages over a fake item client: what the buy page's chooser
// offers and what a purchase sends, prices no gold can pay, the sell page's
// confirmation and the quantity it sends, the refusal box and success
// sound, and the inventory pane's groups and selection rule.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlSendMsg.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnInventory.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnPrice.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Drives whole buy and sell pages through frame messages and checks what they show and what
// reaches the fake item client. The base fixture makes a parent frame and two items, builds a page
// from a VendorService, and leaves the test to pick an item, press buttons and read
// m_world.requests, m_world.sounds or m_world.prefs. The sell fixture adds a bag whose group is
// switched on, with helpers that act on the inventory pane. World data is filled in before the
// page is made; later changes are announced to the page by broadcast.
constexpr uint32_t kSword = 10, kArrows = 11;

class VnPagesTest : public CtlTest {
protected:
    // The base set-up runs first, then the texts, then the parent frame; TearDown undoes them in
    // reverse. Both items are worth 10, so at the factor 1.5 used below one unit costs 10 x 1.5 x
    // 2 = 30 gold.
    void SetUp() override {
        CtlTest::SetUp();
        m_texts = std::make_unique<CtlTestTexts>();
        m_parent = MakeParent({0, 0}, {560, 540});
        Item(kSword, 10, 0);
        Item(kArrows, 10, VN_ITEM_FLAG_STACKABLE);
    }
    void TearDown() override {
        // Destroying the parent takes any page still under it along, while the texts are still
        // loaded. The validity check covers a set-up that stopped before the frame was made.
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        m_texts.reset();
        CtlTest::TearDown();
    }
    // Creates the item or overwrites its value, flags, type and quantity; equipSlot is left as it
    // was. The returned reference lets a caller set the rest, as the sell tests do for bag items
    // and equipped ones.
    VnFakeItem& Item(uint32_t id, uint32_t value, uint32_t flags, uint32_t quantity = 1) {
        VnFakeItem& item = m_world.items[id];
        item.data.value = value;
        item.data.flags = flags;
        item.data.type = 2;
        item.quantity = quantity;
        return item;
    }
    // The service is a local passed by address, so it is valid only while FrameCreate runs. It
    // points at the ids in m_offered, a member, so that array outlives the call until the next
    // MakeBuy replaces it.
    FrameId MakeBuy(float factor, std::vector<uint32_t> items = {kSword, kArrows}) {
        m_offered = items;
        const VendorService service{CHAR_TRANSACTION_BUY, 77, 0, 1, factor, uint32_t(m_offered.size()),
                                    m_offered.data()};
        return FrameCreate(m_parent, 0, 0, VnBuyProc, reinterpret_cast<uintptr_t>(&service), nullptr);
    }
    // Selling carries no list of offered items, hence the count of 0 and the null pointer; what
    // can be sold comes from the bags in m_world.
    FrameId MakeSell() {
        const VendorService service{CHAR_TRANSACTION_SELL, 77, 0, 1, 1.0f, 0, nullptr};
        return FrameCreate(m_parent, 0, 0, VnSellProc, reinterpret_cast<uintptr_t>(&service), nullptr);
    }
    static FrameId Chooser(FrameId detail, uint32_t code) { return FrameGetChild(detail, code); }
    // Leaves the chooser standing at its maximum, so any check of the starting quantity has to
    // come before this call.
    static uint32_t Maximum(FrameId chooser) {
        // The maximum shows as the value after asking for more than any.
        FrameSend(chooser, VN_QUANTITY_MSG_SET_VALUE, reinterpret_cast<void*>(uintptr_t(0xFFFFFFFF)), nullptr);
        return VnQuantityGet(chooser);
    }
    static void Click(FrameId button) { FrameSend(button, CTL_BTN_MSG_CLICK, nullptr, nullptr); }

    // Stands in for the item client: tests write items, bags, gold and preferences here and read
    // back the requests and sounds the pages cause.
    VnFakeWorld m_world;
    // Held by pointer so that the texts can be made after CtlTest::SetUp and released before
    // CtlTest::TearDown.
    std::unique_ptr<CtlTestTexts> m_texts;
    FrameId m_parent = 0;
    std::vector<uint32_t> m_offered;
};

TEST_F(VnPagesTest, TheBuyChooserOffersWhatTheGoldAffords) {
    struct Case {
        uint32_t item, gold, largest;
        bool shown, affordable;
    };
    // At 30 gold a unit, 95 pays for 3; 1000 pays for 33, which the sword's cap cuts to 10 and the
    // stackable arrows keep; 10000 would pay for 333, cut to 250. With 29 the quantity stays at 1,
    // the chooser is hidden and buying is disabled.
    const Case cases[] = {
        {kSword, 95, 3, true, true},     {kSword, 1000, 10, true, true},  {kArrows, 1000, 33, true, true},
        {kArrows, 10000, 250, true, true}, {kSword, 29, 1, false, false},
    };
    // Gold is set before the page is made, so no gold broadcast is needed, and the page is
    // destroyed at the end so that the next case starts with nothing selected.
    for (const Case& c : cases) {
        m_world.gold = c.gold;
        const FrameId page = MakeBuy(1.5f);
        CtlFrameListSelectItem(VnBuyGetList(page), c.item);
        const FrameId detail = FrameGetChild(page, VN_BUY_CODE_DETAIL);
        EXPECT_TRUE(FrameIsShown(detail));
        const FrameId chooser = Chooser(detail, VN_ITEM_CODE_SELL_QUANTITY);
        EXPECT_EQ(VnQuantityGet(chooser), 1u) << "a new item starts at 1";
        EXPECT_EQ(FrameIsShown(chooser), c.shown) << c.gold;
        EXPECT_EQ(FrameIsEnabled(FrameGetChild(page, VN_BUY_CODE_BUY)), c.affordable) << c.gold;
        EXPECT_EQ(Maximum(chooser), c.largest) << c.item << " " << c.gold;
        FrameDestroy(page);
    }
}

TEST_F(VnPagesTest, APurchaseSendsTheExactCostAndTheQuantity) {
    m_world.gold = 95;
    const FrameId page = MakeBuy(1.5f);
    CtlFrameListSelectItem(VnBuyGetList(page), kSword);
    const FrameId detail = FrameGetChild(page, VN_BUY_CODE_DETAIL);
    const FrameId spinner = FrameGetChild(Chooser(detail, VN_ITEM_CODE_SELL_QUANTITY), VN_QUANTITY_CODE_SPINNER);
    // Five steps up from 1 would reach 6, but 95 gold pays for only 3, so the extra clicks must
    // leave the quantity alone.
    for (int i = 0; i < 5; ++i)
        FrameNotify(FrameGetChild(spinner, UI_SPINNER_CODE_UP), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    uint32_t gold = 0;
    FrameSend(FrameGetChild(detail, VN_ITEM_CODE_GOLD), VN_GOLD_MSG_GET, nullptr, &gold);
    EXPECT_EQ(gold, 90u) << "three at 30 each; the chooser stops at 3";
    Click(FrameGetChild(page, VN_BUY_CODE_BUY));
    ASSERT_EQ(m_world.requests.size(), 1u);
    const VnFakeRequest& r = m_world.requests[0];
    EXPECT_EQ(r.kind, CHAR_TRANSACTION_BUY);
    // The first half of a request is what the player gives and the second what the player
    // receives: here 90 gold against three swords. The sell test expects the mirror image.
    EXPECT_EQ(r.firstValue, 90u);
    EXPECT_TRUE(r.firstItems.empty());
    EXPECT_EQ(r.secondValue, 0u);
    EXPECT_EQ(r.secondItems, (std::vector<uint32_t>{kSword}));
    EXPECT_EQ(r.secondQuantities, (std::vector<uint32_t>{3}));

    // Refused for want of gold: the box of reason 3; then a completed one sounds.
    CharMsgKindValue refused{CHAR_TRANSACTION_BUY, 3};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &refused, nullptr);
    EXPECT_TRUE(FrameGetChild(page, VN_BUY_CODE_BOX));
    Click(FrameGetChild(page, VN_BUY_CODE_BUY));
    CharMsgByte done{CHAR_TRANSACTION_BUY};
    FrameBroadcast(UI_MSG_TRANSACTION_DONE, &done, nullptr);
    // Comparing the whole list also proves that the refusal before it played no sound through the
    // item client.
    EXPECT_EQ(m_world.sounds, (std::vector<uint32_t>{VN_SOUND_BUY}));
}

TEST_F(VnPagesTest, FactorsWithoutAPriceDisableBuyingAndSendNothing) {
    Item(kSword, 0xFFFFFFFF, 0);
    m_world.gold = 0xFFFFFFFF;
    // NaN and -1 are refused as factors. 1e30 is a valid float, but multiplied by a value of about
    // 4.29e9 it passes the largest float and becomes infinite. Gold is at its maximum, so a
    // shortage cannot be what disables the button.
    for (float factor : {std::numeric_limits<float>::quiet_NaN(), -1.0f, 1e30f}) {
        const FrameId page = MakeBuy(factor, {kSword, 9999});  // 9999: unknown to the item client
        EXPECT_FALSE(CtlFrameListGetItemFrameId(VnBuyGetList(page), 9999));
        CtlFrameListSelectItem(VnBuyGetList(page), kSword);
        const FrameId buy = FrameGetChild(page, VN_BUY_CODE_BUY);
        EXPECT_FALSE(FrameIsEnabled(buy)) << factor;
        Click(buy);
        // Notifying directly goes round the disabled button, so the page's own handling of the
        // click has to refuse the purchase too.
        FrameNotify(buy, CTL_BTN_NOTIFY_CLICK, 0, nullptr);  // even a click that gets through
        EXPECT_TRUE(m_world.requests.empty()) << factor;
        FrameDestroy(page);
    }
}

TEST_F(VnPagesTest, MoreGoldEnablesBuyingWithoutANewSelection) {
    m_world.gold = 20;
    const FrameId page = MakeBuy(1.5f);
    CtlFrameListSelectItem(VnBuyGetList(page), kSword);
    const FrameId buy = FrameGetChild(page, VN_BUY_CODE_BUY);
    EXPECT_FALSE(FrameIsEnabled(buy));
    m_world.gold = 100;
    // The broadcast carries the inventory's number and then the new amount. The fake's gold is
    // changed to the same 100 first, so the page finds one answer whichever of the two it uses.
    uint32_t gold[2] = {m_world.inventory, 100};
    FrameBroadcast(ITEM_BROADCAST_GOLD, gold, nullptr);
    EXPECT_TRUE(FrameIsEnabled(buy));
    // 100 gold still covers a sword at 30, so buying is disabled here by the missing selection and
    // not by the price.
    CtlFrameListClearSelection(VnBuyGetList(page));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(page, VN_BUY_CODE_DETAIL)));
    EXPECT_FALSE(FrameIsEnabled(buy));
}

class VnSellTest : public VnPagesTest {
protected:
    // Bag 0 needs a bag item in its slot, and preference 61 is the one that keeps its group
    // switched on; with the group on, the tests can pick items from bag 0 at once.
    void SetUp() override {
        VnPagesTest::SetUp();
        m_world.bagItems[0] = 500;
        Item(500, 0, 0).data.type = VN_ITEM_TYPE_BAG;
        m_world.prefs[61] = true;
    }
    FrameId Pane(FrameId page) { return FrameGetChild(page, VN_SELL_CODE_INVENTORY); }
    // The item's group has to be switched on beforehand. The assertion ends only this helper, not
    // the calling test, so a missing entry is reported while the test runs on with the old
    // selection.
    void Select(FrameId page, uint32_t bag, uint32_t item) {
        const FrameId list = VnPlayerInventoryGetGroupList(Pane(page), bag);
        const FrameId entry = CtlFrameListGetItemFrameId(list, item);
        ASSERT_TRUE(entry) << item;
        FrameNotify(entry, VN_ITEM_NOTIFY_CLICK, 0, nullptr);
    }
    // The fixture switches on bag 0 alone, so tests that need worn items call this first. The
    // checked state is set and then reported by hand, since the pane acts on the notification.
    void EquippedGroupOn(FrameId page) {
        const FrameId bags = FrameGetChild(Pane(page), VN_INVENTORY_CODE_BAGS);
        const FrameId button = FrameGetChild(bags, VN_BAG_EQUIPPED);
        CtlBtnSetChecked(button, true);
        FrameNotify(button, CTL_BTN_NOTIFY_CHECKED, 0, nullptr);
    }
};

TEST_F(VnSellTest, EquippedAndMarkedItemsAreConfirmedAndCancellingSendsNothing) {
    // A worn item is recorded twice, in its own equipSlot and in the world's equippedItems, and
    // the two have to agree.
    Item(20, 40, 0).equipSlot = 2;
    // 0x10 is one of the two bits in VN_ITEM_FLAG_CONFIRM_SALE (0x20010); one of them is enough to
    // ask for confirmation.
    Item(21, 40, 0x10);
    Item(22, 40, 0);
    m_world.equippedItems[2] = 20;
    m_world.bags[0] = {21, 22};
    const FrameId page = MakeSell();
    EquippedGroupOn(page);
    for (uint32_t item : {20u, 21u}) {
        Select(page, item == 20 ? VN_BAG_EQUIPPED : 0, item);
        Click(FrameGetChild(page, VN_SELL_CODE_SELL));
        const FrameId dialog = FrameGetChild(page, VN_SELL_CODE_CONFIRM);
        ASSERT_TRUE(dialog) << item;
        EXPECT_TRUE(m_world.requests.empty());
        FrameNotify(dialog, DLG_MSG_NOTIFY_NO, 0, nullptr);
        EXPECT_FALSE(FrameGetChild(page, VN_SELL_CODE_CONFIRM));
        EXPECT_TRUE(m_world.requests.empty()) << item;
    }
    // Item 21 is still selected after its sale was cancelled, so the same button asks again, and
    // this time the answer is yes.
    Click(FrameGetChild(page, VN_SELL_CODE_SELL));
    FrameNotify(FrameGetChild(page, VN_SELL_CODE_CONFIRM), DLG_MSG_NOTIFY_YES, 0, nullptr);
    ASSERT_EQ(m_world.requests.size(), 1u);
    EXPECT_EQ(m_world.requests[0].firstItems, (std::vector<uint32_t>{21}));
    Select(page, 0, 22);
    Click(FrameGetChild(page, VN_SELL_CODE_SELL));
    EXPECT_FALSE(FrameGetChild(page, VN_SELL_CODE_CONFIRM)) << "a plain item goes at once";
    EXPECT_EQ(m_world.requests.size(), 2u);
}

TEST_F(VnSellTest, AStackIsOfferedWholeAndPartOfItGoesOutWithItsQuantity) {
    // The stackable flag shares no bit with the confirmation mask, so this stack is sold without a
    // dialog.
    Item(30, 3, VN_ITEM_FLAG_STACKABLE, 250);
    Item(31, 5, 0, 1);
    Item(32, 0, 0, 1);
    m_world.bags[0] = {30, 31, 32};
    const FrameId page = MakeSell();
    Select(page, 0, 30);
    const FrameId detail = FrameGetChild(page, VN_SELL_CODE_DETAIL);
    const FrameId chooser = Chooser(detail, VN_ITEM_CODE_SELL_QUANTITY);
    EXPECT_TRUE(FrameIsShown(chooser));
    EXPECT_EQ(VnQuantityGet(chooser), 250u);
    // Setting the text does not stand for typing by itself; the change notification that follows
    // makes the chooser read it.
    CtlEditSetText(FrameGetChild(chooser, VN_QUANTITY_CODE_EDIT), u"100");
    FrameNotify(FrameGetChild(chooser, VN_QUANTITY_CODE_EDIT), CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    uint32_t gold = 0;
    FrameSend(FrameGetChild(detail, VN_ITEM_CODE_GOLD), VN_GOLD_MSG_GET, nullptr, &gold);
    // Selling pays the plain value, 100 x 3, without the factor and doubling that buying applies.
    EXPECT_EQ(gold, 300u);
    Click(FrameGetChild(page, VN_SELL_CODE_SELL));
    ASSERT_EQ(m_world.requests.size(), 1u);
    const VnFakeRequest& r = m_world.requests[0];
    EXPECT_EQ(r.kind, CHAR_TRANSACTION_SELL);
    EXPECT_EQ(r.firstValue, 0u);
    EXPECT_EQ(r.firstItems, (std::vector<uint32_t>{30}));
    EXPECT_EQ(r.firstQuantities, (std::vector<uint32_t>{100}));
    EXPECT_EQ(r.secondValue, 300u);
    EXPECT_TRUE(r.secondItems.empty());

    Select(page, 0, 31);
    EXPECT_FALSE(FrameIsShown(chooser)) << "a single item shows no chooser";
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(page, VN_SELL_CODE_SELL)));
    Select(page, 0, 32);
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(page, VN_SELL_CODE_SELL))) << "worth nothing";

    CharMsgKindValue refused{CHAR_TRANSACTION_SELL, 9};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &refused, nullptr);
    EXPECT_TRUE(FrameGetChild(page, VN_SELL_CODE_BOX));
}

TEST_F(VnSellTest, RemovingTheSelectedItemSelectsTheNextThenThePreviousThenNothing) {
    m_world.bagItems[1] = 501;
    Item(501, 0, 0).data.type = VN_ITEM_TYPE_BAG;
    m_world.prefs[62] = true;
    for (uint32_t id : {40u, 41u, 42u, 43u})
        Item(id, 5, 0);
    // Two groups are needed to show the order: the search for a neighbour goes forward through bag
    // 0 and on into bag 1 before it turns back.
    m_world.bags[0] = {40, 41, 42};
    m_world.bags[1] = {43};
    const FrameId page = MakeSell();
    const FrameId pane = Pane(page);
    EXPECT_EQ(VnPlayerInventoryGetSelected(pane), 40u) << "the first shown item";
    Select(page, 0, 41);
    // The fake's bags are not changed, so the pane has to take the removal from the message
    // itself: inventory, item, bag and a last word of 0.
    auto remove = [&](uint32_t bag, uint32_t item) {
        uint32_t words[4] = {m_world.inventory, item, bag, 0};
        FrameBroadcast(UI_MSG_ITEM_REMOVED, words, nullptr);
    };
    remove(0, 41);
    EXPECT_EQ(VnPlayerInventoryGetSelected(pane), 42u);
    remove(0, 42);
    EXPECT_EQ(VnPlayerInventoryGetSelected(pane), 43u) << "into the next group";
    remove(1, 43);
    EXPECT_EQ(VnPlayerInventoryGetSelected(pane), 40u) << "back round to the last shown before it";
    remove(0, 40);
    EXPECT_EQ(VnPlayerInventoryGetSelected(pane), 0u);
    // The page follows the pane: once nothing is selected, the detail goes away as well.
    EXPECT_FALSE(FrameIsShown(FrameGetChild(page, VN_SELL_CODE_DETAIL)));
    // Another inventory's broadcast changes nothing.
    uint32_t other[4] = {m_world.inventory + 1, 40, 0, 0};
    FrameBroadcast(UI_MSG_ITEM_ADDED, other, nullptr);
    EXPECT_EQ(VnPlayerInventoryGetSelected(pane), 0u);
}

TEST_F(VnSellTest, GroupsOffClearTheSelectionBagsNeverJoinTheEquippedAndEmptyHeadingsSaySo) {
    Item(50, 5, 0);
    m_world.bags[0] = {50};
    const FrameId page = MakeSell();
    const FrameId pane = Pane(page);
    EXPECT_EQ(VnPlayerInventoryGetSelected(pane), 50u);
    const FrameId bag0 = FrameGetChild(FrameGetChild(pane, VN_INVENTORY_CODE_BAGS), 0);
    // Bag 0 is the only group switched on, so unchecking it leaves no group to take a selection
    // from.
    CtlBtnSetChecked(bag0, false);
    FrameNotify(bag0, CTL_BTN_NOTIFY_UNCHECKED, 0, nullptr);
    EXPECT_EQ(VnPlayerInventoryGetSelected(pane), 0u) << "all groups off";
    EXPECT_FALSE(m_world.prefs[61]) << "the choice is kept";
    EXPECT_FALSE(FrameIsShown(FrameGetChild(page, VN_SELL_CODE_DETAIL)));

    // Item 500 has the bag type, which is what must keep it out of the equipped group although the
    // message reports it as equipped.
    uint32_t equipped[4] = {m_world.inventory, 500, 0, 1};  // the bag item itself
    FrameBroadcast(UI_MSG_ITEM_EQUIPPED, equipped, nullptr);
    EXPECT_FALSE(CtlFrameListGetItemFrameId(VnPlayerInventoryGetGroupList(pane, VN_BAG_EQUIPPED), 500));

    // The equipped group, once on, is empty: its heading wraps the plain one in 1041.
    EquippedGroupOn(page);
    const FrameId outer = CtlViewGetContentFrame(FrameGetChild(pane, VN_INVENTORY_CODE_LIST));
    const FrameId heading = CtlFrameListGetItemFrameId(outer, 0);
    const std::u16string plain = TextEncodeId(1042);
    // The coded forms are compared, so the check depends on the text ids and their nesting and not
    // on any wording.
    EXPECT_EQ(CtlTextGetCodedText(heading),
              std::u16string(TextEncode(1041, {TextParam::Coded(TEXT_PARAM_CODED1, plain.c_str())})));
    // Bags 0 and 1 use preferences 61 and 62, but type 4 maps to 79 and not to 65, so the number
    // cannot be had by adding the type to 61. Type 5 gives PREF_FLAGS.
    EXPECT_EQ(VnBagTypeToPref(4), 79u);
    EXPECT_EQ(VnBagTypeToPref(5), PREF_FLAGS);
}

}  // namespace
