// The small dialogs in the game view: the vote request opens the vote
// window (a second one makes it anew for the new name), the registry rows
// open their windows.
#include "Game/Ui/Game/Dialogs/GmDialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Dialogs/GmPartyContext.h"
#include "Game/Ui/Game/Dialogs/GmSelectMission.h"
#include "Game/Ui/Game/Dialogs/GmVote.h"
#include "Game/Ui/Game/GmHairStyle.h"
#include "Game/Ui/Game/GmMercenaryRoster.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

namespace {

// Checks that the installed procedures and the vote handler really open windows in a game view.
// Each test starts from reset preferences and a fresh install, makes the view, and then opens
// windows by a broadcast or by DialogShow, as the game would. The registry rows and the handler
// outlive a single test, so TearDown sets them back to null before the base fixture goes.
class GmDialogsTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        PrefResetForTest();
        PrefLoad();
        GmDialogsInstall();
    }
    void TearDown() override {
        for (uint32_t row :
             {GM_WINDOW_VOTE, GM_WINDOW_SELECT_MISSION, GM_WINDOW_ANNOUNCEMENT, GM_WINDOW_PARTY_MENU,
              GM_WINDOW_HAIR_STYLE, GM_WINDOW_MERCENARY_ROSTER})
            GmViewRegisterWindowProc(row, nullptr);
        GmViewSetVoteHandler(nullptr);
        GmViewTest::TearDown();
        PrefResetForTest();
    }
};

// Three requests in a row: a first one, one that replaces its window, and one that must change
// nothing.
TEST_F(GmDialogsTest, TheVoteRequestOpensTheVoteWindowAndASecondMakesItAnew) {
    MakeView();
    GmVoteCreate first = {1, u"Orrin"};
    FrameBroadcast(UI_MSG_VOTE_OPEN, &first, nullptr);
    const FrameId window = DialogGetFrame(m_view, GM_WINDOW_VOTE);
    ASSERT_TRUE(window);
    EXPECT_TRUE(FrameHasClass(window, GmVoteProc));
    // Child 5 follows the record's first field: it is enabled for 1 here and disabled for 0 in the
    // second request.
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(window, 5)));
    GmVoteCreate second = {0, u"Tamsin"};
    FrameBroadcast(UI_MSG_VOTE_OPEN, &second, nullptr);
    const FrameId again = DialogGetFrame(m_view, GM_WINDOW_VOTE);
    ASSERT_TRUE(again);
    // A different frame id shows that the window was made anew and not just given the new name.
    EXPECT_NE(again, window);
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(again, 5)));
    GmVoteCreate nameless = {0, nullptr};
    // The missing name is refused before DialogShow, so the second window must still be the open
    // one.
    FrameBroadcast(UI_MSG_VOTE_OPEN, &nameless, nullptr);
    EXPECT_EQ(DialogGetFrame(m_view, GM_WINDOW_VOTE), again);
}

TEST_F(GmDialogsTest, TheRegistryRowsOpenTheirWindows) {
    MakeView();
    GmSelectMissionChoices choices;
    choices.missions = {12};
    // Both lists need at least one element: with either of them empty the window logs an error and
    // disables its choose button.
    choices.foeOptions = {{1, 2, 3}};
    const FrameId mission =
        DialogShow(m_view, GM_WINDOW_SELECT_MISSION, true, reinterpret_cast<uintptr_t>(&choices));
    ASSERT_TRUE(mission);
    EXPECT_TRUE(FrameHasClass(mission, GmSelectMissionProc));
    // Kept in named strings because the options record holds bare pointers into them, which must
    // be valid while the box is created.
    const std::u16string header = TextEncodeId(836), accept = TextEncodeId(31436), cancel = TextEncodeId(24);
    GmPartyContextOptions options = {header.c_str(), accept.c_str(), cancel.c_str(), {1, 2, 3}};
    const FrameId question =
        DialogShow(m_view, GM_WINDOW_PARTY_MENU, true, reinterpret_cast<uintptr_t>(&options));
    ASSERT_TRUE(question);
    EXPECT_TRUE(FrameHasClass(question, GmPartyContextProc));
    // The mercenary roster opens over the client modules as they are: an
    // account without mercenary slots.
    const FrameId roster = DialogShow(m_view, GM_WINDOW_MERCENARY_ROSTER, true, 0);
    ASSERT_TRUE(roster);
    EXPECT_TRUE(FrameHasClass(roster, GmMercenaryRosterProc));
    EXPECT_EQ(GmMercenaryRosterGetState(roster).selected, GM_MERCENARY_NO_SLOT);
    // The stylist likewise, before any character: nothing to apply.
    const FrameId stylist = DialogShow(m_view, GM_WINDOW_HAIR_STYLE, true, 0);
    ASSERT_TRUE(stylist);
    EXPECT_TRUE(FrameHasClass(stylist, GmHairStyleProc));
    EXPECT_FALSE(GmHairStyleGetState(stylist).applyEnabled);
}

}  // namespace
