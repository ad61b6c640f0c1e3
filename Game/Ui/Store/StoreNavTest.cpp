/*
 * Runs a StoreNav without real frames or a server: the tests call its entry points by hand in the
 * order a session would, and a recording host turns each act that comes back into a short string.
 * The strings are compared in order together with the state, so both the choice of acts and their
 * sequence are under test. Cart and host are shared between the fixture and the StoreNav; after
 * editing the cart a test calls OnCartChanged itself. Numbers in the strings are child, message
 * and state values, so renumbering one of those constants breaks the expectations.
 */
#include "Game/Ui/Store/StoreNav.h"

#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Store/StoreCartTestUtil.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreShopCart.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records what the store does, one short line per act.
class RecordingHost final : public StoreFrameHost {
public:
    // Log lines are kept apart so that they do not disturb the compared sequences; Take empties
    // only acts, and a test clears logs by hand.
    std::vector<std::string> acts, logs;
    // Stands in for the checkout page's answer; a test fills it before pressing the page's next
    // button.
    StoreCheckoutRequest request = {};
    std::vector<uint32_t> checkoutIds, checkoutQuantities;

    void ShowState(uint32_t state) override { Add("show " + std::to_string(state)); }
    void ApplyBackground() override { Add("background"); }
    void SendToChild(uint32_t child, uint32_t msgId, void* data) override {
        // This message is a query: data points at the caller's record, which is filled here before
        // the act is noted.
        if (child == STORE_CHILD_CHECKOUT && msgId == STORE_CHECKOUT_MSG_GET)
            *static_cast<StoreCheckoutRequest*>(data) = request;
        // Here data is a plain number carried in the pointer, so it is printed and never
        // dereferenced. For other messages it is left out of the text, as an address would differ
        // between runs.
        const bool word = child == STORE_CHILD_NAV_BAR && msgId == STORE_NAV_MSG_CART_FULL;
        Add("child " + std::to_string(child) + " msg " + std::to_string(msgId) +
            (word ? " " + std::to_string(reinterpret_cast<uintptr_t>(data)) : ""));
    }
    void Broadcast(uint32_t msgId, uintptr_t data) override {
        // Printed relative to 0x20000000: message 0x2000000B with data 0 reads "broadcast 11 0".
        Add("broadcast " + std::to_string(msgId - 0x20000000) + " " + std::to_string(data));
    }
    void Enable(bool enable) override { Add(enable ? "enable" : "disable"); }
    void Close() override { Add("close"); }
    void CreateDialog(uint32_t child) override { Add("dialog " + std::to_string(child)); }
    void DestroyDialog(uint32_t child) override { Add("destroy " + std::to_string(child)); }
    void ShowError(uint32_t child, uint32_t kind, const void*) override {
        Add("error " + std::to_string(child) + " " + std::to_string(kind));
    }
    void ShopInit() override { Add("init"); }
    void ShopCatalog() override { Add("catalog"); }
    void ShopCheckout(uint32_t count, const uint32_t ids[], const uint32_t quantities[]) override {
        Add("checkout " + std::to_string(count));
        // Copied, so that a test can still compare them after the call has returned.
        checkoutIds.assign(ids, ids + count);
        checkoutQuantities.assign(quantities, quantities + count);
    }
    void PlayClick() override { Add("click"); }
    void ResetAllowedMasks() override { Add("masks"); }
    void Prefetch(unsigned category) override { Add("prefetch " + std::to_string(category)); }
    void Log(const char* line) override { logs.push_back(line); }

    // Hands over the acts and leaves the list empty, so the next Take shows only what happened
    // since. Did looks without removing anything.
    std::vector<std::string> Take() { return std::exchange(acts, {}); }
    bool Did(const std::string& act) const { return std::find(acts.begin(), acts.end(), act) != acts.end(); }

private:
    void Add(std::string act) { acts.push_back(std::move(act)); }
};

