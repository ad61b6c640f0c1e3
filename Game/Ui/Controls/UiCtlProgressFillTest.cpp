// The bars' drawing helpers: the fill's head at the value and its image cut
// to the bar, the fade curve and colour fade, and rate arrows that stop at
// the bar's edge without reserving room for arrows that do not fit.
#include "Game/Ui/Controls/UiCtlProgressFill.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// A 16-unit image whose head spans columns 5 to 4 (width -1), as the stat
// fills, over texture u 0..1.
const UiCtlFillSource kStat = {1, 0, 0, 1, 1, 16, 16, 5, 4};
// The action fills: 256 wide, head 180 to 186.
const UiCtlFillSource kAction = {1, 0, 0, 1, 1, 256, 16, 180, 186};

TEST(UiCtlProgressFill, TheImageIsCutToTheBarAndItsEdgeColumnsStretched) {
    const MathRect bar = {0, 0, 200, 16};
    struct Case {
        const UiCtlFillSource* fill;
        uint32_t value, max;
        uint32_t quads;
        float firstX1, lastX0;  // the first quad's right edge, the last quad's left edge
    };
    const Case kCases[] = {
        // Value 0 (and max 0): the head at the left edge, the image's last
        // column stretched over the rest of the bar.
        {&kStat, 0, 100, 2, 12, 12},
        {&kStat, 7, 0, 2, 12, 12},
        // Full: the first column stretched from the left edge.
        {&kStat, 100, 100, 2, 195, 195},
        // Half: image in the middle, both edge columns stretched.
        {&kStat, 50, 100, 3, 95, 113},
        // The action image reaches 180 columns left of its head.
        {&kAction, 0, 10, 2, 76, 76},
        {&kAction, 10, 10, 2, 14, 14},
    };
    for (const Case& c : kCases) {
        GrQuad quads[3];
        const uint32_t n = UiCtlProgressFillQuads(bar, *c.fill, c.value, c.max, quads);
        ASSERT_EQ(n, c.quads) << c.value << "/" << c.max;
        EXPECT_FLOAT_EQ(quads[0].rect.x0, bar.x0);
        EXPECT_FLOAT_EQ(quads[n - 1].rect.x1, bar.x1);
        EXPECT_FLOAT_EQ(quads[0].rect.x1, c.firstX1) << c.value << "/" << c.max;
        EXPECT_FLOAT_EQ(quads[n - 1].rect.x0, c.lastX0) << c.value << "/" << c.max;
        for (uint32_t i = 0; i < n; ++i) {
            EXPECT_GE(quads[i].s0, 0.0f);
            EXPECT_LE(quads[i].s1, 1.0f);
            EXPECT_LE(quads[i].rect.x0, quads[i].rect.x1);
            if (i) {
                EXPECT_FLOAT_EQ(quads[i].rect.x0, quads[i - 1].rect.x1) << "no gaps";
            }
        }
    }
}

TEST(UiCtlProgressFill, FadeCurveAndColourFade) {
    EXPECT_FLOAT_EQ(UiCtlProgressFadeCurve(0.3f, 0.3f), 0);
    EXPECT_FLOAT_EQ(UiCtlProgressFadeCurve(0, 0.3f), 1);
    EXPECT_FLOAT_EQ(UiCtlProgressFadeCurve(0.15f, 0.3f), 0.5f);
    EXPECT_FLOAT_EQ(UiCtlProgressFadeCurve(5, 0), 1);
    EXPECT_FLOAT_EQ(UiCtlProgressFadeCurve(9, 0.3f), 0) << "clamped";
    EXPECT_EQ(UiCtlProgressLerpColor(0.5f, 0xFF000000, 0x00FFFFFF), 0xFF000000u);
    EXPECT_EQ(UiCtlProgressLerpColor(0, 0xFF000000, 0x00FFFFFF), 0x00FFFFFFu);
    EXPECT_EQ(UiCtlProgressLerpColor(0.25f, 0xFF000000, 0x01FEFEFE), 0x807F7F7Fu);
}

TEST(UiCtlProgressFill, RateArrowsStopAtTheEdgeAndReserveOnlyWhatFits) {
    const MathRect bar = {0, 0, 100, 16};
    struct Case {
        int32_t arrows;
        float textWidth;
        size_t count;
        float firstX0;
    };
    // Arrows 10 wide; a run of k + 1 arrows that does not fit from the
    // centre out is moved in from the edge, and one that does not fit the
    // bar at all draws nothing.
    const Case kCases[] = {
        {3, 0, 3, 60},   {-3, 0, 3, 30},  {1, 20, 1, 70},  {-1, 200, 1, 10},
        {9, 0, 9, 0},    {-9, 0, 9, 0},   {10, 0, 0, 0},   {INT_MAX, 0, 0, 0},
        {INT_MIN, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        std::vector<MathRect> rects;
        UiCtlProgressRateArrowRects(bar, c.arrows, 16, 10.0f / 16.0f, c.textWidth, &rects);
        EXPECT_EQ(rects.size(), c.count) << c.arrows;
        EXPECT_LE(rects.capacity(), size_t(16)) << "room only for what fits";
        for (const MathRect& r : rects) {
            EXPECT_GE(r.x0, bar.x0) << c.arrows;
            EXPECT_LE(r.x1, bar.x1) << c.arrows;
            EXPECT_FLOAT_EQ(r.y1 - r.y0, 16);
        }
        if (!rects.empty() && c.firstX0 > 0) {
            EXPECT_FLOAT_EQ(rects[0].x0, c.firstX0) << c.arrows;
        }
    }
    std::vector<MathRect> none;
    UiCtlProgressRateArrowRects({0, 0, 5, 16}, INT_MIN, 16, 10.0f / 16.0f, 0, &none);
    EXPECT_TRUE(none.empty()) << "not even the first arrow fits";
    EXPECT_EQ(none.capacity(), 0u);
}

}  // namespace
