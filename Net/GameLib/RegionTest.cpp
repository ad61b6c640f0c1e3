// Territory groups, district languages and the account rights rule.
#include "Net/GameLib/Region.h"

#include <gtest/gtest.h>

#include <vector>

#include "Net/GameLib/AccountRights.h"

namespace {

// Checks the region and account rights rules through tables of inputs and expected results. The
// region tests cover which pairs of territories go together and which languages a district offers.
// The rights test covers which bits are added for an account type once the raised flag is set.
TEST(Region, Compatible) {
    // In these pairs 5 and 6 match only themselves and 7 not even itself. As second value, -2
    // matches 0 and 4 but not 5, 6, 7 or -2.
    struct Case {
        int a, b;
        unsigned expected;
    } cases[] = {
        {2, 4, 1},  {0, 0, 1},  {4, 1, 1},  {2, 5, 0},   {5, 5, 1},   {6, 6, 1},
        {5, 6, 0},  {6, 5, 0},  {7, 7, 0},  {-1, -1, 0}, {0, 7, 0},   {0, -2, 1},
        {4, -2, 1}, {5, -2, 0}, {6, -2, 0}, {7, -2, 0},  {-2, -2, 0}, {0, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegionIsCompatible(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

TEST(Region, DistrictLanguages) {
    unsigned count = 0;
    const unsigned* languages = RegionGetDistrictLanguages(2, &count);
    EXPECT_EQ(std::vector<unsigned>(languages, languages + count),
              (std::vector<unsigned>{0, 2, 3, 4, 5, 9, 10}));
    // Regions without a list of their own yield the single entry 0, not an empty list, even for
    // ~0u.
    for (unsigned region : {0u, 1u, 3u, 7u, ~0u}) {
        languages = RegionGetDistrictLanguages(region, &count);
        EXPECT_EQ(std::vector<unsigned>(languages, languages + count), std::vector<unsigned>{0}) << region;
    }
    // A language outside the region's list falls back to 0: region 2 has 5 but not 6, so 6 gives
    // 0.
    struct Case {
        unsigned region, language, expected;
    } cases[] = {
        {2, 0, 0}, {2, 2, 2}, {2, 5, 5}, {2, 10, 10}, {2, 1, 0}, {2, 6, 0}, {2, 11, 0}, {1, 2, 0}, {3, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegionGetDistrictLanguage(c.region, c.language), c.expected)
            << c.region << ", " << c.language;
}

TEST(AccountRights, Adjust) {
    const uint64_t raised = ACCOUNT_RIGHTS_RAISED | 0x100;
    struct Case {
        uint64_t rights, second;
        unsigned accountType;
        uint64_t expectedRights, expectedSecond;
    } cases[] = {
        {0x100, 0x5, 3, 0x100, 0x5},
        {uint64_t(1) << 30, 0, 3, uint64_t(1) << 30, 0},  // bit 30 of the low word is not the flag
        {raised, 0x5, 10, raised | 0x2d, 0x5},
        {raised, 0x5, 12, raised | 0x2d, 0x5},
        {raised, 0x5, 11, raised | 0x3f, 0x5 | 0x20000 | uint64_t(1) << 32},
        {raised, 0x5, 0, raised | 0x3f, 0x5 | 0x20000 | uint64_t(1) << 32},
    };
    for (const Case& c : cases) {
        // The call changes both values in place, so each case works on copies.
        uint64_t rights = c.rights, second = c.second;
        AccountAdjustRights(&rights, &second, c.accountType);
        EXPECT_EQ(rights, c.expectedRights) << c.accountType;
        EXPECT_EQ(second, c.expectedSecond) << c.accountType;
    }
}

}  // namespace
