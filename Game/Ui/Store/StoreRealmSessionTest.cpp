// Store sessions against the test realm: the store frame talks to the realm's
// authentication server through the game connection, whose replies reach the
// frames as the game delivers them. A purchase runs from the catalogue
// through the pages, the checkout and the confirmation to the account's
// rights, and the store opened again offers the bought campaign no more;
// each of the realm's scripted failures ends in its own box.
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcNetTestUtil.h"
#include "Game/Ui/Store/StoreCategoryPage.h"
#include "Game/Ui/Store/StoreCheckout.h"
#include "Game/Ui/Store/StoreConfirm.h"
#include "Game/Ui/Store/StoreDetails.h"
#include "Game/Ui/Store/StoreFrame.h"
#include "Game/Ui/Store/StoreListing.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreNavBar.h"
#include "Game/Ui/Store/StoreProductId.h"
#include "Game/Ui/Store/StoreShopCart.h"
#include "Game/Ui/Store/StoreState.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kCampaignProduct = 1;  // the realm sells it once per account, granting rights bit 0

// The session's event loop runs the connection on threads of its own, while
// the frames belong to the test's thread. Each record the connection delivers
// waits on the loop's side until the test's thread has handed it to the
// frames; the requests the store made meanwhile go back with the answer and
// are sent from the loop, in the connection's own context.
struct Bridge {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<GcTestEvent> events;  // to the frames
    bool answered = false, finish = false, ended = false;
    bool again = false;  // the frames want a word once the requests are sent
    std::vector<std::function<void()>> requests;  // to the connection
};
// The loop's word that the requests of the last answer went out.
constexpr uint32_t kRequestsSent = 0xFFFFFFFF;
std::vector<std::function<void()>> s_requests;  // the store's, on the test's thread

const StoreShop kBridgeShop = {
    [] { s_requests.emplace_back(NetGameClientShopInit); },
    [] { s_requests.emplace_back(NetGameClientShopCatalog); },
    [](uint32_t count, const uint32_t* ids, const uint32_t* quantities, uint32_t platform) {
        s_requests.emplace_back([count, platform, ids = std::vector<uint32_t>(ids, ids + count),
                                 quantities = std::vector<uint32_t>(quantities, quantities + count)] {
            NetGameClientShopCheckout(count, ids.data(), quantities.data(), platform);
        });
    },
    [] { s_requests.emplace_back(NetGameClientShopEnd); },
};

class StoreRealmSessionTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        StoreFrameSetShop(&kBridgeShop);
        m_parent = MakeParent({0, 0}, {1024, 768});
    }
    void TearDown() override {
        if (m_store)
            FrameDestroy(m_store);
        StoreCheckoutSetTimeout(0);
        StoreFrameSetShop(nullptr);
        s_requests.clear();
        CtlTest::TearDown();
    }
    void Open() {
        m_notices.clear();
        m_store = FrameCreate(m_parent, 64, 4, StoreFrameProc, reinterpret_cast<uintptr_t>(&m_record), nullptr);
    }
    void Close() {
        FrameDestroy(m_store);
        m_store = 0;
    }
    // The game hands every record of the connection to the frames.
    static void Deliver(const GcTestEvent& event) {
        FrameAppEventRec rec = {event.code, 0, uint32_t(event.data.size()), event.data.data()};
        FrameBroadcastSys(FRAME_MSG_APP_EVENT, &rec, nullptr);
    }
    CShopCart* Cart() {
        CShopCart* cart = nullptr;
        FrameBroadcast(STORE_MSG_GET_CART, nullptr, &cart);
        return cart;
    }
    bool Shown(uint32_t child) {
        const FrameId frame = m_store ? FrameGetChild(m_store, child) : 0;
        return frame && FrameIsEnabled(frame);
    }
    bool Closed() {
        for (const CtlNotice& n : m_notices)
            if (n.code == 4 && n.notifyId == STORE_NOTIFY_CLOSED)
                return true;
        return false;
    }
    // The campaign's catalogue entry among the campaigns the player's region lists.
    uint32_t CampaignIndex() {
        for (uint32_t index : StoreListCategory(0, Cart()->Region()))
            if (StoreGetProductId(index) == kCampaignProduct)
                return index;
        return STORE_NO_ITEM;
    }
    // Through the campaigns' page: a click on the item's tile, then its add button.
    void AddThroughThePage(uint32_t index) {
        FrameBroadcast(STORE_MSG_SET_CATEGORY, reinterpret_cast<void*>(uintptr_t(0)), nullptr);
        ASSERT_TRUE(Shown(STORE_CHILD_STORE));
        const FrameId page = FrameGetChild(m_store, STORE_CHILD_STORE);
        const std::vector<uint32_t> listed = StoreListCategory(0, Cart()->Region());
        uint32_t at = 0;
        while (at < listed.size() && listed[at] != index)
            ++at;
        ASSERT_LT(at, listed.size());
        const FrameId tiles = StoreCategoryListContent(FrameGetChild(page, STORE_PAGE_CODE_LIST));
        MouseDown(CtlFrameListGetItemFrameId(tiles, at), 4, 4);
        StoreCategoryPageState state = {};
        FrameSend(page, STORE_PAGE_MSG_GET_STATE, nullptr, &state);
        ASSERT_EQ(state.shown, index);
        FrameNotify(FrameGetChild(FrameGetChild(page, state.activePane), STORE_DETAILS_CODE_ADD), CTL_BTN_NOTIFY_CLICK,
                    0, nullptr);
        ASSERT_EQ(Cart()->GetQuantity(index), 1u);
    }
    // The bar's checkout, then the page's buy button.
    void Checkout() {
        FrameNotify(FrameGetChild(FrameGetChild(m_store, STORE_CHILD_NAV_BAR), STORE_NAV_CODE_CHECKOUT),
                    CTL_BTN_NOTIFY_CLICK, 0, nullptr);
        ASSERT_TRUE(Shown(STORE_CHILD_CHECKOUT));
        FrameNotify(FrameGetChild(m_store, STORE_CHILD_CHECKOUT_NEXT), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    }
    // Runs the session: the store opens once the login is done; every record
    // of the connection goes to the frames, then to the step, which says
    // when the session is over. False when the realm's loop timed out.
    bool Run(GcTestRealm& realm, const std::function<bool(const GcTestEvent&)>& step) {
        Bridge bridge;
        GcNetConfig config = realm.Config();
        bool finished = false;
        std::thread loop([&] {
            const bool done = GcTestRun(
                [&] {
                    ASSERT_TRUE(GcNetInit(config));
                    GcTestTokenLogin(realm);
                },
                [&](const GcTestEvent& event) {
                    GcTestEvent next = event;
                    for (;;) {
                        std::vector<std::function<void()>> requests;
                        bool finish = false, again = false;
                        {
                            std::unique_lock<std::mutex> lock(bridge.mutex);
                            bridge.events.push_back(next);
                            bridge.answered = false;
                            bridge.changed.notify_all();
                            bridge.changed.wait(lock, [&] { return bridge.answered; });
                            requests.swap(bridge.requests);
                            finish = bridge.finish;
                            again = bridge.again;
                        }
                        for (const auto& request : requests)
                            request();
                        if (finish || !again)
                            return finish;
                        next = {kRequestsSent, {}};
                    }
                });
            std::lock_guard<std::mutex> lock(bridge.mutex);
            finished = done;
            bridge.ended = true;
            bridge.changed.notify_all();
        });
        for (;;) {
            GcTestEvent event;
            {
                std::unique_lock<std::mutex> lock(bridge.mutex);
                bridge.changed.wait(lock, [&] { return !bridge.events.empty() || bridge.ended; });
                if (bridge.events.empty())
                    break;
                event = std::move(bridge.events.front());
                bridge.events.pop_front();
            }
            bool finish = false;
            m_again = false;
            if (event.code == NET_EVENT_LOGIN) {
                Open();
            } else {
                if (event.code != kRequestsSent)
                    Deliver(event);
                finish = step(event);
            }
            std::lock_guard<std::mutex> lock(bridge.mutex);
            bridge.requests = std::move(s_requests);
            s_requests.clear();
            bridge.finish = finish;
            bridge.again = m_again;
            bridge.answered = true;
            bridge.changed.notify_all();
        }
        loop.join();
        return finished;
    }

    bool m_again = false;  // a step asks for kRequestsSent after its requests
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    StoreCreateRecord m_record = {0, 0, 0};
    FrameId m_parent = 0, m_store = 0;
};

TEST_F(StoreRealmSessionTest, ACampaignBoughtReachesTheAccountAndIsOfferedNoMore) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    TestAuthServerSetStore(realm.Auth(), GcTestRealmProducts(), TestRealmShopSettings{});
    enum { BROWSING, BUYING, REOPENED } phase = BROWSING;
    uint32_t index = STORE_NO_ITEM, catalogues = 0;
    bool confirmed = false, rights = false, offeredAgain = true;
    std::u16string confirmation;
    auto bought = [&] {
        // The reply and the rights message come in either order.
        if (!confirmed || !rights)
            return false;
        // Go on shopping, leave, and open the store again.
        FrameNotify(FrameGetChild(FrameGetChild(m_store, STORE_CHILD_CONFIRM), STORE_CONFIRM_CODE_CONTINUE),
                    CTL_BTN_NOTIFY_CLICK, 0, nullptr);
        EXPECT_TRUE(Shown(STORE_CHILD_START_PAGE));
        EXPECT_TRUE(Cart()->Entries().empty());
        Close();
        Open();
        phase = REOPENED;
        return false;
    };
    ASSERT_TRUE(Run(realm, [&](const GcTestEvent& event) {
        switch (event.code) {
            case NET_EVENT_SHOP_CATALOG:
                ++catalogues;
                EXPECT_TRUE(Shown(STORE_CHILD_START_PAGE));
                index = CampaignIndex();
                if (index == STORE_NO_ITEM)
                    return true;
                if (phase == REOPENED) {
                    offeredAgain = Cart()->CanAdd(index) == CART_ADD_OK;
                    return true;
                }
                EXPECT_EQ(Cart()->CanAdd(index), CART_ADD_OK);
                AddThroughThePage(index);
                Checkout();
                phase = BUYING;
                return false;
            case NET_EVENT_SHOP_CHECKOUT:
                EXPECT_FALSE(Shown(STORE_CHILD_CHECKOUT_ERROR));
                confirmed = Shown(STORE_CHILD_CONFIRM);
                if (!confirmed)
                    return true;
                confirmation = CtlTextGetCodedText(FrameGetChild(FrameGetChild(m_store, STORE_CHILD_CONFIRM),
                                                                 STORE_CONFIRM_CODE_TEXT));
                return bought();
            case NET_EVENT_RIGHTS:
                if (phase != BUYING)
                    return false;
                rights = (NetGameClientGetAccountRights(false) & 1) != 0;
                return bought();
            default:
                return false;
        }
    }));
    ASSERT_NE(index, STORE_NO_ITEM) << "the realm's region lists no campaign of product " << kCampaignProduct;
    EXPECT_TRUE(confirmed);
    EXPECT_TRUE(rights);
    EXPECT_FALSE(confirmation.empty());
    EXPECT_EQ(catalogues, 2u);
    EXPECT_FALSE(offeredAgain);
}

