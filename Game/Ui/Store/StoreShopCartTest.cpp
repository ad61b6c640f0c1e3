/*
 * Drives CShopCart and the offer rules with a test account in place of the game connection, and
 * checks quantities, prices and the exact broadcasts. The fixture tests change the account's
 * rights or region, call the cart and often compare the messages the account recorded, in order,
 * which is why they empty that list before the call of interest. Item numbers are catalogue
 * indexes throughout. The rule table then gives each row its own account and cart and asks
 * GetMaxQuantity and CanAdd about one item. The last test checks the step from catalogue index to
 * product number, the number by which a price reply names its items.
 */
#include "Game/Ui/Store/StoreShopCart.h"

#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Store/StoreCartTestUtil.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreOfferRule.h"
#include "Game/Ui/Store/StoreProductId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr uint32_t kRemoved = STORE_MSG_REMOVE_FROM_CART;

// Fresh account and empty cart for each test. The cart keeps only a reference to the account, so
// the account has to stay declared first: it is then built before the cart and destroyed after it.
struct CartTest : ::testing::Test {
    StoreTestAccount account;
    // Rights, features and region are asked of the host on each call, so a test may change the
    // account after the cart exists and the next query sees the change.
    CShopCart cart{account};
};

TEST_F(CartTest, CapOf128UnitsRefusesEveryItem) {
    account.rights = 1;
    cart.AddItem(19);
    cart.SetQuantity(19, 26);
    // With the 26 units of item 19 this makes 26 + 13 + 13 + 75 = 127, one short of
    // STORE_CART_MAX_UNITS. AddItem comes before each SetQuantity because SetQuantity needs the
    // item to be in the cart.
    for (uint32_t i : {58u, 59u, 60u}) {
        cart.AddItem(i);
        cart.SetQuantity(i, i == 60 ? 75 : 13);
    }
    ASSERT_EQ(cart.TotalUnits(), 127u);
    EXPECT_EQ(cart.CanAdd(27), CART_ADD_OK);
    cart.AddItem(27);
    ASSERT_EQ(cart.TotalUnits(), 128u);
    // A full cart is reported ahead of the offer rules. Item 20 has no rule and is otherwise
    // CART_ADD_UNAVAILABLE, yet here it must also answer CART_ADD_CART_FULL.
    for (uint32_t i = 0; i < CONST_STORE_OFFERS; ++i)
        EXPECT_EQ(cart.CanAdd(i), CART_ADD_CART_FULL) << i;
}

TEST_F(CartTest, ReAddRaisesTheQuantityWithAnUpdate) {
    account.rights = 1;
    cart.AddItem(19);
    cart.AddItem(19);
    EXPECT_EQ(cart.GetQuantity(19), 2u);
    EXPECT_EQ(cart.Entries().size(), 1u);
    // Only the first unit is announced as an addition. The second one is an update that carries
    // the new total, 2, and not the step of 1.
    const std::vector<StoreTestBroadcast> expected = {{STORE_MSG_ADD_TO_CART, 19, 0},
                                                      {STORE_MSG_UPDATE_QUANTITY, 19, 2}};
    EXPECT_EQ(account.broadcasts, expected);
}

// The first group item is chosen by rank and not by the time of adding: 7 displaces 31 although 31
// was in the cart first. Removing 7 must search the cart again and find 31, and with no group item
// left the value falls back to STORE_NO_ITEM.
TEST_F(CartTest, FirstGroupItemFollowsTheDiscountGroupOrder) {
    cart.AddItem(31);
    EXPECT_EQ(cart.FirstGroupItem(), 31u);
    cart.AddItem(7);
    EXPECT_EQ(cart.FirstGroupItem(), 7u);
    cart.RemoveItem(7);
    EXPECT_EQ(cart.FirstGroupItem(), 31u);
    cart.RemoveItem(31);
    EXPECT_EQ(cart.FirstGroupItem(), STORE_NO_ITEM);
}

