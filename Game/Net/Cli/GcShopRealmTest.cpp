// The store's transactions against the test realm's store: a purchase that
// reaches the account's rights and features, the realm's refusals, and each
// scripted failure of its options.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Base/Rtl/ByteOrder.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcNetTestUtil.h"
#include "Tools/TestRealm/TestRealmStore.h"

namespace {

// Runs store sessions against a test realm, driven by an event callback: login leads to shop init,
// init to the catalogue, and the catalogue to the first checkout. The first test walks a fixed
// table of purchases on one account, so later rows depend on what earlier rows bought. The second
// starts a new realm for each scripted failure and stops at the stage that fails. The callbacks
// record what arrives, and the comparisons follow once the run is over.
struct Reply {
    uint32_t error, status;
};

// Reads the first two little-endian words of the posted record. A record shorter than 8 bytes
// yields all ones, since zeros would pass for a successful purchase.
Reply CheckoutReply(const GcTestEvent& event) {
    if (event.data.size() < 8)
        return {0xFFFFFFFF, 0xFFFFFFFF};
    return {ByteGetLe32(event.data.data()), ByteGetLe32(event.data.data() + 4)};
}

// A granted purchase needs two events before the next step, the checkout reply and a rights
// message, while a refusal needs the reply alone. awaitRights and rightsSeen remember which half
// came first.
TEST(GcShopRealm, PurchasesReachTheAccountAndTheRealmRefusesWhatItMayNotSell) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    TestAuthServerSetStore(realm.Auth(), GcTestRealmProducts(), TestRealmShopSettings{});
    struct Step {
        uint32_t product, quantity;
        Reply expected;
    };
    // The order matters because ownership builds up: the first row leaves 2 slots, which the sixth
    // row's 25 would push past the limit, and the fourth row's purchase is what makes the fifth
    // fail.
    const Step kSteps[] = {
        {3, 2, {0, 0}},                                                    // two extra slots
        {1, 2, {TEST_REALM_CHECKOUT_REFUSED, TEST_REALM_REFUSE_QUANTITY}},  // one per account
        {3, 0, {TEST_REALM_CHECKOUT_REFUSED, TEST_REALM_REFUSE_QUANTITY}},
        {1, 1, {0, 0}},
        {1, 1, {TEST_REALM_CHECKOUT_REFUSED, TEST_REALM_REFUSE_OWNED}},    // bought already
        {3, 25, {TEST_REALM_CHECKOUT_REFUSED, TEST_REALM_REFUSE_OWNED}},   // 2 + 25 > 26
        {999, 1, {TEST_REALM_CHECKOUT_REFUSED, TEST_REALM_REFUSE_UNKNOWN}},
    };
    std::unique_ptr<NetShopCatalog> catalog;
    std::vector<Reply> replies;
    size_t step = 0;
    bool awaitRights = false, rightsSeen = false;
    uint32_t slots = 0;
    uint64_t rights = 0;
    auto checkout = [&] {
        NetGameClientShopCheckout(1, &kSteps[step].product, &kSteps[step].quantity, 0);
    };
    GcNetConfig config = realm.Config();
    ASSERT_TRUE(GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(config));
            GcTestTokenLogin(realm);
        },
        [&](const GcTestEvent& event) {
            switch (event.code) {
                case NET_EVENT_LOGIN:
                    NetGameClientShopInit();
                    return false;
                case NET_EVENT_SHOP_INIT:
                    NetGameClientShopCatalog();
                    return false;
                case NET_EVENT_SHOP_CATALOG:
                    catalog = std::make_unique<NetShopCatalog>();
                    // A record of another size leaves the fresh catalogue unfilled, so the checks
                    // after the run fail instead of reading a partial copy.
                    if (event.data.size() == sizeof(NetShopCatalog))
                        memcpy(catalog.get(), event.data.data(), sizeof(NetShopCatalog));
                    checkout();
                    return false;
                case NET_EVENT_SHOP_CHECKOUT:
                    replies.push_back(CheckoutReply(event));
                    // A purchase's rights message may come before or after its reply.
                    if (replies.back().error == 0 && !rightsSeen) {
                        // Reply first: the NET_EVENT_RIGHTS case finishes this step, clearing the
                        // flag and moving on.
                        awaitRights = true;
                        return false;
                    }
                    // Either the rights came before this reply or the purchase was refused. The
                    // flag is cleared so that it cannot stand in for the next purchase's rights
                    // message.
                    rightsSeen = false;
                    break;
                case NET_EVENT_RIGHTS:
                    // Rights that arrive before the catalogue cannot stem from a purchase, as the
                    // first checkout goes out after it.
                    if (!catalog)
                        return false;
                    slots = NetGameClientGetAccountFeatureCount(1003);
                    rights = NetGameClientGetAccountRights(false);
                    if (!awaitRights) {
                        rightsSeen = true;
                        return false;
                    }
                    awaitRights = false;
                    break;
                default:
                    return false;
            }
            // Reached once per finished step. The index moves before checkout() reads it, and the
            // run ends after the seventh step.
            if (++step == std::size(kSteps))
                return true;
            checkout();
            return false;
        }));
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(catalog->error, 0u);
    EXPECT_EQ(catalog->currency, 2u);
    EXPECT_EQ(catalog->count, GcTestRealmProducts().size());
    EXPECT_EQ(catalog->items[0], 1u);
    EXPECT_FLOAT_EQ(catalog->groups[2][0], 34.99f);
    EXPECT_EQ(std::u16string(catalog->texts[0]), u"Saltmarsh");
    ASSERT_EQ(replies.size(), std::size(kSteps));
    for (size_t i = 0; i < replies.size(); ++i) {
        EXPECT_EQ(replies[i].error, kSteps[i].expected.error) << "step " << i;
        EXPECT_EQ(replies[i].status, kSteps[i].expected.status) << "step " << i;
    }
    // The first row alone accounts for the 2: the later requests for product 3, with quantities 0
    // and 25, were refused.
    EXPECT_EQ(slots, 2u);
    EXPECT_EQ(rights & 1, 1u);
}

