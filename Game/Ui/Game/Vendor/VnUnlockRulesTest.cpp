// The unlock pages' shared rules: the unlock type paying each cost kind,
// affordability and the reward points line, the summary's order, the
// trainer's price, the bounded hero set, skill variants and the item cost
// kinds, and the button pictures.
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"

#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstSkill.h"

#include <gtest/gtest.h>

namespace {

// Kinds 0 and 1 are run both with and without their own unlock type to reach the fallback to type
// 1. Kinds 4, 5 and 0xFFFFFFFF must give no type even when every count is filled.
TEST(VnUnlockRulesTest, CostKindsArePaidByTheirUnlockType) {
    const VnUnlockAvailable none{};
    const VnUnlockAvailable type0{{1, 0, 0, 0, 0}};
    const VnUnlockAvailable type2{{0, 0, 2, 0, 0}};
    const VnUnlockAvailable all{{1, 1, 1, 1, 1}};
    // The expected type is written as a plain number because it is also the index into count.
    struct Case {
        uint32_t kind;
        const VnUnlockAvailable* available;
        uint32_t type;
    };
    const Case cases[] = {
        {0, &type0, 0}, {0, &none, 1}, {1, &type2, 2}, {1, &none, 1}, {2, &all, 3}, {3, &all, 4},
        {4, &all, VN_UNLOCK_TYPE_NONE}, {5, &all, VN_UNLOCK_TYPE_NONE}, {0xFFFFFFFF, &all, VN_UNLOCK_TYPE_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VnCostKindUnlockType(c.kind, *c.available), c.type) << c.kind;
}

// Runs the affordability test and the cost text on the same input, since a page shows one and
// enables its button by the other.
TEST(VnUnlockRulesTest, CostLinesSayWhoPays) {
    const VnUnlockAvailable none{};
    const VnUnlockAvailable type0{{1, 0, 0, 0, 0}};
    const VnUnlockAvailable type3{{0, 0, 0, 2, 0}};
    struct Case {
        uint32_t kind, cost, balance;
        const VnUnlockAvailable* available;
        bool affordable;
        VnRewardPointsText text;
    };
    // The balances 499 and 500 against a cost of 500 fix the comparison as "at least". In the
    // elite row the two unlocks of type 3 don't help, because kind 3 looks at type 4, and 2999
    // falls one point short. Kind 4 stays unaffordable even at cost 0 with the largest balance.
    const Case cases[] = {
        // An account unlock pays whatever the balance.
        {0, 500, 0, &type0, true, {VN_TEXT_ITEM_UNLOCK_PAID, 1, 0}},
        {0, 500, 499, &none, false, {VN_TEXT_ITEM_COST, 500, VN_UNLOCK_TYPE_NONE}},
        {0, 500, 500, &none, true, {VN_TEXT_ITEM_COST, 500, VN_UNLOCK_TYPE_NONE}},
        {2, 1000, 0, &type3, true, {VN_TEXT_SKILL_UNLOCK_PAID, 1, 3}},
        {3, 3000, 2999, &type3, false, {VN_TEXT_SKILL_COST, 3000, VN_UNLOCK_TYPE_NONE}},
        {4, 0, 0xFFFFFFFF, &type0, false, {VN_TEXT_NONE, 0, VN_UNLOCK_TYPE_NONE}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VnCostAffordable(c.kind, c.cost, c.balance, *c.available), c.affordable) << c.kind << " " << c.balance;
        const VnRewardPointsText t = VnRewardPointsCostText(c.kind, c.cost, *c.available);
        EXPECT_EQ(t.textId, c.text.textId) << c.kind << " " << c.balance;
        EXPECT_EQ(t.number, c.text.number) << c.kind << " " << c.balance;
        EXPECT_EQ(t.unlockType, c.text.unlockType) << c.kind << " " << c.balance;
    }
    EXPECT_EQ(VnRewardPointsBalanceText(0).textId, VN_TEXT_BALANCE);
}

TEST(VnUnlockRulesTest, TheSummaryListsAvailableTypesFromTheTop) {
    EXPECT_TRUE(VnSummaryTypes(VnUnlockAvailable{}).empty());
    EXPECT_EQ(VnSummaryDepleted(VnUnlockAvailable{}), 1u);
    // Counts of 2, 1 and 7 sit at types 0, 2 and 4. The result holds the type numbers from the top
    // down, not the counts, and leaves out the empty types 1 and 3.
    const VnUnlockAvailable some{{2, 0, 1, 0, 7}};
    EXPECT_EQ(VnSummaryTypes(some), (std::vector<uint32_t>{4, 2, 0}));
    EXPECT_EQ(VnSummaryDepleted(some), 0u);
}

TEST(VnUnlockRulesTest, TheNextSkillCostsMoreTheMoreWereBought) {
    struct Case {
        uint32_t spent, price;
    };
    // Spending 20 points reaches the last entry of the table; 21 and 0xFFFFFFFF lie past it and
    // must keep that price of 1000 instead of reading beyond the array.
    const Case cases[] = {{0, 50}, {3, 80}, {6, 125}, {14, 475}, {20, 1000}, {21, 1000}, {0xFFFFFFFF, 1000}};
    for (const Case& c : cases)
        EXPECT_EQ(CharDataSkillPrice(c.spent), c.price) << c.spent;
    EXPECT_EQ(VnSkillPointsSpent(23, 3), 20u);
    // Without the guard, 3 less 5 would wrap round to 0xFFFFFFFE.
    EXPECT_EQ(VnSkillPointsSpent(3, 5), 0u) << "free points past the total";
}

// Checks the ids on both sides of the bound: CONST_HEROES - 1 is the last one taken and
// CONST_HEROES the first one refused.
TEST(VnUnlockRulesTest, HeroIdsPastTheTableNeverGrowTheSet) {
    VnHeroSet heroes;
    EXPECT_TRUE(heroes.Set(0));
    EXPECT_TRUE(heroes.Set(CONST_HEROES - 1));
    EXPECT_FALSE(heroes.Set(CONST_HEROES));
    EXPECT_FALSE(heroes.Set(0xFFFFFFFF));
    EXPECT_TRUE(heroes.Has(CONST_HEROES - 1));
    EXPECT_FALSE(heroes.Has(CONST_HEROES));
    EXPECT_FALSE(heroes.Has(0xFFFFFFFF));
    // The refused id 0xFFFFFFFF would need a far larger array, so a small word count shows that it
    // was turned away before the bits were touched.
    EXPECT_LE(heroes.Bits().WordCount(), 2u);
}

TEST(VnUnlockRulesTest, VariantsAreShownAndRequestedUnderTheirLinks) {
    EXPECT_FALSE(VnSkillKnown(SKILLS));
    EXPECT_FALSE(VnSkillKnown(0xFFFFFFFF));
    EXPECT_TRUE(VnSkillKnown(SKILLS - 1));
    // An unknown id comes back unchanged, without a look into the skill table; the caller is
    // expected to have asked VnSkillKnown.
    EXPECT_EQ(VnSkillShown(0xFFFFFFFF), 0xFFFFFFFFu);
    struct Case {
        uint32_t skill, link, flags;
        uint32_t shown, requested;
    };
    // The rows use the Link forms, which take the link and flags directly, so the expected values
    // don't depend on what the skill table holds. The first two rows are a pair: 1200 and 1201 are
    // both shown as 1201 and both requested as 1200. The last three have no usable link, so the
    // skill stands for itself.
    const Case cases[] = {
        {1200, 1201, 0, 1201, 1200},                       // a base skill shows its variant
        {1201, 1200, VN_SKILL_FLAG_VARIANT, 1201, 1200},   // a variant is unlocked as its base
        {1200, 0, 0, 1200, 1200},                          // no link
        {1200, SKILLS, VN_SKILL_FLAG_VARIANT, 1200, 1200},  // link 3434: none
        {1200, 0xFFFFFFFF, 0, 1200, 1200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VnSkillLinkShown(c.skill, c.link, c.flags), c.shown) << c.skill << " " << c.link;
        EXPECT_EQ(VnSkillLinkRequested(c.skill, c.link, c.flags), c.requested) << c.skill << " " << c.link;
    }
    EXPECT_EQ(VnSkillRequested(0xFFFFFFFF), 0xFFFFFFFFu);
    EXPECT_TRUE(VnSkillVariantMode(0x40000, 0));
    EXPECT_TRUE(VnSkillVariantMode(0, 4));
    // Tests a different flag bit together with a map type next to 4, so neither half of the
    // condition may match loosely.
    EXPECT_FALSE(VnSkillVariantMode(0x20000, 3));
}

TEST(VnUnlockRulesTest, ItemAndSkillCostKinds) {
    struct Case {
        bool component;
        uint32_t target, kind;
    };
    // Targets 35 and 41 are the two ends of the accepted range and 42 is the first past it. The
    // last row shows that target 0 counts for nothing when the item is no component.
    const Case cases[] = {
        {true, 0, 0}, {true, 2, 1}, {true, 24, 1}, {true, 35, 1}, {true, 41, 1},
        {true, 3, 4}, {true, 42, 4}, {true, 0xFFFFFFFF, 4}, {false, 0, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VnItemUnlockCostKind(c.component, c.target), c.kind) << c.component << " " << c.target;
    EXPECT_EQ(VnSkillUnlockCostKind(VN_SKILL_FLAG_ELITE), VN_COST_KIND_ELITE_SKILL);
    EXPECT_EQ(VnSkillUnlockCost(VN_COST_KIND_ELITE_SKILL), 3000u);
    EXPECT_EQ(VnSkillUnlockCostKind(0), VN_COST_KIND_SKILL);
    EXPECT_EQ(VnSkillUnlockCost(VN_COST_KIND_SKILL), 1000u);
}

TEST(VnUnlockRulesTest, ButtonPictures) {
    for (uint32_t b = 0; b < VN_ITEM_TYPE_BUTTONS; ++b)
        EXPECT_NE(VnItemTypeImageIndex(VnItemTypeButtonType(b)), 24u) << b;
    EXPECT_EQ(VnItemTypeImageIndex(40), 18u);
    EXPECT_EQ(VnItemTypeImageIndex(12), 20u);
    EXPECT_EQ(VnItemTypeImageIndex(46), 24u);
    // The last two profession buttons are out of numeric order: button 8 stands for profession 10
    // and button 9 for profession 9.
    EXPECT_EQ(VnSkillProfButtonProfession(8), 10u);
    EXPECT_EQ(VnProfessionImageIndex(3), 10u);
    EXPECT_EQ(VnProfessionImageIndex(0), 20u);
    EXPECT_EQ(VnProfessionImageIndex(11), 20u);
}

}  // namespace
