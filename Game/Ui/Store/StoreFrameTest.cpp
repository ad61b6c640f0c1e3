// The store frame on a frame tree of the test's own, with the shop
// transactions recorded and their replies delivered as the game connection
// posts them.
#include "Game/Ui/Store/StoreFrame.h"

#include "Engine/Frame/FrameSys.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreNav.h"
#include "Game/Ui/Store/StoreShopCart.h"
#include "Game/Ui/UiMsg.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameDraw.h"
#include "Game/Ui/Store/StoreCategoryPage.h"
#include "Game/Ui/Store/StoreConfirm.h"
#include "Game/Ui/Store/StoreDetails.h"
#include "Game/Ui/Store/StoreFurniture.h"
#include "Game/Ui/Store/StoreListing.h"
#include "Game/Ui/Store/StoreNavBar.h"
#include "Game/Ui/Store/StoreStartPage.h"
#include "Game/Ui/Store/StoreTile.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs a real store frame through broadcasts, posted shop replies, clicks and notices, and judges
// it by the controls it shows, the shop calls it makes and what its parent hears. The shop calls
// pile up as strings in s_shopLog, which SetUp empties before each test. The recording shop
// answers nothing by itself, so a test moves the store on by posting the init, catalogue and
// checkout replies in that order.
std::vector<std::string> s_shopLog;

// Lambdas without captures turn into the plain function pointers that StoreShop holds, which is
// why the log is a global and not a fixture member.
constexpr StoreShop kRecordingShop = {
    [] { s_shopLog.push_back("init"); },
    [] { s_shopLog.push_back("catalog"); },
    [](uint32_t count, const uint32_t*, const uint32_t*, uint32_t value) {
        // Keeps the count and the last argument only, so one product with platform account 0 reads
        // "checkout 1 0"; the ids and quantities are not recorded.
        s_shopLog.push_back("checkout " + std::to_string(count) + " " + std::to_string(value));
    },
    [] { s_shopLog.push_back("end"); },
};

class StoreFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_shopLog.clear();
        // The recorder must be in place and the log empty before the store is created, because
        // creating it already calls init.
        StoreFrameSetShop(&kRecordingShop);
        m_parent = MakeParent({0, 0}, {1024, 768});
        // Child code 4 is the one Notified() looks for.
        m_store = FrameCreate(m_parent, 64, 4, StoreFrameProc, reinterpret_cast<uintptr_t>(&m_record), nullptr);
    }
    void TearDown() override {
        // The base goes first, so that a store frame destroyed there still calls end on the
        // recorder and not on the game connection.
        CtlTest::TearDown();
        StoreFrameSetShop(nullptr);
    }
    // The ids the store has sent its parent, in the order they came; notices from other children
    // are left out.
    std::vector<uint32_t> Notified() {
        std::vector<uint32_t> ids;
        for (const CtlNotice& n : m_notices)
            if (n.code == 4)
                ids.push_back(n.notifyId);
        return ids;
    }
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    // The size is the caller's claim and not measured, so a test can pass a whole reply as a short
    // one.
    void Post(uint32_t code, const void* reply, uint32_t bytes) {
        FrameAppEventRec event = {code, 0, bytes, reply};
        FrameBroadcastSys(FRAME_MSG_APP_EVENT, &event, nullptr);
    }
    // Stays null when no store answers. The cart belongs to the store frame and goes with it.
    CShopCart* Cart() {
        CShopCart* cart = nullptr;
        FrameBroadcast(STORE_MSG_GET_CART, nullptr, &cart);
        return cart;
    }

    // Flag 0x4 is followed through the tests: the cart must report it and the start page's banner
    // must turn it into promotion 1.
    StoreCreateRecord m_record = {0, 0x4, 0};
    FrameId m_parent = 0, m_store = 0;
};

