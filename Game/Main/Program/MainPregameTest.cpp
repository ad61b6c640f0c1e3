// The program's pre-game scene under the game frame: the login screen hands
// over to character select, whose cards, Create, Play and Logout reach the
// scene and the program; Create goes through the play-mode choice to the
// creation connection; account creation takes the login screen's place.
#include "Game/Main/Program/MainPregame.h"
#include "Game/Main/Program/MainPregameModel.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Account/ActCreate.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Ui/Account/ActLoginTestUtil.h"
#include "Game/Ui/Char/UiChModel.h"
#include "Game/Ui/Char/UiChSelect.h"
#include "Game/Ui/Controls/UiPrefTestUtil.h"
#include "Game/Ui/PreGame/UiPlayMode.h"
#include "Game/Ui/PreGame/UiPregame.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiGame.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<UiTravelTarget> s_connects;
std::vector<std::u16string> s_plays;
int s_logouts;

int32_t EmptyProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

// A select screen that announces its one character, with its figure, while
// it is created, as the real one does when its list is already known (back
// from the game).
UiChModel* s_announcedFigure;

int32_t AnnouncingSelectProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CREATE) {
        NetCharacterSummary summary{};
        StrCopy(summary.name, u"Mira Ashgrove", 20);
        UiChSelectModel card = {&summary, s_announcedFigure};
        FrameNotify(hdr.frameId, CHSELECT_NOTIFY_MODEL, reinterpret_cast<uintptr_t>(&card), nullptr);
    }
    return FrameCallBase(hdr, data, out);
}

class MainPregameTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
    ActFakeShell m_shell;

    void SetUp() override {
        CtlTest::SetUp();
        UiTestPrefStart();
        s_connects.clear();
        s_plays.clear();
        s_logouts = 0;
        UiGameHooks hooks{};
        hooks.connect = [](const UiTravelTarget& target) { s_connects.push_back(target); };
        UiGameSetHooks(hooks);
        UiSetStartupBlock(MainStartBlock{});
        MainPregameInstall({[](const UiChPlayRecord& record) { s_plays.emplace_back(record.name); },
                            [] { ++s_logouts; }, nullptr});
        // The select screen and the play-mode choice stand in as plain
        // frames; the login screen is the real one.
        UiPregameSetScreenProc(UI_PREGAME_CHILD_SELECT, EmptyProc);
        UiPregameSetScreenProc(UI_PREGAME_CHILD_CREATE, EmptyProc);
        UiGameSetScreenProc(UI_GAME_CHILD_CHAR_CREATE, EmptyProc);
        m_game = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 2, UiGameProc, 0, u"Game");
        m_scene = FrameGetChild(m_game, UI_GAME_CHILD_PREGAME);
        Pass();
    }
    void TearDown() override {
        FrameDestroy(m_game);
        MainPregameModelRemove();
        for (uint32_t code = 0; code < UI_GAME_CHILDREN; ++code)
            UiGameSetScreenProc(code, nullptr);
        for (uint32_t code = 0; code < UI_PREGAME_CHILDREN; ++code)
            UiPregameSetScreenProc(code, nullptr);
        UiPregameSetServices(nullptr);
        UiGameSetHooks({});
        UiTestPrefStop();
        CtlTest::TearDown();
    }

    FrameId Screen(uint32_t code) {
        const FrameId child = FrameGetChild(m_scene, code);
        return child && !FrameIsDestroying(child) ? child : 0;
    }
    void ToSelect() {
        FrameNotify(Screen(UI_PREGAME_CHILD_LOGIN), 7, 0, nullptr);
        Pass();
        m_select = Screen(UI_PREGAME_CHILD_SELECT);
        ASSERT_NE(m_select, 0u);
    }
    void AddCard(const char16_t* name) {
        NetCharacterSummary summary{};
        if (name)
            StrCopy(summary.name, name, 20);
        UiChSelectModel card = {name ? &summary : nullptr, nullptr};
        FrameNotify(m_select, CHSELECT_NOTIFY_MODEL, reinterpret_cast<uintptr_t>(&card), nullptr);
    }

    FrameId m_game = 0, m_scene = 0, m_select = 0;
};