TEST_F(CartTest, RemovingWhatADependentNeededRemovesItToo) {
    // No campaign owned: item 19 is offered only while a campaign is in the cart.
    cart.AddItem(31);
    ASSERT_EQ(cart.CanAdd(19), CART_ADD_OK);
    cart.AddItem(19);
    // Drops the messages of the two adds, so the list below holds only what the removal sends.
    account.broadcasts.clear();
    cart.RemoveItem(31);
    // The item asked for is announced first and its dependent after it. A listener that handles
    // the first message must expect more removals from the same call.
    const std::vector<StoreTestBroadcast> expected = {{kRemoved, 31, 0}, {kRemoved, 19, 0}};
    EXPECT_EQ(account.broadcasts, expected);
    EXPECT_TRUE(cart.Entries().empty());
    EXPECT_EQ(cart.CanAdd(19), CART_ADD_NEEDS_CAMPAIGN);
}

// Removal does not keep the order of the entries: [27, 28, 29] without 27 becomes [29, 28]. A
// position from FindItem is therefore stale after a removal.
TEST_F(CartTest, RemovalMovesTheLastEntryIntoThePlace) {
    account.rights = 1;
    for (uint32_t i : {27u, 28u, 29u})
        cart.AddItem(i);
    cart.RemoveItem(27);
    ASSERT_EQ(cart.Entries().size(), 2u);
    EXPECT_EQ(cart.Entries()[0].record->index, 29u);
    EXPECT_EQ(cart.Entries()[1].record->index, 28u);
}

TEST_F(CartTest, SetQuantityClampsAndKeepsZero) {
    account.rights = 1;
    cart.AddItem(19);
    // One campaign allows 26 units of item 19, so 30 is cut to 26 without an error.
    cart.SetQuantity(19, 30);
    EXPECT_EQ(cart.GetQuantity(19), 26u);
    // Zero is a quantity like others and not a removal. The entry stays at position 0, FindItem
    // still finds it, and the message is an update to 0; only RemoveItem or Clear takes it out.
    cart.SetQuantity(19, 0);
    EXPECT_EQ(cart.FindItem(19), 0);
    EXPECT_EQ(cart.GetQuantity(19), 0u);
    EXPECT_EQ(account.broadcasts.back(), (StoreTestBroadcast{STORE_MSG_UPDATE_QUANTITY, 19, 0}));
}

TEST_F(CartTest, ClearBroadcastsEachEntryThenTheEnd) {
    // Even an empty cart sends the closing message with 0xFFFFFFFF, so listeners can rely on it as
    // the end of a clear. Without a group item in the cart the discount mode stays 0.
    cart.Clear();
    EXPECT_EQ(account.broadcasts, (std::vector<StoreTestBroadcast>{{kRemoved, 0xFFFFFFFF, 0}}));
    EXPECT_EQ(cart.DiscountMode(), 0u);

    account.broadcasts.clear();
    cart.AddItem(14);
    cart.AddItem(27);
    account.broadcasts.clear();
    cart.Clear();
    // Entries are announced in cart order, and the closing message comes last.
    const std::vector<StoreTestBroadcast> expected = {{kRemoved, 14, 0}, {kRemoved, 27, 0}, {kRemoved, 0xFFFFFFFF, 0}};
    EXPECT_EQ(account.broadcasts, expected);
    // The group discount was not charged, so the next purchase may take it.
    EXPECT_EQ(cart.DiscountMode(), 2u);
    EXPECT_EQ(cart.FirstGroupItem(), STORE_NO_ITEM);
}

// Counterpart of the mode change above. Once a sale cost other than zero has been noted, clearing
// a cart with a group item leaves the mode at 0 instead of raising it to 2. The zero noted first
// must not count as a charge.
TEST_F(CartTest, ClearAfterAChargedDiscountKeepsTheMode) {
    cart.AddItem(14);
    cart.NoteSaleCost(0);  // what the shell delivers: no charge
    cart.NoteSaleCost(2.5f);
    cart.Clear();
    EXPECT_EQ(cart.DiscountMode(), 0u);
}

