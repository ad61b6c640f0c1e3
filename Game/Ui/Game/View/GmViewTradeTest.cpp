// The game view's trade flow over a fake client: the trade button follows
// the target, the trade client's announcement opens the trade window (a
// second one while it is open is ignored), the button's request trades
// with the target, raises the open trade with the same partner or replaces
// it, and a target gone since the click is dropped; the trade window's
// notifications show the inventory and check the button again.
#include "Game/Ui/Game/View/GmViewTrade.h"

#include "Engine/Frame/Frame.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Agents 10 to 19 are players 0 to 9; player 1 (agent 11) is the local
// one, agent 13's view takes no trade, agents from 20 on are gone.
struct FakeTrade {
    // Answers the currentTarget effect, which the button press and notification 3 use; a target
    // broadcast carries its own agent instead.
    uint32_t target = 0;
    uint32_t partner = 0;    // the open trade window's partner (message 86)
    uint32_t pastPrompt = 0;  // its answer to message 85
    // Collects the effects in order, joined by "; ", so that one string comparison checks both
    // what happened and in which order.
    std::string done;
} s_trade;

void Did(const std::string& what) {
    s_trade.done += (s_trade.done.empty() ? "" : "; ") + what;
}

int32_t TradeWindowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.frameId && hdr.msgId == FRAME_MSG_CREATE) {
        // The create data points to the window's parameter, which is itself the address of a
        // GmViewTradeOpen; words[1] is its partnerPlayer.
        const uintptr_t param = data ? *static_cast<const uintptr_t*>(data) : 0;
        const auto* words = reinterpret_cast<const uint32_t*>(param);
        Did("trade window " + std::to_string(words ? words[1] : 0));
    }
    if (hdr.frameId && hdr.msgId == 84)
        Did("trade window viewed");
    // The default answer 0 leaves an open window at its prompt, so it does not count as a trade
    // under way.
    if (hdr.frameId && hdr.msgId == 85)
        return int32_t(s_trade.pastPrompt);
    if (hdr.frameId && hdr.msgId == 86)
        return int32_t(s_trade.partner);
    return GmWindowStandInProc(hdr, data, out);
}

int32_t InventoryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.frameId && hdr.msgId == FRAME_MSG_CREATE)
        Did("inventory");
    return GmWindowStandInProc(hdr, data, out);
}

GmRouteEffects FakeEffects() {
    GmRouteEffects e{};
    // Agent 12 gives player 2. Agent 10 gives player 0, which the trade code reads as no player,
    // so the tests trade with 12 and 14. Agent 5 is valid but belongs to no player.
    e.playerOfAgent = [](uint32_t agent) { return agent >= 10 && agent < 20 ? agent - 10 : 0u; };
    e.localPlayer = [] { return 1u; };
    e.agentValid = [](uint32_t agent) { return agent != 0 && agent < 20; };
    e.agentViewState = [](uint32_t agent) { return agent == 13 ? 3u : 0u; };
    e.currentTarget = [] { return s_trade.target; };
    e.tradeRequest = [](uint32_t agent) { Did("request " + std::to_string(agent)); };
    e.tradeCancel = [] { Did("cancel"); };
    e.playSound = [](uint32_t file, uint32_t) { Did("sound " + std::to_string(file)); };
    // GmViewTradeOnOpened passes GM_ROUTE_RECENT_TRADE as the category, which shows up as 4 in the
    // expected strings.
    e.noteRecentPlayer = [](uint32_t player, uint32_t category) {
        Did("noted " + std::to_string(player) + " in " + std::to_string(category));
    };
    return e;
}

class GmViewTradeTest : public GmViewTest {
protected:
    void SetUp() override {
        // The base comes first because it brings up the frame system and the fake services; the
        // view is made last, with the effects and window procedures already in place.
        GmViewTest::SetUp();
        s_trade = FakeTrade{};
        const GmRouteEffects effects = FakeEffects();
        GmViewSetRouteEffects(&effects);
        GmViewRegisterWindowProc(GM_WINDOW_TRADE, TradeWindowProc);
        GmViewRegisterWindowProc(GM_WINDOW_INVENTORY, InventoryProc);
        MakeView();
    }
    void TearDown() override {
        // The base destroys the view while the effects and procedures are still registered. They
        // are global, so they are cleared afterwards to keep them out of other tests.
        GmViewTest::TearDown();
        GmViewSetRouteEffects(nullptr);
        GmViewRegisterWindowProc(GM_WINDOW_TRADE, nullptr);
        GmViewRegisterWindowProc(GM_WINDOW_INVENTORY, nullptr);
    }
    // Reading also empties the record, so each expectation covers just what happened since the
    // last call.
    static std::string Take() {
        std::string done = s_trade.done;
        s_trade.done.clear();
        return done;
    }
    // Tests the rule's bit alone; a button hidden for another reason still counts as shown here.
    static bool ButtonShown() { return !(GmViewGetHideMask(GM_VIEW_CODE_TRADE_BUTTON) & (1u << GM_VIEW_HIDE_RULE)); }
    void Opened(uint32_t incoming, uint32_t agent) {
        // The order is the one GmViewTradeOnOpened reads: who asked, then the agent.
        uint32_t words[2] = {incoming, agent};
        FrameBroadcast(0x10000163, words, nullptr);
    }
    static void Request(uint32_t agent) { FrameBroadcast(GM_MSG_TRADE_WITH, &agent, nullptr); }
    void Notify(uint32_t code, uint32_t notifyId) {
        // The notification goes straight to the view as if the child had sent it. The child's
        // frame is looked up by code, and the trade code tells the sender by that code alone.
        FrameNotifyRec rec = {FrameGetChild(m_view, code), code, notifyId, 0, nullptr, 0};
        FrameSendSys(m_view, FRAME_MSG_NOTIFY, &rec, nullptr);
    }
};

