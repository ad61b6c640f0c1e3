// The world screen through the game frame: entering a map shows the travel
// panel in the top right corner, its selector on the district just entered
// and in travel mode; a confirmed choice of another district travels
// through the game frame's hook; outside a map the selector stays hidden.
#include "Game/Ui/UiGameView.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlDistrict.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiDistrictCounts.h"
#include "Game/Ui/UiGame.h"
#include "Game/Ui/UiMsg.h"
#include "Game/Ui/UiTabard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the world screen inside a real game frame, with hooks standing in for the district, the
// counts and the travel call. SetUp installs hooks and the screen's proc, EnterWorld then creates
// the frame and enters the game, and each test inspects the children that result. The hooks read
// s_player and append to s_travels, both of which SetUp resets, so no test sees another's values.
constexpr uint32_t kMission = 10;
UiDistrict s_player;
std::vector<UiTravelTarget> s_travels;

class UiGameViewTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_player = {kMission, 0, 0, 1};
        s_travels.clear();
        // Static, so the table behind the pointer handed over below is still there while the test
        // body and TearDown run.
        static const UiDistrictCountsHooks counts = {
            [] { return true; },
            [] {},
            [](uint32_t) { return 0u; },
            [](uint32_t, uint32_t, uint32_t) {},
            [] { return 1000u; },
        };
        UiDistrictCountsSetHooks(&counts);
        UiDistrictCountsCreate();
        static const UiCtlDistrictHooks hooks = {
            [] { return 0; },
            [] { return s_player.territory; },
            [] { return 0; },
            nullptr,
            [](uint32_t) { return 0u; },
            [](UiDistrict* d) { *d = s_player; },
        };
        UiCtlDistrictSetHooks(&hooks);
        UiGameHooks game{};
        game.inGame = [] { return true; };
        game.travel = [](const UiTravelTarget& target, uint32_t) { s_travels.push_back(target); };
        UiGameSetHooks(game);
        UiSetStartupBlock(MainStartBlock{});
        UiGameViewInstall();
    }
    // The frame goes first, while the hooks its children may call are still installed; the hooks
    // and counts follow. m_game is still 0 if a test never entered the world.
    void TearDown() override {
        if (m_game && FrameIsValid(m_game))
            FrameDestroy(m_game);
        UiGameSetScreenProc(UI_GAME_CHILD_GAME_VIEW, nullptr);
        UiGameSetHooks({});
        UiCtlDistrictSetHooks(nullptr);
        UiDistrictCountsDestroy();
        UiDistrictCountsSetHooks(nullptr);
        CtlTest::TearDown();
    }
    // The game frame enters the world; its world screen is returned.
    FrameId EnterWorld() {
        // The parent is 800 by 600 and the game frame fills it, which leaves room for the panel at
        // its full widths.
        m_game = FrameCreate(MakeParent({0, 0}, {800, 600}), FRAME_STYLE_FILL_PARENT, 2, UiGameProc, 0, u"Game");
        // The world screen is looked up only after this message and a pass, so that it has been
        // created and laid out when the tests read its rectangle.
        FrameBroadcast(UI_MSG_AGENT_INIT_REPORTING, nullptr, nullptr);
        Pass();
        return FrameGetChild(m_game, UI_GAME_CHILD_GAME_VIEW);
    }

    TestDefaultArchive m_archive;
    FrameId m_game = 0;
};

