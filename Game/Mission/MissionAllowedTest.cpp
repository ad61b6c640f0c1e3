// The campaign masks from the account's rights: the core chapter always,
// the owned campaigns by their bits, nothing of the rights' higher bits.
#include "Game/Mission/MissionCli.h"

#include <gtest/gtest.h>

namespace {

TEST(MissionAllowed, TheMaskHoldsTheCoreChapterAndTheOwnedCampaigns) {
    struct Case {
        const char* what;
        uint64_t rights;
        uint32_t mask;
    };
    const Case cases[] = {
        {"no account: the core chapter only", 0, 0x1},
        {"campaign 1 owned", 0x0000000100000002ull, 0x3},
        {"campaigns 0 to 2 owned", 0x7, 0x7},
        {"all six campaigns", 0x3F, 0x3F},
        {"bits above the campaigns are other rights", 0xFFFFFFFFFFFFFFC0ull, 0x1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissionCliAllowedMaskOf(c.rights), c.mask) << c.what;
}

}  // namespace
