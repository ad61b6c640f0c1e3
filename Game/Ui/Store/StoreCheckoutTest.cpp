// The checkout page, its cart list and entries, and the confirmation page,
// under a stand-in store frame that lends them a cart of a hand-built
// account whose broadcasts reach the frames.
#include "Game/Ui/Store/StoreCheckout.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Store/StoreCartEntry.h"
#include "Game/Ui/Store/StoreCartList.h"
#include "Game/Ui/Store/StoreCartTestUtil.h"
#include "Game/Ui/Store/StoreConfirm.h"
#include "Game/Ui/Store/StoreDetails.h"
#include "Game/Ui/Store/StoreFile.h"
#include "Game/Ui/Store/StorePriceLabel.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreNav.h"
#include "Game/Ui/Store/StoreProductId.h"
#include "Game/Ui/Store/StoreSkillListFrame.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// What CartOwnerProc hands out. The frame procedure is a plain function with no access to the
// fixture, so SetUp and TearDown pass the cart through this pointer.
CShopCart* s_cart;

// Stands in for the store frame's one service the pages need. It registers for STORE_MSG_GET_CART
// when created and answers with the borrowed pointer; a request without an out pointer goes on to
// the base procedure.
int32_t CartOwnerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CREATE)
        FrameRegisterMsg(hdr.frameId, STORE_MSG_GET_CART);
    if (hdr.msgId == STORE_MSG_GET_CART && out) {
        *static_cast<CShopCart**>(out) = s_cart;
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

// Shared ground for the page tests: each gets a fresh account and cart, a 1024 by 768 parent that
// records its children's notices, and a tiny owner frame that answers requests for the cart.
class StoreCheckoutTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_account.toFrames = true;
        m_account.rights = 1;
        // Set before the owner frame is made, so no page can ask for the cart and get null.
        s_cart = &m_cart;
        m_parent = MakeParent({0, 0}, {1024, 768});
        Make(m_parent, CartOwnerProc, 0, 99, {0, 0}, {1, 1});
    }
    void TearDown() override {
        // The base tear-down runs while s_cart is still set, so a frame that asks for the cart
        // during it still gets a live one.
        CtlTest::TearDown();
        StoreFileCacheFree();  // the store frame's destruction does it in the game
        s_cart = nullptr;
    }
    // The page is child 5 of the parent, which is why the tests read its notices with Notices(5).
    FrameId MakePage() { return Make(m_parent, StoreCheckoutProc, 0, 5, {0, 0}, {800, 600}); }
    // The byte count is separate from the record so that a test can announce fewer bytes than the
    // page accepts.
    void PostReply(const StoreCheckoutReply& reply, uint32_t bytes = sizeof(StoreCheckoutReply)) {
        FrameAppEventRec event = {NET_EVENT_SHOP_CHECKOUT, 0, bytes, &reply};
        FrameBroadcastSys(FRAME_MSG_APP_EVENT, &event, nullptr);
    }
    // The rows standing for an index, in list order.
    static std::vector<FrameId> Rows(FrameId list) {
        std::vector<FrameId> rows;
        const FrameId content = StoreCartListContent(list);
        FrameId row = 0;
        uint32_t code = 0;
        CtlFrameListGetRelativeItem(content, CTL_FRAMELIST_FIRST, 0, &row, &code);
        while (row) {
            // Preset, so a row that does not answer counts as standing for no item and is left
            // out.
            uint32_t index = STORE_NO_ITEM;
            FrameSend(row, STORE_CART_ENTRY_MSG_GET_INDEX, nullptr, &index);
            if (index != STORE_NO_ITEM)
                rows.push_back(row);
            FrameId next = 0;
            // The walk goes on from the code of the current item, and the call replaces that code
            // with the next one's. It ends when nothing follows.
            if (!CtlFrameListGetRelativeItem(content, CTL_FRAMELIST_AFTER, code, &next, &code))
                break;
            row = next;
        }
        return rows;
    }
    static uint32_t IndexOf(FrameId row) {
        uint32_t index = STORE_NO_ITEM;
        FrameSend(row, STORE_CART_ENTRY_MSG_GET_INDEX, nullptr, &index);
        return index;
    }
    // Returns the notices of one child in the order they came, then empties the whole record,
    // those of other children included. Each call therefore reports only what happened since the
    // one before.
    std::vector<uint32_t> Notices(uint32_t code) {
        std::vector<uint32_t> ids;
        for (const CtlNotice& n : m_notices)
            if (n.code == code)
                ids.push_back(n.notifyId);
        m_notices.clear();
        return ids;
    }

    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    StoreTestAccount m_account;
    // Declared after m_account because it is constructed from it and must be destroyed before it.
    CShopCart m_cart{m_account};
    FrameId m_parent = 0;
};

