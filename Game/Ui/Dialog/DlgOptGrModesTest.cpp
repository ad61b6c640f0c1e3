// The program's graphics options: a UI size chosen in the options goes
// through the UI root's rule, so a size whose fonts leave the display fewer
// units than the UI is laid out for falls back as it does at start.
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Dialog/DlgOptGr.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiRoot.h"

#include <gtest/gtest.h>

namespace {

class DlgOptGrModesTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        FrameFontReset();
        UiTestRegisterGameFontHeights();
        DlgOptGrSetServices(nullptr);
    }
    void TearDown() override {
        FrameSetUiSize(0);
        CtlTest::TearDown();
        FrameFontReset();
    }
};

TEST_F(DlgOptGrModesTest, AChosenUiSizeTheDisplayCannotHoldFallsBack) {
    WindowSize(1920, 1080);
    DlgOptGrGetServices().setUiScale(5);
    EXPECT_LT(FrameRefreshUiSize(), 5);
    EXPECT_EQ(FrameRefreshUiSize(), UiRootScaleForDisplay(1920, 1080, 5));
    EXPECT_TRUE(FrameScreenHoldsUi(1920, 1080, FrameFontGetScale()));
    DlgOptGrGetServices().setUiScale(0);
    EXPECT_EQ(FrameRefreshUiSize(), 0);
}

}  // namespace
