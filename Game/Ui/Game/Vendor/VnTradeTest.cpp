// The trader's pages over a fake item and character client: quote then buy,
// price questions sixteen at a time, quotes for other items, a tab change
// cancelling a quote, the profession buttons, a stack short of a trade
// unit, and a refusal saying the trader no longer has the item.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnInventory.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnPrice.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"
#include "Game/Ui/Game/Vendor/VnUnlockControls.h"

#include "Engine/Frame/FrameRect.h"

#include <gtest/gtest.h>

namespace {

// Each test makes one page under m_parent and plays the server by broadcasting replies. What the
// page sends is recorded in m_world as quotes, cancels, requests and sounds, which the tests
// compare. Child() and Click() work on m_page, the page made last.
class VnTradeTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_texts = std::make_unique<CtlTestTexts>();
        m_parent = MakeParent({0, 0}, {560, 540});
        // The player owns one bag, in slot 0; the sell tests put their goods into bags[0].
        m_world.bagItems[0] = 500;
        m_world.items[500].data.type = VN_ITEM_TYPE_BAG;
        m_world.prefs[61] = true;
    }
    void TearDown() override {
        // The page goes with its parent, and this has to happen while the texts and the base
        // fixture still exist.
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        m_texts.reset();
        CtlTest::TearDown();
    }
    // Makes the item if the id is new. Profession 11 stands for none, so only the filter test
    // needs to name one. The reference lets a test set flags on the same line.
    VnFakeItem& Item(uint32_t id, uint32_t type, uint32_t profession = 11) {
        VnFakeItem& item = m_world.items[id];
        item.data.type = uint8_t(type);
        item.data.value = 10;
        item.profession = profession;
        return item;
    }
    FrameId MakeBuy(uint32_t kind, uint32_t unit = 1) {
        VendorService service{CHAR_TRANSACTION_TRADE_BUY, 77, 0, 1, 1.0f, 0, nullptr};
        service.traderKind = kind;
        service.tradeUnit = unit;
        return m_page = FrameCreate(m_parent, 0, 0, VnTradeBuyProc, reinterpret_cast<uintptr_t>(&service), nullptr);
    }
    FrameId MakeSell(uint32_t kind, uint32_t unit = 1) {
        VendorService service{CHAR_TRANSACTION_TRADE_SELL, 77, 0, 1, 1.0f, 0, nullptr};
        service.traderKind = kind;
        service.tradeUnit = unit;
        return m_page = FrameCreate(m_parent, 0, 0, VnTradeSellProc, reinterpret_cast<uintptr_t>(&service), nullptr);
    }
    void List(uint32_t service, std::vector<uint32_t> ids, std::vector<uint32_t> prices) {
        // The count comes from the ids alone, so a test must give as many prices. The pointers
        // lead into the parameters, which live until the broadcast returns.
        CharMsgLists list{service, uint32_t(ids.size()), ids.data(), prices.data()};
        FrameBroadcast(UI_MSG_TRADER_LIST, &list, nullptr);
    }
    void Quote(uint32_t item, uint32_t price) {
        // Sent for any item, asked for or not, so a test can check that the page refuses a quote
        // it did not ask for.
        CharMsgPair quote{item, price};
        FrameBroadcast(UI_MSG_TRADER_QUOTE, &quote, nullptr);
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_page, code); }
    void Click(uint32_t code) { FrameNotify(Child(code), CTL_BTN_NOTIFY_CLICK, 0, nullptr); }
    bool Listed(uint32_t item) const { return CtlFrameListIsItemShown(VnTradeBuyGetList(m_page), item); }

    VnFakeWorld m_world;
    std::unique_ptr<CtlTestTexts> m_texts;
    FrameId m_parent = 0;
    FrameId m_page = 0;
};