// Member order matters: the cart is built on the account, and the StoreNav works on the host and
// the cart, so it is declared after them and destroyed first.
struct StoreNavTest : ::testing::Test {
    StoreTestAccount account;
    CShopCart cart{account};
    RecordingHost host;
    std::unique_ptr<StoreNav> nav;
    std::unique_ptr<NetShopCatalog> catalog = std::make_unique<NetShopCatalog>();

    // Brings the store past a successful init and catalogue reply. The acts of the start stay
    // recorded, so a test that compares exact lists calls Take first. Items added before this call
    // make a preset cart.
    void Open(uint32_t showPromotion = 0) {
        account.rights = 1;
        nav = std::make_unique<StoreNav>(host, cart, 0, 0x4, showPromotion);
        nav->Open();
        nav->OnInitReply(0, nullptr);
        catalog->currency = 1;
        nav->OnCatalogReply(*catalog);
    }
};

TEST_F(StoreNavTest, InitThenCatalogueWithAnEmptyCartShowsTheStartPage) {
    nav = std::make_unique<StoreNav>(host, cart, 0, 0x4, 0);
    // Read back before Open: the flags reach the cart in the constructor.
    EXPECT_EQ(cart.TestStoreFlags(0x4), 0x4u);
    nav->Open();
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"destroy 22", "dialog 22", "init"}));
    nav->OnInitReply(0, nullptr);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"destroy 22", "catalog"}));
    EXPECT_EQ(nav->State(), STORE_STATE_GET_CATALOG);
    host.logs.clear();
    nav->OnCatalogReply(*catalog);
    // The reply first enters the checkout (0) and, the cart being empty, goes on to the start page
    // (8). Both steps are visible, and the logs below confirm the first one.
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"show 0", "enable", "show 8", "child 5 msg 85", "child 13 msg 87 0"}));
    EXPECT_EQ(nav->State(), STORE_STATE_DISPLAY);
    ASSERT_FALSE(host.logs.empty());
    EXPECT_EQ(host.logs[0],
              "IUi::Store::CStore::ReplaceState from old state STORE_STATE_GET_CATALOG to new state STORE_STATE_CHECKOUT");
    EXPECT_EQ(host.logs[1], "CStore::UpdateState: STORE_STATE_CHECKOUT");
}

// The same catalogue reply stops at the checkout when the cart holds something. No category was
// shown before, so the back button leads to the start page.
TEST_F(StoreNavTest, PresetCartOpensOnTheCheckout) {
    cart.AddItem(27);
    Open();
    EXPECT_EQ(nav->State(), STORE_STATE_CHECKOUT);
    host.Take();
    nav->OnNotify(STORE_CHILD_BTN_PREV, 7);
    EXPECT_EQ(nav->State(), STORE_STATE_DISPLAY);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"show 8", "click"}));
}

TEST_F(StoreNavTest, PromotionFirstThenLogoOrCategory) {
    Open(1);
    // Opening with the promotion flag only has to send this broadcast; the page itself is entered
    // by the OnShowPromotion call below.
    EXPECT_TRUE(host.Did("broadcast 11 0"));
    nav->OnShowPromotion();
    EXPECT_EQ(nav->State(), STORE_STATE_PROMO);
    nav->OnNotify(STORE_CHILD_LOGO, 7);
    EXPECT_EQ(nav->State(), STORE_STATE_DISPLAY);

    nav->OnShowPromotion();
    host.Take();
    nav->OnSetCategory(1);
    EXPECT_EQ(nav->State(), STORE_STATE_STORE_UPGRADE);
    // The page changes first and the category is broadcast last, so whoever hears the broadcast
    // finds the new page already shown.
    EXPECT_EQ(host.acts.front(), "show 10");
    EXPECT_EQ(host.acts.back(), "broadcast 1 1");
    // Starts at a value other than the expected 1, so a call that returns true without writing is
    // noticed.
    uint32_t category = 7;
    EXPECT_TRUE(nav->GetCategory(&category));
    EXPECT_EQ(category, 1u);
    nav->OnNotify(STORE_CHILD_BTN_SHOP_PREV, 7);
    EXPECT_EQ(nav->State(), STORE_STATE_DISPLAY);
    // Back on the start page there is no current category, and the call reports that by returning
    // false.
    EXPECT_FALSE(nav->GetCategory(&category));
}

