// The hint frame's looks, insets and close button, the divider's insets and
// thickness, and where a fitted image goes.
#include "Game/Ui/Controls/UiCtlDivider.h"
#include "Game/Ui/Controls/UiCtlHint.h"
#include "Game/Ui/Controls/UiCtlImageFit.h"

#include <gtest/gtest.h>

namespace {

// The close flag leaves the art alone but raises the top inset from 12 to 26 to make room for the
// button.
TEST(UiCtlHint, LooksInsetsAndTheCloseButton) {
    EXPECT_EQ(UiCtlHintArt(0), UI_CTL_HINT_ART);
    EXPECT_EQ(UiCtlHintArt(UI_CTL_HINT_WARNING | UI_CTL_HINT_CLOSE), UI_CTL_HINT_ART_WARNING);
    EXPECT_EQ(UiCtlHintArt(UI_CTL_HINT_ALTERNATIVE | UI_CTL_HINT_CLOSE), UI_CTL_HINT_ART_ALTERNATIVE);
    float insets[4];
    UiCtlHintInsets(UI_CTL_HINT_CLOSE, insets);
    EXPECT_FLOAT_EQ(insets[3], 26);
    UiCtlHintInsets(0, insets);
    EXPECT_FLOAT_EQ(insets[0], 10);
    EXPECT_FLOAT_EQ(insets[1], 12);
    EXPECT_FLOAT_EQ(insets[3], 12);
    // The hint is 200 x 100. The close button, element 2, covers x from 182 up to but not
    // including 198 and y from 74 up to but not including 90, a 16 x 16 square. Hence 197.9 hits
    // and 198 misses, and without the close flag a point inside the square gives 0.
    struct Case {
        uint32_t flags;
        float x, y;
        uint32_t element;
    };
    const Case kCases[] = {
        {UI_CTL_HINT_CLOSE, 182, 74, 2}, {UI_CTL_HINT_CLOSE, 197.9f, 89.9f, 2}, {UI_CTL_HINT_CLOSE, 198, 80, 0},
        {UI_CTL_HINT_CLOSE, 181.9f, 80, 0}, {UI_CTL_HINT_CLOSE, 190, 90, 0},     {0, 190, 80, 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiCtlHintHitTest(c.flags, c.x, c.y, 200, 100), c.element) << c.x << " " << c.y;
}

// A vertical divider is inset at left and right, a horizontal one at bottom and top. The ornate
// style overrides both: its insets are zero even with the vertical style set, and its thickness is
// 18 whatever value is passed in.
TEST(UiCtlDivider, InsetsAndThickness) {
    float insets[4];
    UiCtlDividerInsets(UI_CTL_DIVIDER_STYLE_VERTICAL, 2, insets);
    EXPECT_FLOAT_EQ(insets[0], 6);
    EXPECT_FLOAT_EQ(insets[2], 6);
    EXPECT_FLOAT_EQ(insets[1], 0);
    UiCtlDividerInsets(0, 1, insets);
    EXPECT_FLOAT_EQ(insets[1], 3);
    EXPECT_FLOAT_EQ(insets[3], 4);
    UiCtlDividerInsets(UI_CTL_DIVIDER_STYLE_ORNATE | UI_CTL_DIVIDER_STYLE_VERTICAL, 1, insets);
    EXPECT_FLOAT_EQ(insets[0] + insets[1] + insets[2] + insets[3], 0);
    EXPECT_FLOAT_EQ(UiCtlDividerThickness(0, 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(UiCtlDividerThickness(UI_CTL_DIVIDER_STYLE_ORNATE, 1.5f), 18);
}

// Fit scales by the smaller side ratio but not above 1: 200 x 100 in 100 x 100 becomes 100 x 50,
// centred from y 25 to 75. Fill takes the larger ratio but not below 1: 10 x 20 in 100 x 100 grows
// tenfold to 100 x 200 and overhangs by 50 at both ends, so negative coordinates are expected
// results.
TEST(UiCtlImageFit, FitNeverEnlargesAndFillNeverShrinks) {
    struct Case {
        uint32_t mode;
        MathVec2 image, frame;
        MathRect rect;
    };
    const Case kCases[] = {
        {UI_CTL_IMAGE_FIT_FIT, {10, 10}, {100, 50}, {45, 20, 55, 30}},      // small: kept, centred
        {UI_CTL_IMAGE_FIT_FIT, {200, 100}, {100, 100}, {0, 25, 100, 75}},   // large: scaled down
        {UI_CTL_IMAGE_FIT_FILL, {200, 200}, {100, 50}, {-50, -75, 150, 125}},  // large: kept
        {UI_CTL_IMAGE_FIT_FILL, {10, 20}, {100, 100}, {0, -50, 100, 150}},  // small: scaled up to cover
        {UI_CTL_IMAGE_FIT_STRETCH, {10, 20}, {100, 50}, {0, 0, 100, 50}},
    };
    for (const Case& c : kCases) {
        const MathRect r = UiCtlImageFitRect(c.mode, c.image, c.frame);
        EXPECT_FLOAT_EQ(r.x0, c.rect.x0) << c.mode;
        EXPECT_FLOAT_EQ(r.y0, c.rect.y0) << c.mode;
        EXPECT_FLOAT_EQ(r.x1, c.rect.x1) << c.mode;
        EXPECT_FLOAT_EQ(r.y1, c.rect.y1) << c.mode;
    }
}

}  // namespace