TEST_F(CartTest, ItemsWithoutARuleAreNeverOffered) {
    // All six campaign bits and the whole second mask are set, so a refusal cannot come from a
    // missing campaign.
    account.rights = 0x3F;
    account.rightsEx = ~0ull;
    for (uint32_t i : {20u, 21u, 22u, 23u, 24u, 25u, 26u, 30u, 84u, 85u, 86u}) {
        EXPECT_EQ(StoreFindOfferRule(i), nullptr) << i;
        EXPECT_EQ(cart.GetMaxQuantity(i, false), 0u) << i;
        EXPECT_EQ(cart.CanAdd(i), CART_ADD_UNAVAILABLE) << i;
    }
    // The 11 indexes above and these 89 rules make 100 items. An index of 100 must be refused like
    // an item without a rule.
    EXPECT_EQ(StoreOfferRuleCount(), 89u);
    EXPECT_EQ(cart.CanAdd(100), CART_ADD_UNAVAILABLE);
}

TEST_F(CartTest, ListPricesByCurrency) {
    struct Case {
        uint32_t currency;
        float price;
        float list;
    };
    // The list price depends on price and currency together: 4.49 leads to 8.99 in currency 2 but
    // to 5.99 in currency 3. One list price can have several reduced ones, as 4.99 and 7.49 both
    // lead to 9.99. A price with no match gives 0, and that includes the full price itself, such
    // as 9.99 in currency 1.
    const Case kCases[] = {
        {0, 4.95f, 9.95f}, {1, 4.99f, 9.99f}, {0, 7.49f, 9.99f}, {2, 4.99f, 0},     {2, 4.49f, 8.99f},
        {2, 6.74f, 8.99f}, {3, 4.49f, 5.99f}, {3, 2.99f, 5.99f}, {3, 4.50f, 0},     {1, 9.99f, 0},
    };
    for (const Case& c : kCases) {
        auto reply = std::make_unique<NetShopCatalog>();
        reply->currency = c.currency;
        ASSERT_TRUE(cart.SetPrices(*reply));
        // This is an exact float comparison, so the result has to be the listed value itself and
        // not one worked out from the reduced price.
        EXPECT_EQ(cart.GetListPrice(c.price), c.list) << c.currency << " " << c.price;
    }
}

TEST_F(CartTest, PricesReachEveryRegionalVariant) {
    auto reply = std::make_unique<NetShopCatalog>();
    reply->currency = 2;
    reply->discount = 1;
    reply->count = 2;
    // The reply names products, not catalogue indexes. Product 1 stands for all of indexes 0-5, so
    // one price has to be copied to six rows.
    reply->items[0] = 1;   // catalogue 0-5
    reply->items[1] = 33;  // catalogue 56
    const float first[4] = {9.99f, 9.99f, 8.99f, 5.99f};
    for (unsigned c = 0; c < 4; ++c) {
        // Prices are stored by currency first and then by the position in items, so groups[c][1]
        // belongs to items[1].
        reply->groups[c][0] = first[c];
        reply->groups[c][1] = 1.0f;
    }
    reply->groups[1][1] = std::numeric_limits<float>::quiet_NaN();
    reply->groups[3][1] = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(cart.SetPrices(*reply));
    EXPECT_EQ(cart.Currency(), 2u);
    EXPECT_EQ(cart.DiscountMode(), 1u);
    float out[4];
    for (uint32_t i = 0; i <= 5; ++i) {
        cart.GetPrices(i, out);
        EXPECT_EQ(out[2], 8.99f) << i;
    }
    cart.GetPrices(56, out);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 0.0f);  // no number: not priced
    EXPECT_EQ(out[3], 0.0f);  // endless: not priced
    cart.GetHalfPrices(0, out);
    EXPECT_EQ(out[3], 5.99f * 0.5f);
    // Index 6 has product 15, which the reply does not name, so its price is still the initial 0.
    cart.GetPrices(6, out);
    EXPECT_EQ(out[0], 0.0f);
}

