// The upgrade window, opened on its registry row with the view's record:
// apply confirms only, and every way of closing it cancels exactly once.
#include "Game/Ui/Game/Inventory/InvUpgrade.h"

#include "Engine/Controls/CtlBtn.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/Inventory/InvRegistryTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

namespace {

// Opens the upgrade window through DialogShow, with a record on three fake items that SetUp puts
// into the test world before it makes the view. Open keeps the frame in m_window, Press plays a
// click on one of its buttons, and the tests then look at the frame's children or at the requests
// the fake world logged.
class InvUpgradeTest : public InvRegistryTest {
protected:
    void SetUp() override {
        InvRegistryTest::SetUp();
        for (uint32_t item : {70u, 71u, 72u}) {
            m_world.items.items[item].data.type = 2;
        }
        MakeView();
    }
    FrameId Open() {
        const InvUpgradeCreate record = {70, 11, 72, 71};
        // The record goes in as an address and lives on this stack frame, so it is gone once Open
        // returns.
        m_window = DialogShow(m_view, GM_WINDOW_INV_UPGRADE, true, uintptr_t(&record));
        Pass();
        return m_window;
    }
    void Press(uint32_t code) { FrameNotify(FrameGetChild(m_window, code), CTL_BTN_NOTIFY_CLICK, 0, nullptr); }
    FrameId m_window = 0;
};

TEST_F(InvUpgradeTest, TheRowOpensTheResultWithItsQuestionAndButtons) {
    ASSERT_TRUE(Open());
    EXPECT_TRUE(FrameHasClass(m_window, InvUpgradeProc));
    for (uint32_t code : {INV_UPGRADE_CODE_CANCEL, INV_UPGRADE_CODE_APPLY, INV_UPGRADE_CODE_TEXT,
                          INV_UPGRADE_CODE_DETAIL, INV_UPGRADE_CODE_PICTURE, INV_UPGRADE_CODE_NAME})
        EXPECT_TRUE(FrameGetChild(m_window, code)) << code;
    EXPECT_TRUE(FrameHasClass(FrameGetChild(m_window, INV_UPGRADE_CODE_PICTURE), GmCtlItemImageProc));
}

TEST_F(InvUpgradeTest, EachWayOfEndingItSendsOneAnswer) {
    struct Case {
        const char* how;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"apply", {"upgrade apply"}},
        {"cancel", {"upgrade cancel"}},
        {"close box", {"upgrade cancel"}},
        {"registry", {"upgrade cancel"}},
    };
    // Each round opens a new window, since the round before has ended its own.
    for (const Case& c : cases) {
        Open();
        const std::string how = c.how;
        if (how == "apply")
            Press(INV_UPGRADE_CODE_APPLY);
        else if (how == "cancel")
            Press(INV_UPGRADE_CODE_CANCEL);
        else if (how == "close box")
            FrameClose(m_window);
        else
            DialogShow(m_view, GM_WINDOW_INV_UPGRADE, false, 0);
        // The frame has to be gone with no further Pass. The log is compared whole, so a second
        // answer sent while the window closes would fail the case.
        EXPECT_FALSE(FrameIsValid(m_window)) << how;
        EXPECT_EQ(m_world.Take(), c.log) << how;
    }
}

}  // namespace
