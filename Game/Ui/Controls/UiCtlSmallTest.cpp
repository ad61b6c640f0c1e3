// The bullet, expand button and game list.
#include "Game/Ui/Controls/UiCtlSmall.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlSkins.h"

#include <gtest/gtest.h>

namespace {

// Checks the small controls at two levels. The plain test pins the state-to-image functions, and
// the frame tests build real frames under a parent and question them by message. The fixture's
// archive member is there before a test body creates its frames. Pass is called after frames are
// made or changed, and the bullet and list are then judged by what they write through the out
// pointer.
TEST(UiCtlSmall, ExpandAndBulletImages) {
    EXPECT_EQ(UiCtlBtnExpandImage(false, false), 0u);
    EXPECT_EQ(UiCtlBtnExpandImage(false, true), 1u);
    EXPECT_EQ(UiCtlBtnExpandImage(true, false), 2u);
    EXPECT_EQ(UiCtlBtnExpandImage(true, true), 3u);
    EXPECT_EQ(UiCtlBulletImage(true), 0u);
    EXPECT_EQ(UiCtlBulletImage(false), 1u);
}

class UiCtlSmallFrameTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
};

TEST_F(UiCtlSmallFrameTest, TheBulletFollowsItsStateAndMeasuresTenByTen) {
    const FrameId parent = MakeParent({0, 0}, {400, 300});
    const FrameId bullet = Make(parent, UiCtlBulletProc, 0, 1, {0, 0}, {13, 13});
    // Starts at -1, which is no image index, so a query that leaves the output unwritten fails the
    // check for 0.
    int32_t index = -1;
    FrameSend(bullet, CTL_IMAGELIST_MSG_GET_INDEX, nullptr, &index);
    EXPECT_EQ(index, 0);
    // Null data is the value 0, so this asks for the hollow dot, image 1. The cast of 1 further
    // down brings back image 0.
    FrameSend(bullet, UI_CTL_BULLET_MSG_SET_DONE, nullptr, nullptr);
    FrameSend(bullet, CTL_IMAGELIST_MSG_GET_INDEX, nullptr, &index);
    EXPECT_EQ(index, 1);
    FrameSend(bullet, UI_CTL_BULLET_MSG_SET_DONE, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    FrameSend(bullet, CTL_IMAGELIST_MSG_GET_INDEX, nullptr, &index);
    EXPECT_EQ(index, 0);
    float desired[2] = {};
    FrameMeasureRec rec = {100, 100, desired};
    FrameSendSys(bullet, FRAME_MSG_MEASURE, &rec, nullptr);
    EXPECT_FLOAT_EQ(desired[0], 10);
    EXPECT_FLOAT_EQ(desired[1], 10);
}

TEST_F(UiCtlSmallFrameTest, TheExpandButtonTogglesAndTheListAsksForTheGameBar) {
    const FrameId parent = MakeParent({0, 0}, {400, 300});
    const FrameId expand = Make(parent, UiCtlBtnExpandProc, 0, 1, {0, 0}, {16, 16});
    // Make was given styles 0, so the check style has to come from UiCtlBtnExpandProc itself.
    EXPECT_TRUE(FrameTestStyles(expand, CTL_BTN_STYLE_CHECK));
    CtlBtnClick(expand);
    EXPECT_TRUE(CtlBtnIsChecked(expand));
    float insets[4] = {};
    FrameSendSys(expand, FRAME_MSG_GET_INSETS, nullptr, insets);
    EXPECT_EQ(insets[0] + insets[1] + insets[2] + insets[3], 0.0f);
    Pass();
    const FrameId list = Make(parent, UiCtlListProc, 0, 2, {20, 20}, {200, 200});
    CtlListMetrics metrics = {};
    FrameSend(list, CTL_LIST_MSG_GET_METRICS, nullptr, &metrics);
    // The list does not create its bar here. It names the procedure to use in the metrics, so
    // comparing the function pointer is enough.
    EXPECT_EQ(metrics.scrollProc, UiCtlScrollBarProc);
    EXPECT_FLOAT_EQ(metrics.leftBorder, 4);
    EXPECT_FLOAT_EQ(metrics.rowSpacing, 2);
    Pass();
}

}  // namespace