TEST_F(MainPregameTest, AnAcceptedLoginFadesTheLoginScreenAndShowsCharacterSelect) {
    ASSERT_NE(m_scene, 0u);
    EXPECT_TRUE(FrameHasClass(m_scene, UiPregameProc));
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_PREGAME_LOGIN));
    const FrameId login = Screen(UI_PREGAME_CHILD_LOGIN);
    ASSERT_TRUE(login && FrameHasClass(login, ActFrLoginProc));
    ToSelect();
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_PREGAME_CHAR_SELECT));
    EXPECT_FALSE(FrameIsEnabled(login));
    for (int step = 0; step < 10; ++step)
        Pass(100);
    EXPECT_FALSE(FrameIsValid(login));
}

TEST_F(MainPregameTest, CardsBecomeSlotsAndPlayReachesTheProgram) {
    ToSelect();
    AddCard(u"Mira Ashgrove");
    AddCard(nullptr);  // an empty slot
    ASSERT_NE(UiPregameGetSlots(), nullptr);
    EXPECT_EQ(UiPregameGetSlots()->Count(), 2u);
    UiChPlayRecord record{};
    StrCopy(record.name, u"Mira Ashgrove", UI_CH_NAME_CHARS);
    FrameNotify(m_select, CHSELECT_NOTIFY_PLAY, reinterpret_cast<uintptr_t>(&record), nullptr);
    EXPECT_EQ(s_plays, std::vector<std::u16string>{u"Mira Ashgrove"});
    EXPECT_TRUE(s_connects.empty());
}

// The select screen's figures become the scene's: the program registers the
// scene's model hooks, so a slot holds the card's model by a reference of
// its own.
TEST_F(MainPregameTest, ACardsFigureStandsInItsSlot) {
    ToSelect();
    UiChModel* figure = UiChModelCreate();
    NetCharacterSummary summary{};
    StrCopy(summary.name, u"Mira Ashgrove", 20);
    UiChSelectModel card = {&summary, figure};
    FrameNotify(m_select, CHSELECT_NOTIFY_MODEL, reinterpret_cast<uintptr_t>(&card), nullptr);
    ASSERT_EQ(UiPregameGetSlots()->Count(), 1u);
    EXPECT_EQ(UiPregameGetSlots()->Model(0), figure);
    EXPECT_EQ(std::u16string(UiPregameGetSlots()->Name(0)), u"Mira Ashgrove");
    UiChModelRelease(figure);  // the select screen's reference
    EXPECT_EQ(UiChModelLiveCount(), 1u) << "the slot keeps its own";
}

// Back from the game the scene is made without a login: the selection it
// enters announces its characters at once, and they must reach the scene
// through the program's class, which turns the select screen's cards into
// the scene's records.
TEST_F(MainPregameTest, BackFromTheGameTheSelectionsCharactersReachTheScene) {
    s_announcedFigure = UiChModelCreate();
    UiPregameSetScreenProc(UI_PREGAME_CHILD_SELECT, AnnouncingSelectProc);
    FrameDestroy(m_scene);
    Pass();
    m_scene = FrameCreate(m_game, FRAME_STYLE_FILL_PARENT, UI_GAME_CHILD_PREGAME, MainPregameProc, 0, nullptr);
    Pass();
    ASSERT_NE(Screen(UI_PREGAME_CHILD_SELECT), 0u);
    EXPECT_EQ(Screen(UI_PREGAME_CHILD_LOGIN), 0u);
    ASSERT_NE(UiPregameGetSlots(), nullptr);
    ASSERT_EQ(UiPregameGetSlots()->Count(), 1u);
    EXPECT_EQ(std::u16string(UiPregameGetSlots()->Name(0)), u"Mira Ashgrove");
    EXPECT_EQ(UiPregameGetSlots()->Model(0), s_announcedFigure);
    UiChModelRelease(s_announcedFigure);
}

