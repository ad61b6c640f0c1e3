// The player trade window: the partner's offer (gold and items, read only)
// above the player's own (a gold edit and a cart the player fills), with
// Modify, Cancel and Accept; or first a prompt with View and Decline when
// the partner asked. The window turns the player's actions into the trade
// client's requests, one at a time (GmTradeModel), and follows its
// broadcasts; the trade itself lives in the trade client. Registry row
// DlgTrade; procedure GmTradeProc. Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

// Create parameter (by address, required).
struct GmTradeCreate {
    uint32_t askedByPartner;  // non-zero: the prompt first
    uint32_t partnerPlayer;
};

// Children.
enum : uint32_t {
    TRADE_CODE_MODIFY = 0,
    TRADE_CODE_CANCEL = 1,
    TRADE_CODE_ACCEPT = 2,
    TRADE_CODE_PARTNER_OFFER = 3,
    TRADE_CODE_PARTNER_MODIFYING = 4,
    TRADE_CODE_WARN_MODIFIED = 5,
    TRADE_CODE_PLAYER_OFFER = 6,
    TRADE_CODE_CART_PARTNER = 7,
    TRADE_CODE_CART_PLAYER = 8,
    TRADE_CODE_GOLD_PARTNER = 9,
    TRADE_CODE_GOLD_PLAYER = 10,
    TRADE_CODE_WARNING = 11,
    TRADE_CODE_PROMPT = 12,
    TRADE_CODE_DECLINE = 13,
    TRADE_CODE_VIEW = 14,
};

// Messages of the game view.
enum : uint32_t {
    TRADE_WINDOW_MSG_PRESS_VIEW = 84,
    TRADE_WINDOW_MSG_PASSED_PROMPT = 85,  // result: 1 once the prompt was left
    TRADE_WINDOW_MSG_GET_PARTNER = 86,    // result: the partner's player id
};

// Notifications to the game view.
enum : uint32_t {
    TRADE_WINDOW_NOTIFY_ENDED = 7,   // a trade that had passed the prompt ended
    TRADE_WINDOW_NOTIFY_VIEWED = 8,  // the player left the prompt for the trade
};

// Texts and sounds.
enum : uint32_t {
    TRADE_TEXT_TITLE = 1099,
    TRADE_TEXT_RECEIVED = 1100,
    TRADE_TEXT_GAVE = 1101,
    TRADE_TEXT_PARTNER_ACCEPTED = 1103,
    TRADE_TEXT_PARTNER_OFFER = 1104,
    TRADE_TEXT_PARTNER_CHANGING = 1105,
    TRADE_TEXT_PLAYER_OFFER = 1106,
    TRADE_TEXT_PROMPT = 1108,
    TRADE_TEXT_VIEW = 1109,
    TRADE_TEXT_WARN_MARKED = 1110,
    TRADE_TEXT_CANCELLED = 1113,
    TRADE_TEXT_WARN_MODIFIED = 40466,
    TRADE_TEXT_PARTNER_MODIFYING = 73528,
    TRADE_TEXT_WARN_NOTE = 77619,
    TRADE_TEXT_WARN_END = 77620,
};
constexpr uint32_t TRADE_SOUND_CLOSED = 134907, TRADE_SOUND_COMPLETED = 134909;
constexpr uint32_t TRADE_CHAT_CHANNEL = 10;

// What the window asks of the modules around it; null restores them.
struct GmTradeWorld {
    const char16_t* (*playerName)(uint32_t player);  // null when the record is gone
    uint32_t (*itemFlags)(uint32_t item);             // the item record's flags, 0 when unknown
    bool (*isMarked)(uint32_t item);
    TextCodedString (*shortName)(uint32_t item, uint32_t flags, uint32_t quantity);
    TextCodedString (*formatGold)(uint32_t gold);
    void (*chat)(uint32_t channel, TextCodedString coded);
    void (*sound)(uint32_t fileId);
};
void GmTradeSetWorld(const GmTradeWorld* world);

int32_t GmTradeProc(const FrameMsgHdr& hdr, void* data, void* out);

// Puts the window on the game view's registry row, where the view's trade
// flow opens it.
void GmTradeInstall();
