// The automated tournament window in a test host frame over a fake
// tournament table: the open and close broadcasts and the query, the list
// by start then id with the player's marker, viewing a tournament on the
// remembered, the player's or the first instance, polling every 5 s, the
// parties paired into matches, and a vanished tournament sending the view
// back or closing the window.
#include "Game/Ui/Game/AutoTourn/AtnMain.h"

#include <gtest/gtest.h>

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/AutoTourn/AtnRules.h"
#include "Game/Ui/Game/AutoTourn/AtnWorldTestUtil.h"

namespace {

std::vector<uintptr_t> s_windowBroadcasts;

int32_t ListenerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_TOURN_WINDOW)
        s_windowBroadcasts.push_back(reinterpret_cast<uintptr_t>(data));
    return FrameCallBase(hdr, data, out);
}

class AutoTournTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        PrefResetForTest();
        PrefLoad();
        AtnContextCreate();
        world = &AtnTestWorldInstall();
        s_windowBroadcasts.clear();
        m_host = MakeParent({0, 0}, {900, 700});
        m_listener = FrameCreate(m_host, 0, 77, ListenerProc, 0, nullptr);
        FrameRegisterMsg(m_listener, UI_MSG_TOURN_WINDOW);
    }
    void TearDown() override {
        FrameDestroy(m_host);
        AtnTestWorldRemove();
        AtnContextDestroy();
        PrefResetForTest();
        CtlTest::TearDown();
    }
    FrameId Open() {
        m_window = Make(m_host, AutoTournProc, 0, 1, {0, 0}, {700, 600});
        Pass();
        return m_window;
    }
    FrameId Panel() const { return FrameGetChild(m_window, ATN_CODE_LIST_PANEL); }
    FrameId View() const { return FrameGetChild(m_window, ATN_CODE_PARTIES); }
    FrameId Rows() const { return AtnTournamentListGetRows(FrameGetChild(Panel(), ATN_PANEL_CODE_LIST)); }
    std::vector<uint32_t> RowIds() const {
        std::vector<uint32_t> ids;
        uint32_t code = 0;
        for (FrameId item = CtlFrameListGetRelativeItem(Rows(), CTL_FRAMELIST_FIRST, 0, nullptr, &code); item;
             item = CtlFrameListGetRelativeItem(Rows(), CTL_FRAMELIST_AFTER, code, nullptr, &code))
            ids.push_back(code);
        return ids;
    }
    void Changed() {
        FrameBroadcast(UI_MSG_TOURN_LIST, nullptr, nullptr);
        Pass();
    }
    void View(uint32_t id) {
        CtlFrameListSelectItem(Rows(), id);
        CtlBtnClick(FrameGetChild(Panel(), ATN_PANEL_CODE_VIEW));
        Pass();
    }
    // The rows of a category of the parties view as {kind, ...}.
    std::vector<uint32_t> Kinds(uint32_t category) const {
        const FrameId categories = AtnPartyListGetCategories(FrameGetChild(View(), ATN_VIEW_CODE_PARTIES));
        const FrameId item = CtlFrameListGetItemFrameId(categories, category);
        std::vector<uint32_t> kinds;
        if (!item)
            return kinds;
        const FrameId rows = AtnPartyCategoryGetRows(item);
        uint32_t code = 0;
        FrameId row = 0;
        for (CtlFrameListGetRelativeItem(rows, CTL_FRAMELIST_FIRST, 0, &row, &code); row;
             row = 0, CtlFrameListGetRelativeItem(rows, CTL_FRAMELIST_AFTER, code, &row, &code))
            kinds.push_back(AtnPartyRowGetKind(row));
        return kinds;
    }

    AtnTestWorld* world = nullptr;
    FrameId m_host = 0, m_listener = 0, m_window = 0;
};

TEST_F(AutoTournTest, OpeningAndClosingAreBroadcastAndTheQueryAnswered) {
    Open();
    EXPECT_EQ(s_windowBroadcasts, (std::vector<uintptr_t>{1}));
    uint32_t shown = 0;
    FrameBroadcast(UI_MSG_TOURN_WINDOW_QUERY, nullptr, &shown);
    EXPECT_EQ(shown, 1u);
    CtlBtnClick(FrameGetChild(Panel(), ATN_PANEL_CODE_CLOSE));
    Pass();
    EXPECT_FALSE(FrameIsValid(m_window));
    EXPECT_EQ(s_windowBroadcasts, (std::vector<uintptr_t>{1, 0}));
    shown = 0;
    FrameBroadcast(UI_MSG_TOURN_WINDOW_QUERY, nullptr, &shown);
    EXPECT_EQ(shown, 0u);
}

TEST_F(AutoTournTest, TheListOrdersByStartThenIdAndMarksThePlayers) {
    AtnTestWorldAddTourn(7, 5000);
    AtnTestWorldAddTourn(3, 5000);
    AtnTestWorldAddTourn(9, 1000);
    world->playerInstances[3] = 2;
    Open();
    EXPECT_EQ(RowIds(), (std::vector<uint32_t>{9, 3, 7}));
    EXPECT_TRUE(FrameGetChild(CtlFrameListGetItemFrameId(Rows(), 3), ATN_ROW_CODE_MARKER));
    EXPECT_FALSE(FrameGetChild(CtlFrameListGetItemFrameId(Rows(), 7), ATN_ROW_CODE_MARKER));
    // The first row is selected, so View is on.
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(Panel(), ATN_PANEL_CODE_VIEW)));
    world->tourns.erase(9);
    AtnTestWorldAddTourn(1, 9000);
    Changed();
    EXPECT_EQ(RowIds(), (std::vector<uint32_t>{3, 7, 1}));
}