// One session per scripted failure: what the store's first requests get.
TEST(GcShopRealm, ScriptedFailures) {
    struct Case {
        const char* name;
        TestRealmShopSettings shop;
        uint32_t initError, catalogError, currency, count, checkoutError;
        bool answered;
    };
    const uint32_t n = uint32_t(GcTestRealmProducts().size());
    // Rows with -1 as currency expect 2, and rows with 0 items expect all n products, so these two
    // settings leave the realm's own values in force.
    const Case kCases[] = {
        {"init 11", {11, 0, -1, 0, 0, false}, 11, 0, 0, 0, 0, false},
        {"init 7", {7, 0, -1, 0, 0, false}, 7, 0, 0, 0, 0, false},
        {"catalogue 34", {0, 34, -1, 0, 0, false}, 0, 34, 0, 0, 0, false},
        {"currency 4", {0, 0, 4, 0, 0, false}, 0, 0, 4, n, 0, true},
        {"100 items", {0, 0, -1, 100, 0, false}, 0, 0, 2, 100, 0, true},
        {"checkout 34", {0, 0, -1, 0, 34, false}, 0, 0, 2, n, 34, true},
        {"checkout 9", {0, 0, -1, 0, 9, false}, 0, 0, 2, n, 9, true},
    };
    for (const Case& c : kCases) {
        GcTestRealm realm;
        ASSERT_TRUE(realm.Ready());
        TestAuthServerSetStore(realm.Auth(), GcTestRealmProducts(), c.shop);
        // No row expects 0xFFFF, so an event that never came shows as a mismatch. reply starts at
        // zeros, which look like success, hence the separate checkedOut.
        uint32_t initError = 0xFFFF, catalogError = 0xFFFF, currency = 0xFFFF, count = 0xFFFF;
        bool checkedOut = false;
        Reply reply = {0, 0};
        const uint32_t product = 3, quantity = 1;
        GcNetConfig config = realm.Config();
        ASSERT_TRUE(GcTestRun(
            [&] {
                ASSERT_TRUE(GcNetInit(config));
                GcTestTokenLogin(realm);
            },
            [&](const GcTestEvent& event) {
                switch (event.code) {
                    case NET_EVENT_LOGIN:
                        NetGameClientShopInit();
                        return false;
                    case NET_EVENT_SHOP_INIT:
                        initError = event.data.size() >= 4 ? ByteGetLe32(event.data.data()) : 0xFFFF;
                        if (initError)
                            return true;
                        NetGameClientShopCatalog();
                        return false;
                    case NET_EVENT_SHOP_CATALOG: {
                        auto catalog = std::make_unique<NetShopCatalog>();
                        memcpy(catalog.get(), event.data.data(), std::min(event.data.size(), sizeof(NetShopCatalog)));
                        catalogError = catalog->error;
                        currency = catalog->currency;
                        count = catalog->count;
                        if (catalogError)
                            return true;
                        NetGameClientShopCheckout(1, &product, &quantity, 0);
                        // A later request's answer shows whether the checkout was answered first.
                        NetGameClientShopPromotionBits();
                        return false;
                    }
                    case NET_EVENT_SHOP_CHECKOUT:
                        checkedOut = true;
                        reply = CheckoutReply(event);
                        return false;
                    // Ends the run for the cases that pass the catalogue. A checkout answer that
                    // came first is in reply by now.
                    case NET_EVENT_SHOP_PROMOTIONS:
                        return true;
                    default:
                        return false;
                }
            }))
            << c.name;
        EXPECT_EQ(initError, c.initError) << c.name;
        // No later request was sent in this case, so the remaining variables still hold their
        // starting values.
        if (c.initError)
            continue;
        EXPECT_EQ(catalogError, c.catalogError) << c.name;
        if (c.catalogError)
            continue;
        EXPECT_EQ(currency, c.currency) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(checkedOut, c.answered || c.checkoutError != 0) << c.name;
        EXPECT_EQ(reply.error, c.checkoutError) << c.name;
    }
}

}  // namespace