// Unlike the preset cart, this checkout is entered from a category page, and the back button must
// return to that page rather than to the start page.
TEST_F(StoreNavTest, CheckoutFromACategoryReturnsThere) {
    Open();
    nav->OnSetCategory(0);
    cart.AddItem(27);
    nav->OnCartChanged();
    EXPECT_EQ(nav->NextLink(), uint32_t(STORE_STATE_CHECKOUT));
    EXPECT_TRUE(host.Did("child 13 msg 87 1"));
    nav->OnNotify(STORE_CHILD_NAV_BAR, 84);
    EXPECT_EQ(nav->State(), STORE_STATE_CHECKOUT);
    nav->OnNotify(STORE_CHILD_BTN_PREV, 7);
    EXPECT_EQ(nav->State(), STORE_STATE_STORE_CAMPAIGN);
}

TEST_F(StoreNavTest, TheShownCategoryAgainOnlyRefreshes) {
    Open();
    nav->OnSetCategory(0);
    host.Take();
    nav->OnSetCategory(0);
    const std::vector<std::string> acts = host.Take();
    // rfind with position 0 is a starts-with test: no page may be shown again, while the broadcast
    // and the cart update still happen.
    EXPECT_EQ(std::count_if(acts.begin(), acts.end(), [](const std::string& a) { return a.rfind("show", 0) == 0; }), 0);
    EXPECT_EQ(acts.back(), "broadcast 1 0");
    EXPECT_NE(std::find(acts.begin(), acts.end(), "child 13 msg 87 0"), acts.end()) << "OnCartChanged ran";
}

TEST_F(StoreNavTest, QuantityZeroIsNotACheckout) {
    Open();
    nav->OnSetCategory(0);
    cart.AddItem(27);
    nav->OnCartChanged();
    ASSERT_EQ(nav->NextLink(), uint32_t(STORE_STATE_CHECKOUT));
    cart.SetQuantity(27, 0);
    // Dropped here because the earlier cart change recorded acts too; Did below must see only
    // those of the second OnCartChanged.
    host.Take();
    nav->OnCartChanged();
    EXPECT_EQ(nav->NextLink(), UiInterfaceState::NONE);
    EXPECT_TRUE(host.Did("child 13 msg 87 0"));
}

// Leaving takes two requests while the cart is full. The first only opens a box; answer 12 empties
// the cart but keeps the store open, and the second request then closes it.
TEST_F(StoreNavTest, LeavingWithAFullCartAsksFirst) {
    Open();
    cart.AddItem(27);
    nav->OnCartChanged();
    host.Take();
    nav->OnNotify(STORE_CHILD_NAV_BAR, 85);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"dialog 19"}));
    nav->OnNotify(STORE_CHILD_LEAVE_BOX, 12);
    EXPECT_TRUE(cart.Entries().empty());
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"child 13 msg 86"}));
    nav->OnNotify(STORE_CHILD_NAV_BAR, 85);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"close"}));
}

