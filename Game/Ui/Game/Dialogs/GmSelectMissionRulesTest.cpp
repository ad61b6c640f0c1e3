// The select mission window's listed maps, the random entry and the foe
// options.
#include "Game/Ui/Game/Dialogs/GmSelectMissionRules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Base/Rtl/Rand.h"
#include "Engine/Controls/CtlTestUtil.h"

namespace {

// Checks the choice rules without opening a window. Draws are repeated often enough that each
// possible result is practically certain to turn up, so no fixed random seed is needed.
class GmSelectMissionRulesTest : public CtlTest {};

TEST_F(GmSelectMissionRulesTest, OfferedIdsPastTheTableAndZeroAreLeftOut) {
    // The ids 876 and 877 sit on either side of the table's end, and the repeated 12 shows that
    // duplicates stay in the list.
    EXPECT_EQ(GmSelectMissionListed({12, 900, 0, 876, 877, 12}), (std::vector<uint32_t>{12, 876, 12}));
    EXPECT_TRUE(GmSelectMissionListed({900}).empty());
}

TEST_F(GmSelectMissionRulesTest, TheRandomEntryReturnsAListedMapNeverZero) {
    const std::vector<uint32_t> listed = {31, 47, 52};
    bool seen[3] = {};
    for (int i = 0; i < 200; ++i) {
        const uint32_t map = GmSelectMissionResolve(GM_SELECT_MISSION_RANDOM, listed);
        const auto found = std::find(listed.begin(), listed.end(), map);
        ASSERT_NE(found, listed.end()) << map;
        seen[found - listed.begin()] = true;
    }
    // Missing one of three maps in 200 fair draws has a chance of about 3 * (2/3)^200, which is
    // negligible.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    EXPECT_EQ(GmSelectMissionResolve(GM_SELECT_MISSION_RANDOM, {88}), 88u);
    EXPECT_EQ(GmSelectMissionResolve(47, listed), 47u);
}

TEST_F(GmSelectMissionRulesTest, FoeItemsReturnTheirOptionAndTheFirstDrawsOne) {
    const std::vector<GmSelectMissionFoeOption> options = {{100, 1, 11}, {200, 2, 22}};
    uint32_t value = 0;
    ASSERT_TRUE(GmSelectMissionFoeValue(2, options, &value));
    EXPECT_EQ(value, 200u);
    ASSERT_TRUE(GmSelectMissionFoeValue(1, options, &value));
    EXPECT_EQ(value, 100u);
    bool drew[2] = {};
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(GmSelectMissionFoeValue(0, options, &value));
        ASSERT_TRUE(value == 100 || value == 200) << value;
        // Maps the values 100 and 200 to slots 0 and 1.
        drew[value / 100 - 1] = true;
    }
    EXPECT_TRUE(drew[0] && drew[1]);
    // Two options make 2 the last valid item; item 0 with no options has nothing to draw from and
    // fails too.
    EXPECT_FALSE(GmSelectMissionFoeValue(3, options, &value));
    EXPECT_FALSE(GmSelectMissionFoeValue(0, {}, &value));
    EXPECT_EQ(GmSelectMissionFoeDescription(0, options), GM_SELECT_MISSION_RANDOM_FOE_DESCRIPTION);
    EXPECT_EQ(GmSelectMissionFoeDescription(2, options), 22u);
    EXPECT_EQ(GmSelectMissionFoeDescription(3, options), GM_SELECT_MISSION_RANDOM_FOE_DESCRIPTION);
}

}  // namespace