TEST_F(GmViewTradeTest, TheTradeButtonShowsOnlyForAnotherPlayerFreeToTrade) {
    struct Case {
        const char* what;
        uint32_t target;
        uint32_t pastPrompt;
        bool shown;
    };
    const Case kCases[] = {
        {"another player", 12, 0, true},
        {"the local player", 11, 0, false},
        {"no player's agent", 5, 0, false},
        {"no target", 0, 0, false},
        {"a view that takes no trade", 13, 0, false},
        {"a trade under way", 12, 1, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The answer counts only while a trade window is open, so the last case opens one too. It
        // uses a trade the partner asked for, because one the player asked for would hide the
        // button by itself.
        s_trade.pastPrompt = c.pastPrompt;
        if (c.pastPrompt)
            Opened(1, 14);
        // GmViewTradeOnTarget reads the first word only.
        uint32_t words[6] = {c.target, 1, 0, 0, c.target, 1};
        FrameBroadcast(0x10000020, words, nullptr);
        EXPECT_EQ(ButtonShown(), c.shown);
    }
}

TEST_F(GmViewTradeTest, AnAnnouncedTradeOpensTheWindowOnceAndAGoneAgentNone) {
    Opened(1, 12);
    // Agent 12 is player 2, and 4594 is the prompt sound's first number, 0x11F2. The sound plays
    // before the window is created.
    EXPECT_EQ(Take(), "noted 2 in 4; sound 4594; trade window 2");
    // A second announcement while the window is open keeps the first trade.
    Opened(0, 14);
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(TakeLog("while a trade window is open").size(), 1u);
    // The window has to go, or the next announcement would be ignored like the second one.
    FrameDestroy(DialogGetFrame(m_view, GM_WINDOW_TRADE));
    // The player's own request shows the inventory and hides the button.
    GmViewSetHidden(m_view, GM_VIEW_CODE_TRADE_BUTTON, true, GM_VIEW_HIDE_RULE);
    Opened(0, 14);
    // Agent 14 is player 4. No sound plays as the player asked, and the inventory opens ahead of
    // the trade window.
    EXPECT_EQ(Take(), "noted 4 in 4; inventory; trade window 4");
    EXPECT_FALSE(ButtonShown());
    FrameDestroy(DialogGetFrame(m_view, GM_WINDOW_TRADE));
    // Agent 25 fails the validity check, so not even a recent player is noted.
    Opened(1, 25);
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(DialogGetFrame(m_view, GM_WINDOW_TRADE), 0u);
}

TEST_F(GmViewTradeTest, TheButtonTradesWithTheTargetAsTheOpenTradeAllows) {
    struct Case {
        const char* what;
        bool windowOpen;
        uint32_t partner;
        uint32_t agent;
        const char* done;
        bool windowAfter;
    };
    // The partner column is what the window answers to message 86, whatever agent opened it. With
    // 2 it matches agent 12's player and the window is kept; with 4 it does not, and the trade is
    // replaced.
    const Case kCases[] = {
        {"no trade yet: asked at once", false, 0, 12, "request 12", false},
        {"the same partner: the window leaves its prompt", true, 2, 12, "trade window viewed", true},
        {"another partner: the old trade ends", true, 4, 12, "cancel; request 12", false},
        {"a target gone since the click", false, 0, 25, "", false},
        {"a target gone with a trade open", true, 4, 25, "", true},
        {"no player's agent", false, 0, 5, "", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        if (c.windowOpen)
            Opened(1, 14);
        // Drops what opening the window recorded, leaving the request's own effects to compare.
        Take();
        s_trade.partner = c.partner;
        Request(c.agent);
        EXPECT_EQ(Take(), c.done);
        EXPECT_EQ(DialogGetFrame(m_view, GM_WINDOW_TRADE) != 0, c.windowAfter);
        // The cases share one view, so a window left open would spoil the next case.
        if (const FrameId open = DialogGetFrame(m_view, GM_WINDOW_TRADE))
            FrameDestroy(open);
    }
}

TEST_F(GmViewTradeTest, NotificationsTradeWithTheTargetAndShowTheInventory) {
    s_trade.target = 12;
    // The press is broadcast with target 12 and, as no trade window is open, ends in a request.
    Notify(GM_VIEW_CODE_TRADE_BUTTON, 7);
    EXPECT_EQ(Take(), "request 12");
    Opened(1, 12);
    Take();
    const uint32_t tradeCode = uint32_t(GM_VIEW_CODE_WINDOW_FIRST) + GM_WINDOW_TRADE;
    Notify(tradeCode, 8);
    EXPECT_EQ(Take(), "inventory");
    EXPECT_FALSE(ButtonShown());
    // Target 12 may trade, so the check brings back the button that showing the inventory hid,
    // although the trade window is still open. Target 11 is the local player and hides it again.
    Notify(tradeCode, 3);
    EXPECT_TRUE(ButtonShown());
    s_trade.target = 11;
    Notify(tradeCode, 3);
    EXPECT_FALSE(ButtonShown());
}

}  // namespace