TEST_F(StoreNavTest, PurchaseToConfirmationAndBack) {
    cart.AddItem(27);
    cart.AddItem(19);
    cart.SetQuantity(19, 3);
    Open();
    // These ids differ from the cart's items 27 and 19 on purpose of the check below: what is
    // bought is what the page answers, not what the cart lists.
    host.request.count = 2;
    host.request.productIds[0] = 11;
    host.request.productIds[1] = 3;
    host.request.quantities[0] = 1;
    host.request.quantities[1] = 3;
    host.Take();
    nav->OnNotify(STORE_CHILD_CHECKOUT_NEXT, 7);
    // The store is disabled and the dialog is up before the request goes out.
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"disable", "child 5 msg 84", "dialog 20", "checkout 2", "click"}));
    EXPECT_EQ(host.checkoutIds, (std::vector<uint32_t>{11, 3}));
    EXPECT_EQ(host.checkoutQuantities, (std::vector<uint32_t>{1, 3}));

    // A zeroed reply counts as success: error 0 and a currency below 4.
    StoreCheckoutReply reply = {};
    nav->OnCheckoutReply(reply);
    EXPECT_EQ(nav->State(), STORE_STATE_CONFIRMATION);
    EXPECT_EQ(nav->NextLink(), STORE_STATE_NEXT_DONE);
    const std::vector<std::string> acts = host.Take();
    EXPECT_EQ(acts.front(), "destroy 20");
    // Only the last four acts are fixed; what lies between them and the first is left open.
    EXPECT_EQ(std::vector<std::string>(acts.end() - 4, acts.end()),
              (std::vector<std::string>{"child 7 msg 84", "masks", "enable", "broadcast 2 1"}));

    nav->OnNotify(STORE_CHILD_CONFIRM, 8);
    EXPECT_TRUE(cart.Entries().empty());
    EXPECT_EQ(nav->State(), STORE_STATE_DISPLAY);
    EXPECT_EQ(host.acts.back(), "child 15 msg 84");
}

TEST_F(StoreNavTest, FailedRepliesShowTheirDialogs) {
    struct Case {
        uint32_t error;
        const char* shown;
        uint32_t dismiss;
        const char* after;
    };
    // Dismissing error 5 closes the store, whereas error 11 has its own dialog and dismissing it
    // enables the store again.
    const Case kCases[] = {{5, "error 24 55", 7, "close"}, {11, "error 27 55", 7, "enable"}};
    for (const Case& c : kCases) {
        StoreNav store(host, cart, 0, 0, 0);
        store.Open();
        host.Take();
        store.OnInitReply(c.error, nullptr);
        EXPECT_TRUE(host.Did(c.shown)) << c.error;
        host.Take();
        store.OnNotify(c.error == 11 ? STORE_CHILD_INIT_ERROR_11 : STORE_CHILD_INIT_ERROR, c.dismiss);
        EXPECT_EQ(host.Take(), std::vector<std::string>{c.after}) << c.error;
    }
    StoreNav retry(host, cart, 0, 0, 0);
    retry.OnInitReply(5, nullptr);
    host.Take();
    // Code 8 instead of 7 tries again, with the same three acts as Open.
    retry.OnNotify(STORE_CHILD_INIT_ERROR, 8);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"destroy 22", "dialog 22", "init"}));
}

TEST_F(StoreNavTest, CatalogueBeyondTheStoresLimitsIsAnError) {
    struct Case {
        uint32_t error, currency, discount, count;
    };
    // Each row breaks one rule: a reported error, currency 4, discount 4, then counts of 79 and
    // 100. All four fields are written in every round, so nothing carries over.
    const Case kCases[] = {{3, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 79}, {0, 0, 0, 100}};
    for (const Case& c : kCases) {
        StoreNav store(host, cart, 0, 0, 0);
        catalog->error = c.error;
        catalog->currency = c.currency;
        catalog->discount = c.discount;
        catalog->count = c.count;
        host.Take();
        store.OnCatalogReply(*catalog);
        EXPECT_EQ(host.Take(), (std::vector<std::string>{"error 25 56"})) << c.currency << " " << c.count;
        EXPECT_EQ(store.State(), STORE_STATE_GET_CATALOG);
        // A refused currency must not reach the cart, whose currency has to stay within 0..3.
        EXPECT_LT(cart.Currency(), 4u);
        store.OnNotify(STORE_CHILD_CATALOG_ERROR, 7);
        EXPECT_EQ(host.Take(), (std::vector<std::string>{"close"}));
    }
}

