// The trade window fuzz target's steps (see GmTradeFuzzTestUtil.h).
#include "Game/Ui/Game/Trade/GmTradeFuzzTestUtil.h"

#include "Game/Ui/Game/Trade/GmTradeModel.h"
#include "Game/Ui/Game/Trade/GmTradeTestUtil.h"

namespace {

// Cuts the input into values. Reads past the end give 0, so an input may stop in the middle of an
// action.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint32_t Byte() { return at < size ? data[at++] : 0; }
    // Lowest byte first: 01 02 00 00 gives 0x201, or 513.
    uint32_t Word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w |= Byte() << (8 * i);
        return w;
    }
};

// The rules that must hold after every single step, whatever came before it.
bool Sound(const GmTradeModel& model, const GmTradeFakeClient& client) {
    if (client.whileBusy)
        return false;
    if (model.State() >= TRADE_STATES || model.Transaction() >= TRADE_TRANSACTS)
        return false;
    // The one request the client holds is the window's.
    if ((client.pending != TRADE_TRANSACT_NONE) != (model.Transaction() != TRADE_TRANSACT_NONE))
        return false;
    // The buttons stay disabled while a request is in flight.
    const GmTradeControls& c = model.Controls();
    if (model.Transaction() != TRADE_TRANSACT_NONE && (c.modify || c.accept || c.view || c.decline || c.goldEdit))
        return false;
    return true;
}

}  // namespace

bool TradeWindowFuzzOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    GmTradeFakeClient client;
    // The first byte picks the start: odd opens at the prompt, even at the offer. Empty input
    // reads as 0, runs no step and passes.
    GmTradeModel model(client, in.Byte() & 1);
    // Each pass uses up at least the byte that picks the action, so the loop ends with the input.
    while (in.More() && model.State() != TRADE_STATE_CLOSING) {
        switch (in.Byte() % 14) {
            case 0: model.View(); break;
            case 1: model.Modify(in.Word()); break;
            case 2: model.Close(); break;
            case 3: model.Accept(); break;
            case 4: model.ItemAdded(in.Word(), in.Word()); break;
            case 5: {
                // An offered item or any other id.
                const uint32_t pick = in.Byte();
                // Picks below 200 choose among the offered items, so most removals hit one; higher
                // picks, or an empty offer, take the next four bytes as the id.
                const uint32_t item = !client.offeredItems.empty() && pick < 200
                                          ? client.offeredItems[pick % client.offeredItems.size()]
                                          : in.Word();
                model.ItemRemoved(item);
                break;
            }
            case 6: model.GoldChanged(in.Word()); break;
            case 7:
            case 8: {
                // An answer, with or without a request pending (a stray one).
                const bool success = in.Byte() & 1;
                if (client.pending != TRADE_TRANSACT_NONE)
                    client.Answer(success);
                // The client is answered first because the model may start the next queued request
                // inside this call. With nothing pending, the call must change nothing.
                model.RequestEnded(success);
                break;
            }
            case 9: model.PartnerReady(); break;
            case 10: model.PartnerChanging(); break;
            case 11: model.Locked(); break;
            case 12:
                // Also keeps the modulo below from dividing by zero.
                if (!client.offeredItems.empty())
                    client.Forget(client.offeredItems[in.Byte() % client.offeredItems.size()]);
                break;
            case 13:
                // The client's own flags drift from the window's view.
                client.submitted = in.Byte() & 1;
                client.accepted = in.Byte() & 1;
                break;
        }
        if (!Sound(model, client))
            return false;
    }
    return true;
}
