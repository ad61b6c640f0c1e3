// The heads-up display's windows on the registry's rows: each hero
// commander slot's row opens the commander, which takes its hero's agent
// from the word the view's message points to; so do the pet commanders' rows.
#include "Game/Ui/Game/Hud/GmHud.h"

#include <gtest/gtest.h>

#include "Engine/Frame/Frame.h"
#include "Game/Ui/Game/GmCompanionTestUtil.h"
#include "Game/Ui/Game/Hud/GmAgentCommander.h"
#include "Game/Ui/Game/Hud/GmPetCommander.h"
#include "Game/Ui/Game/View/GmContext.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

namespace {

class GmHudWindowsTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        GmHudInstall();
    }
    void TearDown() override {
        for (uint32_t slot = 0; slot < GM_CONTEXT_COMMANDER_SLOTS; ++slot)
            GmViewRegisterWindowProc(GM_WINDOW_AGENT_COMMANDER_FIRST + slot, nullptr);
        for (uint32_t row = 0; row < GM_WINDOW_PET_COMMANDERS; ++row)
            GmViewRegisterWindowProc(GM_WINDOW_PET_COMMANDER_PLAYER + row, nullptr);
        GmViewTest::TearDown();
    }
    GmCompanionFakes m_companions;
};

TEST_F(GmHudWindowsTest, EachCommanderSlotsRowOpensTheCommanderOfItsAgent) {
    MakeView();
    for (uint32_t slot = 0; slot < GM_CONTEXT_COMMANDER_SLOTS; ++slot) {
        const FrameId window = DialogShow(m_view, GM_WINDOW_AGENT_COMMANDER_FIRST + slot, true, 0);
        ASSERT_TRUE(window) << slot;
        EXPECT_TRUE(FrameHasClass(window, GmAgentCommanderProc)) << slot;
        uint32_t agent = 2000 + slot;
        FrameSend(window, AGENT_COMMANDER_MSG_SET_AGENT, &agent, nullptr);
        EXPECT_EQ(GmAgentCommanderGetState(window).agent, 2000 + slot) << slot;
    }
}

// The pet commanders' rows, the player's and the seven heroes', open the pet
// commander; one opened for a pet without a record stays empty.
TEST_F(GmHudWindowsTest, EachPetCommanderRowOpensThePetCommander) {
    MakeView();
    for (uint32_t row = 0; row < GM_WINDOW_PET_COMMANDERS; ++row) {
        const FrameId window = DialogShow(m_view, GM_WINDOW_PET_COMMANDER_PLAYER + row, true, 0);
        ASSERT_TRUE(window) << row;
        EXPECT_TRUE(FrameHasClass(window, GmPetCommanderProc)) << row;
        EXPECT_EQ(GmPetCommanderGetState(window).pet, 0u) << row;
    }
}

}  // namespace