TEST_F(StoreFrameTest, OpensOnTheStartPageAfterInitAndCatalogue) {
    // Init alone so far: the catalogue is asked for only after init has been answered with 0.
    EXPECT_EQ(s_shopLog, std::vector<std::string>{"init"});
    EXPECT_NE(FrameGetChild(m_store, STORE_CHILD_NET_WAIT), 0u);
    ASSERT_NE(Cart(), nullptr);
    EXPECT_EQ(Cart()->TestStoreFlags(0x4), 0x4u);

    const uint32_t ok = 0;
    Post(NET_EVENT_SHOP_INIT, &ok, sizeof ok);
    EXPECT_EQ(FrameGetChild(m_store, STORE_CHILD_NET_WAIT), 0u);
    EXPECT_EQ(s_shopLog.back(), "catalog");

    auto catalog = std::make_unique<NetShopCatalog>();
    catalog->currency = 1;
    Post(NET_EVENT_SHOP_CATALOG, catalog.get(), sizeof(NetShopCatalog) - 1);  // short: dropped
    EXPECT_EQ(FrameGetChild(m_store, STORE_CHILD_START_PAGE), 0u);
    Post(NET_EVENT_SHOP_CATALOG, catalog.get(), sizeof(NetShopCatalog));
    for (uint32_t child : {STORE_CHILD_START_PAGE, STORE_CHILD_NAV_BAR, STORE_CHILD_TOP_BAR, STORE_CHILD_CHECKOUT})
        EXPECT_NE(FrameGetChild(m_store, child), 0u) << child;
    // No state so far has shown these, so ShowState has not created them. A control shown once and
    // then hidden would still be found.
    for (uint32_t child : {STORE_CHILD_BTN_CANCEL, STORE_CHILD_BTN_NEXT, STORE_CHILD_CREATE_LOGIN, STORE_CHILD_STORE})
        EXPECT_EQ(FrameGetChild(m_store, child), 0u) << child;
    // Begins at 9 because the store leaves the variable alone when it has no category; a 1 can
    // then only be the store's answer.
    uint32_t category = 9;
    FrameBroadcast(STORE_MSG_SET_CATEGORY, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    FrameBroadcast(STORE_MSG_GET_CATEGORY, nullptr, &category);
    EXPECT_EQ(category, 1u);
    EXPECT_NE(FrameGetChild(m_store, STORE_CHILD_STORE), 0u);
}

TEST_F(StoreFrameTest, GameLeaveClosesAndDestructionEndsTheShop) {
    uint32_t leave[2] = {1, 1};
    FrameBroadcast(UI_MSG_GAME_LEAVE, leave, nullptr);
    EXPECT_EQ(Notified(), std::vector<uint32_t>{STORE_NOTIFY_CLOSED});
    // Leaving the game only made the store notify its parent. The frame has to be destroyed, here
    // by the test in the parent's place, before the shop is ended.
    FrameDestroy(m_store);
    EXPECT_EQ(s_shopLog.back(), "end");
}

TEST_F(StoreFrameTest, CatalogueOutOfRangeShowsItsErrorAndCloses) {
    const uint32_t ok = 0;
    Post(NET_EVENT_SHOP_INIT, &ok, sizeof ok);
    auto catalog = std::make_unique<NetShopCatalog>();
    catalog->currency = 4;
    catalog->count = 100;
    Post(NET_EVENT_SHOP_CATALOG, catalog.get(), sizeof(NetShopCatalog));
    EXPECT_NE(FrameGetChild(m_store, STORE_CHILD_CATALOG_ERROR), 0u);
    // The catalogue's currency 4 must not have reached the cart, which still holds one below 4.
    EXPECT_LT(Cart()->Currency(), 4u);
    // This 7 is the error box's notice to the store; the store's notice to its own parent has the
    // same number. Dismissing the box is what closes the store.
    FrameNotify(FrameGetChild(m_store, STORE_CHILD_CATALOG_ERROR), 7, 0, nullptr);
    EXPECT_EQ(Notified(), std::vector<uint32_t>{STORE_NOTIFY_CLOSED});
}

// One long walk in which each step builds on the state the step before it left, so the steps
// cannot be reordered.
TEST_F(StoreFrameTest, BrowseAddAndBuyThroughThePages) {
    const uint32_t ok = 0;
    Post(NET_EVENT_SHOP_INIT, &ok, sizeof ok);
    auto catalog = std::make_unique<NetShopCatalog>();
    catalog->currency = 1;
    Post(NET_EVENT_SHOP_CATALOG, catalog.get(), sizeof(NetShopCatalog));
    // Asks for more than existence, since a hidden control keeps its frame and is merely disabled.
    auto enabled = [&](uint32_t child) {
        const FrameId control = FrameGetChild(m_store, child);
        return control && FrameIsEnabled(control);
    };
    ASSERT_TRUE(enabled(STORE_CHILD_START_PAGE));
    uint32_t promotion = 0;
    FrameSend(FrameGetChild(FrameGetChild(m_store, STORE_CHILD_START_PAGE), STORE_START_CODE_BANNER),
              STORE_BANNER_MSG_GET_PROMOTION, nullptr, &promotion);
    EXPECT_EQ(promotion, 1u);  // the creation record's offer 0x4

    // The upgrades' header: the page lists the region's upgrades and shows the first.
    MouseDown(FrameGetChild(FrameGetChild(m_store, STORE_CHILD_START_PAGE), STORE_START_CODE_HEADER), 4, 4);
    ASSERT_TRUE(enabled(STORE_CHILD_STORE));
    ASSERT_TRUE(enabled(STORE_CHILD_CATEGORIES));
    const FrameId page = FrameGetChild(m_store, STORE_CHILD_STORE);
    const std::vector<uint32_t> listed = StoreListCategory(1, Cart()->Region());
    ASSERT_FALSE(listed.empty());
    StoreCategoryPageState state = {};
    FrameSend(page, STORE_PAGE_MSG_GET_STATE, nullptr, &state);
    EXPECT_EQ(state.category, 1u);
    EXPECT_EQ(state.shown, listed.front());
    EXPECT_EQ(state.listTarget, 1.0f);

    // A click on the tile of an item this account may buy shows it in the other pane.
    const FrameId tiles = StoreCategoryListContent(FrameGetChild(page, STORE_PAGE_CODE_LIST));
    uint32_t pick = 0;
    // Finds the first item the cart would accept, passing over index 0 because the page already
    // shows it and a click there would prove nothing. If 1 is refused and 2 accepted, pick ends at
    // 2; if none will do, it reaches the list's size and the assertion stops the test.
    while (pick < listed.size() && (Cart()->CanAdd(listed[pick]) != CART_ADD_OK || pick == 0))
        ++pick;
    ASSERT_LT(pick, listed.size());
    const FrameId tile = CtlFrameListGetItemFrameId(tiles, pick);
    MouseDown(tile, 4, 4);
    FrameSend(page, STORE_PAGE_MSG_GET_STATE, nullptr, &state);
    EXPECT_EQ(state.shown, listed[pick]);
    uint32_t selected = 0;
    FrameSend(tile, STORE_TILE_MSG_IS_SELECTED, nullptr, &selected);
    EXPECT_EQ(selected, 1u);
    // The state was fetched again after the click, so activePane is the pane that now shows the
    // picked item.
    const FrameId pane = FrameGetChild(page, state.activePane);
    FrameNotify(FrameGetChild(pane, STORE_DETAILS_CODE_ADD), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_EQ(Cart()->GetQuantity(listed[pick]), 1u);
    // Its picture flies into the cart, then fades out.
    const FrameId flyer = FrameGetChild(page, STORE_PAGE_CODE_FLYER);
    ASSERT_NE(flyer, 0u);
    EXPECT_FALSE(FrameIsFading(flyer));
    // Forty steps of 0.05 add up to 2, enough for the flight to end and the fade to begin.
    for (int i = 0; i < 40; ++i) {
        FramePrepareRec prepare = {0.05f};
        FrameBroadcastSys(FRAME_MSG_PREPARE, &prepare, nullptr);
    }
    EXPECT_TRUE(FrameIsFading(flyer));
    const FrameId nav = FrameGetChild(m_store, STORE_CHILD_NAV_BAR);
    float popup = 0;
    FrameSend(nav, STORE_NAV_MSG_GET_POPUP, nullptr, &popup);
    EXPECT_EQ(popup, 1.0f);  // the first item opens the cart

    // The bar's checkout, then the page's buy button.
    FrameNotify(FrameGetChild(nav, STORE_NAV_CODE_CHECKOUT), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    ASSERT_TRUE(enabled(STORE_CHILD_CHECKOUT));
    EXPECT_FALSE(enabled(STORE_CHILD_STORE));
    FrameNotify(FrameGetChild(m_store, STORE_CHILD_CHECKOUT_NEXT), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_EQ(s_shopLog.back(), "checkout 1 0");

    StoreCheckoutReply reply = {};
    reply.currency = 1;
    reply.number = 31;
    Post(NET_EVENT_SHOP_CHECKOUT, &reply, sizeof reply);
    ASSERT_TRUE(enabled(STORE_CHILD_CONFIRM));
    const FrameId confirm = FrameGetChild(m_store, STORE_CHILD_CONFIRM);
    // The reply's number 31 has to come back as the literal in the confirmation text.
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(confirm, STORE_CONFIRM_CODE_TEXT)),
              std::u16string(TextEncode(34894, {TextParam::Str(TEXT_PARAM_LITERAL1, u"31")})));

    // Go on shopping: an empty cart, the start page, the category forgotten.
    FrameNotify(FrameGetChild(confirm, STORE_CONFIRM_CODE_CONTINUE), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_TRUE(enabled(STORE_CHILD_START_PAGE));
    EXPECT_TRUE(Cart()->Entries().empty());
    FrameSend(page, STORE_PAGE_MSG_GET_STATE, nullptr, &state);
    // The tabs use 0 and 1, so 2 is neither of them: the page has let go of the upgrades. The old
    // page handle still works because the page was only hidden.
    EXPECT_EQ(state.category, 2u);
    FrameSend(nav, STORE_NAV_MSG_GET_POPUP, nullptr, &popup);
    EXPECT_EQ(popup, 0.0f);
}

}  // namespace
