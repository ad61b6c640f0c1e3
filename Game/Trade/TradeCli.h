// The trade client: the player's side of a trade with another player. It
// keeps whether a trade is open, both offers (gold and items) and the one
// request that may be outstanding; the trade window sends the player's
// actions through the requests below, the server confirms or refuses each
// and reports the partner's actions, and every change reaches the window as
// a frame broadcast. Its state is one context per property context (slot
// 22). Game thread only.
#pragma once

#include <cstdint>

#include "Game/Net/Cli/GcProto.h"

constexpr uint32_t TRADE_STATUS_OFFER_COUNT = 0;
// Items an offer holds at most: a partner's offer that never ends is cut.
constexpr unsigned TRADE_OFFER_ITEMS_MAX = 64;

enum : uint32_t {
    TRADE_FLAG_OPEN = 0x1,
    TRADE_FLAG_SUBMITTED = 0x2,
    TRADE_FLAG_ACCEPTED = 0x4,
};

// Outstanding request kinds.
enum : uint32_t {
    TRADE_REQ_NONE = 0,
    TRADE_REQ_CANCEL = 1,
    TRADE_REQ_ACCEPT = 2,
    TRADE_REQ_ADD = 3,
    TRADE_REQ_MODIFY = 4,
    TRADE_REQ_REMOVE = 5,
    TRADE_REQ_RETRACT = 6,
    TRADE_REQ_SUBMIT = 7,
};

enum : uint32_t {
    TRADE_MSG_ITEM_ADDED = 0x10000102,    // {item}
    TRADE_MSG_ITEM_REMOVED = 0x10000103,  // {item}
    TRADE_MSG_ENDED = 0x10000160,
    TRADE_MSG_PARTNER_GOLD = 0x10000161,
    TRADE_MSG_COMPLETED = 0x10000162,
    TRADE_MSG_OPENED = 0x10000163,        // {1 partner asked / 0 player asked, agent}
    TRADE_MSG_PARTNER_ACCEPTED = 0x10000164,
    TRADE_MSG_PARTNER_WITHDREW = 0x10000165,
    TRADE_MSG_ANSWER_3 = 0x10000166,
    TRADE_MSG_OFFER_COUNT = 0x10000167,   // {value}
    TRADE_MSG_REFUSED = 0x10000168,
    TRADE_MSG_SUCCEEDED = 0x10000169,
};

struct TradeItem {
    uint32_t item;
    uint32_t quantity;
};

// The trade rows of protocol 0: sends 0x0..0x7, receives 0x0..0x9.
const GcProtoModule* TradeCliModule();

uintptr_t TradeCliContextCreate();
void TradeCliContextDestroy(uintptr_t context);

bool TradeCliCancel();
bool TradeCliAccept();
bool TradeCliAddItem(uint32_t item, uint32_t quantity);
bool TradeCliModify();
bool TradeCliRemoveItem(uint32_t item);
bool TradeCliRetractOffer();
bool TradeCliSubmitOffer(uint32_t gold);
bool TradeCliIsBusy();
uint32_t TradeCliGetFlags();
void TradeCliGetPlayerOffer(uint32_t* gold, uint32_t* count, const TradeItem** items);
void TradeCliGetPartnerOffer(uint32_t* gold, uint32_t* count, const TradeItem** items);
void TradeCliSetPartnerName(const char16_t name[]);
bool TradeCliIsPartnerName(const char16_t name[]);
// Clears both offers, the flags and the outstanding request (the game
// connection ended).
void TradeCliReset();

// Hands a decoded trade message to its handler (tests, the fuzz target);
// false for an id that is not a trade row.
bool TradeCliDispatch(const void* msg);