TEST_F(StoreCheckoutTest, RequestDisablesTheListUntilTheReplyAndTimesOutAfterTenMinutes) {
    m_cart.AddItem(19);
    m_cart.SetQuantity(19, 3);
    m_cart.AddItem(58);
    m_cart.AddItem(7);
    const FrameId page = MakePage();
    const FrameId list = FrameGetChild(page, STORE_CHECKOUT_CODE_CART);
    ASSERT_EQ(Rows(list).size(), 3u);
    // The rows follow the order in which the items were added, so the second one is 58.
    EXPECT_EQ(IndexOf(Rows(list)[1]), 58u);

    StoreCheckoutRequest request = {};
    // The record goes in through data with out left null, the second of the two ways the page
    // accepts.
    FrameSend(page, STORE_CHECKOUT_MSG_GET, &request, nullptr);
    EXPECT_EQ(request.count, 3u);
    EXPECT_EQ(request.productIds[0], StoreGetProductId(19));
    EXPECT_EQ(request.quantities[0], 3u);
    EXPECT_FALSE(FrameIsEnabled(list));

    Advance(STORE_CHECKOUT_TIMEOUT_SECONDS - 1);
    EXPECT_TRUE(Notices(5).empty());
    // A second request starts the time-out again.
    FrameSend(page, STORE_CHECKOUT_MSG_GET, &request, nullptr);
    // This is 601 s after the first request but only 2 s after the second, so silence here shows
    // that the first timer was dropped.
    Advance(2);
    EXPECT_TRUE(Notices(5).empty());
    // Now 602 s have passed since the second request, and exactly one notice is expected.
    Advance(STORE_CHECKOUT_TIMEOUT_SECONDS);
    EXPECT_EQ(Notices(5), std::vector<uint32_t>{STORE_CHECKOUT_NOTIFY_TIMEOUT});

    // The time-out only notifies the parent; the list stays disabled until this broadcast.
    FrameBroadcast(STORE_MSG_CHECKOUT_COMPLETE, nullptr, nullptr);
    EXPECT_TRUE(FrameIsEnabled(list));
}

TEST_F(StoreCheckoutTest, RepliesMoveTheReadinessAndAReplyStopsTheTimeOut) {
    m_cart.AddItem(19);
    const FrameId page = MakePage();
    StoreCheckoutRequest request = {};
    FrameSend(page, STORE_CHECKOUT_MSG_GET, &request, nullptr);

    StoreCheckoutReply reply = {};
    PostReply(reply, sizeof reply - 1);  // short: dropped
    EXPECT_FALSE(StoreCheckoutIsReady(page));
    reply.currency = 4;  // no such currency: dropped
    PostReply(reply);
    EXPECT_FALSE(StoreCheckoutIsReady(page));
    // The page was not ready before either dropped reply, so there was no change to report.
    EXPECT_TRUE(Notices(5).empty());

    reply.currency = 1;
    PostReply(reply);
    EXPECT_TRUE(StoreCheckoutIsReady(page));
    EXPECT_EQ(Notices(5), std::vector<uint32_t>{STORE_CHECKOUT_NOTIFY_READY});
    // One second more than the full wait, so a timer still running would have fired.
    Advance(STORE_CHECKOUT_TIMEOUT_SECONDS + 1);
    EXPECT_TRUE(Notices(5).empty());  // answered: no time-out

    // Sent straight to the page. The readiness falls from true to false, which gives one more
    // READY notice, since that notice stands for either direction.
    FrameSend(page, STORE_MSG_UPDATE_CART, nullptr, nullptr);
    EXPECT_FALSE(StoreCheckoutIsReady(page));
    EXPECT_EQ(Notices(5), std::vector<uint32_t>{STORE_CHECKOUT_NOTIFY_READY});

    struct Case {
        uint32_t error;
    };
    // The page is already not ready here. 34 sets the readiness to false again, which is no
    // change, and 175 takes the default branch, so neither sends a notice.
    for (const Case c : {Case{34}, Case{175}}) {
        reply.error = c.error;
        PostReply(reply);
        EXPECT_FALSE(StoreCheckoutIsReady(page)) << c.error;
        EXPECT_TRUE(Notices(5).empty()) << c.error;
    }
    // One failure, one box: the store frame's. The page adds none of its own.
    for (uint32_t child = 0; child < 16; ++child) {
        const bool own = child == STORE_CHECKOUT_CODE_CART || child == STORE_CHECKOUT_CODE_SUMMARY ||
                         child == STORE_CHECKOUT_CODE_ADVICE;
        EXPECT_EQ(FrameGetChild(page, child) != 0, own) << child;
    }
}

