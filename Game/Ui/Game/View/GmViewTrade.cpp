// The game view's trade flow (see GmViewTrade.h).
#include "Game/Ui/Game/View/GmViewTrade.h"

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewFlows.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmWindows.h"

namespace {

// Decides when the trade button shows and turns trade announcements, requests and notifications
// into window changes and calls to the trade client. A button press is broadcast as
// GM_MSG_TRADE_WITH and comes back through GmViewTradeOnRequest, which checks the agent again
// before it acts. No trade state is kept here: whether a trade is open is read from the frame
// tree, and its partner and progress are asked of the trade window by message. Each outside effect
// is optional and is tested before it is called.
constexpr uint32_t kMsgTradePastPrompt = 85, kMsgTradePartner = 86, kMsgTradeView = 84;
constexpr uint32_t kNotifyPressed = 7;
constexpr uint32_t kNotifyTradeButtonCheck = 3, kNotifyTradeCompleted = 7, kNotifyTradeShowInventory = 8;
// An agent view in this state takes no trade.
constexpr uint32_t kViewStateNoTrade = 3;
constexpr uint32_t kPromptSound[2] = {0x11F2, 0x0102};

const GmRouteEffects& E() {
    return GmViewGetRouteEffects();
}

// Missing data reads as 0, which the callers then treat as no agent.
uint32_t Word(const void* data, unsigned index) {
    return data ? static_cast<const uint32_t*>(data)[index] : 0;
}

bool AgentValid(uint32_t agent) {
    return agent && E().agentValid && E().agentValid(agent);
}

// Player 0 stands for no player, both for a missing effect and for an agent that is not a
// player's.
uint32_t PlayerOf(uint32_t agent) {
    return agent && E().playerOfAgent ? E().playerOfAgent(agent) : 0;
}

// Another player's agent that can trade.
bool TradesWith(uint32_t agent) {
    const uint32_t player = PlayerOf(agent);
    if (!player || (E().localPlayer && player == E().localPlayer()))
        return false;
    // Without the view state effect nothing vetoes the trade.
    return !(E().agentViewState && E().agentViewState(agent) == kViewStateNoTrade);
}

// The flag passed on means shown: true clears the rule's bit in the button's hide mask, false sets
// it.
void ShowTradeButton(FrameId view, bool shown) {
    GmViewSetHidden(view, GM_VIEW_CODE_TRADE_BUTTON, shown, GM_VIEW_HIDE_RULE);
}

uint32_t CurrentTarget() {
    return E().currentTarget ? E().currentTarget() : 0;
}

void RequestTrade(uint32_t agent) {
    if (E().tradeRequest)
        E().tradeRequest(agent);
    else
        LogWrite(LOG_DEBUG, "Game view: no trade request to send for agent %u", agent);
}

void ShowInventoryForTrade(FrameId view) {
    // With parameter 0 DialogShow raises an inventory that is already open instead of building it
    // anew; on a mobile platform it rebuilds it.
    DialogShow(view, GM_WINDOW_INVENTORY, true, 0);
    ShowTradeButton(view, false);
    FrameApplyForm(view, u"GmView-Trade");
}

}  // namespace

bool GmViewTradeUnderWay(FrameId view) {
    const FrameId trade = DialogGetFrame(view, GM_WINDOW_TRADE);
    // An open window still at its prompt answers 0 and does not count.
    return trade && FrameSend(trade, kMsgTradePastPrompt, nullptr, nullptr) != 0;
}

void GmViewTradeOnTarget(FrameId view, uint32_t, void* data, void*) {
    const uint32_t agent = Word(data, 0);
    ShowTradeButton(view, TradesWith(agent) && !GmViewTradeUnderWay(view));
}

void GmViewTradeOnOpened(FrameId view, uint32_t, void* data, void*) {
    if (!data)
        return;
    const uint32_t incoming = Word(data, 0), agent = Word(data, 1);
    // The server may announce a second trade while the window is open; the
    // open trade stays.
    if (DialogGetFrame(view, GM_WINDOW_TRADE)) {
        LogWrite(LOG_ERROR, "Game view: a trade with agent %u while a trade window is open; ignored", agent);
        return;
    }
    // Both checks come before any effect, so a rejected announcement leaves no recent player,
    // sound or window behind.
    const uint32_t player = AgentValid(agent) ? PlayerOf(agent) : 0;
    if (!player) {
        LogWrite(LOG_ERROR, "Game view: a trade with agent %u, who is gone or no player's; ignored", agent);
        return;
    }
    if (E().noteRecentPlayer)
        E().noteRecentPlayer(player, GM_ROUTE_RECENT_TRADE);
    if (incoming) {
        if (E().playSound)
            E().playSound(kPromptSound[0], kPromptSound[1]);
        FrameApplyForm(view, u"GmView-Trade-Prompt");
    } else {
        ShowInventoryForTrade(view);
    }
    // The record lives on this stack frame and travels by address, so the trade window must take
    // what it needs while it is being created.
    const GmViewTradeOpen open = {incoming, player};
    DialogShow(view, GM_WINDOW_TRADE, true, reinterpret_cast<uintptr_t>(&open));
}

void GmViewTradeOnRequest(FrameId view, uint32_t, void* data, void*) {
    const uint32_t agent = Word(data, 0);
    // The target may have gone between the click and now.
    const uint32_t player = AgentValid(agent) ? PlayerOf(agent) : 0;
    if (!player) {
        LogWrite(LOG_ERROR, "Game view: the agent %u to trade with is gone or no player's; dropped", agent);
        return;
    }
    const FrameId trade = DialogGetFrame(view, GM_WINDOW_TRADE);
    if (!trade) {
        RequestTrade(agent);
        return;
    }
    // The window answers with a player, so the agent's player is compared, not the agent itself.
    if (uint32_t(FrameSend(trade, kMsgTradePartner, nullptr, nullptr)) == player) {
        FrameSend(trade, kMsgTradeView, nullptr, nullptr);
        return;
    }
    // The old trade must end before the new request goes out: the window is destroyed, the trade
    // cancelled, then the agent asked.
    FrameDestroy(trade);
    if (E().tradeCancel)
        E().tradeCancel();
    RequestTrade(agent);
}

bool GmViewTradeNotify(FrameId view, const FrameNotifyRec& rec) {
    if (rec.childCode == GM_VIEW_CODE_TRADE_BUTTON) {
        if (rec.notifyId != kNotifyPressed)
            return false;
        // The target is read at the press. With no target, 0 is broadcast and GmViewTradeOnRequest
        // drops it.
        uint32_t target = CurrentTarget();
        FrameBroadcast(GM_MSG_TRADE_WITH, &target, nullptr);
        return true;
    }
    if (rec.childCode != uint32_t(GM_VIEW_CODE_WINDOW_FIRST) + GM_WINDOW_TRADE)
        return false;
    switch (rec.notifyId) {
        case kNotifyTradeButtonCheck:
            // Judged by the target alone, so the button can return while the window that sent this
            // is still open.
            ShowTradeButton(view, TradesWith(CurrentTarget()));
            return true;
        case kNotifyTradeCompleted:
            GmViewNoteTradeCompleted();
            return true;
        case kNotifyTradeShowInventory:
            ShowInventoryForTrade(view);
            return true;
        default:
            return false;
    }
}
