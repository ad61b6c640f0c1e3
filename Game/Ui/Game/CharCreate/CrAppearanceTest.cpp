/*
 * Tests the functions that turn a choice index into the value stored in an appearance word and
 * back, count the offered choices and build a random word. A table pins known values, a sweep over
 * campaigns, sexes and professions checks that the two conversions agree, and stub count and
 * random functions make caps and draws predictable. No frames or context are needed.
 */
#include "Game/Ui/Game/CharCreate/CrAppearance.h"

#include <gtest/gtest.h>

#include "Game/Const/ConstChar.h"

namespace {

// One expected conversion. The fields after the property stand in the order
// CrAppearanceIndexToValue takes them, with the expected value last.
struct IndexCase {
    unsigned property, index, campaign, sex, profession;
    uint32_t value;
};

// Stored values of choices in each campaign, from the constant tables.
const IndexCase kIndexCases[] = {
    // Campaign 0: every choice is its own value.
    {CHAR_APPEARANCE_FACE, 3, 0, 0, 1, 3},
    {CHAR_APPEARANCE_HAIR_COLOR, 5, 0, 0, 1, 5},
    {CHAR_APPEARANCE_HAIR_STYLE, 7, 0, 1, 2, 7},
    {CHAR_APPEARANCE_SKIN_COLOR, 6, 0, 1, 2, 6},
    // Campaign 1: faces follow campaign 0's; colours and styles by table.
    {CHAR_APPEARANCE_FACE, 0, 1, 0, 1, 9},
    {CHAR_APPEARANCE_FACE, 0, 1, 1, 2, 13},
    {CHAR_APPEARANCE_HAIR_COLOR, 0, 1, 0, 1, 5},
    {CHAR_APPEARANCE_HAIR_COLOR, 1, 1, 0, 1, 2},
    {CHAR_APPEARANCE_HAIR_COLOR, 2, 1, 0, 1, 0},
    {CHAR_APPEARANCE_HAIR_COLOR, 3, 1, 1, 2, 0},
    {CHAR_APPEARANCE_HAIR_STYLE, 0, 1, 0, 1, 9},
    {CHAR_APPEARANCE_SKIN_COLOR, 0, 1, 0, 1, 8},
    {CHAR_APPEARANCE_FACE, 2, 1, 0, 7, 2},  // a chapter-2 profession has no campaign-0 faces
    // Campaign 2: faces follow campaigns 0 and 1 (L0 + L1).
    {CHAR_APPEARANCE_FACE, 0, 2, 0, 1, 16},
    {CHAR_APPEARANCE_FACE, 0, 2, 1, 1, 23},
    {CHAR_APPEARANCE_FACE, 1, 2, 1, 2, 21},
    {CHAR_APPEARANCE_FACE, 0, 2, 1, 9, 0},
    {CHAR_APPEARANCE_HAIR_STYLE, 0, 2, 0, 1, 18},
    {CHAR_APPEARANCE_HAIR_STYLE, 1, 2, 0, 1, 0},
    {CHAR_APPEARANCE_HAIR_COLOR, 0, 2, 0, 2, 11},
    {CHAR_APPEARANCE_SKIN_COLOR, 3, 2, 1, 1, 17},
    // Properties without a table keep the index in every campaign.
    {CHAR_APPEARANCE_HEIGHT, 7, 2, 0, 1, 7},
};

// Face values run on from campaign to campaign. Profession 1 of sex 0 has 9 faces in campaign 0
// and 7 in campaign 1, so face 0 is stored as 9 in campaign 1 and as 16 in campaign 2.
TEST(CrAppearance, IndexToValueGoldenTable) {
    for (const IndexCase& c : kIndexCases)
        EXPECT_EQ(CrAppearanceIndexToValue(c.property, c.index, c.campaign, c.sex, c.profession), c.value)
            << "property " << c.property << " index " << c.index << " campaign " << c.campaign << " sex " << c.sex
            << " profession " << c.profession;
}

TEST(CrAppearance, EveryOfferedChoiceMapsBackToAChoiceWithTheSameValue) {
    const unsigned properties[] = {CHAR_APPEARANCE_FACE, CHAR_APPEARANCE_HAIR_COLOR, CHAR_APPEARANCE_HAIR_STYLE,
                                   CHAR_APPEARANCE_SKIN_COLOR};
    for (unsigned c = 0; c < 3; ++c)
        for (unsigned s = 0; s < 2; ++s)
            for (unsigned p = 1; p < CHAR_PROFESSIONS; ++p)
                for (unsigned q : properties) {
                    // Combinations that offer nothing give 0 and are skipped by the loop below.
                    const unsigned n = CrAppearanceGetChoiceCount(CrCompositeCountFromLimits, c, s, p, q);
                    for (unsigned i = 0; i < n; ++i) {
                        const uint32_t value = CrAppearanceIndexToValue(q, i, c, s, p);
                        // The index may come back lower but never higher: if choices 1 and 4 share
                        // a value, 4 comes back as 1, and 1 must convert to that same value.
                        const uint32_t back = CrAppearanceValueToIndex(q, value, c, s, p);
                        // Two choices may share a value; the first one is shown.
                        EXPECT_LE(back, i) << c << s << p << q << i;
                        EXPECT_EQ(CrAppearanceIndexToValue(q, back, c, s, p), value) << c << s << p << q << i;
                    }
                }
}

TEST(CrAppearance, FaceValuesOfOtherCampaignsComeBackAsThemselves) {
    // Profession 1, sex 0: L0 = 9, L1 = 7, L2 = 8.
    EXPECT_EQ(CrAppearanceValueToIndex(CHAR_APPEARANCE_FACE, 4, 0, 0, 1), 4u);
    // 10 - 9 = 1, as campaign 1 starts after the 9 faces of campaign 0.
    EXPECT_EQ(CrAppearanceValueToIndex(CHAR_APPEARANCE_FACE, 10, 1, 0, 1), 1u);
    // 17 - (9 + 7) = 1.
    EXPECT_EQ(CrAppearanceValueToIndex(CHAR_APPEARANCE_FACE, 17, 2, 0, 1), 1u);
    // Campaign 2 holds the 8 values 16 to 23. 24 lies just past them, so it comes back unchanged
    // instead of as index 8.
    EXPECT_EQ(CrAppearanceValueToIndex(CHAR_APPEARANCE_FACE, 24, 2, 0, 1), 24u);
}

// A count function that offers more than a grid can hold, whatever it is asked.
unsigned Forty(unsigned, unsigned, unsigned) {
    return 40;
}

TEST(CrAppearance, ChoiceCountsAreCappedAtTheGridsSixteenCells) {
    EXPECT_EQ(CrAppearanceGetChoiceCount(Forty, 1, 0, 1, CHAR_APPEARANCE_FACE), CR_GRID_CELLS);
    EXPECT_EQ(CrAppearanceGetChoiceCount(Forty, 1, 1, 1, CHAR_APPEARANCE_HAIR_STYLE), CR_GRID_CELLS);
    // The height has no grid, so it has no choices to count, whatever the function says.
    EXPECT_EQ(CrAppearanceGetChoiceCount(Forty, 1, 1, 1, CHAR_APPEARANCE_HEIGHT), 0u);
    // Campaign 3 and, below it, profession 11 are each one past the valid range and give 0 before
    // the count of 40 can matter.
    EXPECT_EQ(CrAppearanceGetChoiceCount(Forty, 3, 1, 1, CHAR_APPEARANCE_FACE), 0u);
    EXPECT_EQ(CrAppearanceGetChoiceCount(Forty, 0, 1, 11, CHAR_APPEARANCE_FACE), 0u);
    EXPECT_EQ(CrAppearanceGetChoiceCount(CrCompositeCountFromLimits, 0, 1, 1, CHAR_APPEARANCE_FACE), 16u);
}

// Returns the counter and then advances it, so afterwards the counter also tells how many draws
// were made.
uint32_t Counting(void* user) {
    return (*static_cast<uint32_t*>(user))++;
}

TEST(CrAppearance, RandomAppearancePacksItsChoicesAndTheCombination) {
    uint32_t next = 3;
    // The arguments end in campaign, profession, sex, while the conversion functions take sex
    // before profession.
    const uint32_t word = CrRandomAppearance(CrCompositeCountFromLimits, Counting, &next, 2, 1, 0);
    // Draws 3, 4, 5, 6, 7: face 3, style 4, colour and skin from the
    // selectable lists, height 7 - 8.
    EXPECT_EQ(CrAppearanceGet(word, CHAR_APPEARANCE_FACE),
              CrAppearanceIndexToValue(CHAR_APPEARANCE_FACE, 3, 2, 0, 1));
    EXPECT_EQ(CrAppearanceGet(word, CHAR_APPEARANCE_HAIR_STYLE),
              CrAppearanceIndexToValue(CHAR_APPEARANCE_HAIR_STYLE, 4, 2, 0, 1));
    // The draw 7 gives the height 7 - 8 = -1, which is 0xf in four bits.
    EXPECT_EQ(CrAppearanceGet(word, CHAR_APPEARANCE_HEIGHT), 0xfu);
    EXPECT_EQ(CrAppearanceGet(word, CHAR_APPEARANCE_RACE), 2u);
    EXPECT_EQ(CrAppearanceGet(word, CHAR_APPEARANCE_PROFESSION), 1u);
    EXPECT_EQ(CrAppearanceGet(word, CHAR_APPEARANCE_SEX), 0u);
    // From 3 to 8 is five draws, one for each random property.
    EXPECT_EQ(next, 8u);
    // A profession with no choices in a campaign gets the word 0 and draws
    // nothing.
    EXPECT_EQ(CrRandomAppearance(CrCompositeCountFromLimits, Counting, &next, 0, 9, 0), 0u);
    EXPECT_EQ(next, 8u);
}

}  // namespace