TEST_F(StoreCheckoutTest, EntriesFollowTheCart) {
    m_cart.AddItem(19);
    m_cart.AddItem(0);
    const FrameId list = FrameGetChild(MakePage(), STORE_CHECKOUT_CODE_CART);
    ASSERT_EQ(Rows(list).size(), 2u);
    const FrameId row = Rows(list)[0];
    const FrameId name = FrameGetChild(row, STORE_CART_ENTRY_CODE_NAME);
    const FrameId edit = FrameGetChild(row, STORE_CART_ENTRY_CODE_QUANTITY);
    // A newly added item has quantity 1, so its name starts in the ordinary colour.
    EXPECT_EQ(CtlTextGetColor(name), 0xFFF0F0F0u);

    // Typed quantities: 0 stays in the cart with a red name; too many is
    // clamped to the item's maximum and the field shows what the cart holds.
    struct Case {
        const char16_t* typed;
        uint32_t quantity;
        uint32_t color;
        const char16_t* shown;
    };
    // The cases run in order on the same row. 30 is cut to 26, the most that item 19 allows, "x"
    // parses to 0, and the final 4 shows that the name recovers from red.
    const Case kCases[] = {
        {u"0", 0, 0xFFFF0000, u"0"}, {u"30", 26, 0xFFF0F0F0, u"26"}, {u"x", 0, 0xFFFF0000, u"0"},
        {u"4", 4, 0xFFF0F0F0, u"4"},
    };
    for (const Case& c : kCases) {
        CtlEditSetText(edit, c.typed);
        // The notice is raised by hand to stand for the player's typing; the row takes the new
        // text from the field when it arrives.
        FrameNotify(edit, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
        // One edit has to agree in three places: the quantity in the cart, the colour of the name
        // and the text put back into the field.
        EXPECT_EQ(m_cart.GetQuantity(19), c.quantity);
        EXPECT_EQ(CtlTextGetColor(name), c.color);
        char16_t shown[8] = {};
        CtlEditGetText(edit, shown, 8);
        EXPECT_EQ(std::u16string(shown), std::u16string(c.shown));
    }
    // Item 19 was at 0 twice during the loop and still has its row; only a removal takes one away.
    EXPECT_EQ(Rows(list).size(), 2u);

    // A new item fades in as the last row.
    m_cart.AddItem(58);
    ASSERT_EQ(Rows(list).size(), 3u);
    EXPECT_EQ(IndexOf(Rows(list)[2]), 58u);

    // The remove button disables the row at once; the cart's broadcast fades it out.
    const FrameId remove = FrameGetChild(row, STORE_CART_ENTRY_CODE_REMOVE);
    FrameNotify(remove, CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_FALSE(FrameIsEnabled(remove));
    EXPECT_FALSE(FrameIsEnabled(edit));
    // The cart drops the item during the click, without waiting for the row to fade.
    EXPECT_EQ(m_cart.FindItem(19), -1);
    ASSERT_EQ(Rows(list).size(), 2u);
    // The row is no longer listed, but its frame still exists while it fades, so the handle taken
    // earlier can still be asked.
    EXPECT_TRUE(FrameIsFading(row));

    // Clear takes every row.
    m_cart.Clear();
    EXPECT_TRUE(Rows(list).empty());
}

TEST_F(StoreCheckoutTest, RegionalSwapKeepsThePlaceAndShowsTheNewItem) {
    m_cart.AddItem(0);
    m_cart.AddItem(19);
    const FrameId list = FrameGetChild(MakePage(), STORE_CHECKOUT_CODE_CART);
    ASSERT_EQ(Rows(list).size(), 2u);
    // Kept to tell a row that was refilled from one that was replaced by a new frame at the same
    // place.
    const FrameId first = Rows(list)[0];
    m_account.region = 3;
    // The account's new region takes effect in the cart only with this call, which exchanges item
    // 0 for item 2.
    m_cart.UpdateRegion();
    ASSERT_EQ(Rows(list).size(), 2u);
    // The same frame in first place means that the swap changed the row's item and did not remove
    // the row and append another.
    EXPECT_EQ(Rows(list)[0], first);
    const uint32_t swapped = IndexOf(first);
    EXPECT_EQ(swapped, 2u);
    // Compares the coded text, so the check is on which name the row refers to, taken from the
    // catalogue entry of the swapped item.
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(first, STORE_CART_ENTRY_CODE_NAME)),
              std::u16string(TextEncodeId(ConstStoreGetData(swapped)->nameTextId)));
}