TEST_F(CartTest, RepliesOutOfRangeAreRefused) {
    struct Case {
        uint32_t currency, discount, count;
    };
    // Each row breaks one limit and keeps the other fields valid, so a refusal points to that
    // field. Currency and discount must be below 4, and a count of 79 is already too many.
    // 0xFFFFFFFF has to fail as a huge unsigned number and not pass as -1.
    const Case kCases[] = {{4, 0, 1}, {0xFFFFFFFF, 0, 1}, {0, 4, 1}, {0, 0, 79}, {0, 0, 128}, {0, 0, 0xFFFFFFFF}};
    for (const Case& c : kCases) {
        auto reply = std::make_unique<NetShopCatalog>();
        reply->currency = c.currency;
        reply->discount = c.discount;
        reply->count = c.count;
        EXPECT_FALSE(cart.SetPrices(*reply)) << c.currency << " " << c.discount << " " << c.count;
        // The stored currency must stay a valid index into the four price columns after a refusal
        // too.
        EXPECT_LT(cart.Currency(), STORE_CURRENCIES);
    }
}

TEST_F(CartTest, RegionalSwap) {
    account.region = 1;
    cart.AddItem(0);   // first campaign, region 1
    cart.AddItem(12);  // second campaign, region 6
    account.broadcasts.clear();
    // Only the first entry decides whether a swap is needed. Item 12 belongs to region 6 and
    // stays, because item 0 already fits region 1.
    cart.UpdateRegion();  // the first entry fits: nothing happens
    EXPECT_TRUE(account.broadcasts.empty());
    EXPECT_EQ(cart.Entries()[1].record->index, 12u);

    account.region = 3;
    cart.UpdateRegion();
    // The variants of a campaign lie in region order: region 3 is the third from 0, which is 2,
    // and the third from 7, which is 9. Each message carries the old and the new index, and one
    // closing message follows the last swap.
    const std::vector<StoreTestBroadcast> expected = {{STORE_MSG_CART_ITEM_REPLACED, 0, 2},
                                                      {STORE_MSG_CART_ITEM_REPLACED, 12, 9},
                                                      {STORE_MSG_CART_REGION_DONE, 0, 0}};
    EXPECT_EQ(account.broadcasts, expected);
    // Item 9 outranks item 2, so the group order is neither the index order nor the cart order.
    // The swap must also update this value, or it would still name an item that has left the cart.
    EXPECT_EQ(cart.FirstGroupItem(), 9u);
    EXPECT_EQ(cart.GetQuantity(2), 1u);
}

TEST_F(CartTest, SaleMarks) {
    cart.SetStoreFlags(0x4);
    EXPECT_TRUE(cart.IsOnSale(31, false));
    EXPECT_FALSE(cart.IsOnSale(0, false));
    cart.AddItem(31);
    cart.AddItem(7);
    // The first group item pays in full; the next listed one in the cart is on sale.
    EXPECT_FALSE(cart.IsOnSale(7, true));
    EXPECT_TRUE(cart.IsOnSale(31, true));
    // SetStoreFlags replaces the whole mask. Under 0x10 item 7 is on sale although it is the first
    // group item, and under 0x2000 it no longer is.
    cart.SetStoreFlags(0x10);
    EXPECT_TRUE(cart.IsOnSale(7, true));
    EXPECT_TRUE(cart.IsOnSale(17, false));
    cart.SetStoreFlags(0x2000);
    EXPECT_TRUE(cart.IsOnSale(61, false));
    EXPECT_TRUE(cart.IsOnSale(19, false));
    EXPECT_FALSE(cart.IsOnSale(7, true));
}

