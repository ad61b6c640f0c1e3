#include "Engine/Controls/CtlPageTabs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The widths the strip gives its tabs under the cap.
std::vector<float> Capped(const std::vector<float>& widths, float spacing, float room) {
    const float cap = CtlPageFindTabCap(widths.data(), uint32_t(widths.size()), spacing, room);
    std::vector<float> out;
    for (float w : widths)
        out.push_back(std::min(w, cap));
    return out;
}

TEST(CtlPageTabsTest, WidestTabsAreCutDownUntilTheStripFits) {
    struct Case {
        std::vector<float> widths;
        float spacing, room;
        std::vector<float> expected;
    };
    const Case kCases[] = {
        {{100, 80, 40, 30, 30}, 0, 200, {40, 40, 40, 30, 30}},
        {{100, 100}, 0, 150, {75, 75}},      // the even share
        {{50, 60}, 0, 200, {50, 60}},        // fits without a cap
        {{50, 60}, 5, 120, {50, 60}},        // spacing counts
        {{50, 60}, 5, 114, {50, 57}},        // the share beats the narrower 50
        {{100, 80, 40}, 10, 100, {33.333334f, 33.333334f, 33.333334f}},
        {{}, 4, 0, {}},
    };
    for (const Case& c : kCases) {
        const std::vector<float> got = Capped(c.widths, c.spacing, c.room);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_FLOAT_EQ(got[i], c.expected[i]) << i;
    }
}

TEST(CtlPageTabsTest, AStripWithNoRoomEnds) {
    const float widths[] = {100, 80, 40};
    EXPECT_EQ(CtlPageFindTabCap(widths, 3, 4, 0), 0);
    EXPECT_EQ(CtlPageFindTabCap(widths, 3, 4, -50), 0);
    EXPECT_EQ(CtlPageFindTabCap(widths, 3, 50, 30), 10);  // the share, though the spacing overflows
}

TEST(CtlPageTabsTest, TabsArePlacedInRowsFromTheTop) {
    const CtlPageTabMetrics metrics = {10, 2, 4, 20, 35};
    const float widths[] = {100, 80, 40, 30};
    CtlPageTabPlace places[4];
    // One row under the cap (room 190, spacing 2): the even share 47.5 at
    // most, the narrow ones raised to the minimum width.
    float pageHeight = CtlPagePlaceTabs(widths, 4, metrics, 200, 300, false, places);
    EXPECT_EQ(pageHeight, 300 - 20 - 4);
    const float xs[] = {10, 59.5f, 109, 151};
    const float ws[] = {47.5f, 47.5f, 40, 35};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(places[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(places[i].w, ws[i]) << i;
        EXPECT_EQ(places[i].y, 280) << i;
        EXPECT_EQ(places[i].h, 20) << i;
    }
}

TEST(CtlPageTabsTest, WrappedTabsStartNewRows) {
    const CtlPageTabMetrics metrics = {10, 2, 4, 20, 0};
    const float widths[] = {100, 80, 40, 300};
    CtlPageTabPlace places[4];
    const float pageHeight = CtlPagePlaceTabs(widths, 4, metrics, 200, 300, true, places);
    EXPECT_EQ(places[0].x, 10);
    EXPECT_EQ(places[1].x, 112);
    EXPECT_EQ(places[1].y, 280);
    EXPECT_EQ(places[2].x, 10);  // 2 + 194 + 40 passes 200
    EXPECT_EQ(places[2].y, 260);
    EXPECT_EQ(places[3].x, 10);  // too wide for any row: alone on its own
    EXPECT_EQ(places[3].y, 240);
    EXPECT_EQ(places[3].w, 300);
    EXPECT_EQ(pageHeight, 240 - 4);
}

}  // namespace
