// The attribute rows' rules: when the lower and raise buttons show and are
// usable, the points on their labels, and the level's value and colour.
#include "Game/Ui/Game/Attrib/AttribModel.h"

#include "Engine/Text/Text.h"
#include "Game/Const/ConstSkill.h"

#include <gtest/gtest.h>

namespace {

// {attrib, raised level, current level, points returned, cost}
CharAttribEntry Entry(int32_t raised, int32_t current, int32_t refund, int32_t cost) {
    // Attribute 3 is a known id, so AttribRankLine finds a name for it. The raised level lands in
    // baseValue and the current one in total.
    return {3, raised, current, refund, cost};
}

TEST(AttribModelTest, RankLine) {
    // raised and current are what the server sent; rank and second are the numbers expected in the
    // text after negative ones become 0.
    struct Case {
        const char* name;
        int32_t raised, current;
        uint32_t text, rank, second;
    };
    const Case kCases[] = {
        {"unchanged", 5, 5, ATTRIB_TEXT_RANK, 5, 5},
        {"a bonus", 5, 7, ATTRIB_TEXT_RANK_CHANGED, 5, 7},
        {"a penalty", 5, 2, ATTRIB_TEXT_RANK_CHANGED, 5, 2},
        {"a negative second rank shows 0", 3, -2, ATTRIB_TEXT_RANK_CHANGED, 3, 0},
        {"a negative second rank against rank 0 equals it", 0, -2, ATTRIB_TEXT_RANK, 0, 0},
        {"a negative rank from the server shows 0", -4, 1, ATTRIB_TEXT_RANK_CHANGED, 0, 1},
    };
    // Must be the name of the attribute that Entry uses. The parameters below are given a pointer
    // to its characters, so it stays alive for the whole loop.
    const std::u16string name = TextEncodeId(ConstAttribGetTextId(3));
    for (const Case& c : kCases) {
        // The second number is passed even with the unchanged text, because AttribRankLine passes
        // it too and the encoded strings are compared whole.
        const std::u16string expected =
            TextEncode(c.text, {TextParam::Num(TEXT_PARAM_NUM1, c.rank), TextParam::Num(TEXT_PARAM_NUM1 + 1, c.second),
                                TextParam::Coded(TEXT_PARAM_CODED1, name.c_str())});
        EXPECT_EQ(AttribRankLine(Entry(c.raised, c.current, 0, 0)), expected) << c.name;
    }
    // An attribute id beyond the table: the numbers, no name.
    const CharAttribEntry unknown{CHAR_ATTRIBS, 2, -1, 0, 0};
    // The current level -1 becomes 0, which differs from 2, so the changed text is expected, with
    // two parameters instead of three.
    EXPECT_EQ(AttribRankLine(unknown), std::u16string(TextEncode(ATTRIB_TEXT_RANK_CHANGED,
                                                                 {TextParam::Num(TEXT_PARAM_NUM1, 2),
                                                                  TextParam::Num(TEXT_PARAM_NUM1 + 1, 0)})));
}

TEST(AttribModelTest, LowerButton) {
    struct Case {
        const char* name;
        int32_t raised;
        bool outpost, gameFlag;
        AttribButtonState expected;
    };
    // An empty state means hidden, disabled and 0 points. The first two rows are in an outpost, so
    // only the raised level can hide the button there.
    const Case kCases[] = {
        {"nothing raised", 0, true, true, {}},
        {"a negative raised level from the server", -2, true, false, {}},
        {"raised, in an outpost", 4, true, false, {true, true, 2}},
        {"raised, explorable map", 4, false, false, {true, false, 2}},
        {"raised, explorable map with the game flag", 4, false, true, {true, true, 2}},
    };
    // The refund of 2 and the cost of 3 differ, so a label that took the wrong field would fail.
    for (const Case& c : kCases)
        EXPECT_EQ(AttribLowerState(Entry(c.raised, c.raised, 2, 3), c.outpost, c.gameFlag), c.expected) << c.name;
}

TEST(AttribModelTest, RaiseButton) {
    struct Case {
        const char* name;
        int32_t cost, points;
        bool outpost;
        uint32_t mapFlags;
        AttribButtonState expected;
    };
    // The rows with a negative cost have 100 points, so a shortage cannot be what hides the
    // button. A cost of 3 is tried with exactly 3 points and with 2, the two sides of the limit.
    // The last row sets every map flag except the refusing one.
    const Case kCases[] = {
        {"at the maximum", -1, 100, true, 0, {}},
        {"any negative cost is the maximum", -7, 100, true, 0, {}},
        {"points cover the cost", 3, 3, true, 0, {true, true, 3}},
        {"points fall short", 3, 2, true, 0, {true, false, 3}},
        {"explorable map", 3, 10, false, 0, {true, true, 3}},
        {"explorable map that refuses raising", 3, 10, false, ATTRIB_MAP_FLAG_NO_RAISE, {true, false, 3}},
        {"an outpost whose flag word refuses it", 3, 10, true, ATTRIB_MAP_FLAG_NO_RAISE, {true, true, 3}},
        {"other map flags", 3, 10, false, ~ATTRIB_MAP_FLAG_NO_RAISE, {true, true, 3}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(AttribRaiseState(Entry(4, 4, 2, c.cost), c.points, c.outpost, c.mapFlags), c.expected) << c.name;
}

TEST(AttribModelTest, LevelValueAndColour) {
    struct Case {
        const char* name;
        int32_t raised, current;
        AttribLevelState expected;
    };
    // The row with 0 and -2 shows that the colour follows the real level and not the 0 on display,
    // which would look plain.
    const Case kCases[] = {
        {"plain", 5, 5, {5, ATTRIB_LEVEL_COLOR_PLAIN}},
        {"a penalty is red", 5, 3, {3, ATTRIB_LEVEL_COLOR_PENALTY}},
        {"a bonus is blue", 5, 8, {8, ATTRIB_LEVEL_COLOR_BONUS}},
        {"a negative level shows 0, red", 0, -2, {0, ATTRIB_LEVEL_COLOR_PENALTY}},
        {"a bonus on nothing raised", 0, 1, {1, ATTRIB_LEVEL_COLOR_BONUS}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(AttribLevelOf(Entry(c.raised, c.current, 1, 1)), c.expected) << c.name;
}

TEST(AttribModelTest, ExperienceBar) {
    // changed is the expected return value; expected is compared only where it is true.
    struct Case {
        const char* name;
        uint32_t experience;
        uint64_t start, next;
        bool changed;
        AttribExperienceFill expected;
    };
    // The first row gives a width of 4600 - 2000 = 2600 and a way of 2600 - 2000 = 600. Both ends
    // of the step belong to it. Experience 99 lies below the start of 2000 yet fills the bar, so
    // the test for a missing next step has to come before the range check. In the last row the
    // width is one more than 32 bits hold, so only max is capped.
    const Case kCases[] = {
        {"the way into the step", 2600, 2000, 4600, true, {2600, 600}},
        {"at the step's start", 2000, 2000, 4600, true, {2600, 0}},
        {"at the next step", 4600, 2000, 4600, true, {2600, 2600}},
        {"no next step: a full bar of 1", 99, 2000, UINT64_MAX, true, {1, 1}},
        {"below the step: unchanged", 1999, 2000, 4600, false, {}},
        {"past the next step: unchanged", 4601, 2000, 4600, false, {}},
        {"a step that ends before it starts: unchanged", 3000, 4600, 2000, false, {}},
        {"a step wider than 32 bits", 4000000000u, 0, 0x1'0000'0000ull, true, {UINT32_MAX, 4000000000u}},
    };
    for (const Case& c : kCases) {
        // A new fill for each case, so no result carries over from the one before.
        AttribExperienceFill fill;
        EXPECT_EQ(AttribExperienceFillOf(c.experience, c.start, c.next, &fill), c.changed) << c.name;
        if (c.changed) {
            EXPECT_EQ(fill, c.expected) << c.name;
        }
    }
}

}  // namespace