TEST_F(MainPregameTest, CreateGoesThroughThePlayModeChoiceToTheCreationConnection) {
    ToSelect();
    AddCard(u"Mira Ashgrove");
    AddCard(nullptr);
    uint32_t slot = 1;
    FrameNotify(m_select, CHSELECT_NOTIFY_CREATE, reinterpret_cast<uintptr_t>(&slot), nullptr);
    const FrameId mode = Screen(UI_PREGAME_CHILD_CREATE);
    ASSERT_NE(mode, 0u);
    EXPECT_FALSE(FrameIsShown(m_select));
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_PREGAME_CHAR_CREATE_PREPARE));

    // The player-versus-player card: the game frame connects for creation.
    FrameNotify(mode, UI_PLAY_MODE_NOTIFY_CHOSEN, 1, nullptr);
    ASSERT_EQ(s_connects.size(), 1u);
    EXPECT_EQ(s_connects[0].mission, 0u);
    EXPECT_TRUE(UiGameIsCreationConnecting());

    FrameBroadcast(UI_MSG_CHAR_CREATE_READY, nullptr, nullptr);
    EXPECT_NE(FrameGetChild(m_game, UI_GAME_CHILD_CHAR_CREATE), 0u);
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_CHAR_CREATE));
    EXPECT_FALSE(FrameIsShown(mode));
}

TEST_F(MainPregameTest, BackFromThePlayModeChoiceShowsCharacterSelectAgain) {
    ToSelect();
    AddCard(nullptr);
    uint32_t slot = 0;
    FrameNotify(m_select, CHSELECT_NOTIFY_CREATE, reinterpret_cast<uintptr_t>(&slot), nullptr);
    ASSERT_NE(Screen(UI_PREGAME_CHILD_CREATE), 0u);
    FrameNotify(Screen(UI_PREGAME_CHILD_CREATE), UI_PLAY_MODE_NOTIFY_BACK, 0, nullptr);
    EXPECT_EQ(Screen(UI_PREGAME_CHILD_CREATE), 0u);
    EXPECT_TRUE(FrameIsShown(m_select) && FrameIsEnabled(m_select));
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_PREGAME_CHAR_SELECT));
    EXPECT_TRUE(s_connects.empty());
}

TEST_F(MainPregameTest, CreationInASlotTheSceneDoesNotHaveIsRefused) {
    ToSelect();
    AddCard(u"Mira Ashgrove");
    uint32_t slot = 5;
    FrameNotify(m_select, CHSELECT_NOTIFY_CREATE, reinterpret_cast<uintptr_t>(&slot), nullptr);
    EXPECT_EQ(Screen(UI_PREGAME_CHILD_CREATE), 0u);
    EXPECT_TRUE(FrameIsShown(m_select) && FrameIsEnabled(m_select));
}

TEST_F(MainPregameTest, LogoutEndsTheSessionAndShowsTheLoginScreenAgain) {
    ToSelect();
    FrameNotify(m_select, CHSELECT_NOTIFY_LOGOUT, 0, nullptr);
    EXPECT_EQ(s_logouts, 1);
    EXPECT_EQ(Screen(UI_PREGAME_CHILD_SELECT), 0u);
    const FrameId login = Screen(UI_PREGAME_CHILD_LOGIN);
    ASSERT_NE(login, 0u);
    EXPECT_TRUE(FrameHasClass(login, ActFrLoginProc));
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_PREGAME_LOGIN));
}

TEST_F(MainPregameTest, AccountCreationTakesTheLoginScreensPlaceUntilItCloses) {
    m_shell.canStore = false;
    const FrameId login = Screen(UI_PREGAME_CHILD_LOGIN);
    const FrameId loginDialog = FrameGetChild(login, ACT_FR_LOGIN_CHILD_LOGIN);
    ASSERT_NE(loginDialog, 0u);
    FrameNotify(FrameGetChild(loginDialog, 3), CTL_BTN_NOTIFY_CLICK, 0, nullptr);  // "BtnCreate"
    const FrameId create = Screen(MAIN_PREGAME_CHILD_ACCOUNT_CREATE);
    ASSERT_NE(create, 0u);
    EXPECT_TRUE(FrameHasClass(create, ActCreateProc));
    EXPECT_FALSE(FrameIsShown(login));
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_PREGAME_LOGIN));
    CtlBtnClick(FrameGetChild(create, ACT_CREATE_CHILD_BTN_CANCEL));
    for (int i = 0; i < 20 && Screen(MAIN_PREGAME_CHILD_ACCOUNT_CREATE); ++i)
        Pass(50);  // the wizard fades out first
    EXPECT_EQ(Screen(MAIN_PREGAME_CHILD_ACCOUNT_CREATE), 0u);
    EXPECT_TRUE(FrameIsShown(login));
}

}  // namespace
