// The store's category tabs: both captions side by side in their bar.
#include "Game/Ui/Store/StoreFurniture.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/UiTextTestUtil.h"

#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// The archive member is constructed after the CtlTest base and destroyed before it.
class StoreFurnitureTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
};

TEST_F(StoreFurnitureTest, TheCategoryTabsStandSideBySide) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    const FrameId parent = MakeParent({0, 0}, {1024, 768});
    const FrameId tabs = Make(parent, StoreCategoryTabsProc, 0, 2, {300, 28}, {280, 40});
    // The captions' widths come with their texts.
    for (int i = 0; i < 600 && FrameTextPendingDecodes(); ++i) {
        // The wait is bounded: at most 600 rounds with a 5 ms sleep each, about three seconds of
        // sleeping, after which the checks run with whatever has been decoded.
        TextPump(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Pass();
    Pass();
    const MathRect campaigns = FrameGetOuterRect(FrameGetChild(tabs, STORE_TABS_CODE_CAMPAIGNS));
    const MathRect upgrades = FrameGetOuterRect(FrameGetChild(tabs, STORE_TABS_CODE_UPGRADES));
    const MathRect bar = FrameGetOuterRect(tabs);
    // Tabs without any width could pass the order checks below, so both widths are tested first.
    EXPECT_GT(campaigns.x1, campaigns.x0);
    EXPECT_GT(upgrades.x1, upgrades.x0);
    // Campaigns stands on the left although its child code, 1, is the higher one; edges that just
    // touch still pass.
    EXPECT_LE(campaigns.x1, upgrades.x0) << "the tabs overlap";
    EXPECT_GE(campaigns.x0, bar.x0);
    EXPECT_LE(upgrades.x1, bar.x1);
}

}  // namespace
