// The game view's part in a trade with another player: the trade button
// (shown while the target is another player's agent and no trade is under
// way), the trade window opened by the trade client's
// announcement, the button's request to trade with the target and the
// trade window's notifications. The trade client's requests and the facts
// about agents come through the routing's effects (GmViewRoute.h). Game
// thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t GM_VIEW_CODE_TRADE_BUTTON = 124;
// The trade button's request to trade with an agent: {agent}.
constexpr uint32_t GM_MSG_TRADE_WITH = 0x100001a3;

// The trade window's create record (the trade window's GmTradeCreate): the
// trade client names the partner's agent, the window takes its player.
struct GmViewTradeOpen {
    uint32_t askedByPartner;
    uint32_t partnerPlayer;
};

// Routing handlers: the target changed (AV_MSG_TARGET_CHANGED), a trade
// opened (TRADE_MSG_OPENED {1 the partner asked / 0 the player asked,
// agent}) and a request to trade with an agent (GM_MSG_TRADE_WITH).
void GmViewTradeOnTarget(FrameId view, uint32_t msgId, void* data, void* out);
void GmViewTradeOnOpened(FrameId view, uint32_t msgId, void* data, void* out);
void GmViewTradeOnRequest(FrameId view, uint32_t msgId, void* data, void* out);

// Whether a trade is under way: the trade window is open and past its
// prompt (its answer to 85).
bool GmViewTradeUnderWay(FrameId view);

// The trade window's and the trade button's notifications; false when the
// notification is not theirs (the registry's own, such as closing).
bool GmViewTradeNotify(FrameId view, const FrameNotifyRec& rec);
