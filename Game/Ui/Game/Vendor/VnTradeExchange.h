// The exchange both trader pages keep: the state, the quoted item and its
// price. Resetting cancels a quote held or asked for at the server. Game
// thread only.
#pragma once

#include "Game/Ui/Game/Vendor/VnTradeRules.h"

#include <cstdint>

struct VnTradeExchange {
    uint32_t service = 0;
    VnTradeState state = VnTradeState::Initial;
    uint32_t quoteItemId = 0;
    uint32_t price = 0;

    // A quote asked for or held.
    bool QuotePending() const {
        return state == VnTradeState::RequestingQuote || state == VnTradeState::HaveQuote;
    }
    // Back to idle, cancelling a pending quote at the server; an idle
    // exchange keeps its values.
    void Reset();
    void Ask(uint32_t item);
    // A quote for the item asked for while asking: true when taken.
    bool TakeQuote(uint32_t item, uint32_t quotedPrice);
};