TEST_F(UiGameViewTest, EnteringAMapShowsTheTravelPanelOnThatDistrict) {
    const FrameId view = EnterWorld();
    ASSERT_TRUE(view);
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_GAME));
    const FrameId selector = FrameGetChild(view, UI_GAME_VIEW_CHILD_DISTRICT);
    ASSERT_TRUE(selector);
    EXPECT_TRUE(FrameHasClass(selector, UiCtlDistrictProc));
    EXPECT_TRUE(FrameTestStyles(selector, UI_CTL_DISTRICT_STYLE_TRAVEL));
    EXPECT_TRUE(FrameIsShown(selector));
    EXPECT_EQ(UiCtlDistrictGetState(selector).current, s_player);
    const FrameId tabard = FrameGetChild(view, UI_GAME_VIEW_CHILD_TABARD);
    ASSERT_TRUE(tabard);
    EXPECT_TRUE(FrameHasClass(tabard, UiTabardProc));
    EXPECT_TRUE(FrameTestStyles(tabard, UI_TABARD_STYLE_OWN_GUILD));

    // Top right, the tabard to the selector's left (y grows upwards).
    const MathRect screen = FrameGetOuterRect(view), s = FrameGetOuterRect(selector), t = FrameGetOuterRect(tabard);
    // With the screen's right edge at 800, the selector ends at 792 and starts at 532, and the
    // tabard ends at 524.
    EXPECT_FLOAT_EQ(s.x1, screen.x1 - UI_GAME_VIEW_MARGIN);
    EXPECT_FLOAT_EQ(s.y1, screen.y1 - UI_GAME_VIEW_MARGIN);
    EXPECT_FLOAT_EQ(s.x1 - s.x0, UI_GAME_VIEW_DISTRICT_WIDTH);
    // Only a positive height is asked for, because the selector measures its own height and the
    // screen has no constant for it.
    EXPECT_GT(s.y1 - s.y0, 0.0f);
    EXPECT_FLOAT_EQ(t.x1, s.x0 - UI_GAME_VIEW_MARGIN);
    EXPECT_FLOAT_EQ(t.y1, s.y1);
    EXPECT_FLOAT_EQ(t.y1 - t.y0, UI_GAME_VIEW_TABARD_HEIGHT);
}

TEST_F(UiGameViewTest, AConfirmedChoiceTravelsThroughTheGameFrame) {
    const FrameId selector = FrameGetChild(EnterWorld(), UI_GAME_VIEW_CHILD_DISTRICT);
    ASSERT_TRUE(selector);
    const FrameId list = FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_LIST);
    // List items are told apart by their packed entry value, so the test searches for that value
    // and does not depend on the order of the list.
    const uint32_t international = UiDistrictEntryMake(UI_DISTRICT_ENTRY_DISTRICT, UI_DISTRICT_INTERNATIONAL, 0, 0);
    uint32_t index = 0;
    // The count is tested before the item is read. If the entry is missing, index ends equal to
    // the count and the assertion below stops the test.
    while (index < CtlDropListGetCount(list) && CtlDropListGetItemData(list, index) != international)
        ++index;
    ASSERT_LT(index, CtlDropListGetCount(list)) << "the international district is offered";
    CtlDropListSelect(list, index);
    // The notification a player's pick would cause is sent by hand after the selection, and the
    // confirm child is looked up only afterwards.
    FrameNotify(list, CTL_DROPLIST_NOTIFY_SELECT, index, nullptr);
    const FrameId confirm = FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_CONFIRM);
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(s_travels.empty()) << "nothing before the player says yes";

    FrameNotify(confirm, DLG_MSG_NOTIFY_YES, 0, nullptr);
    ASSERT_EQ(s_travels.size(), 1u);
    // The mission stays the player's own; only the territory changes to the chosen one, with
    // language and district 0.
    EXPECT_EQ(s_travels[0].mission, kMission);
    EXPECT_EQ(s_travels[0].territory, UI_DISTRICT_INTERNATIONAL);
    EXPECT_EQ(s_travels[0].language, 0);
    EXPECT_EQ(s_travels[0].district, 0u);
}

TEST_F(UiGameViewTest, OutsideAMapTheSelectorStaysHidden) {
    // Must be set before EnterWorld, because the screen asks for the player's district once, while
    // it is being created.
    s_player = kUiDistrictNone;
    const FrameId view = EnterWorld();
    ASSERT_TRUE(view);
    const FrameId selector = FrameGetChild(view, UI_GAME_VIEW_CHILD_DISTRICT);
    // The selector still exists outside a map. It is hidden, not left out, so looking it up by
    // child id keeps working.
    ASSERT_TRUE(selector);
    EXPECT_FALSE(FrameIsShown(selector));
    EXPECT_EQ(UiCtlDistrictGetState(selector).current, kUiDistrictNone);
}

}  // namespace
