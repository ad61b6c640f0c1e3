// The compass's hero-flag buttons: which button lies under a point of the
// rim at any compass size (the upper half of the band hits nothing), the
// picture each button shows in each state, and where the pictures go.
#include "Game/Ui/Game/Compass/CompassButtons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The point at direction c = dx / r and radius r (disc sizes) from the
// band's middle, in the lower half unless upper.
MathVec2 Rim(float s, float c, float r, bool upper = false) {
    const float dx = c * r, dy = std::sqrt(r * r - dx * dx) * (upper ? 1 : -1);
    return {(dx + 0.5f) * s, (dy + 0.5f) * s};
}

TEST(CompassButtonsTest, TheBandIsCutIntoTheButtons) {
    struct Case {
        float c, r;
        bool upper;
        uint32_t button;
    };
    const Case kCases[] = {
        {-0.9f, 0.42f, false, COMPASS_FLAGS},  // left of the party flag
        {-0.5206f, 0.42f, false, 0},
        {-0.4f, 0.42f, false, 0},
        {-0.2512f, 0.42f, false, 0},
        {-0.2511f, 0.42f, false, 1},
        {0.0f, 0.42f, false, 1},
        {0.0527f, 0.42f, false, 1},
        {0.0529f, 0.42f, false, 2},
        {0.3379f, 0.42f, false, 2},
        {0.3380f, 0.42f, false, 3},
        {0.6195f, 0.42f, false, 3},
        {0.6196f, 0.42f, false, COMPASS_BUTTON_CLEAR},
        {0.8874f, 0.42f, false, COMPASS_BUTTON_CLEAR},
        {0.8875f, 0.42f, false, COMPASS_FLAGS},
        {-0.5207f, 0.42f, false, COMPASS_FLAGS},
        {0.0f, 0.3593f, false, COMPASS_FLAGS},  // inside the band
        {0.0f, 0.3595f, false, 1},
        {0.0f, 0.4843f, false, 1},
        {0.0f, 0.4845f, false, COMPASS_FLAGS},  // outside it
        // The upper half of the band holds no button.
        {-0.4f, 0.42f, true, COMPASS_FLAGS},
        {0.0f, 0.42f, true, COMPASS_FLAGS},
        {0.7f, 0.42f, true, COMPASS_FLAGS},
    };
    for (const float s : {64.0f, 200.0f, 517.5f}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << "s " << s << " c " << c.c << " r " << c.r << (c.upper ? " upper" : ""));
            const MathVec2 p = Rim(s, c.c, c.r, c.upper);
            EXPECT_EQ(CompassButtonAt(s, p), c.button);
            const bool band = c.r > 0.3594f && c.r < 0.4844f && !c.upper;
            EXPECT_EQ(CompassButtonBand(s, p), band);
        }
    }
    // dy = 0 exactly is not the lower half.
    EXPECT_EQ(CompassButtonAt(200, {200 * 0.08f, 100}), COMPASS_FLAGS);
    EXPECT_FALSE(CompassButtonBand(200, {200 * 0.08f, 100}));
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const MathVec2 bad : {MathVec2{nan, 20}, MathVec2{100, -inf}})
        EXPECT_EQ(CompassButtonAt(200, bad), COMPASS_FLAGS);
    for (const float bad : {0.0f, -200.0f, nan})
        EXPECT_EQ(CompassButtonAt(bad, Rim(200, 0, 0.42f)), COMPASS_FLAGS);
}

TEST(CompassButtonsTest, EachStateHasItsPicture) {
    struct Case {
        CompassButtonLook look;
        uint32_t base;
    };
    const Case kCases[] = {
        {{false, false, false, false}, 0},
        {{false, false, false, true}, 8},
        {{false, false, true, false}, 16},
        {{false, false, true, true}, 16},   // being placed shows over placed
        {{false, true, false, false}, 4},
        {{false, true, false, true}, 12},
        {{false, true, true, false}, 12},
        {{true, false, false, false}, 20},  // unusable shows over everything
        {{true, true, true, true}, 20},
    };
    for (uint32_t b = 0; b < COMPASS_FLAG_BUTTONS; ++b)
        for (const Case& c : kCases)
            EXPECT_EQ(CompassButtonImage(b, c.look), c.base + b) << b << " base " << c.base;
    EXPECT_EQ(CompassClearImage(false, false), 26u);
    EXPECT_EQ(CompassClearImage(false, true), 26u);
    EXPECT_EQ(CompassClearImage(true, false), 24u);
    EXPECT_EQ(CompassClearImage(true, true), 25u);
}

TEST(CompassButtonsTest, ThePicturesGoAlongTheRim) {
    struct Case {
        uint32_t button;
        MathRect rect;  // for a disc of 256
    };
    const Case kCases[] = {
        {0, {53, -1, 117, 63}},
        {1, {85, -1, 149, 63}},
        {2, {117, -1, 181, 63}},
        {3, {149, -1, 213, 63}},
        {COMPASS_BUTTON_CLEAR, {165, 14, 229, 78}},
    };
    for (const float s : {256.0f, 128.0f}) {
        for (const Case& c : kCases) {
            const MathRect r = CompassButtonRect(s, c.button);
            const float k = s / 256;
            EXPECT_FLOAT_EQ(r.x0, c.rect.x0 * k) << c.button;
            EXPECT_FLOAT_EQ(r.y0, c.rect.y0 * k) << c.button;
            EXPECT_FLOAT_EQ(r.x1, c.rect.x1 * k) << c.button;
            EXPECT_FLOAT_EQ(r.y1, c.rect.y1 * k) << c.button;
        }
    }
}

}  // namespace