// One session per scripted failure of the realm: the box the store shows, and
// for the catalogue's failures (the out-of-range currency and the catalogue
// of 100 items among them) the store's closing once the box is dismissed. A
// checkout the realm never answers ends in the time-out notice ten minutes
// after it went out.
TEST_F(StoreRealmSessionTest, EachScriptedFailureShowsItsBox) {
    struct Case {
        const char* name;
        TestRealmShopSettings shop;
        uint32_t event, box;
        uint32_t dismissal;  // the box's notification that closes the store; 0: not tried
    };
    const Case kCases[] = {
        {"init 11", {11, 0, -1, 0, 0, false}, NET_EVENT_SHOP_INIT, STORE_CHILD_INIT_ERROR_11, 0},
        {"init 7", {7, 0, -1, 0, 0, false}, NET_EVENT_SHOP_INIT, STORE_CHILD_INIT_ERROR, 7},
        {"catalogue 34", {0, 34, -1, 0, 0, false}, NET_EVENT_SHOP_CATALOG, STORE_CHILD_CATALOG_ERROR, 7},
        {"currency 4", {0, 0, 4, 0, 0, false}, NET_EVENT_SHOP_CATALOG, STORE_CHILD_CATALOG_ERROR, 7},
        {"100 items", {0, 0, -1, 100, 0, false}, NET_EVENT_SHOP_CATALOG, STORE_CHILD_CATALOG_ERROR, 7},
        {"checkout 34", {0, 0, -1, 0, 34, false}, NET_EVENT_SHOP_CHECKOUT, STORE_CHILD_CHECKOUT_ERROR, 0},
        {"checkout 9", {0, 0, -1, 0, 9, false}, NET_EVENT_SHOP_CHECKOUT, STORE_CHILD_CHECKOUT_ERROR, 0},
        {"silent checkout", {0, 0, -1, 0, 0, true}, kRequestsSent, STORE_CHILD_TIMEOUT_NOTICE, 11},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GcTestRealm realm;
        ASSERT_TRUE(realm.Ready());
        TestAuthServerSetStore(realm.Auth(), GcTestRealmProducts(), c.shop);
        bool reached = false, boxShown = false, closed = false, confirmed = false;
        ASSERT_TRUE(Run(realm, [&](const GcTestEvent& event) {
            if (event.code == NET_EVENT_SHOP_CATALOG && c.event != NET_EVENT_SHOP_CATALOG) {
                // Buy one extra slot, which the realm's account may always add.
                uint32_t index = STORE_NO_ITEM;
                for (uint32_t i : StoreListCategory(1, Cart()->Region()))
                    if (index == STORE_NO_ITEM && Cart()->CanAdd(i) == CART_ADD_OK)
                        index = i;
                EXPECT_NE(index, STORE_NO_ITEM);
                if (index == STORE_NO_ITEM)
                    return true;
                Cart()->AddItem(index);
                Checkout();
                // Once the request is out, the page waits its ten minutes.
                m_again = c.shop.checkoutSilent;
                return false;
            }
            if (event.code != c.event)
                return false;
            reached = true;
            if (c.event == kRequestsSent) {
                Advance(STORE_CHECKOUT_TIMEOUT_SECONDS - 1);
                EXPECT_EQ(FrameGetChild(m_store, c.box), 0u);
                Advance(2);
            }
            confirmed = Shown(STORE_CHILD_CONFIRM);
            boxShown = m_store && FrameGetChild(m_store, c.box) != 0;
            if (boxShown && c.dismissal) {
                FrameNotify(FrameGetChild(m_store, c.box), c.dismissal, 0, nullptr);
                closed = Closed();
            }
            return true;
        }));
        EXPECT_TRUE(reached);
        EXPECT_TRUE(boxShown);
        EXPECT_FALSE(confirmed);
        EXPECT_EQ(closed, c.dismissal != 0);
        Close();
    }
}

}  // namespace
