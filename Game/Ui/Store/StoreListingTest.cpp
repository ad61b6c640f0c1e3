/*
 * Checks the category lists against the catalogue itself and the banner choice against a table of
 * flags and rights. The list test filters the catalogue a second time with the same category and
 * region conditions and compares the counts, so it follows changes in the catalogue data. Fixed
 * indexes appear only where the ranking is tested, and fixed promotions and items in the banner
 * table.
 */
#include "Game/Ui/Store/StoreListing.h"

#include "Game/Const/ConstAccount.h"
#include "Game/Ui/Store/StoreMsg.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(StoreListing, RegionItemsInOfferListOrder) {
    for (unsigned category : {0u, 1u}) {
        for (uint32_t region = 1; region <= 6; ++region) {
            const std::vector<uint32_t> items = StoreListCategory(category, region);
            ASSERT_FALSE(items.empty()) << category << " " << region;
            for (uint32_t index : items) {
                const ConstStoreOffer* offer = ConstStoreGetData(index);
                ASSERT_NE(offer, nullptr);
                EXPECT_EQ(ConstStoreOfferCategory(*offer), category) << index;
                EXPECT_TRUE(offer->region == 0 || offer->region == region) << index << " in " << region;
            }
            // Every record of the category for the region is listed once.
            unsigned expected = 0;
            for (uint32_t index = 0; index < CONST_STORE_OFFERS; ++index) {
                const ConstStoreOffer* offer = ConstStoreGetData(index);
                // The condition adds 0 or 1, and a null record stops it before the category is
                // read.
                expected += offer && ConstStoreOfferCategory(*offer) == category &&
                            (offer->region == 0 || offer->region == region);
            }
            EXPECT_EQ(items.size(), expected);
        }
    }
    // The offer list ranks the campaigns: 17 before 14 before 7 before 0.
    const std::vector<uint32_t> campaigns = StoreListCategory(0, 1);
    // An index that is not listed would give the list's size here and could pass as the later one
    // of a pair, so the loop below first asserts that both occur exactly once.
    auto at = [&](uint32_t index) { return std::find(campaigns.begin(), campaigns.end(), index) - campaigns.begin(); };
    for (auto [before, after] : {std::pair{17u, 14u}, {14u, 7u}, {7u, 0u}}) {
        ASSERT_EQ(std::count(campaigns.begin(), campaigns.end(), before), 1) << before;
        ASSERT_EQ(std::count(campaigns.begin(), campaigns.end(), after), 1) << after;
        EXPECT_LT(at(before), at(after)) << before << " " << after;
    }
    EXPECT_TRUE(StoreListCategory(2, 1).empty());
}

TEST(StoreListing, BannerAndItsItemByTheAccountsOffers) {
    struct Case {
        uint32_t flags;
        uint64_t rightsEx;
        uint32_t promotion, item;
    };
    // The cases cover the defaults, single flags, flags whose banner and item disagree, and the
    // rights bit. With 0x100 and 0x80 set and the rights bit on, the first 0x100 row is passed
    // over and 0x80 wins, giving 9 and 79.
    const Case kCases[] = {
        {0, 0, 12, STORE_NO_ITEM},
        {0x4, 0, 1, STORE_NO_ITEM},
        {0x8, 0, 4, 61},
        {0x4 | 0x8, 0, 1, 61},
        {0x8 | 0x20, 0, 4, 73},  // the click rule asks 0x20 first
        {0x100, 0, 10, 17},
        {0x100, 0x20000, 10, STORE_NO_ITEM},
        {0x100 | 0x80, 0x20000, 9, 79},
        {0x4000, 0, 16, STORE_NO_ITEM},
        {0x20000, 0, 19, 92},
        {0x400, 0, 12, 87},
    };
    for (const Case& c : kCases) {
        const StoreBanner banner = StoreChooseBanner(c.flags, c.rightsEx);
        EXPECT_EQ(banner.promotion, c.promotion) << std::hex << c.flags;
        EXPECT_EQ(banner.item, c.item) << std::hex << c.flags;
    }
}

}  // namespace
