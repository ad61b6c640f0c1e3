#include "Game/Ui/Store/StoreFlyToCart.h"

#include <gtest/gtest.h>

namespace {

TEST(StoreFlyToCart, StartsAtThePaneLoopsOnceAndLandsOnTheButton) {
    const StoreFlyRecord fly = {7, 100, 200, 80, 60, 500, 20, 30, 30};
    struct Case {
        float t;
        float x, y, size;
    };
    const Case kCases[] = {
        {0, 100, 200, 80},
        {0.25f, 200 - 40, 155 + 30, 67.5f},  // a quarter loop: left by half the width, up by half the height
        {0.5f, 300, 110, 55},
        {1, 500, 20, 30},
    };
    for (const Case& c : kCases) {
        const StoreFlyPlace at = StoreFlyAt(fly, c.t);
        EXPECT_NEAR(at.x, c.x, 0.01f) << c.t;
        EXPECT_NEAR(at.y, c.y, 0.01f) << c.t;
        EXPECT_NEAR(at.size, c.size, 0.01f) << c.t;
    }
}

}  // namespace
