// The trade client stand-in of the trade window's tests (see GmTradeTestUtil.h).
#include "Game/Ui/Game/Trade/GmTradeTestUtil.h"

#include <algorithm>

// Each request passes through here. The busy check comes first, so a disallowed request made while
// another is pending counts in whileBusy, not in refused. Neither reaches sent. True means only
// that the request now waits for Answer.
bool GmTradeFakeClient::Take(GmTradeTransact request, uint32_t value, bool allowed) {
    if (pending != TRADE_TRANSACT_NONE) {
        ++whileBusy;
        return false;
    }
    if (!allowed) {
        ++refused;
        return false;
    }
    pending = request;
    pendingValue = value;
    sent.push_back({request, value});
    return true;
}

// The flag is set on sending, not on the answer; Answer(false) takes it back.
bool GmTradeFakeClient::Accept() {
    if (!Take(TRADE_TRANSACT_ACCEPT, 0, true))
        return false;
    accepted = true;
    return true;
}

// The quantity is ignored, and the item joins offeredItems only with Answer(true).
bool GmTradeFakeClient::AddItem(uint32_t item, uint32_t) {
    return Take(TRADE_TRANSACT_ADD_ITEM, item, true);
}

bool GmTradeFakeClient::RemoveItem(uint32_t item) {
    return Take(TRADE_TRANSACT_REMOVE_ITEM, item, Offers(item));
}

// Submit(50) sets submitted at once, but offeredGold becomes 50 only on Answer(true).
// Answer(false) clears submitted, so the offer can be sent again.
bool GmTradeFakeClient::Submit(uint32_t gold) {
    if (!Take(TRADE_TRANSACT_SUBMIT, gold, !submitted))
        return false;
    submitted = true;
    return true;
}

void GmTradeFakeClient::Answer(bool success) {
    const GmTradeTransact request = pending;
    pending = TRADE_TRANSACT_NONE;
    if (success) {
        switch (request) {
            case TRADE_TRANSACT_ADD_ITEM: offeredItems.push_back(pendingValue); break;
            case TRADE_TRANSACT_REMOVE_ITEM: Forget(pendingValue); break;
            case TRADE_TRANSACT_UNACCEPT: submitted = accepted = false; break;
            case TRADE_TRANSACT_WITHDRAW: submitted = false; break;
            case TRADE_TRANSACT_SUBMIT: offeredGold = pendingValue; break;
            default: break;
        }
    } else if (request == TRADE_TRANSACT_ACCEPT) {
        accepted = false;
    } else if (request == TRADE_TRANSACT_SUBMIT) {
        submitted = false;
    }
    pendingValue = 0;
}

// Removes one entry at most, so an item added twice is still offered once; an absent item changes
// nothing.
void GmTradeFakeClient::Forget(uint32_t item) {
    auto it = std::find(offeredItems.begin(), offeredItems.end(), item);
    if (it != offeredItems.end())
        offeredItems.erase(it);
}

bool GmTradeFakeClient::Offers(uint32_t item) const {
    return std::find(offeredItems.begin(), offeredItems.end(), item) != offeredItems.end();
}
