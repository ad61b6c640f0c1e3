// The test realm's store: the products its authentication server prices for
// the in-game store and sells, read from a small text file
// (Content/Realm/Store.txt), one product a line:
//
//   # comment
//   <product id> <maximum per account> <grant> <price 0> <price 1> <price 2> <price 3> <text>
//
// The grant is what a bought unit adds to the account: "rights:HEX" sets
// bits of its first rights mask, "feature:ID" raises that account feature's
// count by one. The text (to the end of the line, at most 15 characters) is
// the catalogue's own name of the product.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TestRealmProduct {
    uint32_t id = 0;
    uint32_t maximum = 0;
    uint64_t rights = 0;     // rights bits a purchase sets
    uint16_t feature = 0;    // the feature a unit raises, 0 for none
    float prices[4] = {};
    std::u16string text;
};

// False with the line and what is wrong in *reason.
bool TestRealmParseStore(const std::string& text, std::vector<TestRealmProduct>* products, std::string* reason);

// How the store answers, by the realm's options.
struct TestRealmShopSettings {
    uint32_t initError = 0;      // shop init refused with it (0: accepted)
    uint32_t catalogError = 0;   // the catalogue refused with it
    int32_t currency = -1;       // the catalogue's currency; -1: by the account
    uint32_t items = 0;          // products sent (the store's first, then made-up ones); 0: the store's
    uint32_t checkoutError = 0;  // every checkout refused with it
    bool checkoutSilent = false; // checkouts are never answered
};

// Checkout refusals: error 179 with a sub-code in the status word.
constexpr uint32_t TEST_REALM_CHECKOUT_REFUSED = 179;
constexpr uint32_t TEST_REALM_REFUSE_UNKNOWN = 1001;    // no such product
constexpr uint32_t TEST_REALM_REFUSE_QUANTITY = 1002;   // 0, or more than the maximum
constexpr uint32_t TEST_REALM_REFUSE_OWNED = 1003;      // the account may not buy more
// The currency of an account's territory when it has no currency line.
uint32_t TestRealmCurrencyOfTerritory(uint32_t territory);
