// The customizer's page over a fake item client: which items its pane
// lists, when the customize button is enabled (a bound item never, short
// gold until gold arrives), what a binding sends, and its replies.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnInventory.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Drives a real page over VnFakeWorld and checks what a player would see and what gets sent. SetUp
// fills one bag with six items that differ in flags, quantity and mark, and each test sets the
// gold before it builds the page with MakePage. Selections, gold and replies are then fed in as
// the notices and broadcasts the page listens to.
constexpr uint32_t kPrice = 250;
// The order in the bag matters: kBlade comes first, so it is the item the page starts with.
constexpr uint32_t kBlade = 60, kBound = 61, kPair = 62, kBoundPair = 63, kPlainKind = 64, kPlainFlag = 65;

class VnCustomizeTest : public CtlTest {
protected:
    // The bag item 500 is set up before the contents of bag 0, and its type replaces the one Item
    // gave it.
    void SetUp() override {
        CtlTest::SetUp();
        m_texts = std::make_unique<CtlTestTexts>();
        m_parent = MakeParent({0, 0}, {560, 540});
        m_world.bagItems[0] = 500;
        Item(500, 0).data.type = VN_ITEM_TYPE_BAG;
        m_world.prefs[61] = true;
        Item(kBlade, VN_ITEM_FLAG_CUSTOMIZABLE);
        // Carries the mark that IsCustomized reads, so it is listed but cannot be bound again.
        Item(kBound, VN_ITEM_FLAG_CUSTOMIZABLE).detailMark = true;
        Item(kPair, VN_ITEM_FLAG_CUSTOMIZABLE).quantity = 2;
        VnFakeItem& boundPair = Item(kBoundPair, VN_ITEM_FLAG_CUSTOMIZABLE);
        boundPair.quantity = 2;
        boundPair.detailMark = true;
        Item(kPlainKind, 0);
        // Has the customizable flag and still must not be listed, which puts canCustomize to the
        // test and not just the flag check.
        Item(kPlainFlag, VN_ITEM_FLAG_CUSTOMIZABLE | ITEM_FLAG_PLAIN);
        m_world.bags[0] = {kBlade, kBound, kPair, kBoundPair, kPlainKind, kPlainFlag};
    }
    // The frames go first, while the texts, the fake world and the base fixture they may use still
    // exist.
    void TearDown() override {
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        m_texts.reset();
        CtlTest::TearDown();
    }
    // Overwrites flags, type and value, so a test that wants another type must set it after this
    // call, as SetUp does for the bag.
    VnFakeItem& Item(uint32_t id, uint32_t flags) {
        VnFakeItem& item = m_world.items[id];
        item.data.flags = flags;
        item.data.type = 2;
        item.data.value = 10;
        return item;
    }
    // The service record is a local, so the page may rely on it only during FrameCreate. The price
    // reaches the page as the record's value.
    FrameId MakePage() {
        const VendorService service{CHAR_TRANSACTION_CUSTOMIZE, 77, kPrice, 1, 1.0f, 0, nullptr};
        m_page = FrameCreate(m_parent, 0, 0, VnCustomizeProc, reinterpret_cast<uintptr_t>(&service), nullptr);
        return m_page;
    }
    FrameId Pane() const { return FrameGetChild(m_page, VN_CUSTOMIZE_CODE_INVENTORY); }
    FrameId Button() const { return FrameGetChild(m_page, VN_CUSTOMIZE_CODE_CUSTOMIZE); }
    FrameId Entry(uint32_t item) const { return CtlFrameListGetItemFrameId(VnPlayerInventoryGetGroupList(Pane(), 0), item); }
    bool Listed(uint32_t item) const { return CtlFrameListIsItemShown(VnPlayerInventoryGetGroupList(Pane(), 0), item); }
    // ASSERT_TRUE leaves only this helper on failure; the calling test goes on.
    void Select(uint32_t item) {
        const FrameId entry = Entry(item);
        ASSERT_TRUE(entry) << item;
        FrameNotify(entry, VN_ITEM_NOTIFY_CLICK, 0, nullptr);
    }
    // The world's gold is set before the broadcast because the entries read it from there and not
    // from the words sent.
    void GoldArrives(uint32_t gold) {
        m_world.gold = gold;
        uint32_t words[2] = {m_world.inventory, gold};
        FrameBroadcast(ITEM_BROADCAST_GOLD, words, nullptr);
    }

    VnFakeWorld m_world;
    std::unique_ptr<CtlTestTexts> m_texts;
    FrameId m_parent = 0;
    FrameId m_page = 0;
};

