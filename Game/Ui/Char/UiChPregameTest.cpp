// The select screen's Create through the pre-game scene: the game frame
// connects to the creation map, the scene answers that it prepares the
// creation, and the creation screen opens beside the hidden select screen.
#include "Game/Ui/Char/UiChPregame.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiGame.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<UiTravelTarget> s_connects;
void RecordConnect(const UiTravelTarget& target) {
    s_connects.push_back(target);
}

int32_t EmptyProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

class UiChPregameTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
    void SetUp() override {
        CtlTest::SetUp();
        s_connects.clear();
        UiGameHooks hooks{};
        hooks.connect = RecordConnect;
        UiGameSetHooks(hooks);
        UiSetStartupBlock(MainStartBlock{});
        UiChPregameSetLoginProc(EmptyProc);
        UiGameSetScreenProc(UI_GAME_CHILD_PREGAME, UiChPregameProc);
        UiGameSetScreenProc(UI_GAME_CHILD_CHAR_CREATE, EmptyProc);
        m_game = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 2, UiGameProc, 0, u"Game");
        m_scene = FrameGetChild(m_game, UI_GAME_CHILD_PREGAME);
        // The select screen stands in as a plain frame in its place.
        m_select = FrameCreate(m_scene, FRAME_STYLE_FILL_PARENT, UI_CH_PREGAME_CHILD_SELECT, EmptyProc, 0, u"Select");
    }
    void TearDown() override {
        FrameDestroy(m_game);
        for (uint32_t code = 0; code < UI_GAME_CHILDREN; ++code)
            UiGameSetScreenProc(code, nullptr);
        UiGameSetHooks({});
        UiChPregameSetLoginProc(nullptr);
        CtlTest::TearDown();
    }
    FrameId m_game = 0, m_scene = 0, m_select = 0;
};

TEST_F(UiChPregameTest, CreateConnectsAndTheCreationScreenOpensBesideTheHiddenSelectScreen) {
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_PREGAME_CHAR_SELECT));
    uint32_t slot = 2;
    FrameNotify(m_select, CHSELECT_NOTIFY_CREATE, reinterpret_cast<uintptr_t>(&slot), nullptr);
    ASSERT_EQ(s_connects.size(), 1u);
    EXPECT_EQ(s_connects[0].mission, 0u);
    EXPECT_TRUE(UiGameIsCreationConnecting());
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_PREGAME_CHAR_CREATE_PREPARE));

    FrameBroadcast(UI_MSG_CHAR_CREATE_READY, nullptr, nullptr);
    EXPECT_NE(FrameGetChild(m_game, UI_GAME_CHILD_CHAR_CREATE), 0u);
    EXPECT_FALSE(FrameIsShown(m_select));
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_CHAR_CREATE));

    // Creation over: the select screen shows again.
    FrameSend(m_scene, UI_PREGAME_MSG_CREATION_RESET, nullptr, nullptr);
    EXPECT_TRUE(FrameIsShown(m_select));
}

}  // namespace