TEST_F(StoreCheckoutTest, ConfirmationShowsTheOrderNumberAndItsButtonsTellTheStore) {
    const FrameId page = Make(m_parent, StoreConfirmProc, 0, 7, {0, 0}, {800, 600});
    StoreCheckoutReply reply = {};
    reply.currency = 1;
    reply.number = 4711;
    // Slot 4 is the total; the other amounts stay 0.
    reply.amounts[4] = 9.99f;
    FrameSend(page, STORE_CONFIRM_MSG_REPLY, &reply, nullptr);
    // The order number goes into the text as a literal string of digits, so 4711 must appear
    // without grouping.
    const std::u16string expected = TextEncode(34894, {TextParam::Str(TEXT_PARAM_LITERAL1, u"4711")});
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(page, STORE_CONFIRM_CODE_TEXT)), expected);
    FrameNotify(FrameGetChild(page, STORE_CONFIRM_CODE_CONTINUE), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    FrameNotify(FrameGetChild(page, STORE_CONFIRM_CODE_CLOSE), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    // Both clicks are read with one call because Notices empties the record. The order of the ids
    // is the order of the clicks.
    EXPECT_EQ(Notices(7), (std::vector<uint32_t>{STORE_CONFIRM_NOTIFY_CONTINUE, STORE_CONFIRM_NOTIFY_CLOSE}));
}

// The details pane under the same stand-in store.
class StoreDetailsTest : public StoreCheckoutTest {
protected:
    FrameId MakePane() { return Make(m_parent, StoreDetailsProc, 0, 1, {0, 0}, {600, 500}); }
    // The index travels in the pointer value itself; there is no object behind it for the pane to
    // read.
    void Show(FrameId pane, uint32_t index) {
        FrameSend(pane, STORE_DETAILS_MSG_SHOW, reinterpret_cast<void*>(uintptr_t(index)), nullptr);
    }
    // Prices one item alike in all four currencies and makes currency 3 the cart's own, the one
    // the expected records name.
    void Price(uint32_t index, float price) {
        auto reply = std::make_unique<NetShopCatalog>();
        reply->currency = 3;
        reply->count = 1;
        reply->items[0] = StoreGetProductId(index);
        for (unsigned c = 0; c < 4; ++c)
            reply->groups[c][0] = price;
        // ASSERT_TRUE returns from this helper only. The calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(m_cart.SetPrices(*reply));
    }
};

TEST_F(StoreDetailsTest, PricesOfASaleAndOfHalfPriceItems) {
    const FrameId pane = MakePane();
    const FrameId label = FrameGetChild(pane, STORE_DETAILS_CODE_PRICE);
    struct Case {
        uint32_t flags, index;
        float price;
        StorePriceRecord shown;
    };
    // Item 63 is one of the half-price items, so its 10 is shown as 5 with 10 as the list price.
    // Item 19 keeps its price and takes 5.99 from the price table.
    const Case kCases[] = {
        {0x10, 63, 10.0f, {{5, 5, 5, 5}, 3, 10.0f}},            // half price, the full price struck
        {0x2000, 19, 4.49f, {{4.49f, 4.49f, 4.49f, 4.49f}, 3, 5.99f}},
        {0, 19, 4.49f, {{4.49f, 4.49f, 4.49f, 4.49f}, 3, 0}},   // no sale
    };
    for (const Case& c : kCases) {
        m_cart.SetStoreFlags(c.flags);
        Price(c.index, c.price);
        // Comes after the flags and the price, so the pane is filled from a cart that already
        // holds both.
        Show(pane, c.index);
        EXPECT_EQ(std::u16string(CtlTextMlGetCodedText(label).c_str()), std::u16string(StorePriceText(c.shown)))
            << c.index;
    }
}

TEST_F(StoreDetailsTest, ReasonLineAndButtonFollowTheCart) {
    // Undoes the fixture's setting before the search below, which needs an account that lacks a
    // campaign.
    m_account.rights = 0;
    // An item this account may not add because it owns no campaign.
    uint32_t refused = STORE_NO_ITEM;
    // Searches for the first refused item instead of naming one, so the test does not depend on a
    // particular catalogue index.
    for (uint32_t i = 0; i < CONST_STORE_OFFERS && refused == STORE_NO_ITEM; ++i)
        if (m_cart.CanAdd(i) == CART_ADD_NEEDS_CAMPAIGN)
            refused = i;
    // The rest of the test needs a real item, so it stops here if the search found none.
    ASSERT_NE(refused, STORE_NO_ITEM);
    const FrameId pane = MakePane();
    const FrameId add = FrameGetChild(pane, STORE_DETAILS_CODE_ADD);
    const FrameId reason = FrameGetChild(pane, STORE_DETAILS_CODE_REASON);
    const FrameId description = FrameGetChild(pane, STORE_DETAILS_CODE_DESCRIPTION);
    // A cart change with nothing shown changes nothing.
    m_cart.AddItem(refused);
    // Adding and removing leaves the cart as it was, but both changes reach the pane while it
    // shows no item.
    m_cart.RemoveItem(refused);
    EXPECT_FALSE(FrameIsShown(reason));

    Show(pane, refused);
    EXPECT_FALSE(FrameIsEnabled(add));
    EXPECT_TRUE(FrameIsShown(reason));
    EXPECT_EQ(CtlTextGetCodedText(reason), std::u16string(TextEncodeId(78980)));
    // Kept for the comparison at the end of the test, where it must still be the same.
    const std::u16string text = CtlTextMlGetCodedText(description);
    EXPECT_FALSE(text.empty());

    // Already in the cart: the line goes though the button stays disabled.
    m_cart.AddItem(refused);
    EXPECT_FALSE(FrameIsShown(reason));
    EXPECT_FALSE(FrameIsEnabled(add));

    // A swap of another item leaves the pane alone.
    StoreCartReplaced swap = {refused + 1, refused + 2};
    FrameBroadcast(STORE_MSG_CART_ITEM_REPLACED, &swap, nullptr);
    uint32_t shown = 0;
    FrameSend(pane, STORE_DETAILS_MSG_GET_SHOWN, nullptr, &shown);
    EXPECT_EQ(shown, refused);
    EXPECT_EQ(CtlTextMlGetCodedText(description), text);
}

TEST_F(StoreDetailsTest, AddingPutsTheItemInTheCartAndTellsTheParent) {
    const FrameId pane = MakePane();
    Show(pane, 19);
    // The click below is raised as a notice and not by a real press, so the button's state is
    // checked separately first.
    ASSERT_TRUE(FrameIsEnabled(FrameGetChild(pane, STORE_DETAILS_CODE_ADD)));
    FrameNotify(FrameGetChild(pane, STORE_DETAILS_CODE_ADD), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_EQ(m_cart.GetQuantity(19), 1u);
    // The pane is child 1 of the parent, and a single click must give a single notice.
    EXPECT_EQ(Notices(1), std::vector<uint32_t>{STORE_DETAILS_NOTIFY_ADDED});
}

// A skill pack shows the button of its skill list; the button opens and
// closes the list, which holds the pack's rows; another kind hides both.
TEST_F(StoreDetailsTest, ASkillPackOpensItsSkillList) {
    const FrameId pane = MakePane();
    const FrameId toggle = FrameGetChild(pane, STORE_DETAILS_CODE_SKILLS_TOGGLE);
    const FrameId list = FrameGetChild(pane, STORE_DETAILS_CODE_SKILLS);
    const FrameId rows = FrameGetChild(list, STORE_SKILL_LIST_CODE_ROWS);
    Show(pane, 49);
    EXPECT_TRUE(FrameIsShown(toggle));
    EXPECT_FALSE(FrameIsShown(list));
    // The rows are there while the list is still hidden, so showing the pack fills it and the
    // button only opens and closes it.
    EXPECT_FALSE(CtlFrameListIsEmpty(rows));
    FrameNotify(toggle, CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_TRUE(FrameIsShown(list));
    FrameNotify(toggle, CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_FALSE(FrameIsShown(list));
    // Opens the list again so that showing item 19 has an open list to close.
    FrameNotify(toggle, CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    Show(pane, 19);
    EXPECT_FALSE(FrameIsShown(toggle));
    EXPECT_FALSE(FrameIsShown(list));
    // Not a pack: the list, asked directly, is empty and counts nothing.
    StoreSkillCounts counts = {7, 7};
    FrameSend(list, STORE_SKILL_LIST_MSG_FILL, reinterpret_cast<void*>(uintptr_t(19)), &counts);
    EXPECT_EQ(counts.a + counts.b, 0u);
    EXPECT_TRUE(CtlFrameListIsEmpty(rows));
}

}  // namespace