TEST_F(VnTradeTest, AQuoteThenABuy) {
    Item(30, 11);
    Item(31, 11);
    m_world.gold = 500;
    MakeBuy(11, 10);
    // Item 30 has the price 0 and item 31 the price 120. The later quote of 130 differs from the
    // list on purpose, to show which of the two the purchase uses.
    List(CHAR_TRANSACTION_TRADE_BUY, {30, 31}, {0, 120});
    CtlFrameListSelectItem(VnTradeBuyGetList(m_page), 31);
    ASSERT_TRUE(FrameIsEnabled(Child(VN_TRADE_BUY_CODE_QUOTE)));
    Click(VN_TRADE_BUY_CODE_QUOTE);
    ASSERT_EQ(m_world.quotes.size(), 1u);
    EXPECT_EQ(m_world.quotes[0].service, CHAR_TRANSACTION_TRADE_BUY);
    EXPECT_EQ(m_world.quotes[0].received, (std::vector<uint32_t>{31}));
    Quote(30, 1) ;  // a quote for another item
    // The page asked about item 31, so a quote for item 30 must not open the detail.
    EXPECT_FALSE(FrameIsShown(Child(VN_TRADE_BUY_CODE_DETAIL)));
    Quote(31, 130);
    EXPECT_TRUE(FrameIsShown(Child(VN_TRADE_BUY_CODE_DETAIL)));
    EXPECT_FALSE(FrameIsShown(Child(VN_TRADE_BUY_CODE_QUOTE)));
    ASSERT_TRUE(FrameIsEnabled(Child(VN_TRADE_BUY_CODE_BUY)));
    Click(VN_TRADE_BUY_CODE_BUY);
    ASSERT_EQ(m_world.requests.size(), 1u);
    EXPECT_EQ(m_world.requests[0].kind, CHAR_TRANSACTION_TRADE_BUY);
    // The gold offered is the quoted 130, not the listed 120.
    EXPECT_EQ(m_world.requests[0].firstValue, 130u);
    EXPECT_EQ(m_world.requests[0].secondItems, (std::vector<uint32_t>{31}));
    CharMsgByte done{CHAR_TRANSACTION_TRADE_BUY};
    FrameBroadcast(UI_MSG_TRANSACTION_DONE, &done, nullptr);
    // Comparing the whole list also proves that the sound was played just once.
    EXPECT_EQ(m_world.sounds, (std::vector<uint32_t>{VN_SOUND_BUY}));
    EXPECT_TRUE(m_world.quoteCancels.empty()) << "a finished deal has nothing to cancel";
}

// The quote's detail takes the help line's place: laid out again, it keeps
// its full height and lies clear of the gold and button row below it (it
// used to keep the hidden detail's empty place and spill over that row).
TEST_F(VnTradeTest, TheQuotesDetailIsLaidOutClearOfTheButtons) {
    Item(30, 11);
    m_world.gold = 500;
    MakeBuy(11, 10);
    FrameSetRect(m_page, {0, 0}, {560, 540});
    List(CHAR_TRANSACTION_TRADE_BUY, {30}, {120});
    // Settles the layout while the detail is still hidden, so the second pass has to lay the page
    // out afresh after the quote.
    Pass();
    CtlFrameListSelectItem(VnTradeBuyGetList(m_page), 30);
    Click(VN_TRADE_BUY_CODE_QUOTE);
    Quote(30, 120);
    Pass();
    const MathRect detail = FrameGetOuterRect(Child(VN_TRADE_BUY_CODE_DETAIL));
    // The minimum height the detail has to keep once it is shown.
    EXPECT_GE(detail.y1 - detail.y0, 120.0f);
    for (uint32_t code : {VN_TRADE_BUY_CODE_BUY, VN_TRADE_BUY_CODE_GOLD_INV, VN_TRADE_BUY_CODE_EXIT}) {
        const MathRect other = FrameGetOuterRect(Child(code));
        // The two do not overlap in height if one ends where the other begins or before. Either
        // order passes, so the test does not fix which lies on top.
        EXPECT_TRUE(other.y1 <= detail.y0 || other.y0 >= detail.y1) << code;
    }
}

TEST_F(VnTradeTest, ATabChangeCancelsAHeldQuote) {
    Item(30, 11);
    MakeBuy(11);
    List(CHAR_TRANSACTION_TRADE_BUY, {30}, {50});
    CtlFrameListSelectItem(VnTradeBuyGetList(m_page), 30);
    Click(VN_TRADE_BUY_CODE_QUOTE);
    Quote(30, 50);
    FrameSend(m_page, VENDOR_MSG_SERVICE, nullptr, nullptr);
    // The cancel names the service, so a buy page must cancel a buy quote.
    EXPECT_EQ(m_world.quoteCancels, (std::vector<uint32_t>{CHAR_TRANSACTION_TRADE_BUY}));
    EXPECT_FALSE(FrameIsShown(Child(VN_TRADE_BUY_CODE_DETAIL)));
    // The first change already dropped the quote, so a second cancel would mean that the page
    // forgot to clear its state.
    FrameSend(m_page, VENDOR_MSG_SERVICE, nullptr, nullptr);
    EXPECT_EQ(m_world.quoteCancels.size(), 1u) << "nothing held any more";
}

