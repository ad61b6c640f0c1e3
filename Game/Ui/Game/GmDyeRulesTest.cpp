// The dye window's rules: mixes, stack limits, warnings, tint, dyeability.
#include "Game/Ui/Game/GmDyeRules.h"

#include <gtest/gtest.h>

namespace {

TEST(GmDyeRulesTest, MixKeepsTheLastFourColoursFirstHighest) {
    const uint32_t one[4] = {0x3, 0, 0, 0};
    EXPECT_EQ(GmDyeMix(one), 0x3u);
    const uint32_t two[4] = {0x3, 0, 0x5, 0};
    // An empty slot adds nothing, not even a gap: the result is 0x35 and not 0x305, where the 0
    // would end the list early.
    EXPECT_EQ(GmDyeMix(two), 0x35u);
    const uint32_t multi[4] = {0x21, 0x3, 0, 0};  // list 1, 2 then 3
    EXPECT_EQ(GmDyeMix(multi), 0x123u);
    // The shifts build 0x123456 before the mask cuts it to 0x3456, so the colours lost are the
    // first ones, all from slot 0.
    const uint32_t many[4] = {0x321, 0x654, 0, 0};  // six colours: the last four stay
    EXPECT_EQ(GmDyeMix(many), 0x3456u);
    const uint32_t none[4] = {};
    EXPECT_EQ(GmDyeMix(none), 0u);
}

// With four-bit fields, four of colour v add 4 << 4v while one of v + 1 adds 16 << 4v, so the two
// stay apart; a field of two bits would make them equal. The loop stops at v = 14 because v + 1
// must still fit in a nibble.
TEST(GmDyeRulesTest, HistogramIgnoresOrderAndNeverCarries) {
    EXPECT_EQ(GmDyeColorHistogram(0x1234), GmDyeColorHistogram(0x4321));
    EXPECT_EQ(GmDyeColorHistogram(0x1123), GmDyeColorHistogram(0x2311));
    EXPECT_NE(GmDyeColorHistogram(0x1123), GmDyeColorHistogram(0x1223));
    EXPECT_EQ(GmDyeColorHistogram(0), 0u);
    EXPECT_EQ(GmDyeColorHistogram(0x5005), GmDyeColorHistogram(0x5));  // the list ends at the first 0
    // Four of a colour is not one of the next colour, for every colour.
    for (uint32_t v = 1; v < 15; ++v)
        EXPECT_NE(GmDyeColorHistogram(v * 0x1111), GmDyeColorHistogram(v + 1)) << v;
    // Eight of the last colour still count apart.
    EXPECT_NE(GmDyeColorHistogram(0xFFFFFFFF), GmDyeColorHistogram(0xFFFFFFF));
}

// For the third drop the slots are {77, 77, 0, 0}: two holders plus the new one exceed the stack
// of 2, so the lowest, slot 0, is emptied.
TEST(GmDyeRulesTest, StackFillsAtMostItsSizeInSlots) {
    // A stack of 2 dropped into slots 0, 1 and 2 in turn ends in 1 and 2.
    uint32_t slots[4] = {};
    const uint32_t dye = 77;
    for (uint32_t slot = 0; slot < 3; ++slot) {
        // The rule only returns a mask and leaves the array alone, so the loop plays the caller's
        // part: it empties the named slots, then places the dye.
        const uint32_t empty = GmDyeSlotsToEmpty(slots, slot, dye, 2);
        for (uint32_t i = 0; i < 4; ++i)
            if (empty & (1u << i))
                slots[i] = 0;
        slots[slot] = dye;
    }
    const uint32_t expected[4] = {0, dye, dye, 0};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(slots[i], expected[i]) << i;

    const uint32_t held[4] = {5, 5, 6, 0};
    EXPECT_EQ(GmDyeSlotsToEmpty(held, 0, 5, 1), 0u);      // the slot holds it already
    EXPECT_EQ(GmDyeSlotsToEmpty(held, 3, 5, 1), 0b011u);  // a single dye moves
    EXPECT_EQ(GmDyeSlotsToEmpty(held, 3, 5, 0), 0b011u);  // no quantity counts as one
    EXPECT_EQ(GmDyeSlotsToEmpty(held, 3, 5, 3), 0u);
    // Slot 2 holds dye 6, which is about to be replaced; the mask names only slot 0, freed to keep
    // dye 5 within two slots.
    EXPECT_EQ(GmDyeSlotsToEmpty(held, 2, 5, 2), 0b001u);
    EXPECT_EQ(GmDyeSlotsToEmpty(held, 3, 0, 2), 0u);
}

// Each case goes through the whole chain of checks, so its input must pass the earlier ones to
// reach the warning it names. Slots left out of an initializer are 0, meaning empty.
TEST(GmDyeRulesTest, Warnings) {
    constexpr uint32_t DYED = GM_DYE_ITEM_FLAG_DYED;
    struct Case {
        const char* what;
        GmDyeWarningInput in;
        uint32_t expected;
    };
    // The two cases on the item's own colours need both orders: slots 4, 3 mix to 0x43 and slots
    // 3, 4 to 0x34, while the item's word is 0x34. Comparing packed words would catch only the
    // second.
    const Case cases[] = {
        {"no item", {false, {0x3}, 0, 0}, GM_DYE_WARN_NO_ITEM},
        {"no colour", {true, {}, 0, 0}, GM_DYE_WARN_NO_COLOR},
        {"single with multi", {true, {0x3, 0x21}, 0, 0}, GM_DYE_WARN_SINGLE_WITH_MULTI},
        {"two identical singles", {true, {0x3, 0, 0x3}, 0, 0}, GM_DYE_WARN_ALL_EQUAL},
        {"two different singles", {true, {0x3, 0x4}, 0, 0}, GM_DYE_WARN_NONE},
        {"one single", {true, {0x3}, 0, 0}, GM_DYE_WARN_NONE},
        {"the item's colours again", {true, {0x4, 0x3}, DYED, 0x34}, GM_DYE_WARN_SAME_AS_ITEM},
        {"the item's colours in another order", {true, {0x3, 0x4}, DYED, 0x34}, GM_DYE_WARN_SAME_AS_ITEM},
        {"an undyed item", {true, {0x3, 0x4}, 0, 0x34}, GM_DYE_WARN_NONE},
        {"v, v, v, v against v + 1", {true, {0x6}, DYED, 0x5555}, GM_DYE_WARN_NONE},
        {"a multi-colour dye alone", {true, {0x21}, 0, 0}, GM_DYE_WARN_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmDyeWarning(c.in), c.expected) << c.what;
}

TEST(GmDyeRulesTest, TintAveragesTheDarkness) {
    EXPECT_EQ(GmDyeTint(0), 0xFF808080u);
    // One colour comes back unchanged, since 255 - (255 - c) is c.
    EXPECT_EQ(GmDyeTint(0x3), GmDyeIndexRgb(3) | 0xFF000000u);
    // White and black: 255 - floor((0 + 255) / 2) = 128 in every channel.
    const uint32_t white = 10, black = 9;
    ASSERT_EQ(GmDyeIndexRgb(white), 0xFFF2F0E6u);
    const uint32_t mix = (white << 4) | black;
    const uint32_t t = GmDyeTint(mix);
    const uint32_t w = GmDyeIndexRgb(white), b = GmDyeIndexRgb(black);
    // The expected value is worked out from the swatches. In the lowest channel 0xE6 and 0x30 give
    // 25 + 207 = 232, half of which is 116, so the tint holds 139.
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        const uint32_t sum = (255 - ((w >> shift) & 0xFF)) + (255 - ((b >> shift) & 0xFF));
        EXPECT_EQ((t >> shift) & 0xFF, 255 - sum / 2) << shift;
    }
    EXPECT_EQ(t >> 24, 0xFFu);
}

TEST(GmDyeRulesTest, WhatMayBeDyed) {
    struct Case {
        GmDyeItemFacts facts;
        bool expected;
    };
    // The first row may be dyed; each later row changes one fact of it, so each condition is shown
    // to refuse the item alone.
    const Case cases[] = {
        {{12, 4, 0, true}, true},
        {{0, 4, 0, true}, false},
        {{12, 4, GM_DYE_ITEM_FLAG_NOT_DYEABLE, true}, false},
        {{12, GM_DYE_ITEM_TYPE, 0, true}, false},
        {{12, 4, 0, false}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmDyeCanDyeItemFacts(c.facts), c.expected) << c.facts.itemId << " " << c.facts.itemType;
    // An id of 0 is refused before the world is asked about the item.
    EXPECT_FALSE(GmDyeCanDyeItem(0));
}

}  // namespace
