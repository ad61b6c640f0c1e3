#include "Game/AgentView/AvCharBar.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(AvCharBarTest, QuadsAtHalf) {
    const float kStarts[4] = {0, 0.015873f, 0.484127f, 0.5f};
    for (uint32_t q = 0; q < 4; ++q)
        EXPECT_NEAR(AvCharBarQuadStart(0.5f, q), kStarts[q], 1e-6f) << q;
    AvCharBarVertex v[AV_CHAR_BAR_VERTICES];
    AvCharBarBuild(0.5f, false, v);
    // Each quad from its start to the next one's; the bar spans y -13.5..13.5.
    const float kY[5] = {-13.5f, -13.5f + 27 * 0.015873017f, -13.5f + 27 * 0.484127f, 0, 13.5f};
    for (uint32_t q = 0; q < 4; ++q) {
        EXPECT_NEAR(v[4 * q].y, kY[q], 1e-4f) << q;
        EXPECT_NEAR(v[4 * q + 2].y, q == 2 ? 0.0f : kY[q + 1], 1e-4f) << q;
        EXPECT_EQ(v[4 * q].z, 1.5f);
        EXPECT_EQ(v[4 * q + 1].z, -1.5f);
        EXPECT_EQ(v[4 * q].y, v[4 * q + 1].y);
    }
    // The filled rows (2) and the empty row (3); the lower side 0.21875 on.
    EXPECT_FLOAT_EQ(v[0].v0, 66.0f / 128);
    EXPECT_FLOAT_EQ(v[1].v0, 66.0f / 128 + 0.21875f);
    EXPECT_FLOAT_EQ(v[12].v0, 98.0f / 128);
    // The right end takes the picture's right end; the empty part starts at
    // the fraction.
    EXPECT_NEAR(v[8].u0, ((1 - 0.015873017f) * 252 + 2) / 256, 1e-6f);
    EXPECT_NEAR(v[10].u0, (252.0f + 2) / 256, 1e-6f);
    EXPECT_NEAR(v[12].u0, (0.5f * 252 + 2) / 256, 1e-6f);
    EXPECT_FLOAT_EQ(v[0].v1, 2.0f / 128);
    AvCharBarBuild(0.5f, true, v);
    EXPECT_FLOAT_EQ(v[0].v1, 34.0f / 128);
}

TEST(AvCharBarTest, ShortAndOddFractions) {
    struct Case {
        float fraction;
        float ends;  // the length of each rounded end
        float empty;
    } kCases[] = {
        {0.02f, 0.01f, 0.02f},  // too short for both ends: half each
        {0.0f, 0.0f, 0.0f},
        {1.0f, 0.015873017f, 1.0f},
        {-0.5f, 0.0f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f},
        {7.0f, 0.015873017f, 1.0f},
    };
    for (const Case& c : kCases) {
        EXPECT_NEAR(AvCharBarQuadStart(c.fraction, 1), c.ends, 1e-6f) << c.fraction;
        EXPECT_NEAR(AvCharBarQuadStart(c.fraction, 3), c.empty, 1e-6f) << c.fraction;
    }
}

TEST(AvCharBarTest, RewrittenOnlyWhenItMoves) {
    EXPECT_FALSE(AvCharBarNeedsRewrite(0.5f, 0.504f));
    EXPECT_TRUE(AvCharBarNeedsRewrite(0.5f, 0.506f));
    EXPECT_TRUE(AvCharBarNeedsRewrite(0.004f, 0.0f));
    EXPECT_FALSE(AvCharBarNeedsRewrite(0.0f, 0.0f));
    const uint16_t* i = AvCharBarIndices();
    EXPECT_EQ(i[18], 12);
    EXPECT_EQ(i[19], 14);
    EXPECT_EQ(i[20], 13);
}

}  // namespace
