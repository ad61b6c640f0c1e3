#include "Game/Composite/CpsCape.h"

#include <gtest/gtest.h>

#include "Base/Rtl/LogTestUtil.h"

namespace {

TEST(CpsCapeTest, TheEmblemSitsAt104OrAtHalfResolution52) {
    EXPECT_EQ(CompositeCapeEmblemX(0), 104u);
    EXPECT_EQ(CompositeCapeEmblemX(1), 52u);
}

TEST(CpsCapeTest, PatternsOutsideTheTableAreDrawnWithoutAPatternAndLogged) {
    LogQueue* log = LogQueueCreate(0);
    struct Case {
        uint32_t pattern;
        bool drawn;
        float contrast;
    };
    const Case cases[] = {{0, false, 0}, {1, true, 0.6f}, {9, true, 0.0f}, {13, true, 1.0f},
                          {14, false, 0}, {0xFFFFFFFF, false, 0}};
    for (const Case& c : cases) {
        ConstColorAdjust adjust{{-7, -7, -7, -7, -7}};
        EXPECT_EQ(CompositeCapePatternAdjust(c.pattern, &adjust), c.drawn) << c.pattern;
        if (c.drawn) {
            EXPECT_FLOAT_EQ(adjust.v[1], c.contrast) << c.pattern;
        }
    }
    // Pattern 9 is drawn with contrast, saturation and lightness 0.
    ConstColorAdjust nine{};
    ASSERT_TRUE(CompositeCapePatternAdjust(9, &nine));
    EXPECT_FLOAT_EQ(nine.v[3], 0.0f);
    EXPECT_FLOAT_EQ(nine.v[4], 0.0f);
    EXPECT_EQ(TestLogTake(log).size(), 2u);  // 14 and 0xFFFFFFFF
    LogQueueDestroy(log);
}

}  // namespace
