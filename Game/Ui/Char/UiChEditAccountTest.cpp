// The select screen's "EditAcct" through the game frame: the pre-game
// scene passes the screen's notification on as its own 8, and the game
// frame opens the account edit screen as its child 2; leaving it shows the
// scene's screen again.
#include "Game/Ui/Char/UiChSelect.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Main/MainCli.h"
#include "Game/Ui/Account/ActEdit.h"
#include "Game/Ui/Account/ActLoginTestUtil.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiGame.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> s_shown;  // what the scene was told to show (97)

// The pre-game scene as the game frame sees it, showing character select.
int32_t SceneProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_PREGAME_MSG_GET_STATE) {
        *static_cast<uint32_t*>(out) = UI_STATE_PREGAME_CHAR_SELECT;
        return 1;
    }
    if (hdr.msgId == UI_PREGAME_MSG_SHOW_SCREEN) {
        s_shown.push_back(data ? *static_cast<const uint32_t*>(data) : 0);
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

class UiChEditAccountTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_shown.clear();
        UiGameSetHooks({});
        UiSetStartupBlock(MainStartBlock{});
        UiGameSetScreenProc(UI_GAME_CHILD_PREGAME, SceneProc);
        UiChSelectInstall();
        m_game = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 2, UiGameProc, 0, u"Game");
    }
    void TearDown() override {
        FrameDestroy(m_game);
        for (uint32_t code = 0; code < UI_GAME_CHILDREN; ++code)
            UiGameSetScreenProc(code, nullptr);
        CtlTest::TearDown();
    }
    TestDefaultArchive m_archive;
    ActFakeShell m_account;
    FrameId m_game = 0;
};

TEST_F(UiChEditAccountTest, EditAccountOpensTheAccountEditScreenAndBackShowsSelectAgain) {
    const FrameId scene = FrameGetChild(m_game, UI_GAME_CHILD_PREGAME);
    ASSERT_NE(scene, 0u);
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_PREGAME_CHAR_SELECT));
    FrameNotify(scene, 8, 0, nullptr);  // the scene passing on "EditAcct"
    // The scene's screen hides while the account screen is open.
    EXPECT_EQ(s_shown, (std::vector<uint32_t>{0}));
    const FrameId edit = FrameGetChild(m_game, UI_GAME_CHILD_ACCOUNT);
    ASSERT_NE(edit, 0u);
    EXPECT_TRUE(FrameHasClass(edit, ActEditProc));
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_ACCOUNT));
    ActEditState state{};
    FrameSend(edit, ACT_EDIT_MSG_GET_STATE, nullptr, &state);
    EXPECT_EQ(state.state, uint32_t(ACT_EDIT_STATE_DEFAULT));
    FrameNotify(edit, 7, 0, nullptr);  // the screen closed
    EXPECT_EQ(s_shown, (std::vector<uint32_t>{0, 1}));
}

}  // namespace