TEST_F(VnCustomizeTest, ThePaneListsTheKindsACustomizerBindsThatAreBoundOrCanBe) {
    m_world.gold = 1000;
    MakePage();
    struct Case {
        uint32_t item;
        bool listed;
    };
    // Pairs each item with whether it should be listed. The two stacks differ only in the mark, so
    // they show that a bound stack stays listed while an unbound one does not.
    const Case cases[] = {
        {kBlade, true},       {kBound, true},        {kPair, false},      // a stack cannot be bound
        {kBoundPair, true},   {kPlainKind, false},   {kPlainFlag, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Listed(c.item), c.listed) << c.item;
    // Nothing was clicked, so the pane made this selection itself.
    EXPECT_EQ(VnPlayerInventoryGetSelected(Pane()), kBlade) << "the first listed item";
    // A bound item's entry says so; an unbound one does not.
    EXPECT_TRUE(FrameIsShown(FrameGetChild(Entry(kBound), VN_ITEM_CODE_CUSTOMIZED)));
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(Entry(kBound), VN_ITEM_CODE_CUSTOMIZED)),
              std::u16string(TextEncodeId(979)));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(Entry(kBlade), VN_ITEM_CODE_CUSTOMIZED)));
}

TEST_F(VnCustomizeTest, ABoundItemNeverEnablesTheButtonAndGoldArrivingDoes) {
    m_world.gold = 1000;
    MakePage();
    EXPECT_TRUE(FrameIsEnabled(Button())) << "the first item, affordable";
    uint32_t price = 0;
    // Asks the gold child inside the detail entry, which shows that the price got from the service
    // record through the page to the display.
    FrameSend(FrameGetChild(FrameGetChild(m_page, VN_CUSTOMIZE_CODE_DETAIL), VN_ITEM_CODE_GOLD), VN_GOLD_MSG_GET,
              nullptr, &price);
    EXPECT_EQ(price, kPrice);
    Select(kBound);
    EXPECT_TRUE(FrameIsShown(FrameGetChild(m_page, VN_CUSTOMIZE_CODE_DETAIL)));
    // Gold of 1000 covers the price, so only the mark can be keeping the button off.
    EXPECT_FALSE(FrameIsEnabled(Button())) << "bound already";

    // 249 against a price of 250.
    GoldArrives(kPrice - 1);
    Select(kBlade);
    EXPECT_FALSE(FrameIsEnabled(Button())) << "one short of the price";
    // No new selection is made. The broadcast alone flips the entry's readiness and so enables the
    // button.
    GoldArrives(kPrice);
    EXPECT_TRUE(FrameIsEnabled(Button())) << "the same selection, now paid for";
    GoldArrives(0);
    EXPECT_FALSE(FrameIsEnabled(Button()));
}

TEST_F(VnCustomizeTest, ABindingSendsThePriceAndTheItemThenWaitsForItsReply) {
    m_world.gold = 1000;
    MakePage();
    // Relies on the pane having selected kBlade, since Customize asserts a selection.
    FrameSend(Button(), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    ASSERT_EQ(m_world.requests.size(), 1u);
    const VnFakeRequest& r = m_world.requests[0];
    EXPECT_EQ(r.kind, CHAR_TRANSACTION_CUSTOMIZE);
    EXPECT_EQ(r.firstValue, kPrice);
    EXPECT_EQ(r.firstItems, (std::vector<uint32_t>{kBlade}));
    EXPECT_EQ(r.secondValue, 0u);
    EXPECT_TRUE(r.secondItems.empty());
    EXPECT_FALSE(FrameIsEnabled(Button())) << "disabled while the request is out";

    // A refusal for another kind must leave the page waiting, or the matching reply below would be
    // ignored and its sound missing.
    CharMsgKindValue other{CHAR_TRANSACTION_BUY, 3};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &other, nullptr);
    EXPECT_FALSE(FrameGetChild(m_page, VN_CUSTOMIZE_CODE_BOX)) << "another page's refusal";
    // Ends the wait, so the refusal that follows finds nothing pending and opens no box.
    CharMsgByte done{CHAR_TRANSACTION_CUSTOMIZE};
    FrameBroadcast(UI_MSG_TRANSACTION_DONE, &done, nullptr);
    EXPECT_EQ(m_world.sounds, (std::vector<uint32_t>{VN_SOUND_CUSTOMIZE}));
    CharMsgKindValue refused{CHAR_TRANSACTION_CUSTOMIZE, 3};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &refused, nullptr);
    EXPECT_FALSE(FrameGetChild(m_page, VN_CUSTOMIZE_CODE_BOX)) << "nothing is waiting";
    // Sent as the button's own notice, so Customize runs whatever state the button is in. It sets
    // the wait again, and the same refusal now opens the box.
    FrameNotify(Button(), CTL_BTN_NOTIFY_CLICK, 0, nullptr);  // a second binding
    ASSERT_EQ(m_world.requests.size(), 2u);
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &refused, nullptr);
    EXPECT_TRUE(FrameGetChild(m_page, VN_CUSTOMIZE_CODE_BOX));
}

}  // namespace
