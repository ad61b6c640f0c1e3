// The registrar's rules: the offered services and their buy button, and
// the tabard design taken from a cape of any words, stepped, randomised
// and bought.
#include "Game/Ui/Game/Vendor/VnGuildRules.h"

#include "Base/Rtl/Rand.h"
#include "Engine/Controls/CtlTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(VnGuildRulesTest, OnlyTheServiceBitsOfTheOfferedMaskMakeEntries) {
    using E = std::vector<VnGuildServiceEntry>;
    EXPECT_EQ(VnGuildServiceEntries(0x0, 0xFFFFFFFF), E{});
    // 0x226 has bits 1, 2, 5 and 9 set, and 0x4 is bit 2, so service 2 alone comes back owned.
    EXPECT_EQ(VnGuildServiceEntries(0x226, 0x4), (E{{1, false}, {2, true}, {5, false}, {9, false}}));
    // A server's bits 15..31 name no service.
    const E all = VnGuildServiceEntries(0xFFFFFFFF, 0xFFFF8000);
    ASSERT_EQ(all.size(), size_t(GUILD_SERVICES));
    // The owned mask holds only bits from 15 up, so each of the entries must read as not owned
    // although the mask is not zero.
    for (uint32_t s = 0; s < GUILD_SERVICES; ++s) {
        EXPECT_EQ(all[s].service, s);
        EXPECT_FALSE(all[s].owned);
        EXPECT_NE(VnGuildServiceNameText(all[s].service), 0u);
    }
    EXPECT_EQ(VnGuildServiceEntries(0xFFFF8000, 0), E{});
}