// One row per offer rule, on hand-built accounts; the quantity is
// GetMaxQuantity(index, false), the reason CanAdd(index).
struct RuleCase {
    const char* what;
    uint32_t index;
    uint64_t rights;
    uint64_t rightsEx;
    // Feature number to owned count; a feature that is not listed is not owned.
    std::map<uint16_t, uint32_t> features;
    // Items put in the cart, one unit each, before the questions are asked.
    std::vector<uint32_t> cart;
    uint32_t max;
    StoreCartAddReason reason;
};

class CartRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(CartRuleTest, OfferRule) {
    const RuleCase& c = GetParam();
    StoreTestAccount account;
    account.rights = c.rights;
    account.rightsEx = c.rightsEx;
    account.features = c.features;
    CShopCart cart(account);
    // AddItem does not check the offer rules, so a row can hold an item the account could not pick
    // itself, such as item 17 with no campaign owned.
    for (uint32_t i : c.cart)
        cart.AddItem(i);
    // Passing false for countCart does not hide the cart from the rules: item 17 drops to 0 when
    // its bundle 18 is in the cart.
    EXPECT_EQ(cart.GetMaxQuantity(c.index, false), c.max) << c.what;
    EXPECT_EQ(cart.CanAdd(c.index), c.reason) << c.what;
}

