/*
 * Checks the store parser on inline text and on the realm's real store file, and the mapping from
 * territory to currency. The parser tests pass text in and look at the products or the reason that
 * comes back, so they need no running realm. Only the store file test depends on its surroundings:
 * it finds the file through an environment variable or the current directory.
 */
#include "Tools/TestRealm/TestRealmStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

TEST(TestRealmStore, ReadsProductsAndRefusesBadLines) {
    std::vector<TestRealmProduct> products;
    std::string reason;
    // One text covers a comment, an empty line, a CRLF ending, both kinds of grant and a name with
    // a space in it.
    ASSERT_TRUE(TestRealmParseStore("# a comment\n\n1 1 rights:1 39.99 39.99 34.99 29.99 Saltmarsh\r\n"
                                    "3 26 feature:1003 9.99 9.99 8.99 5.99 Extra Slot\n",
                                    &products, &reason))
        << reason;
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].rights, 1u);
    EXPECT_EQ(products[1].feature, 1003u);
    EXPECT_EQ(products[1].maximum, 26u);
    EXPECT_FLOAT_EQ(products[1].prices[3], 5.99f);
    EXPECT_EQ(products[1].text, u"Extra Slot");

    // Each entry breaks one rule, so a failure points at a single check: 70000 is above the 16-bit
    // feature limit of 65535, and the entry without a name has its seven words but nothing after
    // them. The repeated id needs two lines, each valid alone.
    const char* const kBad[] = {
        "0 1 rights:1 1 1 1 1 Zero id",
        "1 0 rights:1 1 1 1 1 No maximum",
        "1 1 rights:0 1 1 1 1 Grants nothing",
        "1 1 feature:70000 1 1 1 1 Feature too big",
        "1 1 gold:5 1 1 1 1 Unknown grant",
        "1 1 rights:1 1 1 nan 1 Not a number",
        "1 1 rights:1 1 1 -1 1 Below zero",
        "1 1 rights:1 1 1 1 1",
        "1 1 rights:1 1 1 1 1 A name far longer than fifteen",
        "1 1 rights:1 1 1 1 1 One\n1 1 rights:2 1 1 1 1 Again",
        "-1 1 rights:1 1 1 1 1 Negative",
    };
    for (const char* text : kBad) {
        EXPECT_FALSE(TestRealmParseStore(text, &products, &reason)) << text;
        EXPECT_NE(reason.find("line"), std::string::npos) << text;
    }
}

TEST(TestRealmStore, TheRealmsStoreFileReads) {
    // HM_TEST_DATA is the directory that contains Content; when unset, the current directory is
    // used.
    const char* data = getenv("HM_TEST_DATA");
    std::ifstream in(std::string(data ? data : ".") + "/Content/Realm/Store.txt", std::ios::binary);
    ASSERT_TRUE(in) << "Content/Realm/Store.txt (HM_TEST_DATA)";
    std::stringstream text;
    text << in.rdbuf();
    std::vector<TestRealmProduct> products;
    std::string reason;
    ASSERT_TRUE(TestRealmParseStore(text.str(), &products, &reason)) << reason;
    EXPECT_GE(products.size(), 10u);
}

TEST(TestRealmStore, CurrencyByTerritory) {
    // Indexed by territory; 4 to 6 reach the default case, the shared currency 0.
    const uint32_t kCurrency[] = {1, 1, 2, 3, 0, 0, 0};
    for (uint32_t territory = 0; territory < 7; ++territory)
        EXPECT_EQ(TestRealmCurrencyOfTerritory(territory), kCurrency[territory]) << territory;
}

}  // namespace
