// The start menu icon: its state images, a drag starting at 8 units and not
// at 7, the parent told to remove it when start menu dragging goes off, and
// an item past the menu.
#include "Game/Ui/Game/View/GmStartMenuIcon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/View/GmStartMenuPress.h"

namespace {

// Every test gets its own 300 by 300 parent, and the icons made under it report to that parent,
// which is what TakeNotices reads back.
class GmStartMenuIconTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {300, 300});
    }
    void TearDown() override {
        // The eight unit test ends with its drag still active, so the drag is cancelled while its
        // source icon still exists.
        FrameDragCancel();
        FrameDestroy(m_parent);
        CtlTest::TearDown();
    }
    // The item travels as the create parameter; the code only tells sibling icons apart.
    FrameId Icon(uint32_t item, uint32_t code) {
        return Make(m_parent, GmStartMenuIconProc, GM_START_MENU_ICON_STYLE_NO_TIP, code, {10, 10}, {24, 24},
                    item);
    }
    FrameId m_parent = 0;
};

TEST_F(GmStartMenuIconTest, ItemsThirteenAndFourteenShowTheSameIcon) {
    // Both items map to icon 13, so at rest both show image 4 * 13 = 52.
    EXPECT_EQ(GmStartMenuIconGetImage(Icon(13, 1)), GmStartMenuIconGetImage(Icon(14, 2)));
    const FrameId icon = Icon(0, 3);
    EXPECT_EQ(GmStartMenuIconGetImage(icon), 8u);
    FrameSend(icon, GM_START_MENU_ICON_MSG_HIGHLIGHT, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    EXPECT_EQ(GmStartMenuIconGetImage(icon), 9u);
}

TEST_F(GmStartMenuIconTest, ASevenUnitMoveStartsNoDragAndEightUnitsDo) {
    const FrameId icon = Icon(4, 1);
    MouseDown(icon, 2, 2);
    // The press was at x = 2, so 9 is 7 units away and 10 is exactly 8, which already counts.
    MouseMove(icon, 9, 2, true);
    EXPECT_FALSE(FrameIsDragActive());
    MouseMove(icon, 10, 2, true);
    EXPECT_TRUE(FrameIsDragActive());
    EXPECT_EQ(FrameGetDragSource(), icon);
}

TEST_F(GmStartMenuIconTest, TurningStartMenuDraggingOffAsksEveryIconToGo) {
    Icon(1, 1);
    Icon(2, 2);
    TakeNotices();
    // The first word names the preference and the second is its new value; only a change to 0
    // makes the icons notify.
    uintptr_t change[2] = {PREF_FLAG_START_MENU_DRAGGING, 1};
    FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, change, nullptr);
    EXPECT_TRUE(TakeNotices().empty());
    change[1] = 0;
    FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, change, nullptr);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"10:0", "10:0"}));
}

TEST_F(GmStartMenuIconTest, AnItemPastTheMenuIsAProgrammingError) {
    // Items run from 0 to 16, so 17 is the first one refused.
    EXPECT_DEATH(Icon(17, 1), "m_item < START_MENU_ITEMS");
}

}  // namespace