TEST_F(StoreNavTest, FailedCheckoutStaysOnTheCheckout) {
    cart.AddItem(27);
    Open();
    for (uint32_t currency : {0u, 4u}) {
        StoreCheckoutReply reply = {};
        // Two ways to fail: error 34 with a valid currency, then no error but currency 4. Both end
        // alike, and the store is enabled only once the dialog is dismissed.
        reply.error = currency == 0 ? 34 : 0;
        reply.currency = currency;
        host.Take();
        nav->OnCheckoutReply(reply);
        EXPECT_EQ(host.Take(), (std::vector<std::string>{"destroy 20", "error 26 59", "broadcast 2 0"})) << currency;
        EXPECT_EQ(nav->State(), STORE_STATE_CHECKOUT);
        nav->OnNotify(STORE_CHILD_CHECKOUT_ERROR, 7);
        EXPECT_EQ(host.Take(), (std::vector<std::string>{"enable"}));
    }
}

TEST_F(StoreNavTest, CheckoutTimeOutAndWaitCancelClose) {
    cart.AddItem(27);
    Open();
    host.Take();
    nav->OnNotify(STORE_CHILD_CHECKOUT, 8);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"dialog 23"}));
    nav->OnNotify(STORE_CHILD_TIMEOUT_NOTICE, 11);
    nav->OnNotify(STORE_CHILD_NET_WAIT, 8);
    // Two closes appear because the recording host merely notes the first and the StoreNav lives
    // on.
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"close", "close"}));
}

TEST_F(StoreNavTest, ControlsOfOtherStatesAreNotHeard) {
    Open();  // the start page
    host.Take();
    nav->OnNotify(STORE_CHILD_BTN_PREV, 7);
    nav->OnNotify(STORE_CHILD_CHECKOUT_NEXT, 7);
    nav->OnNotify(STORE_CHILD_CONFIRM, 8);
    // Category 2 has no page, so it is ignored like the buttons above, whose pages are not
    // showing.
    nav->OnSetCategory(2);
    EXPECT_TRUE(host.acts.empty());
    EXPECT_EQ(nav->State(), STORE_STATE_DISPLAY);
}

TEST_F(StoreNavTest, PrefetchByPage) {
    Open();
    host.logs.clear();
    host.Take();
    nav->OnFramePrepare();
    nav->OnFramePrepare();
    // The start page leads to both categories and prefetches both on every call, but logs its line
    // only once for the two calls. A category page prefetches just its own.
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"prefetch 0", "prefetch 1", "prefetch 0", "prefetch 1"}));
    EXPECT_EQ(host.logs, std::vector<std::string>{"CStore::OnFramePrepare currentState = STORE_STATE_DISPLAY"});
    nav->OnSetCategory(1);
    host.Take();
    nav->OnFramePrepare();
    EXPECT_EQ(host.Take(), std::vector<std::string>{"prefetch 1"});
}

TEST(StoreState, ControlTable) {
    EXPECT_STREQ(StoreControl(STORE_CHILD_NAV_BAR).name, "NavBar");
    EXPECT_TRUE(StoreControlShownIn(STORE_CHILD_LOGO, STORE_STATE_CHECKOUT));
    EXPECT_FALSE(StoreControlShownIn(STORE_CHILD_LOGO, STORE_STATE_DISPLAY));
    EXPECT_TRUE(StoreControl(STORE_CHILD_CHECKOUT).decorated);
    EXPECT_TRUE(StoreControl(STORE_CHILD_CONFIRM).decorated);
    EXPECT_EQ(StoreControl(STORE_CHILD_TOP_BAR).layer, -1);
    // Controls of the states never entered are never shown in another.
    for (uint32_t child : {0u, 1u, 8u, 9u, 10u})
        for (uint32_t state : {0u, 1u, 7u, 8u, 9u, 10u})
            EXPECT_FALSE(StoreControlShownIn(child, state)) << child << " " << state;
    EXPECT_STREQ(StoreStateName(STORE_STATE_GET_CATALOG), "STORE_STATE_GET_CATALOG");
    // An unknown state gives a printable text, whereas a state without a form gives null below,
    // which a caller has to test for.
    EXPECT_STREQ(StoreStateName(11), "?");
    EXPECT_STREQ(StoreStateForm(STORE_STATE_CHECKOUT), "Store-Checkout");
    EXPECT_EQ(StoreStateForm(STORE_STATE_DISPLAY), nullptr);
}

}  // namespace
