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

}  // namespace
