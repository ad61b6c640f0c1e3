/*
 * Moves a trader exchange through its states: Ask starts a request, TakeQuote accepts just the
 * matching answer, and Reset returns to idle, cancelling first because the old state tells whether
 * a quote is pending.
 */
#include "Game/Ui/Game/Vendor/VnTradeExchange.h"

#include "Game/Ui/Game/Vendor/VnWorld.h"

void VnTradeExchange::Reset() {
    if (QuotePending())
        VnWorldGet().traderCancel(service);
    if (state == VnTradeState::Idle)
        return;
    state = VnTradeState::Idle;
    quoteItemId = 0;
    price = 0;
}

void VnTradeExchange::Ask(uint32_t item) {
    state = VnTradeState::RequestingQuote;
    quoteItemId = item;
}

bool VnTradeExchange::TakeQuote(uint32_t item, uint32_t quotedPrice) {
    if (state != VnTradeState::RequestingQuote || item != quoteItemId)
        return false;
    state = VnTradeState::HaveQuote;
    price = quotedPrice;
    return true;
}
