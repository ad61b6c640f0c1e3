// The animated selection runs round at its speed and wraps at 1.
#include "Game/Ui/Controls/UiCtlAnimSelection.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the wrap arithmetic by direct calls, then the same arithmetic as the frame timer drives
// it, read back through the position query. In the direct calls 0.9 + 0.5 * 0.4 = 1.1 wraps to
// 0.1.
TEST(UiCtlAnimSelection, StepWrapsIntoTheUnitInterval) {
    EXPECT_NEAR(UiCtlAnimSelectionStep(0.9f, 0.5f, 0.4f), 0.1f, 1e-5f);
    EXPECT_NEAR(UiCtlAnimSelectionStep(0, 0.5f, 2.3f), 0.15f, 1e-5f);
    EXPECT_FLOAT_EQ(UiCtlAnimSelectionStep(0.25f, 0.5f, 0), 0.25f);
    // The fmod of infinity is NaN, which passes the negative test unchanged and is turned into 0
    // by the finite check.
    EXPECT_FLOAT_EQ(UiCtlAnimSelectionStep(0.25f, 0.5f, INFINITY), 0.0f);
}

class UiCtlAnimSelectionTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
};

TEST_F(UiCtlAnimSelectionTest, AfterTicksAddingUpTo2Point3SecondsAtHalfSpeedItIsAt0Point15) {
    const FrameId parent = MakeParent({0, 0}, {400, 300});
    const FrameId sel = Make(parent, UiCtlAnimSelectionProc, 0, 1, {10, 10}, {77, 77});
    const FrameId thin = Make(parent, UiCtlAnimSelectionProc, UI_CTL_ANIM_SELECTION_THIN, 2, {100, 10}, {77, 77});
    // Ticks of uneven lengths, each past the timer's period.
    const float ticks[] = {0.5f, 0.3f, 0.2f, 0.7f, 0.1f, 0.5f};
    for (float t : ticks)
        Advance(t);
    // The ticks add up to 2.3 seconds: 2.3 * 0.5 = 1.15 wraps to 0.15, and 2.3 * 0.2 = 0.46 needs
    // no wrap.
    EXPECT_NEAR(UiCtlAnimSelectionPosition(sel), 0.15f, 1e-4f);
    EXPECT_NEAR(UiCtlAnimSelectionPosition(thin), 0.46f, 1e-4f);
    FrameDestroy(sel);
    FrameDestroy(thin);
}

}  // namespace