TEST(VnGuildRulesTest, TheBuyButtonNamesWhyItIsDisabled) {
    struct Case {
        bool pending;
        uint32_t selection, owned;
        uint64_t gold;
        VnGuildBuyButton button;
    };
    // The rows rest on the price table: service 1 costs 10000 and service 2 costs 100000. The
    // first two rows sit on either side of the limit, and the third has no gold at all, to show
    // that owned is reported before the shortage.
    const Case cases[] = {
        {false, 1, 0, 10000, {true, 0, 0}},
        {false, 1, 0, 9999, {false, 983, 1}},
        {false, 1, 0x2, 0, {false, 984, 0}},
        {true, 1, 0, 10000, {false, 0, 0}},
        {false, VN_GUILD_SERVICE_NONE, 0, 10000, {false, 0, 0}},
        {false, 0xFFFFFFFF, 0, 10000, {false, 0, 0}},
        {false, 2, 0, 0, {false, 983, 100000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        EXPECT_EQ(VnGuildServiceBuyButton(c.pending, c.selection, c.owned, c.gold), c.button);
    }
}

TEST(VnGuildRulesTest, ACapeOfAnyWordsIsClampedIntoThePickers) {
    struct Case {
        uint32_t word;
        uint32_t colorId, brightness, pattern, variant, emblem;
    };
    // 0x37 is 55. As a colour its high four bits give colour 3 and its low four give brightness 7.
    // It lies past 9 patterns and 32 variants, so those stop at 8 and 31, while as an emblem it is
    // below 172 and stays.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},
        {0x37, 3, 7, 8, 31, 0x37},
        {255, 15, 15, 8, 31, 171},
        {256, 15, 15, 8, 31, 171},
        {0xFFFFFFFF, 15, 15, 8, 31, 171},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // One word fills all seven fields, so each row checks the separate limit of every field at
        // once.
        const GuildCape cape{c.word, c.word, c.word, c.word, c.word, c.word, c.word};
        const VnTabardDesign d = VnTabardFromCape(&cape);
        for (const ConstGuildColor& color : d.colors) {
            EXPECT_EQ(color.colorId, c.colorId);
            EXPECT_EQ(color.brightness, c.brightness);
        }
        EXPECT_EQ(d.pattern, c.pattern);
        EXPECT_EQ(d.variant, c.variant);
        EXPECT_EQ(d.emblem, c.emblem);
        // The flags have no range, so even 0xFFFFFFFF must come through untouched.
        EXPECT_EQ(d.flags, c.word);
        // Every word sent lies in its range.
        const GuildCape sent = VnTabardToCape(d, &cape);
        EXPECT_LT(sent.backgroundColor, 256u);
        EXPECT_LT(sent.trimColor, 256u);
        EXPECT_LT(sent.emblemColor, 256u);
        EXPECT_LT(sent.backgroundStyle, 9u);
        EXPECT_LT(sent.trimStyle, 32u);
        EXPECT_LT(sent.emblem, 172u);
    }
    // The colours keep their places: background, pattern, emblem words.
    const GuildCape cape{0x12, 0x34, 0x56, 1, 2, 3, 4};
    // Three different colour words would expose a swap, since the record keeps the pattern's
    // colour second and the picker enum keeps it last.
    const VnTabardDesign d = VnTabardFromCape(&cape);
    EXPECT_EQ(d.colors[VN_TABARD_COLOR_BACKGROUND].colorId, 1u);
    EXPECT_EQ(d.colors[VN_TABARD_COLOR_PATTERN].colorId, 3u);
    EXPECT_EQ(d.colors[VN_TABARD_COLOR_EMBLEM].colorId, 5u);
    const GuildCape back = VnTabardToCape(d, &cape);
    // All words here are in range, so the trip to a design and back must give the same bytes.
    EXPECT_EQ(memcmp(&back, &cape, sizeof cape), 0);
}

TEST(VnGuildRulesTest, TheUnchangedCapeIsComparedAsReceived) {
    const GuildCape current{0x12, 0x34, 0x56, 1, 2, 3, 4};
    const GuildCape wild{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    // No clamp changes these words, so the record equals the current cape and there is nothing to
    // buy, even with leader rank and the exact fee.
    const GuildCape same = VnTabardToCape(VnTabardFromCape(&current), &current);
    EXPECT_FALSE(VnTabardCanBuy(false, true, 5, 10000, 10000, same, &current));
    // A clamped cape differs from the record it came from.
    EXPECT_TRUE(VnTabardCanBuy(false, true, 5, 10000, 10000, VnTabardToCape(VnTabardFromCape(&wild), &wild), &wild));
    GuildCape changed = same;
    // The emblem goes from 3 to 4, so the cape differs from the current one. Each refused row
    // below then breaks a single condition, with rank 4 and gold 9999 just short of what is
    // needed.
    changed.emblem = 4;
    struct Case {
        bool pending, hasGuild;
        uint32_t rank;
        uint64_t gold;
        bool can;
    };
    const Case cases[] = {
        {false, true, 5, 10000, true},  {true, true, 5, 10000, false}, {false, false, 5, 10000, false},
        {false, true, 4, 10000, false}, {false, true, 5, 9999, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VnTabardCanBuy(c.pending, c.hasGuild, c.rank, c.gold, 10000, changed, &current), c.can);
    EXPECT_TRUE(VnTabardCanBuy(false, true, 5, 10000, 10000, same, nullptr));
}

TEST(VnGuildRulesTest, ThePatternArrowsWrapAcrossPatterns) {
    struct Case {
        uint32_t pattern, variant;
        VnTabardStep step;
        uint32_t toPattern, toVariant;
    };
    // With 32 variants to a pattern, (3, 31) is position 127, and one step right gives 128, which
    // is (4, 0). The first two rows cross the ends of the ring, between positions 0 and 287.
    const Case cases[] = {
        {0, 0, VnTabardStep::Left, 8, 31},      {8, 31, VnTabardStep::Right, 0, 0},
        {3, 5, VnTabardStep::Left, 3, 4},       {3, 31, VnTabardStep::Right, 4, 0},
        {0, 7, VnTabardStep::LeftLarge, 8, 7},  {8, 7, VnTabardStep::RightLarge, 0, 7},
        {4, 7, VnTabardStep::RightLarge, 5, 7},
    };
    for (const Case& c : cases) {
        VnTabardDesign d = VnTabardFromCape(nullptr);
        d.pattern = c.pattern;
        d.variant = c.variant;
        VnTabardStepPattern(&d, c.step);
        EXPECT_EQ(d.pattern, c.toPattern) << c.pattern << "/" << c.variant;
        EXPECT_EQ(d.variant, c.toVariant) << c.pattern << "/" << c.variant;
    }
}

class VnTabardRandomTest : public CtlTest {};

TEST_F(VnTabardRandomTest, EveryRandomisationChangesTheEmblemAndStaysInRange) {
    // A fixed seed makes the sequence repeat on each run, so a failure can be reproduced.
    RandSeed(3, 5);
    VnTabardDesign d = VnTabardFromCape(nullptr);
    EXPECT_EQ(d.flags, 0u);
    for (const ConstGuildColor& c : d.colors)
        EXPECT_EQ(c.brightness, 8u);
    // A plain draw hits the current emblem about once in 172 times, so 2000 rounds should reach
    // the branch that moves to the next emblem several times.
    for (int i = 0; i < 2000; ++i) {
        // Taken again in each round, because the rule compares an emblem with the one just before
        // it and not with the first.
        const uint32_t before = d.emblem;
        VnTabardRandomize(&d);
        ASSERT_NE(d.emblem, before);
        ASSERT_LT(d.emblem, 172u);
        ASSERT_LT(d.pattern, 9u);
        ASSERT_LT(d.variant, 32u);
        for (const ConstGuildColor& c : d.colors) {
            ASSERT_LT(c.colorId, 16u);
            ASSERT_LT(c.brightness, 16u);
        }
    }
    // The randomiser leaves the flags alone, so they are still 0 from the design made without a
    // cape.
    EXPECT_EQ(d.flags, 0u);
}

}  // namespace
