// The score history chart's numbers: the extent it reports, scroll, labels
// and the ribbon of a team's line.
#include "Game/Ui/Game/Score/ScoreHistoryGeom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ScoreHistoryGeom, ExtentScrollAndFirstSample) {
    struct Case {
        uint32_t samples;
        float width;
        uint32_t extent;
    };
    const Case kCases[] = {
        {20, 512, 0},    // all fits
        {256, 512, 0},   // exactly
        {300, 512, 88},  // 600 - 512
        {300, 512.7f, 88},
        {0, 0, 0},
        {1, -5, 2},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ScoreHistoryExtent(c.samples, c.width), c.extent) << c.samples << " in " << c.width;
    EXPECT_EQ(ScoreHistoryScroll(101), 100u);
    EXPECT_EQ(ScoreHistoryFirstSample(ScoreHistoryScroll(101)), 50u);
    EXPECT_EQ(ScoreHistoryScroll(0), 0u);
}

TEST(ScoreHistoryGeom, LabelsEvery32PixelsAt30SecondsEach) {
    struct Case {
        uint32_t x;
        const char16_t* text;
    };
    const Case kCases[] = {
        {0, u"00:00"}, {32, u"00:30"}, {64, u"01:00"}, {3808, u"59:30"}, {3840, u"1:00:00"}, {38432, u"10:00:30"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ScoreHistoryLabelText(ScoreHistoryLabelSeconds(c.x)), c.text) << c.x;
    // From the scroll's label to one past the view.
    EXPECT_EQ(ScoreHistoryLabelXs(0, 96), (std::vector<uint32_t>{0, 32, 64, 96}));
    EXPECT_EQ(ScoreHistoryLabelXs(100, 64), (std::vector<uint32_t>{96, 128, 160}));
}

TEST(ScoreHistoryGeom, ValuesFillAboveTheAxisBandAndLargeOnesStopAtTheTop) {
    EXPECT_FLOAT_EQ(ScoreHistoryValueY(0, 256), 12);
    EXPECT_FLOAT_EQ(ScoreHistoryValueY(255, 256), 256);
    EXPECT_FLOAT_EQ(ScoreHistoryValueY(1000, 256), 256);
}

TEST(ScoreHistoryGeom, VisibleSamplesStartAtTheScrollAndNeedTwo) {
    struct Case {
        uint32_t samples, scroll;
        float width;
        uint32_t visible;
    };
    const Case kCases[] = {
        {20, 0, 512, 20}, {4096, 0, 512, 512}, {4096, 8000, 512, 96}, {51, 100, 512, 0}, {52, 100, 512, 2},
        {0, 0, 512, 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ScoreHistoryVisibleCount(c.samples, c.scroll, c.width), c.visible) << c.samples << " " << c.scroll;
    EXPECT_EQ(ScoreHistoryVertexCount(512), 3 * 512 - 2u);
    EXPECT_EQ(ScoreHistoryIndexCount(512), 9 * 512 - 12u);
    EXPECT_EQ(ScoreHistoryVertexCount(1), 0u);
}

// Every triangle index names a written vertex, the ribbon stays within its
// half width (or the mitre limit at joints) of the polyline, and a flat line
// is a band 3 pixels high.
TEST(ScoreHistoryGeom, RibbonFillsItsArraysAndHugsTheLine) {
    const std::vector<uint32_t> samples = {10, 10, 200, 0, 255, 255, 128, 130, 127, 0, 0};
    for (uint32_t first : {0u, 3u}) {
        const uint32_t visible = uint32_t(samples.size()) - first;
        std::vector<ScoreHistoryVertex> v(ScoreHistoryVertexCount(visible), ScoreHistoryVertex{-1, -1, -1, -1, -1});
        std::vector<uint16_t> idx(ScoreHistoryIndexCount(visible), 0xFFFF);
        ScoreHistoryBuildRibbon(samples.data(), first, visible, 256, v.data(), idx.data());
        for (uint16_t i : idx)
            ASSERT_LT(i, v.size());
        for (const ScoreHistoryVertex& p : v) {
            ASSERT_GE(p.u, 0) << "a vertex was not written";
            // The nearest sample point is within the mitre limit.
            float best = 1e9f;
            for (uint32_t k = first; k < samples.size(); ++k) {
                const float dx = p.x - 2.0f * k, dy = p.y - ScoreHistoryValueY(samples[k], 256);
                best = std::min(best, dx * dx + dy * dy);
            }
            EXPECT_LE(best, SCORE_HISTORY_MITRE_LIMIT_SQ + 1e-3f);
        }
    }
    // A flat line: every vertex 1.5 pixels above or below y = 12 + 244 * 10 / 255.
    const std::vector<uint32_t> flat(6, 10);
    std::vector<ScoreHistoryVertex> v(ScoreHistoryVertexCount(6));
    std::vector<uint16_t> idx(ScoreHistoryIndexCount(6));
    ScoreHistoryBuildRibbon(flat.data(), 0, 6, 256, v.data(), idx.data());
    const float y = ScoreHistoryValueY(10, 256);
    for (const ScoreHistoryVertex& p : v)
        EXPECT_NEAR(std::fabs(p.y - y), 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(v.front().x, 0);
    EXPECT_FLOAT_EQ(v.back().x, 10);
}

// A sharp peak is bevelled: its outer corners stand at the half width, each
// square to its own segment; a gentle bend is mitred (both outer corners at
// one point).
TEST(ScoreHistoryGeom, SharpJointsAreBevelledGentleOnesMitred) {
    const uint32_t gentle[] = {100, 101, 100};
    std::vector<ScoreHistoryVertex> v(ScoreHistoryVertexCount(3));
    std::vector<uint16_t> idx(ScoreHistoryIndexCount(3));
    ScoreHistoryBuildRibbon(gentle, 0, 3, 256, v.data(), idx.data());
    // Vertices: 2 at the start, 3 at the joint (inner, outer twice), 2 at the end.
    EXPECT_FLOAT_EQ(v[3].x, v[4].x);
    EXPECT_FLOAT_EQ(v[3].y, v[4].y);

    const uint32_t sharp[] = {0, 255, 0};
    ScoreHistoryBuildRibbon(sharp, 0, 3, 256, v.data(), idx.data());
    const float px = 2, py = ScoreHistoryValueY(255, 256);
    for (int i : {3, 4}) {
        const float d = std::hypot(v[i].x - px, v[i].y - py);
        EXPECT_NEAR(d, 1.5f, 1e-3f) << i;
    }
    EXPECT_GT(std::hypot(v[3].x - v[4].x, v[3].y - v[4].y), 1.0f);
}

}  // namespace
