// The touch menu on the recording device: the page it makes, its place on
// the screen and its caption.
#include "Game/Ui/Game/Hud/GmTouchMenu.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

namespace {

// Makes the menu as child 92 of a 1024 by 768 parent and checks it through the page message, its
// children and its outer rectangle. MakeMenu passes the page as the create parameter and steps the
// frames before a test looks. Page starts from 0, so a menu that didn't answer would read 0, which
// the menu itself never stores.
class GmTouchMenuTest : public CtlTest {
protected:
    FrameId MakeMenu(uint32_t page) {
        const FrameId view = MakeParent({0, 0}, {1024, 768});
        const FrameId menu = FrameCreate(view, 0, 92, GmTouchMenuProc, page, u"MobileMenu");
        Step();
        return menu;
    }
    static uint32_t Page(FrameId menu) {
        uint32_t page = 0;
        FrameSend(menu, GM_TOUCH_MENU_MSG_GET_PAGE, nullptr, &page);
        return page;
    }
};

TEST_F(GmTouchMenuTest, PageZeroIsAnEmptyMenuReadingNoPage) {
    const FrameId menu = MakeMenu(0);
    EXPECT_EQ(Page(menu), GM_TOUCH_MENU_NO_PAGE);
    for (uint32_t code = 1; code <= GM_TOUCH_MENU_PAGES; ++code)
        EXPECT_EQ(FrameGetChild(menu, code), 0u) << code;
}

TEST_F(GmTouchMenuTest, PageFiveHoldsTheInventoryAndSpansTheScreenLessEightUnits) {
    const FrameId menu = MakeMenu(5);
    EXPECT_EQ(Page(menu), 5u);
    const FrameId page = FrameGetChild(menu, 5);
    ASSERT_NE(page, 0u);
    EXPECT_EQ(GmWindowGetDef(GmWindowOfTouchPage(5)).name, std::u16string(u"Inventory"));
    const MathRect outer = FrameGetOuterRect(menu);
    EXPECT_FLOAT_EQ(outer.x0, 8.0f);
    EXPECT_FLOAT_EQ(outer.y0, 8.0f);
    // The far edges are the screen's less the margin: 1024 - 8 and 768 - 8.
    EXPECT_FLOAT_EQ(outer.x1, 1016.0f);
    EXPECT_FLOAT_EQ(outer.y1, 760.0f);
}

TEST_F(GmTouchMenuTest, APagePastTheTableIsKeptAndShowsNothing) {
    // 40 lies past page 16, so it is stored but no window is made.
    const FrameId menu = MakeMenu(40);
    EXPECT_EQ(Page(menu), 40u);
    EXPECT_EQ(FrameGetChild(menu, 40), 0u);
}

}  // namespace
