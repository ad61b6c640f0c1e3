// The competitive windows in the game view: the registry rows open the
// observer browser and the tournament window.
#include "Game/Ui/Game/Observe/ObInstall.h"

#include <gtest/gtest.h>

#include "Engine/Frame/Frame.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/AutoTourn/AtnMain.h"
#include "Game/Ui/Game/AutoTourn/AtnRules.h"
#include "Game/Ui/Game/AutoTourn/AtnWorldTestUtil.h"
#include "Game/Ui/Game/Observe/ObGameSelect.h"
#include "Game/Ui/Game/Observe/ObWorldTestUtil.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

namespace {

// Runs the real ObInstall over the fake observer and tournament worlds, then opens each window by
// its registry row and checks which proc the frame carries. Both fakes go in before ObInstall, and
// teardown undoes the registration, the context and the fakes.
class ObInstallTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        PrefResetForTest();
        PrefLoad();
        ObTestWorldInstall();
        AtnTestWorldInstall();
        ObInstall();
    }
    void TearDown() override {
        // Registration takes no view, so it is not tied to the one a test makes; a null proc
        // clears each row by hand.
        for (uint32_t row : {GM_WINDOW_OBSERVE_SELECT, GM_WINDOW_AUTO_TOURN})
            GmViewRegisterWindowProc(row, nullptr);
        // The base goes down while the tournament context and both fakes still stand, so window
        // code run during its teardown can still reach them.
        GmViewTest::TearDown();
        AtnContextDestroy();
        AtnTestWorldRemove();
        ObTestWorldRemove();
        PrefResetForTest();
    }
};

TEST_F(ObInstallTest, TheRegistryRowsOpenTheirWindows) {
    MakeView();
    const FrameId browser = DialogShow(m_view, GM_WINDOW_OBSERVE_SELECT, true, 0);
    ASSERT_TRUE(browser);
    EXPECT_TRUE(FrameHasClass(browser, ObserveSelectProc));
    const FrameId tourn = DialogShow(m_view, GM_WINDOW_AUTO_TOURN, true, 0);
    ASSERT_TRUE(tourn);
    EXPECT_TRUE(FrameHasClass(tourn, AutoTournProc));
    EXPECT_TRUE(AtnContextGet());
}

}  // namespace