// The counts show the limits. Item 19 allows 26 with one campaign and 28 with two, so 4 owned
// leave 24. Items 87 and 88 share a limit of 8 in which a large unit takes 3: two large owned
// leave 8 - 6 = 2 small, and three small owned leave room for 5 / 3 = 1 large. Nine small owned
// must give 0 and not wrap around.
const RuleCase kRuleCases[] = {
    {"campaign not owned", 0, 2, 0, {}, {}, 1, CART_ADD_OK},
    {"campaign owned", 0, 1, 0, {}, {}, 0, CART_ADD_UNAVAILABLE},
    {"campaign with its group in the cart", 0, 0, 0, {}, {31}, 0, CART_ADD_UNAVAILABLE},
    {"right 0x10000 held", 16, 0, 0x10000, {}, {}, 0, CART_ADD_UNAVAILABLE},
    {"right 0x10000 missing", 16, 0, 0, {}, {}, 1, CART_ADD_OK},
    {"addon without a campaign", 17, 0, 0, {}, {}, 0, CART_ADD_NEEDS_CAMPAIGN},
    {"addon with a campaign", 17, 1, 0, {}, {}, 1, CART_ADD_OK},
    {"addon beside its bundle", 17, 1, 0, {}, {18}, 0, CART_ADD_UNAVAILABLE},
    {"addon bundle", 18, 0, 0, {}, {}, 1, CART_ADD_OK},
    {"addon bundle, first campaign owned", 18, 1, 0, {}, {}, 0, CART_ADD_UNAVAILABLE},
    {"extra slots, one campaign", 19, 1, 0, {}, {}, 26, CART_ADD_OK},
    {"extra slots, nothing owned", 19, 0, 0, {}, {}, 0, CART_ADD_NEEDS_CAMPAIGN},
    {"extra slots, two campaigns and 4 owned", 19, 3, 0, {{1, 4}}, {}, 24, CART_ADD_OK},
    {"extra slots, all used", 19, 1, 0, {{1, 26}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"pack not owned", 27, 0, 0, {}, {}, 1, CART_ADD_OK},
    {"pack owned", 27, 0, 0, {{15, 1}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"first campaign edition", 31, 0, 0, {}, {}, 1, CART_ADD_OK},
    {"first campaign edition, owned", 31, 1, 0, {}, {}, 0, CART_ADD_UNAVAILABLE},
    {"upgrade without the first campaign", 37, 2, 0, {}, {}, 0, CART_ADD_NEEDS_FIRST_CAMPAIGN},
    {"upgrade with the first campaign", 37, 1, 0, {}, {}, 1, CART_ADD_OK},
    {"upgrade already held", 37, 1, 0x80, {}, {}, 0, CART_ADD_UNAVAILABLE},
    {"edition beside the addon bundle", 43, 0, 0, {}, {18}, 0, CART_ADD_UNAVAILABLE},
    {"skill pack, nothing owned", 49, 0, 0, {}, {}, 0, CART_ADD_NEEDS_NAMED_CAMPAIGN},
    {"skill pack, campaign owned", 49, 1, 0, {}, {}, 1, CART_ADD_OK},
    {"skill pack beside the pack set", 49, 0, 0, {}, {54}, 1, CART_ADD_OK},
    {"skill pack, its pack owned", 49, 1, 0, {{17, 1}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"campaign skill pack", 50, 0x8, 0, {}, {}, 1, CART_ADD_OK},
    {"campaign skill pack, its campaign missing", 50, 1, 0, {}, {}, 0, CART_ADD_NEEDS_NAMED_CAMPAIGN},
    {"campaign skill pack with the campaign in the cart", 50, 0, 0, {}, {31}, 1, CART_ADD_OK},
    {"campaign skill pack, old pack owned", 50, 0x8, 0, {{15, 1}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"addon skill pack with the addon right", 53, 0, 1ull << 32, {}, {}, 1, CART_ADD_OK},
    {"addon skill pack with the addon in the cart", 53, 0, 0, {}, {17}, 1, CART_ADD_OK},
    {"addon skill pack without the addon", 53, 0, 0, {}, {}, 0, CART_ADD_NEEDS_NAMED_CAMPAIGN},
    {"pack set, every pack owned", 54, 0, 0, {{15, 1}, {17, 1}, {32, 1}, {18, 1}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"pack set, new packs owned", 54, 0, 0, {{29, 1}, {30, 1}, {32, 1}, {31, 1}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"pack set", 54, 0, 0, {{29, 1}}, {}, 1, CART_ADD_OK},
    {"core pack, nothing owned", 55, 0, 0, {}, {}, 0, CART_ADD_NEEDS_NAMED_CAMPAIGN},
    {"core pack", 55, 1, 0, {}, {}, 1, CART_ADD_OK},
    {"high right 2", 56, 1, 0, {}, {}, 1, CART_ADD_OK},
    {"high right 2, nothing owned", 56, 0, 0, {}, {}, 0, CART_ADD_NEEDS_CAMPAIGN},
    {"high right 2 held", 56, 1, 2ull << 32, {}, {}, 0, CART_ADD_UNAVAILABLE},
    {"feature 87", 57, 1, 0, {}, {}, 1, CART_ADD_OK},
    {"feature 87 owned", 57, 1, 0, {{87, 1}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"feature 87 with a campaign in the cart", 57, 1, 0, {}, {14}, 0, CART_ADD_UNAVAILABLE},
    {"counted feature", 60, 1, 0, {{89, 100}}, {}, 150, CART_ADD_OK},
    {"counted feature full", 60, 1, 0, {{89, 250}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"counted feature, nothing owned", 61, 0, 0, {}, {}, 0, CART_ADD_NEEDS_CAMPAIGN},
    {"complete edition", 63, 0, 0, {}, {}, 1, CART_ADD_OK},
    {"complete edition, two campaigns owned", 63, 3, 0, {}, {}, 0, CART_ADD_UNAVAILABLE},
    {"complete edition beside the third campaign", 63, 0, 0, {}, {14}, 0, CART_ADD_UNAVAILABLE},
    {"campaign with addon", 64, 0, 0, {}, {}, 1, CART_ADD_OK},
    {"campaign with addon beside the addon", 64, 0, 0, {}, {17}, 0, CART_ADD_UNAVAILABLE},
    {"pair member", 68, 1, 0, {}, {}, 1, CART_ADD_OK},
    {"pair member, nothing owned", 68, 0, 0, {}, {}, 0, CART_ADD_NEEDS_CAMPAIGN},
    {"pair member owned", 68, 1, 0, {{98, 1}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"pair member, bundle owned", 68, 1, 0, {{101, 1}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"pair member, bundle in the cart", 68, 1, 0, {}, {70}, 0, CART_ADD_UNAVAILABLE},
    {"pair member, full set owned", 68, 1, 0, {{132, 1}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"pair bundle", 70, 1, 0, {{98, 1}}, {}, 1, CART_ADD_OK},
    {"pair bundle, both members owned", 70, 1, 0, {{98, 1}, {99, 1}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"pair bundle, one owned one in the cart", 70, 1, 0, {{98, 1}}, {69}, 0, CART_ADD_UNAVAILABLE},
    {"lone pair member", 71, 1, 0, {}, {}, 1, CART_ADD_OK},
    {"lone pair member, bundle owned", 72, 1, 0, {{104, 1}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"lone pair bundle", 73, 1, 0, {}, {}, 1, CART_ADD_OK},
    {"lone pair bundle, a member owned", 73, 1, 0, {{102, 1}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"trio member", 80, 1, 0, {}, {}, 1, CART_ADD_OK},
    {"trio member, bundle in the cart", 80, 1, 0, {}, {83}, 0, CART_ADD_UNAVAILABLE},
    {"trio bundle, one member owned", 83, 1, 0, {{112, 1}}, {}, 1, CART_ADD_OK},
    {"trio bundle, two members held", 83, 1, 0, {{112, 1}}, {81}, 0, CART_ADD_UNAVAILABLE},
    {"small units", 87, 1, 0, {}, {}, 8, CART_ADD_OK},
    {"small units beside large owned", 87, 1, 0, {{119, 2}}, {}, 2, CART_ADD_OK},
    {"small units over the limit", 87, 1, 0, {{118, 9}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"small units, whole owned", 87, 1, 0, {{120, 1}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"large units", 88, 1, 0, {}, {}, 2, CART_ADD_OK},
    {"large units, three small owned", 88, 1, 0, {{118, 3}}, {}, 1, CART_ADD_OK},
    {"large units, two large owned", 88, 1, 0, {{119, 2}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"whole", 89, 1, 0, {}, {}, 1, CART_ADD_OK},
    {"whole, small owned", 89, 1, 0, {{118, 1}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"whole, small in the cart", 89, 1, 0, {}, {87}, 0, CART_ADD_UNAVAILABLE},
    {"full set", 99, 1, 0, {}, {}, 1, CART_ADD_OK},
    {"full set, three bundles owned", 99, 1, 0, {{101, 1}, {110, 1}, {131, 1}}, {}, 0, CART_ADD_UNAVAILABLE},
    {"full set, a member in the cart", 99, 1, 0, {}, {68}, 0, CART_ADD_UNAVAILABLE},
};

// Here row.index is the position in the table, supplied by gtest, and not RuleCase::index. Test
// names must be unique, and the catalogue index repeats between rows, so row.param.index could not
// be used.
INSTANTIATE_TEST_SUITE_P(Rules, CartRuleTest, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& row) { return "Row" + std::to_string(row.index); });

TEST(StoreProductId, ByCatalogueIndex) {
    struct Case {
        uint32_t index, product;
    };
    // Several indexes can share a product, as 0 and 5 do, so the product number does not lead back
    // to one index. Index 100, which CanAdd refuses, still yields product 31.
    const Case kCases[] = {{0, 1},   {5, 1},   {6, 15},  {12, 2},  {19, 3},  {28, 12}, {34, 18}, {42, 19},
                           {55, 30}, {60, 36}, {63, 40}, {72, 49}, {86, 63}, {97, 74}, {99, 77}, {100, 31}};
    for (const Case& c : kCases)
        EXPECT_EQ(StoreGetProductId(c.index), c.product) << c.index;
}

}  // namespace
