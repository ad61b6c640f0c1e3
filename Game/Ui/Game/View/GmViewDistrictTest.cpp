// The world screen through the game frame: entering an outpost makes the
// district selector (HUD element "District", code 78) in travel mode on the
// district just entered; a confirmed choice of another district travels
// through the game frame's hook; outside a map there is no selector.
#include "Game/Ui/Game/View/GmView.h"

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

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kMission = 10;
constexpr uint32_t kDistrictCode = 78;
// Namespace-scope state, because the hooks below are lambdas without captures stored as plain
// function pointers. They read it when called, so a test can change the player's district after
// SetUp has installed them.
UiDistrict s_player;
std::vector<UiTravelTarget> s_travels;

class GmViewDistrictTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // Set again for each test, since one of them overwrites the district and the travel list
        // would otherwise carry over.
        s_player = {kMission, 0, 0, 1};
        s_travels.clear();
        // Static, so the pointer handed over stays valid after SetUp returns.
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
        // Records the target instead of travelling and drops the second argument, so a test can
        // count and inspect the requests.
        game.travel = [](const UiTravelTarget& target, uint32_t) { s_travels.push_back(target); };
        UiGameSetHooks(game);
        UiSetStartupBlock(MainStartBlock{});
        // Starts from the default services and replaces a few. The two set to null are skipped by
        // the view, so its render pass neither flushes the network nor pumps downloads.
        GmViewServices services = GmViewDefaultServices();
        services.inOutpost = [] { return true; };
        services.isObserving = [] { return false; };
        services.netFlush = nullptr;
        services.downloadPump = nullptr;
        GmViewSetServices(&services);
        UiGameSetScreenProc(UI_GAME_CHILD_GAME_VIEW, GmViewProc);
    }
    void TearDown() override {
        // The frame goes first, while the services and hooks its procedures may call are still
        // installed. The check covers a test that stopped before entering the world, where m_game
        // is still 0.
        if (m_game && FrameIsValid(m_game))
            FrameDestroy(m_game);
        UiGameSetScreenProc(UI_GAME_CHILD_GAME_VIEW, nullptr);
        GmViewSetServices(nullptr);
        UiGameSetHooks({});
        UiCtlDistrictSetHooks(nullptr);
        UiDistrictCountsDestroy();
        UiDistrictCountsSetHooks(nullptr);
        CtlTest::TearDown();
    }
    // The game frame enters the world; its world screen is returned.
    FrameId EnterWorld() {
        // Needs the screen procedure and hooks from SetUp in place. The broadcast takes the new
        // game frame into the world, and the pass runs before the child is looked up; the result
        // is 0 if no world screen was made.
        m_game = FrameCreate(MakeParent({0, 0}, {800, 600}), FRAME_STYLE_FILL_PARENT, 2, UiGameProc, 0, u"Game");
        FrameBroadcast(UI_MSG_AGENT_INIT_REPORTING, nullptr, nullptr);
        Pass();
        return FrameGetChild(m_game, UI_GAME_CHILD_GAME_VIEW);
    }

    TestDefaultArchive m_archive;
    FrameId m_game = 0;
};

TEST_F(GmViewDistrictTest, EnteringAMapShowsTheTravelPanelOnThatDistrict) {
    const FrameId view = EnterWorld();
    ASSERT_TRUE(view);
    EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_GAME));
    const FrameId selector = FrameGetChild(view, kDistrictCode);
    ASSERT_TRUE(selector);
    EXPECT_TRUE(FrameHasClass(selector, UiCtlDistrictProc));
    EXPECT_TRUE(FrameTestStyles(selector, UI_CTL_DISTRICT_STYLE_TRAVEL));
    EXPECT_TRUE(FrameIsShown(selector));
    EXPECT_EQ(UiCtlDistrictGetState(selector).current, s_player);
    EXPECT_FALSE(FrameGetChild(view, 1)) << "the own guild's tabard is no part of the world screen";
}

TEST_F(GmViewDistrictTest, AConfirmedChoiceTravelsThroughTheGameFrame) {
    const FrameId selector = FrameGetChild(EnterWorld(), kDistrictCode);
    ASSERT_TRUE(selector);
    const FrameId list = FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_LIST);
    const uint32_t international = UiDistrictEntryMake(UI_DISTRICT_ENTRY_DISTRICT, UI_DISTRICT_INTERNATIONAL, 0, 0);
    uint32_t index = 0;
    // Searches by item data rather than position, so the order of the list does not matter.
    // Without a match the index ends equal to the count, for example 5 in a list of 5, and the
    // assertion below stops the test before an invalid row is selected.
    while (index < CtlDropListGetCount(list) && CtlDropListGetItemData(list, index) != international)
        ++index;
    ASSERT_LT(index, CtlDropListGetCount(list)) << "the international district is offered";
    CtlDropListSelect(list, index);
    // Sent by hand to stand for the player's pick. The confirm child is fetched only afterwards,
    // and the travel list must still be empty at that point.
    FrameNotify(list, CTL_DROPLIST_NOTIFY_SELECT, index, nullptr);
    const FrameId confirm = FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_CONFIRM);
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(s_travels.empty()) << "nothing before the player says yes";

    FrameNotify(confirm, DLG_MSG_NOTIFY_YES, 0, nullptr);
    // No pass runs after the yes, so the travel hook must be called within the notification
    // itself. Exactly one request is accepted, and the assertion guards the element reads below.
    ASSERT_EQ(s_travels.size(), 1u);
    EXPECT_EQ(s_travels[0].mission, kMission);
    EXPECT_EQ(s_travels[0].territory, UI_DISTRICT_INTERNATIONAL);
    EXPECT_EQ(s_travels[0].language, 0);
    EXPECT_EQ(s_travels[0].district, 0u);
}

TEST_F(GmViewDistrictTest, OutsideAMapThereIsNoSelector) {
    // Must precede EnterWorld, because the selector is decided while the world is being entered.
    // The view itself is still required, so a failed entry cannot pass as a missing selector.
    s_player = kUiDistrictNone;
    const FrameId view = EnterWorld();
    ASSERT_TRUE(view);
    EXPECT_FALSE(FrameGetChild(view, kDistrictCode));
}

}  // namespace
