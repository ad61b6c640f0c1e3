#include "Engine/Controls/CtlWheel.h"

#include <gtest/gtest.h>

namespace {

TEST(CtlWheel, DeltasGatherIntoWholeNotches) {
    struct Case {
        float deltas[4];
        float expected[4];
    };
    const Case kCases[] = {
        {{40, 40, 40, 0}, {0, 0, 120, 0}},           // three small deltas make a notch
        {{40, -40, 40, 40}, {0, 0, 0, 0}},           // a reversal starts counting again
        {{-300, 60, 0, 0}, {-240, 0, 0, 0}},         // the remainder is dropped on reversal
        {{250, 0, 110, 0}, {240, 0, 120, 0}},        // a remainder waits; 0 changes nothing
    };
    for (const Case& c : kCases) {
        WheelAccumulator wheel;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(wheel.Add(c.deltas[i]), c.expected[i]) << c.deltas[0] << " step " << i;
    }
}

}  // namespace
