/*
 * Checks the rules that turn a cart or a checkout reply into plain values, without creating a
 * page. The cart tests share a fixture in which a cart is built on a test account, then filled,
 * priced and flagged by each test before a rule is called on it. Quantity parsing and the summary
 * rows need no cart and run from tables of cases. The expected values are mostly literals, so a
 * change to the catalogue's ids, the price table or the layout of the request shows up here.
 */
#include "Game/Ui/Store/StoreCheckoutRules.h"

#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Store/StoreCartTestUtil.h"
#include "Game/Ui/Store/StoreProductId.h"
#include "Game/Ui/Store/StoreSummary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

namespace {

struct CheckoutRulesTest : ::testing::Test {
    CheckoutRulesTest() { account.rights = 1; }
    // Must stay declared before cart, which is constructed from it and has to be destroyed first.
    StoreTestAccount account;
    CShopCart cart{account};
};

TEST_F(CheckoutRulesTest, ThreeEntriesFillTheirWordsAndNothingElse) {
    cart.AddItem(19);
    cart.SetQuantity(19, 3);
    cart.AddItem(58);
    cart.SetQuantity(58, 13);
    // No quantity is set for this entry, so word 103 below expects the 1 that AddItem gives.
    cart.AddItem(7);
    StoreCheckoutRequest request;
    std::memset(&request, 0xAB, sizeof request);  // every word is written
    StoreCheckoutFill(cart, &request);
    // One count, 100 product ids and 100 quantities make 201 words. Copying the record out as
    // plain words checks its layout as well as its values.
    uint32_t words[201];
    std::memcpy(words, &request, sizeof words);
    for (unsigned w = 0; w < 201; ++w) {
        uint32_t expected = 0;
        switch (w) {
            case 0: expected = 3; break;
            case 1: expected = StoreGetProductId(19); break;
            case 2: expected = StoreGetProductId(58); break;
            case 3: expected = StoreGetProductId(7); break;
            case 101: expected = 3; break;
            case 102: expected = 13; break;
            case 103: expected = 1; break;
            default: break;
        }
        EXPECT_EQ(words[w], expected) << "word " << w;
    }
    // The loop compares ids with StoreGetProductId, which the code under test calls too. These
    // literals pin the mapping itself: index 19 is product 3, 58 is 38 and 7 is 2.
    EXPECT_EQ(words[1], 3u);
    EXPECT_EQ(words[2], 38u);
    EXPECT_EQ(words[3], 2u);
}

TEST_F(CheckoutRulesTest, CompleteOnlyWithEveryQuantityAboveZero) {
    EXPECT_FALSE(StoreCartIsComplete(cart));
    cart.AddItem(19);
    EXPECT_TRUE(StoreCartIsComplete(cart));
    cart.AddItem(58);
    cart.SetQuantity(58, 0);  // kept in the cart at 0
    EXPECT_EQ(cart.Entries().size(), 2u);
    EXPECT_FALSE(StoreCartIsComplete(cart));
    EXPECT_EQ(StoreQuantityColor(0), 0xFFFF0000u);
    EXPECT_EQ(StoreQuantityColor(2), 0xFFF0F0F0u);
}

TEST(StoreParseQuantity, LeadingDigitsOfAtMostFourCharacters) {
    struct Case {
        const char16_t* text;
        uint32_t quantity;
    };
    // A blank, a sign or a letter in front stops the parse at once and gives 0. "99999" loses its
    // fifth digit to the four-character limit.
    const Case kCases[] = {
        {u"", 0}, {u"0", 0}, {u"12", 12}, {u"030", 30}, {u"7x", 7}, {u"x7", 0},
        {u"abc", 0}, {u" 5", 0}, {u"99999", 9999}, {u"-1", 0}, {nullptr, 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(StoreParseQuantity(c.text), c.quantity) << (c.text ? std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) : "null");
}

TEST_F(CheckoutRulesTest, EntryPricesShowTheListPriceOfASale) {
    // make_unique value-initialises the record, so the slots not set below are zero.
    auto reply = std::make_unique<NetShopCatalog>();
    reply->currency = 3;
    reply->count = 3;
    reply->items[0] = StoreGetProductId(19);
    reply->items[1] = StoreGetProductId(7);
    reply->items[2] = StoreGetProductId(0);
    // The first subscript is the currency and the second the position in items, so index 19 costs
    // 4.49, index 7 costs 10 and index 0 costs 2.5 in all four currencies.
    for (unsigned c = 0; c < 4; ++c) {
        reply->groups[c][0] = 4.49f;
        reply->groups[c][1] = 10.0f;
        reply->groups[c][2] = 2.5f;
    }
    ASSERT_TRUE(cart.SetPrices(*reply));

    struct Case {
        uint32_t flags, index;
        float shown, list;
    };
    // The shown price changes only for the half-price item, where 10 becomes 5. The ordinary sale
    // keeps 4.49 and gains a list price of 5.99.
    const Case kCases[] = {
        {0, 19, 4.49f, 0},         // not on sale
        {0x2000, 19, 4.49f, 5.99f}, // a sale: the table's list price
        {0x10, 7, 5.0f, 10.0f},     // half price: the full price is the list price
        {0x4, 0, 2.5f, 0},          // no sale mark for the item
    };
    for (const Case& c : kCases) {
        cart.SetStoreFlags(c.flags);
        const StorePriceRecord record = StoreCartEntryPrices(cart, c.index);
        EXPECT_EQ(record.currency, 3u);
        EXPECT_FLOAT_EQ(record.prices[3], c.shown) << c.index;
        EXPECT_FLOAT_EQ(record.listPrice, c.list) << c.index;
    }
}

TEST(StoreSummaryRows, OptionalRowsOnlyAboveZero) {
    struct Case {
        float amounts[5];
        uint32_t currency;
        bool shown[5];     // subtotal, discount, sale, tax, total
        float totalShown;  // the total's price in the reply's currency
    };
    // NaN > 0 is false, so an optional row with such an amount stays hidden just like one with 0
    // or a negative amount.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case kCases[] = {
        {{10, 0, 0, 0, 10}, 1, {true, false, false, false, true}, 10},
        {{0, 0, 0, 0, 0}, 0, {true, false, false, false, true}, 0},  // only error and status filled
        {{10, -2, 3, 0.5f, 11.5f}, 2, {true, false, true, true, true}, 11.5f},
        {{10, 1, nan, nan, nan}, 3, {true, true, false, false, true}, 0},
        {{10, 1, 1, 1, 9}, 4, {true, true, true, true, true}, 0},  // no such currency: nothing filled
    };
    for (const Case& c : kCases) {
        StoreCheckoutReply reply = {};
        reply.currency = c.currency;
        std::memcpy(reply.amounts, c.amounts, sizeof c.amounts);
        const auto rows = StoreSummaryRows(reply);
        for (unsigned r = 0; r < STORE_SUMMARY_ROWS; ++r)
            EXPECT_EQ(rows[r].shown, c.shown[r]) << "row " << r << " currency " << c.currency;
        const StorePriceRecord& total = rows[4].amount;
        // Summing every currency's slot shows that no slot but the reply's own was filled: a stray
        // price elsewhere would raise the sum above the expected total.
        float filled = 0;
        for (float p : total.prices)
            filled += p;
        EXPECT_FLOAT_EQ(filled, c.totalShown) << c.currency;
        // Currency 4 would index past the four prices, so for that case only the sum is checked,
        // and it must be 0.
        if (c.currency < 4) {
            EXPECT_FLOAT_EQ(total.prices[c.currency], c.totalShown);
        }
        EXPECT_EQ(total.listPrice, 0.0f);
    }
    // The labels go with their amounts.
    const auto rows = StoreSummaryRows(StoreCheckoutReply{});
    const uint32_t kLabels[] = {7, 6, 5, 8, 9}, kAmounts[] = {2, 1, 0, 3, 4};
    for (unsigned r = 0; r < STORE_SUMMARY_ROWS; ++r) {
        EXPECT_EQ(rows[r].labelChild, kLabels[r]);
        EXPECT_EQ(rows[r].amountChild, kAmounts[r]);
    }
}

}  // namespace
