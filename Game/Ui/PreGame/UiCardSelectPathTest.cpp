#include "Game/Ui/PreGame/UiCardSelectPath.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(UiCardSelectPath, CardsAreCentredAndEvenlySpaced) {
    // 3 cards on 5 places: 0.25, 0.5, 0.75; a scroll shifts them all.
    EXPECT_FLOAT_EQ(UiCardSelectPathPos(0, 3, 5, 0.0f), 0.25f);
    EXPECT_FLOAT_EQ(UiCardSelectPathPos(1, 3, 5, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(UiCardSelectPathPos(2, 3, 5, 0.1f), 0.85f);
    // 2 places: cards one whole path apart.
    EXPECT_FLOAT_EQ(UiCardSelectPathPos(0, 1, 2, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(UiCardSelectPathPos(1, 2, 2, 0.0f), 1.0f);
}

TEST(UiCardSelectPath, PathIsAHalfEllipseThroughItsPoints) {
    UiCardSelectParams params = {0.5f, 0.5f, 0.0f, 0.5f, 1.0f, 5};
    std::vector<MathVec3> points;
    float fov, width;
    UiCardSelectSetPath(params, 1.0f, &points, &fov, &width);
    EXPECT_EQ(width, 2.0f);
    EXPECT_FLOAT_EQ(fov, 1.308997f);
    ASSERT_EQ(points.size(), 4u);
    float f = (0.5f + 2.0f) / 2.0f;
    EXPECT_FLOAT_EQ(points[0].x, -f);
    EXPECT_NEAR(points[3].x, f, 1e-6f);
    EXPECT_NEAR(points[1].z, 0.5f * f * std::sin(3.14159265f / 3.0f), 1e-6f);
    // A wide frame sees more than 2 units at the card plane.
    UiCardSelectSetPath(params, 4.0f, &points, &fov, &width);
    EXPECT_FLOAT_EQ(width, 4.0f * 0.6f);
    EXPECT_FLOAT_EQ(fov, 2.0f * std::atan(2.4f * 0.3836635f));
    // The spline passes through every point and ends level with its ends.
    MathVec3 pos, tangent;
    for (unsigned k = 0; k < points.size(); ++k) {
        UiCardSelectSplineEval(unsigned(points.size()), points.data(), float(k) / 3.0f, &pos, &tangent);
        EXPECT_NEAR(pos.x, points[k].x, 1e-5f) << k;
        EXPECT_NEAR(pos.z, points[k].z, 1e-5f) << k;
    }
    UiCardSelectSplineEval(4, points.data(), 0.5f, &pos, &tangent);
    EXPECT_NEAR(pos.x, 0.0f, 1e-5f);
    EXPECT_GT(tangent.x, 0.0f);
    EXPECT_NEAR(tangent.z, 0.0f, 1e-5f);
}

// Two places make a path of one point: every position is that point.
TEST(UiCardSelectPath, TwoVisibleCardsMakeAOnePointPath) {
    UiCardSelectParams params = {0.6f, 0.6f, -0.2f, 0.0f, 1.0f, 2};
    std::vector<MathVec3> points;
    float fov, width;
    UiCardSelectSetPath(params, 1.0f, &points, &fov, &width);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_FLOAT_EQ(points[0].x, -(0.6f + 2.0f) / 2.0f);
    EXPECT_FLOAT_EQ(points[0].z, -0.2f);
    for (float t : {0.0f, 0.5f, 1.0f}) {
        MathVec3 pos, tangent;
        UiCardSelectSplineEval(1, points.data(), t, &pos, &tangent);
        EXPECT_FALSE(std::isnan(pos.x));
        EXPECT_EQ(pos.x, points[0].x);
        EXPECT_EQ(tangent.x, 0.0f);
    }
}

TEST(UiCardSelectPath, ScrollStaysWithinItsLimit) {
    struct Case {
        unsigned count, visible;
        float request, expect;
    };
    const Case kCases[] = {
        {5, 4, 5.0f, 2.0f / 3.0f},
        {5, 4, -5.0f, -2.0f / 3.0f},
        {5, 4, 0.5f, 0.5f},
        {2, 4, 0.3f, 0.0f},
        {3, 5, 0.3f, 0.0f},   // fewer than fill the path
        {1, 2, 0.3f, 0.3f},   // one card on two places may move within one gap
        {3, 2, 9.0f, 2.0f},
    };
    for (const Case& c : kCases) {
        SmoothDamp scroll = {0.5f, c.request, c.request, 0.0f};
        UiCardSelectLimitScroll(&scroll, c.count, c.visible);
        EXPECT_FLOAT_EQ(scroll.value, c.expect) << c.count << " of " << c.visible;
        EXPECT_EQ(scroll.target, scroll.value);
    }
}

TEST(UiCardSelectPath, EdgeAndWheelScrolling) {
    SmoothDamp scroll = {0.5f, 0.0f, 0.0f, 0.0f};
    UiCardSelectEdgeScroll(&scroll, 0.5f, 4, 1.0f);
    EXPECT_EQ(scroll.value, 0.0f);
    UiCardSelectEdgeScroll(&scroll, -1.0f, 4, 0.5f);  // q = 1: 1 * 2 * 0.5
    EXPECT_FLOAT_EQ(scroll.value, 1.0f);
    UiCardSelectEdgeScroll(&scroll, 1.0f, 4, 0.5f);
    EXPECT_FLOAT_EQ(scroll.value, 0.0f);
    EXPECT_TRUE(UiCardSelectScrollAtRest(scroll));
    UiCardSelectWheelScroll(&scroll, 120.0f, 4);
    EXPECT_FLOAT_EQ(scroll.value, -0.4f);
    EXPECT_EQ(scroll.target, scroll.value);
}

TEST(UiCardSelectPath, SelectedCardNearAnEdgeIsScrolledIn) {
    // 8 cards on 5 places with scroll 0: t = -0.375 + i / 4.
    SmoothDamp scroll = {0.5f, 0.0f, 0.0f, 0.0f};
    // Card 6 at t = 1.125 is off screen; the first on screen is card 2 (0.125).
    // It moves to where card 2 + 5 - 3 = 4 stands: scroll by -0.5.
    EXPECT_FLOAT_EQ(UiCardSelectScrollToSelected(scroll, 6, 8, 5), -0.5f);
    // Card 2 at 0.125 is inside 0.1..0.9: no move.
    EXPECT_FLOAT_EQ(UiCardSelectScrollToSelected(scroll, 2, 8, 5), 0.0f);
    // Card 1 at -0.125 goes to card 3's place.
    EXPECT_FLOAT_EQ(UiCardSelectScrollToSelected(scroll, 1, 8, 5), 0.5f);
    EXPECT_FLOAT_EQ(UiCardSelectScrollToSelected(scroll, UI_CARD_SELECT_NONE, 8, 5), 0.0f);
}

TEST(UiCardSelectPath, KeysStepToTheNextSelectableCard) {
    const std::vector<bool> selectable = {false, true, false, true, true};
    struct Case {
        int selected, direction, expect;
    };
    const Case kCases[] = {
        {UI_CARD_SELECT_NONE, 1, 1},   // from index 0 upwards
        {UI_CARD_SELECT_NONE, -1, 4},  // from the last index downwards
        {4, 1, 1},                     // wraps past the end
        {1, -1, 4},
        {3, 1, 4},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiCardSelectStep(selectable, c.selected, c.direction), c.expect) << c.selected;
    EXPECT_EQ(UiCardSelectStep({false, false}, 0, 1), UI_CARD_SELECT_NONE);
    EXPECT_EQ(UiCardSelectStep({}, UI_CARD_SELECT_NONE, -1), UI_CARD_SELECT_NONE);
}

TEST(UiCardSelectPath, CardsFadeInOneAfterAnother) {
    EXPECT_TRUE(UiCardSelectFadeStarted(0, 1, 0.0f));
    EXPECT_TRUE(UiCardSelectFadeStarted(0, 3, 0.0f));
    EXPECT_FALSE(UiCardSelectFadeStarted(1, 3, 0.25f));
    EXPECT_TRUE(UiCardSelectFadeStarted(1, 3, 0.26f));
    EXPECT_FALSE(UiCardSelectFadeStarted(2, 3, 0.5f));
}
