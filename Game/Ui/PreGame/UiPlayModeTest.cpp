/*
 * Drives the play-mode dialog through its frame procedure and checks what its parent hears and
 * what its cards show. Each test opens the dialog under a chosen pair of permissions, then sends
 * the children's notifications by hand in place of mouse input. Notices are compared as id:param
 * text, so "8:1" is the choice of card 1.
 */
#include "Game/Ui/PreGame/UiPlayMode.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/PreGame/UiCardSelect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

struct Allowed {
    bool pve, pvp;
};
// Captureless lambdas become plain function pointers and carry no state, so the permissions they
// report live in a static.
Allowed s_allowed;
const UiPlayModeSources kSources = {[] { return s_allowed.pve; }, [] { return s_allowed.pvp; }};

class UiPlayModeTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        UiPlayModeSetSources(&kSources);
        m_parent = MakeParent({0, 0}, {800, 600});
    }
    void TearDown() override {
        // The dialog goes before the default sources return, so it never meets them. A test that
        // destroyed it itself leaves 0 here.
        if (m_dialog && FrameIsValid(m_dialog))
            FrameDestroy(m_dialog);
        UiPlayModeSetSources(nullptr);
        CtlTest::TearDown();
    }
    void Open(bool pve, bool pvp) {
        s_allowed = {pve, pvp};
        m_dialog = FrameCreate(m_parent, FRAME_STYLE_FILL_PARENT, 4, UiPlayModeProc, 0, nullptr);
        for (int i = 0; i < 90; ++i)
            Pass(16);
        // Drops whatever opening raised, so a test sees only the notices it causes.
        TakeNotices();
    }
    FrameId Cards() { return FrameGetChild(m_dialog, UI_PLAY_MODE_CODE_CARDS); }

    TestDefaultArchive m_archive;
    FrameId m_parent = 0, m_dialog = 0;
};

TEST_F(UiPlayModeTest, TheFirstAllowedKindIsChosenAtTheStart) {
    const struct {
        bool pve, pvp;
        // -1 stands for no card: with neither kind allowed nothing is preselected.
        int32_t selected;
    } cases[] = {{true, true, 0}, {true, false, 0}, {false, true, 1}, {false, false, -1}};
    for (const auto& c : cases) {
        Open(c.pve, c.pvp);
        EXPECT_EQ(UiCardSelectGetSelected(Cards()), c.selected) << c.pve << c.pvp;
        const UiCardSelectState* state = UiCardSelectGetState(Cards());
        ASSERT_TRUE(state);
        EXPECT_EQ((state->Card(0).flags & UI_CARD_SELECTABLE) != 0, c.pve);
        EXPECT_EQ((state->Card(1).flags & UI_CARD_SELECTABLE) != 0, c.pvp);
        // Open overwrites m_dialog, and TearDown would reach only the last dialog.
        FrameDestroy(m_dialog);
        m_dialog = 0;
    }
}

TEST_F(UiPlayModeTest, NextTellsTheChosenKindAndBackGivesUp) {
    Open(false, true);
    FrameNotify(FrameGetChild(m_dialog, UI_PLAY_MODE_CODE_NEXT), 7, 0, nullptr);
    EXPECT_THAT(TakeNotices(), ::testing::ElementsAre("8:1"));
    FrameNotify(FrameGetChild(m_dialog, UI_PLAY_MODE_CODE_BACK), 7, 0, nullptr);
    EXPECT_THAT(TakeNotices(), ::testing::ElementsAre("7:0"));
    EXPECT_FALSE(FrameIsEnabled(m_dialog));
}

TEST_F(UiPlayModeTest, PointingAtAKindThatIsNotAllowedShowsWhy) {
    Open(false, true);
    const FrameId why = FrameGetChild(m_dialog, UI_PLAY_MODE_CODE_PVE_RESTRICT);
    EXPECT_FALSE(FrameIsShown(why));
    // The second word is the card: 0 is the world's own kind, which Open disallowed.
    UiCardSelectNotifyRec over = {1, 0};
    FrameNotify(Cards(), UI_CARD_SELECT_NOTIFY_HOVER, reinterpret_cast<uintptr_t>(&over), nullptr);
    EXPECT_TRUE(FrameIsShown(why));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(m_dialog, UI_PLAY_MODE_CODE_PVP_RESTRICT)));
    UiCardSelectNotifyRec away = {0, 0};
    FrameNotify(Cards(), UI_CARD_SELECT_NOTIFY_HOVER, reinterpret_cast<uintptr_t>(&away), nullptr);
    EXPECT_FALSE(FrameIsShown(why));
    // A double click on the allowed card chooses it at once.
    UiCardSelectNotifyRec activated = {1, 1};
    // The hovering above must not add to the exact match below.
    TakeNotices();
    FrameNotify(Cards(), UI_CARD_SELECT_NOTIFY_SELECT, reinterpret_cast<uintptr_t>(&activated), nullptr);
    EXPECT_THAT(TakeNotices(), ::testing::ElementsAre("8:1"));
}

}  // namespace
