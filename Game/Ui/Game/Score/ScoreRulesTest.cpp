// The score windows' rules: the chart's scroll bar, the boxes' icons and
// slots in both patterns with their mirror, and the summary's forms and
// flashes.
#include "Game/Ui/Game/Score/ScoreBoxRules.h"
#include "Game/Ui/Game/Score/ScoreChartRules.h"
#include "Game/Ui/Game/Score/ScoreSummaryRules.h"

#include <gtest/gtest.h>

namespace {

TEST(ScoreChartRules, ScrollBarStepsAndJumps) {
    struct Case {
        uint32_t code;
        int32_t position, param;
        bool handled;
        int32_t to;
    };
    const Case kCases[] = {
        {7, 64, 0, true, 96}, {8, 64, 0, true, 32}, {9, 64, 0, true, 192}, {10, 64, 0, true, -64},
        {11, 64, 500, true, 500}, {12, 64, 0, false, 0}, {6, 64, 0, false, 0},
    };
    for (const Case& c : kCases) {
        int32_t to = 0;
        EXPECT_EQ(ScoreChartScrollStep(c.code, c.position, c.param, &to), c.handled) << c.code;
        if (c.handled) {
            EXPECT_EQ(to, c.to) << c.code;
        }
    }
    EXPECT_EQ(SCORE_CHART_TYPES[ScoreChartRowOfType(SCORE_CHART_FIRST_TYPE)].textId, 53736u);
    EXPECT_EQ(ScoreChartRowOfType(0), 1u);
    EXPECT_EQ(ScoreChartRowOfType(1), 2u);
}

// At the end the view follows the growing content, to where the bar can
// stand (its range's end), not past it; scrolled back it stays.
TEST(ScoreChartRules, TheBarFollowsTheContentOnlyFromTheEnd) {
    struct Case {
        uint32_t position, range, extent;
        bool changed;
        uint32_t newRange;
        bool moved;
        uint32_t to;
    };
    const Case kCases[] = {
        {0, 0, 0, true, 32, false, 0},          // nothing past the view yet
        {56, 120, 88, false, 120, false, 56},   // unchanged range
        {88, 120, 90, true, 122, true, 122},    // at the end: follows
        {89, 120, 90, true, 122, true, 122},
        {87, 120, 90, true, 122, false, 87},    // 33 from the end: stays
        {40, 120, 90, true, 122, false, 40},    // scrolled back more than 32: stays
        {100, 120, 90, true, 122, false, 100},  // already past the new content
        {0, 0, 0xFFFFFFFF, true, INT32_MAX - 32, true, INT32_MAX - 32},  // past the bar's positions
    };
    for (const Case& c : kCases) {
        const ScoreChartFollow f = ScoreChartFollowExtent(c.position, c.range, c.extent);
        EXPECT_EQ(f.changed, c.changed) << c.position << " " << c.range << " " << c.extent;
        EXPECT_EQ(f.range, c.newRange) << c.position;
        EXPECT_EQ(f.moved, c.moved) << c.position;
        EXPECT_EQ(f.position, c.to) << c.position;
    }
}

TEST(ScoreBoxRules, IconsEighteenWithFourGaps) {
    for (uint32_t icon = 0; icon < 20; ++icon) {
        const bool none = icon == 11 || icon == 12 || icon == 13 || icon == 15 || icon >= 18;
        EXPECT_EQ(ScoreBoxIconShown(icon), !none) << icon;
    }
    EXPECT_FALSE(ScoreBoxIconShown(0xFFFFFFFF));
}

TEST(ScoreBoxRules, RecordReadsTheScoreLine) {
    const MissionScoreData line{SCORE_BOX_FLAG_COUNTDOWN, 30000, u"Sub", 0xFF00FF00, u"Label", 0xFFFF0000, 10, 2};
    const ScoreBoxRecord r = ScoreBoxRecordOf(line);
    EXPECT_EQ(r.flags, SCORE_BOX_FLAG_COUNTDOWN);
    EXPECT_EQ(std::u16string(r.subLabel), u"Sub");
    EXPECT_EQ(r.subLabelColor, 0xFF00FF00u);
    EXPECT_EQ(std::u16string(r.label), u"Label");
    EXPECT_EQ(r.labelColor, 0xFFFF0000u);
    EXPECT_EQ(r.icon, 10u);
    EXPECT_EQ(r.teamColor, 2u);
    EXPECT_FALSE(ScoreBoxHasText(nullptr));
    EXPECT_FALSE(ScoreBoxHasText(u""));
}

TEST(ScoreBoxRules, PlacementFromThePanelsCentre) {
    const MathVec2 screen{1280, 720};
    EXPECT_EQ(ScoreBoxPlacement({200, 600}, screen, {466, 208}), 0u);
    EXPECT_EQ(ScoreBoxPlacement({1000, 600}, screen, {466, 208}), SCORE_BOX_PLACE_RIGHT);
    EXPECT_EQ(ScoreBoxPlacement({200, 100}, screen, {466, 208}), SCORE_BOX_PLACE_LOWER);
    EXPECT_EQ(ScoreBoxPlacement({1100, 100}, screen, {308, 316}),
              SCORE_BOX_PLACE_RIGHT | SCORE_BOX_PLACE_LOWER | SCORE_BOX_PLACE_TALL);
    EXPECT_EQ(ScoreBoxPanelMeasure({300, 600}).x, 308);
    EXPECT_EQ(ScoreBoxPanelMeasure({600, 300}).y, 208);
}

// The slots of both patterns, corners (x0, y0) with y upward; every slot is
// 150 x 100.
TEST(ScoreBoxRules, SlotsOfBothPatternsAndTheirMirror) {
    struct Case {
        uint32_t flags;
        uint32_t box;
        float x, y;
    };
    const MathVec2 wide{466, 208}, tall{308, 316};
    // Wide, upper half: mid 233, start 233 - 233 = 0; cross 108.
    // Tall, left half: mid 158, start 158 - 158 = 0; cross 0.
    const uint32_t T = SCORE_BOX_PLACE_TALL, R = SCORE_BOX_PLACE_RIGHT, L = SCORE_BOX_PLACE_LOWER;
    const Case kCases[] = {
        {0, 1, 0, 108}, {0, 0, 158, 108}, {0, 2, 316, 108}, {0, 4, 79, 108}, {0, 5, 237, 108}, {0, 3, 158, 0},
        {L, 1, 0, 0}, {L, 3, 158, 108}, {L, 4, 79, 0},
        {T, 1, 0, 0}, {T, 0, 0, 108}, {T, 2, 0, 216}, {T, 4, 0, 54}, {T, 5, 0, 162}, {T, 3, 158, 108},
        // Mirrored across: the right half.
        {T | R, 1, 158, 0}, {T | R, 0, 158, 108}, {T | R, 2, 158, 216}, {T | R, 3, 0, 108},
    };
    for (const Case& c : kCases) {
        MathRect slot{};
        ASSERT_TRUE(ScoreBoxSlot(c.box, c.flags, (c.flags & T) ? tall : wide, &slot));
        EXPECT_FLOAT_EQ(slot.x0, c.x) << "flags " << c.flags << " box " << c.box;
        EXPECT_FLOAT_EQ(slot.y0, c.y) << "flags " << c.flags << " box " << c.box;
        EXPECT_FLOAT_EQ(slot.x1 - slot.x0, 150);
        EXPECT_FLOAT_EQ(slot.y1 - slot.y0, 100);
    }
    MathRect slot{};
    EXPECT_FALSE(ScoreBoxSlot(6, 0, wide, &slot));
    // A box hangs from its slot's top.
    const MathRect r = ScoreBoxRectInSlot({10, 20, 160, 120}, 60);
    EXPECT_FLOAT_EQ(r.y0, 60);
    EXPECT_FLOAT_EQ(r.y1, 120);
    EXPECT_FLOAT_EQ(r.x1, 160);
}

TEST(ScoreSummaryRules, FormsAndFlashes) {
    EXPECT_FALSE(ScoreSummaryIsTwoTeam({0, u"A", 0, nullptr}));
    EXPECT_TRUE(ScoreSummaryIsTwoTeam({1, u"A", 0, nullptr}));
    EXPECT_TRUE(ScoreSummaryIsTwoTeam({0, nullptr, 2, u"B"}));
    struct Case {
        bool twoTeam;
        const char16_t* copy;
        const char16_t* next;
        bool flashes;
    };
    const Case kCases[] = {
        {true, u"3", u"4", true},   {true, u"3", u"3", false}, {true, u"", u"1", false},
        {true, u"3", nullptr, false}, {false, u"3", u"4", false}, {true, u"3", u"", false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ScoreSummaryFlashes(c.twoTeam, c.copy, c.next), c.flashes)
            << c.twoTeam << " " << (c.next ? "text" : "null");
    EXPECT_FLOAT_EQ(ScoreSummaryFlashSize(10), 48);
    EXPECT_FLOAT_EQ(ScoreSummaryFlashSize(30), 60);
    EXPECT_TRUE(ScoreSummaryCopy(nullptr).empty());
}

}  // namespace