TEST_F(AutoTournTest, ATournamentOpensOnTheRememberedThenThePlayersThenTheFirstInstance) {
    AtnTestWorldAddTourn(4, 100, 2, 1, 3);
    Open();
    View(4);
    EXPECT_TRUE(FrameIsShown(View()));
    EXPECT_FALSE(FrameIsShown(Panel()));
    EXPECT_EQ(world->requests.back(), std::make_pair(4u, 1u));
    // The drop list picks instance 3; it is remembered.
    FrameNotify(FrameGetChild(View(), ATN_VIEW_CODE_INSTANCES), 7, 2, nullptr);
    Pass();
    EXPECT_EQ(AtnContextRemembered(4), 3u);
    CtlBtnClick(FrameGetChild(View(), ATN_VIEW_CODE_BACK));
    Pass();
    EXPECT_TRUE(FrameIsShown(Panel()));
    View(4);
    EXPECT_EQ(world->requests.back(), std::make_pair(4u, 3u));
    // Past the instance count: the player's instance.
    AtnContextRemember(4, 9);
    world->playerInstances[4] = 2;
    CtlBtnClick(FrameGetChild(View(), ATN_VIEW_CODE_BACK));
    View(4);
    EXPECT_EQ(world->requests.back(), std::make_pair(4u, 2u));
}

TEST_F(AutoTournTest, TheShownPartiesArePolledEvery5Seconds) {
    AtnTestWorldAddTourn(4, 100);
    Open();
    Advance(10);
    EXPECT_TRUE(world->requests.empty());  // the list does not poll
    View(4);
    const size_t after = world->requests.size();
    Advance(4.9f);
    EXPECT_EQ(world->requests.size(), after);
    Advance(0.2f);
    EXPECT_EQ(world->requests.size(), after + 1);
    Advance(5);
    EXPECT_EQ(world->requests.size(), after + 2);
}

TEST_F(AutoTournTest, PartiesArePairedIntoMatches) {
    AtnTestWorldAddTourn(4, 100, 2, 3, 1);  // running: round 3 of 4
    AtnTestWorldAddParty(4, 1, u"Fern", 1);
    AtnTestWorldAddParty(4, 1, u"Moss", 0);
    AtnTestWorldAddParty(4, 1, u"Reed", 0);  // names a party already met
    AtnTestWorldAddParty(4, 1, u"Sedge", 4);
    AtnTestWorldAddParty(4, 1, u"Rush", 3);
    AtnTestWorldAddParty(4, 1, u"Wisp", 40);  // past the parties
    PrefSetValue(PREF_VALUE_AUTO_TOURN_PARTY_SORT, 0);
    Open();
    View(4);
    EXPECT_EQ(Kinds(1), (std::vector<uint32_t>{0, 1, 2, 3, 4, 4}));
    EXPECT_EQ(Kinds(2), (std::vector<uint32_t>{4, 4, 4, 4, 4, 4}));
    // With the filter set every party is listed unpaired.
    FrameNotify(FrameGetChild(View(), ATN_VIEW_CODE_FILTER), 8, 1, nullptr);
    Pass();
    EXPECT_EQ(Kinds(1), (std::vector<uint32_t>{4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(PrefGetValue(PREF_VALUE_AUTO_TOURN_PARTY_SORT), 1u);
}

TEST_F(AutoTournTest, AVanishedTournamentSendsTheViewBackOrClosesTheWindow) {
    AtnTestWorldAddTourn(4, 100);
    Open();
    View(4);
    world->tourns.erase(4);
    Changed();
    EXPECT_TRUE(FrameIsShown(Panel()));
    EXPECT_TRUE(RowIds().empty());
    // Opened on a tournament directly, the window closes instead.
    AtnTestWorldAddTourn(5, 100);
    Changed();
    FrameSend(m_window, ATN_MSG_SHOW_TOURNAMENT, reinterpret_cast<void*>(uintptr_t(5)), nullptr);
    Pass();
    EXPECT_FALSE(FrameIsShown(FrameGetChild(View(), ATN_VIEW_CODE_BACK)));
    world->tourns.erase(5);
    Changed();
    EXPECT_FALSE(FrameIsValid(m_window));
}

// A change of the pairing filter refreshes the parties; a tournament gone
// meanwhile closes the window there, which must not touch it afterwards.
TEST_F(AutoTournTest, AFilterChangeOverAVanishedTournamentClosesTheWindowCleanly) {
    AtnTestWorldAddTourn(5, 100);
    Open();
    FrameSend(m_window, ATN_MSG_SHOW_TOURNAMENT, reinterpret_cast<void*>(uintptr_t(5)), nullptr);
    Pass();
    world->tourns.erase(5);
    FrameNotify(FrameGetChild(View(), ATN_VIEW_CODE_FILTER), 8, 1, nullptr);
    Pass();
    EXPECT_FALSE(FrameIsValid(m_window));
}

TEST_F(AutoTournTest, ServerRecordsOutOfRangeDoNotStopTheWindow) {
    MissionTournRecord& t = AtnTestWorldAddTourn(4, 100, 9, 1, 60000);
    t.type = 7;
    t.ticketType = 200;
    AtnTestWorldAddParty(4, 1, u"Fern", -5);
    Open();
    View(4);
    EXPECT_TRUE(FrameIsShown(View()));
}

}  // namespace
