// The stylist's rules: the styled word, limits and clamping, the stored
// height, the hair-colour icons' styles, random choices and Apply.
#include "Game/Ui/Game/GmHairStyleRules.h"

#include <gtest/gtest.h>

#include "Game/Const/ConstChar.h"

namespace {

// Packs the parts into one appearance word, starting from 0. The height is given in its stored
// form, so 0 here means the middle height 8 and 7 means the tallest, 15.
uint32_t Word(uint32_t profession, uint32_t sex, uint32_t face, uint32_t hairColor, uint32_t style,
              uint32_t storedHeight, uint32_t skin) {
    uint32_t w = 0;
    w = GmStyleWith(w, GM_STYLE_SLOT_PROFESSION, profession);
    w = GmStyleWith(w, GM_STYLE_SLOT_SEX, sex);
    w = GmStyleWith(w, GM_STYLE_SLOT_FACE, face);
    w = GmStyleWith(w, GM_STYLE_SLOT_HAIR_COLOR, hairColor);
    w = GmStyleWith(w, GM_STYLE_SLOT_HAIR_STYLE, style);
    w = GmStyleWith(w, GM_STYLE_SLOT_HEIGHT, storedHeight);
    w = GmStyleWith(w, GM_STYLE_SLOT_SKIN_COLOR, skin);
    return w;
}

TEST(GmHairStyleRulesTest, HeightIsStoredAroundTheMiddle) {
    // Each pair is the shown height, then the stored one, checked in both directions. 15 gives 15
    // - 8 = 7, while 7 gives -1, which wraps mod 16 to 15.
    const uint32_t pairs[][2] = {{8, 0}, {0, 8}, {15, 7}, {9, 1}, {7, 15}};
    for (const auto& p : pairs) {
        EXPECT_EQ(GmStyleHeightStored(p[0]), p[1]) << p[0];
        EXPECT_EQ(GmStyleHeightShown(p[1]), p[0]) << p[1];
    }
}

TEST(GmHairStyleRulesTest, BuildReplacesOnlyTheChosenParts) {
    const uint32_t current = Word(3, 0, 4, 5, 6, 0, 7);
    // Default choices are all GM_STYLE_UNSET, so no slot may change. The next check goes round
    // through GmStyleChoicesOf: the stored height 0 is read as 8 and has to be stored as 0 again.
    EXPECT_EQ(GmHairStyleBuild(current, GmStyleChoices{}), current);
    EXPECT_EQ(GmHairStyleBuild(current, GmStyleChoicesOf(current)), current);
    GmStyleChoices c;
    c.hairStyle = 40;
    c.height = 15;
    c.face = 99;  // out of range: left as it is
    const uint32_t styled = GmHairStyleBuild(current, c);
    // Style 40 goes in as it is and the shown height 15 becomes the stored 7. Face 4, hair colour
    // 5 and skin 7 come from the current word.
    EXPECT_EQ(styled, Word(3, 0, 4, 5, 40, 7, 7));
    c = {};
    c.sexSwitch = true;
    // The switch is relative to the current word, not a target sex: the same choices turn 0 into 1
    // here and 1 into 0 below.
    EXPECT_EQ(GmStyleGet(GmHairStyleBuild(current, c), GM_STYLE_SLOT_SEX), 1u);
    EXPECT_EQ(GmStyleGet(GmHairStyleBuild(Word(3, 1, 0, 0, 0, 0, 0), c), GM_STYLE_SLOT_SEX), 0u);
}

TEST(GmHairStyleRulesTest, Clamp) {
    struct Case {
        int32_t value, highest, expected;
    };
    // With highest 9, the value 10 wraps to 0 but 11 is two past and stops at 9. A highest of
    // GM_STYLE_UNSET gives GM_STYLE_UNSET for any choice, and an unset value stays unset, so
    // clamping never turns an untouched part into a choice.
    const Case cases[] = {
        {3, 9, 3}, {10, 9, 0}, {11, 9, 9}, {200, 9, 9}, {0, 0, 0}, {1, 0, 0}, {5, GM_STYLE_UNSET, GM_STYLE_UNSET},
        {GM_STYLE_UNSET, 9, GM_STYLE_UNSET},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmStyleClamp(c.value, c.highest), c.expected) << c.value << " of " << c.highest;
}

TEST(GmHairStyleRulesTest, SwitchingSexClampsTheHairStyle) {
    // A profession whose two sexes have different numbers of hair styles.
    for (uint32_t profession = 1; profession < 11; ++profession) {
        const uint32_t a = ConstCharSlot2Count(profession, 0), b = ConstCharSlot2Count(profession, 1);
        // Equal counts would leave nothing to clamp, and a sex without styles has no highest style
        // to clamp to.
        if (a == b || a == 0 || b == 0)
            continue;
        const uint32_t more = a > b ? 0 : 1, fewer = 1 - more;
        GmStyleChoices c;
        // Styles count from 0, so the highest is the count less one. With counts of 12 and 10 the
        // choice is 11, two past the other sex's highest of 9, and it is clamped to 9.
        c.hairStyle = int32_t(std::max(a, b)) - 1;
        const GmStyleChoices clamped = GmStyleClampAll(c, GmStyleLimitsFor(profession, fewer));
        EXPECT_EQ(clamped.hairStyle, int32_t(std::min(a, b)) - 1) << profession;
        EXPECT_EQ(GmStyleClampAll(c, GmStyleLimitsFor(profession, more)).hairStyle, c.hairStyle);
        // The first profession that fits is enough. The failure below is reached only when none
        // does, so the test cannot pass without having compared anything.
        return;
    }
    GTEST_FAIL() << "the tables have no profession whose sexes differ in hair styles";
}

TEST(GmHairStyleRulesTest, ProfessionWithoutAppearancesHasNoChoices) {
    // Profession 0 has no faces or hair styles, yet its height limit is still 15: the height range
    // does not depend on the profession having appearances.
    const GmStyleLimits limits = GmStyleLimitsFor(0, 0);
    EXPECT_EQ(limits.face, GM_STYLE_UNSET);
    EXPECT_EQ(limits.hairStyle, GM_STYLE_UNSET);
    EXPECT_EQ(limits.height, GM_STYLE_HEIGHT_MAX);
}

TEST(GmHairStyleRulesTest, HairColourIconsShowAStyleThatShowsTheColour) {
    struct Case {
        uint32_t profession, sex, style, shown;
    };
    // The shown style depends on profession and sex together: for profession 3, style 5 is
    // replaced by 3 for sex 0 but kept for sex 1. Styles that need no replacement, such as 9 or
    // 40, come back unchanged.
    const Case cases[] = {{3, 0, 5, 3}, {3, 0, 9, 9}, {3, 1, 4, 3}, {3, 1, 5, 5}, {4, 0, 19, 15},
                          {1, 1, 20, 10}, {9, 0, 3, 2}, {9, 1, 3, 3}, {2, 0, 40, 40}};
    for (const Case& c : cases)
        EXPECT_EQ(GmStyleHairShownOnColorIcon(c.profession, c.sex, c.style), c.shown)
            << c.profession << "/" << c.sex << "/" << c.style;
}

TEST(GmHairStyleRulesTest, RandomLeavesPartsWithoutChoices) {
    GmStyleChoices c;
    c.face = 2;
    c.hairColor = 3;
    c.hairStyle = 4;
    c.skinColor = 5;
    // Profession 0 offers no parts to draw from, so the random words of 7 must not touch the
    // values set above.
    const GmStyleChoices none = GmStyleRandom(c, 0, 0, {7, 7, 7, 7});
    EXPECT_EQ(none.face, 2);
    EXPECT_EQ(none.hairStyle, 4);
    EXPECT_EQ(none.skinColor, 5);
    // The number of faces is the sum of three table limits for profession 3 and sex 0. It must not
    // be 0, as the check below rests on a remainder.
    const uint32_t faces = ConstCharGetAppearanceLimit(0, 0, 3, 0) + ConstCharGetAppearanceLimit(0, 1, 3, 0) +
                           ConstCharGetAppearanceLimit(0, 2, 3, 0);
    ASSERT_GT(faces, 0u);
    // The random word is brought into range by its remainder: faces + 1 leaves 1, which also
    // differs from the starting face 2.
    EXPECT_EQ(GmStyleRandom(c, 3, 0, {faces + 1, 0, 0, 0}).face, 1);
}

TEST(GmHairStyleRulesTest, ApplyState) {
    const uint32_t current = Word(3, 0, 4, 5, 6, 0, 7);
    GmStyleChoices c = GmStyleChoicesOf(current);
    GmStyleApplyState s = GmStyleApplyStateOf(current, c, 1, 1);
    EXPECT_FALSE(s.changed);
    c.sexSwitch = true;
    s = GmStyleApplyStateOf(current, c, 1, 1);
    EXPECT_TRUE(s.changed);
    EXPECT_EQ(s.costText, GM_STYLE_TEXT_COST_SEX);
    c.sexSwitch = false;
    // The current stored height 0 is shown as 8, so 9 is a real change while every other part
    // stays equal.
    c.height = 9;
    s = GmStyleApplyStateOf(current, c, 1, 1);
    EXPECT_TRUE(s.changed);
    EXPECT_EQ(s.costText, GM_STYLE_TEXT_COST);
    // A plain change without a plain unlock falls back to the sex unlock and shows that cost. With
    // neither left, the plain cost text returns.
    EXPECT_EQ(GmStyleApplyStateOf(current, c, 0, 1).costText, GM_STYLE_TEXT_COST_SEX);
    EXPECT_EQ(GmStyleApplyStateOf(current, c, 0, 0).costText, GM_STYLE_TEXT_COST);
}

TEST(GmHairStyleRulesTest, ApplyAsks) {
    struct Case {
        bool sexSwitch;
        uint32_t left, sexLeft;
        bool gameMaster;
        GmStyleApplyAsk expected;
    };
    // A plain change prefers the plain unlock and falls back to the sex unlock. A sex change never
    // falls back the other way: with 1 and 0 left it gets the notice. With nothing left the kind
    // is still the sex unlock, and a game master gets the confirmation in place of the notice.
    const Case cases[] = {
        {false, 1, 0, false, {GM_STYLE_UNLOCK_CHANGE, true, GM_STYLE_TEXT_CONFIRM}},
        {true, 1, 1, false, {GM_STYLE_UNLOCK_CHANGE_SEX, true, GM_STYLE_TEXT_CONFIRM_SEX}},
        {true, 1, 0, false, {GM_STYLE_UNLOCK_CHANGE_SEX, false, GM_STYLE_TEXT_NO_UNLOCK}},
        {false, 0, 1, false, {GM_STYLE_UNLOCK_CHANGE_SEX, true, GM_STYLE_TEXT_CONFIRM_SEX}},
        {false, 0, 0, false, {GM_STYLE_UNLOCK_CHANGE_SEX, false, GM_STYLE_TEXT_NO_UNLOCK}},
        {false, 0, 0, true, {GM_STYLE_UNLOCK_CHANGE_SEX, true, GM_STYLE_TEXT_CONFIRM_SEX}},
    };
    for (const Case& c : cases) {
        const GmStyleApplyAsk ask = GmStyleApplyAskOf(c.sexSwitch, c.left, c.sexLeft, c.gameMaster);
        EXPECT_EQ(ask.unlockKind, c.expected.unlockKind);
        EXPECT_EQ(ask.confirm, c.expected.confirm);
        EXPECT_EQ(ask.text, c.expected.text);
    }
}

}  // namespace