TEST_F(VnTradeTest, ProfessionButtonsFilterTheStock) {
    // One item each for professions 3, 4 and 0, and one for 11, which counts as none just like 0.
    Item(40, 8, 3);
    Item(41, 8, 4);
    Item(42, 8, 0);
    Item(43, 8, 11);
    // Has to be set before the page is made, as the page picks its first filter from it:
    // profession 3 is button 2 in the table.
    m_world.primaryProfession = 3;
    MakeBuy(257);
    List(CHAR_TRANSACTION_TRADE_BUY, {40, 41, 42, 43}, {1, 2, 3, 4});
    EXPECT_TRUE(CtlBtnIsChecked(Child(VN_TRADE_BUY_CODE_PROF_FIRST + 2))) << "profBtn2";
    EXPECT_TRUE(Listed(40));
    EXPECT_FALSE(Listed(41));
    EXPECT_FALSE(Listed(42));
    // The last button stands for profession 0, whose filter shows both the item with 0 and the one
    // with 11.
    const FrameId none = Child(VN_TRADE_BUY_CODE_PROF_FIRST + 10);
    CtlBtnSetChecked(none, true);
    FrameNotify(none, CTL_BTN_NOTIFY_CHECKED, 0, nullptr);
    EXPECT_FALSE(Listed(40));
    EXPECT_TRUE(Listed(42));
    EXPECT_TRUE(Listed(43));
}

TEST_F(VnTradeTest, ATraderWithoutTheItemAnyMoreDropsIt) {
    Item(30, 11);
    Item(31, 11);
    m_world.gold = 500;
    MakeBuy(11);
    List(CHAR_TRANSACTION_TRADE_BUY, {30, 31}, {50, 60});
    CtlFrameListSelectItem(VnTradeBuyGetList(m_page), 30);
    Click(VN_TRADE_BUY_CODE_QUOTE);
    Quote(30, 50);
    Click(VN_TRADE_BUY_CODE_BUY);
    // Reason 10 while trading, not only while asking.
    CharMsgKindValue refused{CHAR_TRANSACTION_TRADE_BUY, 10};
    // Sent after the buy click, so the refusal answers the purchase and not the earlier question.
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &refused, nullptr);
    EXPECT_TRUE(Child(VN_TRADE_BUY_CODE_BOX));
    // Only the refused item leaves the stock list; its neighbour must stay.
    EXPECT_FALSE(CtlFrameListGetItemFrameId(VnTradeBuyGetList(m_page), 30));
    EXPECT_TRUE(CtlFrameListGetItemFrameId(VnTradeBuyGetList(m_page), 31));
    // A reply for another service changes nothing.
    CharMsgKindValue other{CHAR_TRANSACTION_TRADE_SELL, 10};
    // The first box has to go, or the check below would find it and not show whether the second
    // reply opened one.
    FrameDestroy(Child(VN_TRADE_BUY_CODE_BOX));
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &other, nullptr);
    EXPECT_FALSE(Child(VN_TRADE_BUY_CODE_BOX));
}

TEST_F(VnTradeTest, TwentyRowsAskSixteenThenFour) {
    // The ids 100 to 119 go into the bag in order. Questions are cut from the end of the list, so
    // the first holds 104 to 119 and the second the four before them.
    for (uint32_t i = 0; i < 20; ++i) {
        Item(100 + i, 14);
        m_world.bags[0].push_back(100 + i);
    }
    Item(200, 2);  // not this trader's goods: no question
    m_world.bags[0].push_back(200);
    MakeSell(14);
    // Making the page is enough to send the questions; no click or message is needed.
    ASSERT_EQ(m_world.quotes.size(), 2u);
    EXPECT_EQ(m_world.quotes[0].priceCheck, 1u);
    EXPECT_EQ(m_world.quotes[0].given.size(), 16u);
    EXPECT_EQ(m_world.quotes[0].given.front(), 104u) << "the last sixteen first";
    EXPECT_EQ(m_world.quotes[1].given, (std::vector<uint32_t>{100, 101, 102, 103}));
}

