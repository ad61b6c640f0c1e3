// A stand-in for the trade client and the own cart under the trade window's
// model: it takes and refuses requests by the trade client's rules (one
// request at a time, a withdrawal only of a submitted offer, a take-back
// only of an accept, a removal only of an offered item), answers them as
// the server would and records what reached it. The model's tests, the
// random sequences and the trade window fuzz target drive it.
#pragma once

#include <cstdint>
#include <vector>

#include "Game/Ui/Game/Trade/GmTradeModel.h"

struct GmTradeSent {
    GmTradeTransact request;
    uint32_t value;  // the item or the gold; 0 for the others
    bool operator==(const GmTradeSent&) const = default;
};

class GmTradeFakeClient : public GmTradePort {
public:
    bool IsBusy() override { return pending != TRADE_TRANSACT_NONE; }
    bool Cancel() override { return Take(TRADE_TRANSACT_CANCEL, 0, true); }
    bool Accept() override;
    bool Unaccept() override { return Take(TRADE_TRANSACT_UNACCEPT, 0, accepted); }
    bool AddItem(uint32_t item, uint32_t quantity) override;
    bool RemoveItem(uint32_t item) override;
    bool Submit(uint32_t gold) override;
    bool Withdraw() override { return Take(TRADE_TRANSACT_WITHDRAW, 0, submitted); }
    uint32_t OfferedGold() override { return offeredGold; }
    void KeepAdded() override { ++kept; }
    void TakeBackAdded() override { ++takenBack; }
    void Lock() override { locked = true; }
    void ControlsChanged() override { ++controlChanges; }

    // The server's answer to the pending request.
    void Answer(bool success);
    // An offered item leaves the offer without the window knowing (it
    // left the inventory).
    void Forget(uint32_t item);
    bool Offers(uint32_t item) const;

    GmTradeTransact pending = TRADE_TRANSACT_NONE;
    uint32_t pendingValue = 0;
    bool submitted = false, accepted = false, locked = false;
    uint32_t offeredGold = 0;
    std::vector<uint32_t> offeredItems;
    std::vector<GmTradeSent> sent;
    unsigned refused = 0;           // requests the rules refused
    unsigned whileBusy = 0;         // requests that came while one was pending
    unsigned kept = 0, takenBack = 0, controlChanges = 0;

private:
    bool Take(GmTradeTransact request, uint32_t value, bool allowed);
};