TEST_F(VnTradeTest, AStackShortOfAUnitCannotBeQuoted) {
    // The flag 0x20 is what makes an item of type 11 suit a trader of kind 11.
    Item(30, 11).data.flags = 0x20 | 0x80000;
    m_world.items[30].quantity = 7;
    Item(31, 11).data.flags = 0x20 | 0x80000;
    m_world.items[31].quantity = 25;
    m_world.bags[0] = {30, 31};
    // With a unit of 10 the stack of 7 holds no whole unit and the stack of 25 holds two.
    MakeSell(11, 10);
    const FrameId list = VnPlayerInventoryGetGroupList(Child(VN_TRADE_SELL_CODE_INVENTORY), 0);
    const FrameId row = CtlFrameListGetItemFrameId(list, 30);
    ASSERT_TRUE(row);
    const FrameId units = FrameGetChild(row, VN_TRADE_ITEM_CODE_UNITS);
    // The count is 0 but still shown, since it is hidden only when the unit is below 2 as well.
    EXPECT_TRUE(FrameIsShown(units));
    EXPECT_EQ(CtlTextGetColor(units), VN_COLOR_WARNING);
    // Selects the short stack; the quote button must stay off although an item is chosen.
    FrameNotify(row, VN_ITEM_NOTIFY_CLICK, 0, nullptr);
    EXPECT_FALSE(FrameIsEnabled(Child(VN_TRADE_SELL_CODE_QUOTE)));
    FrameNotify(CtlFrameListGetItemFrameId(list, 31), VN_ITEM_NOTIFY_CLICK, 0, nullptr);
    ASSERT_TRUE(FrameIsEnabled(Child(VN_TRADE_SELL_CODE_QUOTE)));
    // Drops the price questions sent while the page was made, so the one counted next is the quote
    // from the click.
    m_world.quotes.clear();
    Click(VN_TRADE_SELL_CODE_QUOTE);
    ASSERT_EQ(m_world.quotes.size(), 1u);
    EXPECT_EQ(m_world.quotes[0].given, (std::vector<uint32_t>{31}));
    Quote(31, 80);
    ASSERT_TRUE(FrameIsEnabled(Child(VN_TRADE_SELL_CODE_SELL)));
    Click(VN_TRADE_SELL_CODE_SELL);
    ASSERT_EQ(m_world.requests.size(), 1u);
    EXPECT_EQ(m_world.requests[0].firstItems, (std::vector<uint32_t>{31}));
    // The price stands on the receiving side of the request, and the item on the giving side
    // above.
    EXPECT_EQ(m_world.requests[0].secondValue, 80u);
}

TEST_F(VnTradeTest, ASellRowShowsItsPriceOrThatItIsNotKnownYet) {
    Item(40, 14).data.flags = VN_ITEM_FLAG_STACKABLE;
    // Five single units: the unit is below 2 but the count is not, so the row shows its units at
    // the end of the test.
    m_world.items[40].quantity = 5;
    Item(41, 14);
    m_world.bags[0] = {40, 41};
    MakeSell(14);
    const FrameId list = VnPlayerInventoryGetGroupList(Child(VN_TRADE_SELL_CODE_INVENTORY), 0);
    const FrameId known = CtlFrameListGetItemFrameId(list, 40), unknown = CtlFrameListGetItemFrameId(list, 41);
    ASSERT_TRUE(known && unknown);
    // The price has been asked for but no list has come, so the row shows the unknown mark in
    // place of gold.
    EXPECT_TRUE(FrameIsShown(FrameGetChild(known, VN_TRADE_ITEM_CODE_GOLD_UNKNOWN))) << "asked, not answered yet";
    EXPECT_FALSE(FrameIsShown(FrameGetChild(known, VN_ITEM_CODE_GOLD)));
    List(CHAR_TRANSACTION_TRADE_SELL, {0, 40, 41}, {7, 120, 0});  // item 0 names no row and is passed over
    EXPECT_TRUE(FrameIsShown(FrameGetChild(known, VN_ITEM_CODE_GOLD)));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(known, VN_TRADE_ITEM_CODE_GOLD_UNKNOWN)));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(unknown, VN_ITEM_CODE_GOLD)));
    // A listed price of 0 counts as not known, so item 41 looks the same as before the answer.
    EXPECT_TRUE(FrameIsShown(FrameGetChild(unknown, VN_TRADE_ITEM_CODE_GOLD_UNKNOWN)));
    EXPECT_TRUE(FrameIsShown(FrameGetChild(known, VN_TRADE_ITEM_CODE_UNITS))) << "the stack's units beside its price";
}

}  // namespace
